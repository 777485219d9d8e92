/*
 * Fills a caption once from the language table: Load takes the entry's id and refuses an empty
 * one, Start writes the text into the Text on the same object.
 */
#include "game/ui/panels/LanguageLabel.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/ui/panels/LanguageText.h"

namespace game {

void LanguageLabel::Load(const engine::Fields& fields) {
  textId_ = fields.String("textId");
  if (textId_.empty()) fields.Fail("textId", "expected the id of a language entry");
}

void LanguageLabel::Start() {
  auto* label = gameObject().GetComponent<engine::Text>();
  if (!label) return;
  if (std::optional<std::string> text = CurrentLanguageText(textId_)) label->text(*text);
}

}  // namespace game
