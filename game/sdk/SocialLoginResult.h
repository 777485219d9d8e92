#pragma once

#include <string>
#include <vector>

namespace game {

// What a social login reports.
struct SocialLoginResult {
  bool loggedIn = false;
  bool cancelled = false;
  std::string error;                     // empty: none
  std::string userId;                    // of the access token, when logged in
  std::vector<std::string> permissions;  // granted, when logged in
};

}  // namespace game
