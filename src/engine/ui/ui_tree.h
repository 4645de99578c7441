#pragma once
// Walks every interface tree once, top-down: fits root canvases to the
// screen, runs layout groups, brings rectangles up to date and, when asked,
// collects the graphics in drawing order (rules in platform/engine/ui/canvas.h).

#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/ui.h"

namespace dh {

class UiTree {
 public:
  // Lays out every active interface tree.
  static void Layout();
  // Lays out, then lists every visible graphic back to front.
  static std::vector<UiDrawItem> Collect();
  // The front-most draw item that takes a pointer hit at `screen`.
  static const UiDrawItem* HitAt(const std::vector<UiDrawItem>& items, glm::vec2 screen);

 private:
  struct Layer;
  struct State;
  struct Walk;
};

}  // namespace dh
