#pragma once

#include <stdexcept>

namespace game::config {

// A configuration resource that cannot be used: missing, not valid JSON, a
// record of the wrong shape, or a number that does not parse. what() is one
// line naming the resource, the record or position, and what is wrong.
// Start-up lets it end the run with exit status 1 rather than go on with a
// half-loaded progress store.
class ConfigError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace game::config
