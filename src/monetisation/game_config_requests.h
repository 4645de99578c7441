#pragma once
// The game's requests for the channel's game configuration. The channel SDK
// keeps a single answer slot, so two parts of the game asking in turn (the
// red-envelope decision at scene start, the add-fuel period at run start)
// would leave the first one without an answer for ever: a new player's first
// run starts 0.2 s after the scene and its request would supersede the red
// envelope's. Every request goes through here instead: one handler sits in
// the SDK's slot and hands each answer to every request still waiting.

#include <functional>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace dh {

class GameConfigRequests {
 public:
  using Answer = std::function<void(bool success)>;

  // Asks the SDK for the configuration of `version`; `answer` runs once with
  // the next answer's success (dropped when `owner` is given and gone by
  // then). Does nothing without a channel SDK.
  static void Request(int version, Answer answer, Ref<Component> owner = {});
  static size_t Waiting() { return _waiting.size(); }
  static void Reset() { _waiting.clear(); }

 private:
  struct Waiter {
    Answer answer;
    Ref<Component> owner;
    bool hasOwner = false;
  };
  static void Deliver(bool success);

  static inline std::vector<Waiter> _waiting;
};

}  // namespace dh
