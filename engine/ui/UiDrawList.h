#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace engine {

class Canvas;
class GameObject;
class Graphic;
class SceneManager;

// Every drawn UI graphic of the loaded scenes in draw order (back to front),
// with where it sits on the canvas. The renderer draws it forwards and the
// EventSystem hit-tests it backwards, so both agree on what is on top.
// Only active objects and enabled graphics on RectTransforms are listed.
class UiDrawList {
 public:
  struct Item {
    Graphic* graphic;   // valid until the tree changes
    glm::mat3 toCanvas;  // the graphic's rectangle space → canvas pixels
    glm::vec2 size;      // the rectangle's unscaled size
    int sortingOrder;    // of the canvas group it draws in
  };

  // Rebuilds the list from every loaded scene (vectors are reused).
  void Collect(const SceneManager& scenes);
  const std::vector<Item>& items() const { return items_; }

  // Whether `point` (canvas pixels) lies inside the item's rectangle.
  static bool Contains(const Item& item, glm::vec2 point);

 private:
  struct Group {
    int sortingOrder;
    std::size_t sequence;
    std::vector<Item> items;
  };
  void Visit(GameObject& object, int group, const glm::mat3& parentMatrix, glm::vec2 parentSize,
             bool parentIsRect, bool chainHasCanvas);
  int OpenGroup(int sortingOrder);

  std::vector<Group> groups_;
  std::size_t groupCount_ = 0;
  std::vector<std::size_t> order_;
  std::vector<Item> items_;
};

}  // namespace engine
