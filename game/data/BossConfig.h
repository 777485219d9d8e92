#pragma once

#include <string>

namespace game::config {

// One of the three bosses that guard every tenth level. The portraits are
// sprite names in the folder "head".
struct BossConfig {
  BossConfig() = default;
  // The arguments come in the order name, model, big, medium, gray, small:
  // grey before small, as the boss table has always been written.
  BossConfig(std::string name, std::string model, std::string big, std::string medium, std::string gray,
             std::string small)
      : bossName(std::move(name)),
        bossModel(std::move(model)),
        bossFaceBig(std::move(big)),
        bossFaceMedium(std::move(medium)),
        bossFaceSmall(std::move(small)),
        bossFaceGray(std::move(gray)) {}

  std::string bossName;  // shown in both languages
  std::string bossModel;
  std::string bossFaceBig;
  std::string bossFaceMedium;
  std::string bossFaceSmall;
  std::string bossFaceGray;

  bool operator==(const BossConfig&) const = default;
};

}  // namespace game::config
