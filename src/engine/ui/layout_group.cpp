/*
 * Lines up the active children in a row or column from the group's top-left corner, optionally
 * resizing the group to fit them first. Sizes are measured before anything changes, then each
 * child is placed and the cursor moves on by its size plus spacing.
 */
#include "platform/engine/ui/layout_group.h"

#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/ui/rect_transform.h"

namespace dh {

void LayoutGroup::Arrange() {
  RectTransform* self = GetComponent<RectTransform>();
  if (!self) return;
  std::vector<RectTransform*> children;
  for (Transform* child : GetTransform()->Children()) {
    GameObject* go = child->GetGameObject();
    // Skipped children take up neither room nor spacing.
    if (!go->ActiveSelf() || go->IsDestroyPending()) continue;
    if (RectTransform* rect = go->GetComponent<RectTransform>()) children.push_back(rect);
  }
  const int axis = Direction == Axis::Horizontal ? 0 : 1;
  const int across = 1 - axis;
  // Sizes first: a stretched child keeps the size it has now.
  std::vector<glm::vec2> sizes;
  float total = axis == 0 ? PaddingLeft + PaddingRight : PaddingTop + PaddingBottom;
  for (RectTransform* child : children) {
    sizes.push_back(child->Size());
    total += sizes.back()[axis];
  }
  // Gaps lie only between children: three with spacing 10 add 20. The empty check keeps the
  // unsigned size() - 1 from wrapping.
  if (!children.empty()) total += Spacing * static_cast<float>(children.size() - 1);
  if (FitContent) {
    glm::vec2 sizeDelta = self->SizeDelta();
    // Adds the difference instead of assigning total, because with stretched anchors the size
    // delta is not the size.
    sizeDelta[axis] += total - self->Size()[axis];
    self->SetSizeDelta(sizeDelta);
  }
  const glm::vec2 area = self->Size();
  const float crossStart = axis == 0 ? PaddingTop : PaddingLeft;
  const float crossRoom =
      area[across] - (axis == 0 ? PaddingTop + PaddingBottom : PaddingLeft + PaddingRight);
  float cursor = axis == 0 ? PaddingLeft : PaddingTop;  // from the left, or down from the top
  for (size_t i = 0; i < children.size(); ++i) {
    RectTransform* child = children[i];
    const glm::vec2 size = sizes[i];
    const glm::vec2 pivot = child->Pivot();
    // Negative when the child is larger than the room; centring then overflows both sides equally.
    const float free = crossRoom - size[across];
    const float shift = CrossAlignment == Align::Start    ? 0.0f
                        : CrossAlignment == Align::Center ? free * 0.5f
                                                          : free;
    // Offsets of the child's lower-left corner from the group's top-left corner.
    glm::vec2 corner;
    if (axis == 0) {
      corner = {cursor, -(crossStart + shift) - size.y};
    } else {
      corner = {crossStart + shift, -cursor - size.y};
    }
    // With paddings left 10 and top 5, a 100 by 40 child at Start has its corner at (10, -45);
    // pivot (0.5, 0.5) puts it at (60, -25).
    const glm::vec2 position = corner + size * pivot;
    // Re-anchors only when needed; a child already set up is just moved, or left untouched if in
    // place.
    if (child->AnchorMin() != glm::vec2(0.0f, 1.0f) ||
        child->AnchorMax() != glm::vec2(0.0f, 1.0f) || child->SizeDelta() != size)
      child->Place({0.0f, 1.0f}, pivot, size, position);
    else if (child->AnchoredPosition() != position)
      child->SetAnchoredPosition(position);
    cursor += size[axis] + Spacing;
  }
}

}  // namespace dh
