#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

// Unity-style rich text: <color=#rrggbb>…</color> and <color=#rrggbbaa>…,
// also colour names (<color=red>) and nesting. <b>, <i> and <size=n> pairs
// are recognised and dropped (drawn plain). A tag that is not well formed,
// an opening tag without its closing one, or a stray closing tag is shown
// as the text it is.
class RichText {
 public:
  struct Run {
    std::string text;
    std::optional<glm::vec4> color;  // nothing: the widget's own colour
  };
  // The text split into runs of one colour, tags removed; neighbouring runs
  // always differ in colour.
  static std::vector<Run> Parse(std::string_view text);
  // The same into `runs`, reusing its runs and their strings' room: returns
  // how many of them the text fills (those after are spare). A text parsed
  // again into the same runs allocates nothing once they have grown.
  static std::size_t ParseInto(std::string_view text, std::vector<Run>& runs);
  // The text as it shows, without its tags.
  static std::string Strip(std::string_view text);
};

}  // namespace engine
