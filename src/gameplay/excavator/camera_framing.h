#pragma once
// Where the camera rests for the wall's current picture. The scene's camera
// looks straight at the wall (along +z, unturned), so a picture standing in
// the wall's plane maps to the screen by one scale and one offset: the
// framing keeps the configured resting place when the picture already shows
// inside its part of the screen, moves the camera across only as far as it
// must, and pulls it back only when the picture is too large to show whole.
//
// Two framings per picture: the menu's, where the picture must show clear of
// the menu's buttons and ads with the excavator whole on the screen beside it,
// and the run's, where the picture, the excavator and the pit must show
// together above the banner. The run's starts from the menu's, so the camera
// does not move at Play when both agree.

#include <span>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace dh {

class Cam;
class Map;

// An axis-aligned rectangle: world units in the wall's plane, or screen points.
struct Area {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};

  Area Union(const Area& other) const;
};

// The camera's world position that shows `box` (in the plane z = 0) inside
// `screenArea` of a screen of `screen` points, with a vertical field of view
// of `fieldOfView` degrees, at `nearest` from the wall's plane unless the box
// needs the camera further back: across, `rest` where it already shows the
// box there, otherwise as near to `rest` as it can.
glm::vec3 FrameBox(const Area& box, const Area& screenArea, glm::vec3 rest, float nearest,
                   float fieldOfView, glm::vec2 screen);

// A world box and the part of the screen it must show inside.
struct Framed {
  Area box;
  Area screenArea;
};

// As FrameBox, with every box inside its own area at once: the camera backs
// off as little as all of them allow. Later boxes with no size are left out;
// when the boxes cannot all fit at any scale, the first is framed alone.
glm::vec3 FrameBoxes(std::span<const Framed> boxes, glm::vec3 rest, float nearest,
                     float fieldOfView, glm::vec2 screen);

// On the main camera's object, beside its Cam: frames every picture the wall
// is given. Areas are in units of the 720 x 1280 interface layout from the
// screen's bottom-left corner, placed on the screen as the screens' canvases
// place that layout.
class CameraFraming : public Component {
 public:
  Ref<Map> map;
  Ref<Cam> cam;
  // Where the picture shows in the menu: its bottom edge keeps its distance
  // from the screen's bottom (the play and boost buttons stand there), its
  // top edge from the screen's top (the native ad hangs under the top group).
  Area menuArea;
  Area runArea;  // where the picture and `scenery` show during a run
  Area scenery;  // world box of what must stay in view beside the picture (excavator, pit)
  // World box of the excavator with its tank: whole on the screen in the menu
  // too, where the picture would otherwise grow until it pushed the excavator
  // off a tall screen's edge. Only the excavator, not the pit: in the menu the
  // pit is ground under the play button, and the run's framing shows it.
  Area excavator;

  void LateUpdate() override;
  // Frames the wall's current picture now.
  void Frame();

  // World box of the standing blocks of the wall's current picture; empty
  // (min > max) when none stands.
  static Area PictureBox(const Map& map);

  // The menu's area on a layout `layoutHeight` units tall (1280 or more).
  Area MenuAreaOn(float layoutHeight) const;

 private:
  int _framedGeneration = -1;
  glm::ivec2 _framedScreen{0};
};

}  // namespace dh
