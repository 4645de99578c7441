#pragma once
// The on-screen gem counter, shown only in gem mode (where gems are a
// currency of their own), redrawn when the wallet reports a change. One per
// scene.

#include "kernel/singleton_mb.h"
#include "platform/engine/event.h"
#include "platform/engine/object.h"

namespace dh {

class Text;

class GemsCounter : public SingletonMB<GemsCounter> {
 public:
  Ref<Text> text;

  void Start() override;
  void UpdateValue();

 private:
  Connection _currencyChanged;
};

}  // namespace dh
