#pragma once
// Where the digging scene's pieces stand, in world units: the wall of 80 x 80
// blocks, the floor that carries broken blocks away from it, the spot where
// they end up (the sell point belongs there), the excavator and its arms.
// Every content part that places something near the wall reads these.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace dh::content::layout {

// The physics layers are the kernel's table (kernel/physics_layers.h).

// Degrees in a radian, rounded as the level layout was tuned with: the
// wall's physics is sensitive enough that the exact glm::degrees changes how
// a boosted dig plays out.
inline constexpr float kDegreesPerRadian = 57.2958f;

// Edge of one block; the wall is 80 of them wide and high.
inline constexpr float kBlockSize = 0.16f;
inline constexpr float kWallSize = 80 * kBlockSize;

// The generator moves the wall's object to its level (or bonus) position
// itself; the wall's bottom-left corner is that object's origin.
inline constexpr glm::vec3 kWallOrigin{1.98f, 0.54f, 0.0f};

// The floor under the wall falls to the left, from under the wall's far edge
// to the pit dug in front of the excavator, where the sell point stands: a
// block broken near the excavator is paid within a second or two, one from
// the far side within about three, and the pit and its coins are in view
// at rest.
inline constexpr glm::vec3 kFloorHigh{15.0f, 0.44f, 0.0f};
inline constexpr glm::vec3 kFloorLow{1.95f, -1.4f, 0.0f};
// The pit between the excavator's tracks and the floor's low end.
inline constexpr float kPitLeft = 0.7f;
inline constexpr float kPitBottom = -2.1f;
inline constexpr glm::vec3 kSellPoint{(kPitLeft + kFloorLow.x) * 0.5f, kPitBottom + 0.6f, 0.0f};

// The excavator stands left of the wall on ground a little below the
// floor's start; the fuel tank rides on its deck behind the cab.
inline constexpr glm::vec3 kExcavator{-0.35f, 0.0f, 0.0f};
inline constexpr float kGroundTop = -0.25f;
inline constexpr glm::vec3 kTankStand{-0.8f, 0.95f, 0.0f};

// The camera hangs under a rig that frames a portrait screen at rest: the
// excavator in the bottom-left corner below the menu's play button, the
// first pictures above it and the wall's top just under the top bar. With
// the camera's local resting place (0, 2.5, -12) it stands 21 units in front
// of the wall, where the screen spans 13.6 units across; once the head is
// inside the follow window it stays left of the middle and below it while
// the camera tracks it. The rig's height keeps the sell point (where blocks
// are paid) above the bottom banner and the level pictures below the menu's
// native ad; the pictures leave about 10 units to spare.
inline constexpr glm::vec3 kCameraRig{5.3f, 5.4f, -9.0f};

// Where the camera frames the wall's picture (CameraFraming), in units of the
// 720-wide interface layout from the screen's bottom-left corner. In the
// menu: right of the fuel gauge, above the boost and play buttons, below the
// home-screen native ad; its top is given for the 1280-tall layout and rises
// with the native ad on a taller screen (CameraFraming::MenuAreaOn), and the picture is made
// smaller where it must be to keep the excavator whole on the screen. In a run, with the excavator
// and the pit: above the banner, below the run's top buttons.
struct LayoutArea {
  glm::vec2 min, max;
};
inline constexpr LayoutArea kMenuPictureArea{{96.0f, 488.0f}, {704.0f, 820.0f}};
inline constexpr LayoutArea kRunArea{{4.0f, 126.0f}, {716.0f, 960.0f}};
// The excavator with its tank, from its tracks' back end (with room for
// their near side, which stands closer to the camera) to its arm's mount:
// whole on the screen in the menu too.
inline constexpr LayoutArea kExcavatorInView{{kExcavator.x - 1.15f, kGroundTop},
                                             {0.8f, kTankStand.y + 0.5f}};
// What stays in view beside the picture in a run: the excavator, and the pit
// down to its floor.
inline constexpr LayoutArea kSceneryInView{{kExcavatorInView.min.x, kPitBottom - 0.25f},
                                           {kFloorLow.x, kExcavatorInView.max.y}};

// The excavator stands left of the wall; every arm is placed at kArmOrigin
// and turns about its shoulder, kShoulder above it.
inline constexpr glm::vec3 kArmOrigin{0.58f, 0.0f, 0.0f};
inline constexpr glm::vec3 kShoulder{0.0f, 0.6f, 0.0f};

// How far the head reaches from the shoulder at a length level: at level 0
// about half of the first picture, each of the next three a band of
// every picture more (the whole picture at level 3, so a level is not
// completed on the shortest arms), then each level more of the full wall, up
// to its far corner at the shop's last level (8).
inline constexpr float kArmLengths[] = {8.1f, 9.0f, 9.9f, 10.8f, 12.0f, 13.5f, 15.2f, 17.1f, 19.2f};
inline constexpr int kArmLengthLevels = sizeof kArmLengths / sizeof kArmLengths[0];
// Past the table (a longer remote price list) each level adds the last step.
inline constexpr float ArmLength(int lengthLevel) {
  if (lengthLevel <= 0) return kArmLengths[0];
  if (lengthLevel < kArmLengthLevels) return kArmLengths[lengthLevel];
  const float step = kArmLengths[kArmLengthLevels - 1] - kArmLengths[kArmLengthLevels - 2];
  return kArmLengths[kArmLengthLevels - 1] +
         step * static_cast<float>(lengthLevel - kArmLengthLevels + 1);
}

}  // namespace dh::content::layout
