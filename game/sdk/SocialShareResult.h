#pragma once

#include <string>

namespace game {

// What a link share reports.
struct SocialShareResult {
  bool cancelled = false;
  std::string error;   // empty: none
  std::string postId;  // may be empty on success
};

}  // namespace game
