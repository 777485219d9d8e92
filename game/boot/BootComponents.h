#pragma once

namespace game {

// Registers the start-up component types by name.
void RegisterBootComponents();

}  // namespace game
