#include "gameplay/excavator/camera_framing.h"

#include <algorithm>
#include <cmath>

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

// One axis: the camera coordinate nearest `rest` that puts [low, high] of
// the world inside [from, to] of the screen, `scale` points per unit and the
// screen's middle at `middle`. Centred when the span fits exactly or not at all.
float PlaceAxis(float low, float high, float from, float to, float scale, float middle,
                float rest) {
  const float least = high - (to - middle) / scale;
  const float most = low - (from - middle) / scale;
  if (least > most) return 0.5f * (least + most);
  return std::clamp(rest, least, most);
}

}  // namespace

Area Area::Union(const Area& other) const {
  return {glm::min(min, other.min), glm::max(max, other.max)};
}

glm::vec3 FrameBox(const Area& box, const Area& screenArea, glm::vec3 rest, float nearest,
                   float fieldOfView, glm::vec2 screen) {
  const glm::vec2 size = box.max - box.min;
  const glm::vec2 room = screenArea.max - screenArea.min;
  if (size.x <= 0.0f || size.y <= 0.0f || room.x <= 0.0f || room.y <= 0.0f || nearest <= 0.0f)
    return rest;
  // Points per world unit at distance d: focal / d.
  const float focal = 0.5f * screen.y / std::tan(glm::radians(fieldOfView) * 0.5f);
  const float nearestScale = focal / nearest;
  const float scale = std::min({nearestScale, room.x / size.x, room.y / size.y});
  const glm::vec2 middle = screen * 0.5f;
  return {
      PlaceAxis(box.min.x, box.max.x, screenArea.min.x, screenArea.max.x, scale, middle.x, rest.x),
      PlaceAxis(box.min.y, box.max.y, screenArea.min.y, screenArea.max.y, scale, middle.y, rest.y),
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
  const glm::vec3 menu = FrameBox(picture, onScreen(MenuAreaOn(screen.y / unit)), configured,
                                  nearest, fieldOfView, screen);
  const glm::vec3 run =
      FrameBox(picture.Union(scenery), onScreen(runArea), menu, nearest, fieldOfView, screen);
  follower->Frame(run - offset, menu - offset, first);
}

}  // namespace dh
