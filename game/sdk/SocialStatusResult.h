#pragma once

#include <string>

namespace game {

// What a login-status query reports.
struct SocialStatusResult {
  std::string error;  // empty: none
  bool failed = false;
  std::string userId;  // of the access token, on success
};

}  // namespace game
