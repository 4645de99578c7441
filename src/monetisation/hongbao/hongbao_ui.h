#pragma once
// The base of every window on the red-envelope canvas (HongbaoUIs): a window
// remembers what to run when it closes. HongbaoWin and TixianWin derive from it.

#include <functional>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

namespace dh {

class HongbaoUI : public Component {
 public:
  using Action = std::function<void()>;

  Action handlerBack;  // what to run when the window closes; may be empty

  // Remembers `back` and shows the window.
  virtual void Show(Action back) {
    handlerBack = std::move(back);
    GetGameObject()->SetActive(true);
  }
  // Hides the window; runs the remembered action when `invokeHandlerBack`,
  // and forgets it in every case.
  virtual void Hide(bool invokeHandlerBack) {
    GetGameObject()->SetActive(false);
    Action back = std::exchange(handlerBack, nullptr);
    if (invokeHandlerBack && back) back();
  }
};

}  // namespace dh
