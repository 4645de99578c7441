#pragma once
// The interface model: screens are ordinary scene objects with a
// RectTransform, shown and hidden with SetActive; canvases order and scale
// them; graphics draw; widgets react to pointer events. The model is the same
// headless and windowed, so a scripted tap reaches exactly what a finger would.
//
//   GameObject* play = GameObject::Create("Play", menu);
//   play->AddComponent<RectTransform>()->Place({0.5f, 0.2f}, {320, 120});
//   play->AddComponent<UiImage>()->SetSprite("button_green");
//   play->AddComponent<Button>()->OnClick.AddListener([this] { StartGame(); }, this);
//
// Headers: ui/rect_transform.h (layout), ui/canvas.h (canvases, groups),
// ui/graphic.h (images, masks), text.h (texts), ui/widgets.h (buttons,
// toggles, sliders, scroll views), ui/layout_group.h, ui/pointer_events.h
// (handler interfaces, the dispatcher's switch), joystick.h.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/event.h"
#include "platform/engine/text.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/layout_group.h"
#include "platform/engine/ui/pointer_events.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/ui_event.h"
#include "platform/engine/ui/widgets.h"

namespace dh {

class GameObject;

// One graphic to draw, front-most last.
struct UiDrawItem {
  Graphic* Element = nullptr;
  int SortingOrder = 0;  // of the canvas it draws in
  // The rectangle on the screen (pixels, bottom-left origin): bottom-left,
  // top-left, top-right, bottom-right, rotation and scale included.
  std::array<glm::vec2, 4> Corners{};
  float PixelsPerUnit = 1.0f;  // screen pixels per canvas unit (text sizes)
  glm::vec4 Color{1.0f};       // the graphic's colour × widget tint × group alpha
  bool Clipped = false;        // inside a RectMask: draw only within Clip
  Rect Clip;                   // screen pixels
  bool BlocksRaycasts = true;  // canvas groups above let pointer hits stop here
};

enum class TapOutcome {
  Clicked,          // a click handler on the object, a child or a parent took the click
  Pressed,          // the object took the press and release, it has no click handler
  Missing,          // no such object
  Hidden,           // the object is not active in the scene
  NotInterface,     // the object has no RectTransform under a canvas
  OffScreen,        // its centre lies outside the screen
  DispatcherOff,    // the input dispatcher is switched off
  Blocked,          // another object lies on top of its centre
  NotTouchable,     // nothing at its centre takes touches (no raycast target)
  NotInteractable,  // the touch reached a widget that is not interactable
  NoHandler,        // the touch landed on the object, but nothing there handles it
};

struct TapResult {
  TapOutcome Outcome = TapOutcome::Missing;
  GameObject* Receiver = nullptr;  // the object whose handler took it, or the blocker
  std::string Detail;              // a readable account for error lines
  bool Ok() const { return Outcome == TapOutcome::Clicked || Outcome == TapOutcome::Pressed; }
};

class Ui {
 public:
  // Lays out every active interface tree (canvases fitted to the screen, layout
  // groups, positions). The engine runs it at the start and the end of every
  // frame; the renderer may run it again before drawing.
  static void UpdateLayout();
  // Everything visible, back to front (see ui/canvas.h for the order).
  static std::vector<UiDrawItem> DrawList();
  // The topmost raycast target's object under a screen point, or nullptr.
  static GameObject* RaycastAt(glm::vec2 screen);

  // Presses and releases a finger at the centre of the object's rectangle at
  // once, through the same hit tests and routing as a real one (a finger id
  // no held finger uses; the raw input reads the press in the next frame).
  // Outcome as above.
  static TapResult TapObject(GameObject* object);
  // The same for a scene path ("Canvas/Menu/Play"), hidden objects included so
  // that a hidden one reports Hidden rather than Missing.
  static TapResult TapPath(std::string_view path);
  // A scene object by root path, hidden ones included; nullptr when absent.
  static GameObject* FindPath(std::string_view path);
  // Full path of an object from its root, for messages.
  static std::string PathOf(const GameObject* object);

  // Whether pointer events are routed now (see ui/pointer_events.h).
  static bool DispatcherEnabled();

  // Raised before the listeners of every button click.
  static Event<Button*>& ButtonClicked();

  // Reference pixels (root-canvas units at the default 720 × 1280 reference,
  // bottom-left origin) to screen pixels and back.
  static glm::vec2 ReferenceToScreen(glm::vec2 reference);
  static glm::vec2 ScreenToReference(glm::vec2 screen);
};

}  // namespace dh
