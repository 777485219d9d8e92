#pragma once

#include <string>

#include "engine/core/Component.h"

namespace game {

// A caption of a layout that reads a language entry: on its first frame the
// Text beside it gets the entry's text in the current language. Without the
// entry the authored text stays.
//
// Prefab fields: "textId" (the language entry's id).
class LanguageLabel : public engine::Component {
 public:
  const std::string& textId() const { return textId_; }

  void Load(const engine::Fields& fields) override;

 protected:
  // The language is known once the main screen is shown, not when the layout loads.
  void Start() override;

 private:
  std::string textId_;
};

}  // namespace game
