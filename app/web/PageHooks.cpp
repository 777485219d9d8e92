// What the page and its browser tests may ask of the running game (the
// browser build only): where a UI node is on the page, how many presses the
// window has delivered, the game's clock and time scale, whether an advert
// is on screen and the stored preferences; and two things they may do: store
// a preference (as `tapbrawl prefs set` does) and hand the game a host
// message, as the phone's host does. Each answer is JSON text that stays
// valid until the next call.
#include <string>

#include <SDL.h>
#include <emscripten.h>
#include <nlohmann/json.hpp>

#include "app/UiNodes.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/io/Prefs.h"
#include "engine/platform/HostMessages.h"
#include "engine/platform/web/WebPage.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/data/NumberText.h"
#include "host/AdHost.h"

namespace {

const char* Answer(const nlohmann::json& value) {
  static std::string text;
  text = value.dump();
  return text.c_str();
}

}  // namespace

extern "C" {

// {"shown": bool, "x", "y"}: the centre of the node at `path` below the UI
// root in CSS pixels of the canvas, or {"shown": false, "why"}.
EMSCRIPTEN_KEEPALIVE const char* tapbrawl_node(const char* path) {
  std::string why;
  engine::GameObject* node = app::FindActiveNode(path, why);
  auto* rect = node ? dynamic_cast<engine::RectTransform*>(&node->transform()) : nullptr;
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  if (!rect || !window) return Answer({{"shown", false}, {"why", node ? "no UI node or no window" : why}});
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window, &width, &height);
  const glm::vec2 at = engine::Canvas::CanvasToWindow(rect->WorldRect().Center(), glm::vec2(width, height));
  return Answer({{"shown", true}, {"x", at.x}, {"y", at.y}});
}

// Seconds of unscaled game time since start-up.
EMSCRIPTEN_KEEPALIVE double tapbrawl_time() { return engine::Time::unscaledTime(); }

// The game's time scale: 1 while it plays, 0 while a screen of the host's covers it.
EMSCRIPTEN_KEEPALIVE double tapbrawl_time_scale() { return engine::Time::timeScale(); }

// How many presses (finger or mouse button) the window has handed the game.
EMSCRIPTEN_KEEPALIVE int tapbrawl_presses() { return engine::web::WebPage::presses(); }

// {"showing": bool}: whether the advert host's overlay is on screen.
EMSCRIPTEN_KEEPALIVE const char* tapbrawl_advert() {
  const host::AdHost* ads = host::AdHost::Current();
  return Answer({{"showing", ads != nullptr && ads->Showing()}});
}

// Every stored preference as {key: value}.
EMSCRIPTEN_KEEPALIVE const char* tapbrawl_prefs() {
  nlohmann::json all = nlohmann::json::object();
  for (const auto& entry : engine::Prefs::Backend().All()) {
    std::visit([&](const auto& held) { all[entry.first] = held; }, entry.second);
  }
  return Answer(all);
}

// Stores `value` under `key` as `type` ("int", "float" or "string"):
// {"saved": bool, "why"}; saved is false when the value is bad or the store
// keeps changes in memory only.
EMSCRIPTEN_KEEPALIVE const char* tapbrawl_set_pref(const char* key, const char* type, const char* value) {
  const std::string kind = type;
  const std::string text = value;
  if (kind == "int") {
    const auto number = game::config::NumberText::ParseInt(text);
    if (!number) return Answer({{"saved", false}, {"why", text + " is not an int"}});
    engine::Prefs::SetInt(key, *number);
  } else if (kind == "float") {
    const auto number = game::config::NumberText::ParseFloat(text);
    if (!number) return Answer({{"saved", false}, {"why", text + " is not a float"}});
    engine::Prefs::SetFloat(key, *number);
  } else if (kind == "string") {
    engine::Prefs::SetString(key, text);
  } else {
    return Answer({{"saved", false}, {"why", "type " + kind + " is not int, float or string"}});
  }
  const bool saved = engine::Prefs::Health() == engine::PrefsHealth::Saving;
  return Answer({{"saved", saved}, {"why", engine::Prefs::Backend().WhyNotSaved()}});
}

// Queues the message `method`(`arg`) for the root object `object`, delivered
// between frames as the host's messages are.
EMSCRIPTEN_KEEPALIVE const char* tapbrawl_message(const char* object, const char* method, const char* arg) {
  auto& messages = engine::HostMessages::Of(engine::Application::Current());
  messages.Post(object, method, arg);
  return Answer({{"pending", messages.Pending()}});
}

}  // extern "C"
