#pragma once
// Lays out the active children of its object in a row or a column (the item
// list of a shop panel, the button row of a scroll view). Children keep their
// own sizes; the group places them by their rectangles, in sibling order
// (rows left to right, columns top to bottom), with padding and spacing, aligned across the axis.
// With FitContent the group's own rectangle grows or shrinks along the axis to hold them all (what
// a scroll view's content needs). Layout runs in every layout pass.

#include <glm/glm.hpp>

#include "platform/engine/component.h"

namespace dh {

class LayoutGroup final : public Component {
 public:
  enum class Axis { Horizontal, Vertical };
  // Across the axis: Start is the top of a row and the left of a column.
  enum class Align { Start, Center, End };

  Axis Direction = Axis::Horizontal;
  float Spacing = 0.0f;
  float PaddingLeft = 0.0f;
  float PaddingRight = 0.0f;
  float PaddingTop = 0.0f;
  float PaddingBottom = 0.0f;
  Align CrossAlignment = Align::Center;
  bool FitContent = false;

  // Places the children now (layout passes call it).
  void Arrange();
};

}  // namespace dh
