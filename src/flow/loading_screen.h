#pragma once
// The loading overlay. The scene invokes Show, Hide and ShowQX from the
// overlay's animation and buttons; no game code calls them.

#include "kernel/singleton_mb.h"
#include "platform/engine/object.h"

namespace dh {

class GameObject;

class LoadingScreen : public SingletonMB<LoadingScreen> {
 public:
  Ref<GameObject> panel;  // the overlay

  // Hides and at once shows the panel, so that its animation starts over.
  void Show();
  void Hide();
  // After the overlay: announces a skin a mission unlocked and brings back
  // the home-screen ads.
  void ShowQX();
};

}  // namespace dh
