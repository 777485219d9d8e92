#include <gtest/gtest.h>

#include <string>

#include "BattleTestSupport.h"
#include "engine/anim/AnimatorController.h"
#include "game/battle/AnimParams.h"

// Every animator parameter the battle sets exists, with its kind, in the
// controller that the game hands it to (the twin of the check that every
// method a clip calls has a receiver).
namespace battle_test {
namespace {

using engine::AnimatorController;

TEST_F(BattleTest, EveryParameterTheBattleSetsIsInItsShippedController) {
  for (const auto& entry : game::animparams::ParamsByController()) {
    SCOPED_TRACE(entry.controller);
    std::shared_ptr<const AnimatorController> controller = AnimatorController::Load(entry.controller);
    ASSERT_TRUE(controller) << "shipped";
    auto expect = [&](const char* name, AnimatorController::ParameterType type) {
      const int index = controller->FindParameter(name);
      ASSERT_GE(index, 0) << name;
      EXPECT_EQ(controller->parameters()[static_cast<std::size_t>(index)].type, type) << name;
    };
    for (const char* name : entry.triggers) expect(name, AnimatorController::ParameterType::Trigger);
    for (const char* name : entry.bools) expect(name, AnimatorController::ParameterType::Bool);
  }
}

}  // namespace
}  // namespace battle_test
