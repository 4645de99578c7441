#pragma once
// The red-envelope switch. At every start of the game scene the game asks
// the channel's configuration: red envelopes (and the cash-out button) are
// offered in this run of the game when the server parameter "hbsh" is "1"
// (or, when the configuration cannot be had, the bought-user id is
// "default") and the store channel contains "opposd". Then the new-user
// envelope is offered until it has been claimed.

#include <functional>

#include "platform/engine/component.h"
#include "platform/engine/event.h"

namespace dh {

class HongbaoCtrl {
 public:
  using Action = std::function<void()>;

  // Red envelopes are offered; false at every launch until decided.
  static inline bool isEnable = false;

  // Decides isEnable from the configuration's answer, then opens the
  // new-user envelope window with `handlerBack` when enabled and unclaimed,
  // else runs `handlerBack`. Nothing happens until the answer comes.
  static void CheckShowHongbao(Action handlerBack = {});
  // Opens the cash-out window when enabled, else runs `handlerBack`.
  static void ShowTixianWin(Action handlerBack);

  // The decision for an answer: `got` says whether the configuration came.
  static bool Decide(bool got);
};

// Runs the red-envelope check at every start of the game scene (the run
// phase RedEnvelopeCheck). Lives on the game scene's "Manager".
class HongbaoStarter : public Component {
 public:
  void Awake() override;

 private:
  Connection _check;
};

}  // namespace dh
