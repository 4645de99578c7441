#pragma once
// The listener list of interface widgets (a button's OnClick, a slider's
// OnValueChanged). Two kinds of listeners:
// - bindings made when the scene or template is built (AddPersistentListener),
//   the "editor wiring": they stay through RemoveAllListeners;
// - listeners added by code at run time (AddListener): RemoveAllListeners and
//   RemoveListener(owner) remove them.
// Invoke calls the bindings first, then the run-time listeners, each in the
// order they were added. Listeners may be added or removed during Invoke (see
// platform/engine/event.h for the exact rule).

#include <cstddef>
#include <functional>

#include "platform/engine/event.h"

namespace dh {

template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  // A run-time listener; `owner` (optional) is the identity RemoveListener takes.
  void AddListener(Listener listener, const void* owner = nullptr) {
    _runtime.Add(owner, std::move(listener));
  }
  void RemoveListener(const void* owner) { _runtime.Remove(owner); }
  // Removes the run-time listeners; the scene's own bindings stay.
  void RemoveAllListeners() { _runtime.Clear(); }

  // A binding made by the scene or template builder.
  void AddPersistentListener(Listener listener) { _persistent.Add(nullptr, std::move(listener)); }

  void Invoke(Args... args) {
    _persistent.Raise(args...);
    _runtime.Raise(args...);
  }
  size_t ListenerCount() const { return _persistent.Count() + _runtime.Count(); }

 private:
  Event<Args...> _persistent;
  Event<Args...> _runtime;
};

}  // namespace dh
