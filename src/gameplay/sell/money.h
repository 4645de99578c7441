#pragma once
// The on-screen money counter: the whole part of the stored balance, redrawn
// when the wallet reports a change and only when that whole number changes.
// One per scene.

#include "kernel/singleton_mb.h"
#include "platform/engine/event.h"
#include "platform/engine/object.h"

namespace dh {

class Text;

class Money : public SingletonMB<Money> {
 public:
  Ref<Text> text;
  int _lastMoney = -1;  // the whole amount shown last

  void Start() override;
  void UpdateValue();

 private:
  Connection _currencyChanged;
};

}  // namespace dh
