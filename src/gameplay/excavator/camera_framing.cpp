#include "gameplay/excavator/camera_framing.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <glm/common.hpp>
#include <glm/trigonometric.hpp>

#include "gameplay/excavator/cam.h"
#include "gameplay/wall/map.h"
#include "platform/engine/game_object.h"
#include "platform/engine/rendering.h"
#include "platform/engine/screen.h"

namespace dh {
namespace {

// Half a block's edge with its largest random scale: the box holds every
// block's corners whichever way it is tilted.
constexpr float kBlockReach = 0.16f * 0.5f * 1.3f;

bool HasSize(const Area& area) { return area.max.x > area.min.x && area.max.y > area.min.y; }

// One axis: the largest scale (points per unit), up to `limit`, at which
// every box fits inside its area together with every other. For each pair,
// the world span from one box's low edge to the other's high edge must fit
// between the same edges of their areas (for a box with itself: its size in
// its area's room). Zero when some pair fits at no scale.
float LargestScale(std::span<const Framed> boxes, int axis, float limit) {
  float scale = limit;
  for (const Framed& low : boxes)
    for (const Framed& high : boxes) {
      const float span = high.box.max[axis] - low.box.min[axis];
      const float room = high.screenArea.max[axis] - low.screenArea.min[axis];
      if (span > 0.0f) scale = std::min(scale, std::max(0.0f, room / span));
    }
  return scale;
}

// One axis: the camera coordinate nearest `rest` that puts every box inside
// its area, `scale` points per unit and the screen's middle at `middle`.
// Centred when the boxes fit exactly or not at all.
float PlaceAxis(std::span<const Framed> boxes, int axis, float scale, float middle, float rest) {
  float least = -std::numeric_limits<float>::infinity();
  float most = std::numeric_limits<float>::infinity();
  for (const Framed& framed : boxes) {
    least = std::max(least, framed.box.max[axis] - (framed.screenArea.max[axis] - middle) / scale);
    most = std::min(most, framed.box.min[axis] - (framed.screenArea.min[axis] - middle) / scale);
  }
  if (least > most) return 0.5f * (least + most);
  return std::clamp(rest, least, most);
}

}  // namespace

Area Area::Union(const Area& other) const {
  return {glm::min(min, other.min), glm::max(max, other.max)};
}

glm::vec3 FrameBox(const Area& box, const Area& screenArea, glm::vec3 rest, float nearest,
                   float fieldOfView, glm::vec2 screen) {
  const Framed one[] = {{box, screenArea}};
  return FrameBoxes(one, rest, nearest, fieldOfView, screen);
}

glm::vec3 FrameBoxes(std::span<const Framed> boxes, glm::vec3 rest, float nearest,
                     float fieldOfView, glm::vec2 screen) {
  if (boxes.empty() || !HasSize(boxes[0].box) || !HasSize(boxes[0].screenArea) || nearest <= 0.0f)
    return rest;
  std::vector<Framed> kept;
  for (const Framed& framed : boxes)
    if (HasSize(framed.box) && HasSize(framed.screenArea)) kept.push_back(framed);
  // Points per world unit at distance d: focal / d.
  const float focal = 0.5f * screen.y / std::tan(glm::radians(fieldOfView) * 0.5f);
  const float nearestScale = focal / nearest;
  const float scale =
      std::min(LargestScale(kept, 0, nearestScale), LargestScale(kept, 1, nearestScale));
  // Only a box that fits nowhere beside the first gives no scale; the first alone always has one.
  if (scale <= 0.0f) return FrameBoxes(boxes.first(1), rest, nearest, fieldOfView, screen);
  const glm::vec2 middle = screen * 0.5f;
  return {PlaceAxis(kept, 0, scale, middle.x, rest.x), PlaceAxis(kept, 1, scale, middle.y, rest.y),
          scale < nearestScale ? -focal / scale : -nearest};
}

Area CameraFraming::PictureBox(const Map& map) {
  Area box{glm::vec2(1e9f), glm::vec2(-1e9f)};
  for (const Ref<GameObject>& block : map.blocks) {
    const GameObject* object = block.Get();
    if (!object) continue;
    const glm::vec2 at(object->GetTransform()->Position());
    box = box.Union({at - kBlockReach, at + kBlockReach});
  }
  return box;
}

Area CameraFraming::MenuAreaOn(float layoutHeight) const {
  const float taller = std::max(0.0f, layoutHeight - static_cast<float>(Screen::kReferenceHeight));
  return {menuArea.min, {menuArea.max.x, menuArea.max.y + taller}};
}

void CameraFraming::LateUpdate() {
  const Map* wall = map.Get();
  if (!wall) return;
  const glm::ivec2 screen(Screen::Width(), Screen::Height());
  if (wall->generation == _framedGeneration && screen == _framedScreen) return;
  Frame();
}

void CameraFraming::Frame() {
  Map* wall = map.Get();
  Cam* follower = cam.Get();
  const Camera* camera = follower ? follower->camera.Get() : nullptr;
  if (!wall || !camera) return;
  const bool first = _framedGeneration < 0;
  _framedGeneration = wall->generation;
  _framedScreen = {Screen::Width(), Screen::Height()};
  const Area picture = PictureBox(*wall);
  if (picture.min.x > picture.max.x) return;

  // The camera's places are local to its rig, the boxes are in the world.
  const Transform* rig = GetTransform()->Parent();
  const glm::vec3 offset = rig ? rig->Position() : glm::vec3(0.0f);
  // The areas are laid out as the screens' canvases are: the whole 720 x 1280
  // layout in view, centred across a screen wider than that.
  const glm::vec2 screen = Screen::Size();
  const float unit =
      std::min(screen.x / Screen::kReferenceWidth, screen.y / Screen::kReferenceHeight);
  const glm::vec2 origin(0.5f * (screen.x - unit * Screen::kReferenceWidth), 0.0f);
  auto onScreen = [&](const Area& area) {
    return Area{origin + area.min * unit, origin + area.max * unit};
  };
  const float fieldOfView = camera->ShownFieldOfView();
  const glm::vec3 configured = follower->ConfiguredPosition() + offset;
  const float nearest = -configured.z;
  // The excavator's box already holds its near side, so it may reach the
  // screen's very edge: the phone's framing has it a few points from there.
  const Framed inMenu[] = {{picture, onScreen(MenuAreaOn(screen.y / unit))},
                           {excavator, {glm::vec2(0.0f), screen}}};
  const glm::vec3 menu = FrameBoxes(inMenu, configured, nearest, fieldOfView, screen);
  const glm::vec3 run =
      FrameBox(picture.Union(scenery), onScreen(runArea), menu, nearest, fieldOfView, screen);
  follower->Frame(run - offset, menu - offset, first);
}

}  // namespace dh
