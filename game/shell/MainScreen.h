#pragma once

namespace game {

// What start-up asks of the main screen component: set itself up, then
// show the start screen. Lets start-up stay below the screen's own folder.
class MainScreen {
 public:
  virtual ~MainScreen() = default;
  virtual void Init() = 0;
  virtual void StartUi() = 0;
};

}  // namespace game
