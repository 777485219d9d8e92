#pragma once

#include <string>

namespace game {

// One advert as the host reported it: the three "#"-separated pieces of a
// host message, kept as they came. Their meaning (an advert kind, a network
// or advert name, an identifier) belongs to the host.
struct ADBase {
  std::string type;
  std::string name;
  std::string id;
};

}  // namespace game
