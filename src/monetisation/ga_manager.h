#pragma once
// Starts the analytics SDK and counts every error-level line of the engine
// log as one "Exception" design event (the text itself is not sent). Many
// ordinary notices are logged at error level ("Level" and the level, the
// run time, "已经不是新用户"...), so they are counted too. One listens per
// process: it survives scene loads, and another one made later stays idle.

#include "platform/engine/component.h"

namespace dh {

class GAManager : public Component {
 public:
  static constexpr const char* kExceptionEvent = "Exception";

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  static inline GAManager* _listening = nullptr;
  int _subscription = 0;
};

}  // namespace dh
