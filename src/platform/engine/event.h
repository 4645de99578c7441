#pragma once
// Events with subscribers called in attach order. A subscriber attaches with
// its own identity (an owner pointer) and detaches with it, or holds the scoped
// Connection that Connect returns. Handlers may attach and detach while the
// event is being raised: a handler detached during a raise is not called
// later in that raise; one attached during a raise is called from the next.
//
// Event<Args...> may be raised by whoever holds it. Signal<Owner, Args...> is
// the same event with the raise kept for its owner class: anyone connects,
// only Owner (named, never included) raises.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace dh {

namespace detail {
struct EventSlotBase {
  bool alive = true;
  const void* owner = nullptr;
  virtual ~EventSlotBase() = default;
};
}  // namespace detail

// Detaches its handler when destroyed or disconnected. Move-only.
class Connection {
 public:
  Connection() = default;
  explicit Connection(std::weak_ptr<detail::EventSlotBase> slot) : _slot(std::move(slot)) {}
  Connection(Connection&&) = default;
  Connection& operator=(Connection&& other) noexcept {
    if (this != &other) {
      Disconnect();
      _slot = std::move(other._slot);
    }
    return *this;
  }
  ~Connection() { Disconnect(); }
  void Disconnect() {
    if (auto slot = _slot.lock()) slot->alive = false;
    _slot.reset();
  }
  bool Connected() const {
    auto slot = _slot.lock();
    return slot && slot->alive;
  }

 private:
  std::weak_ptr<detail::EventSlotBase> _slot;
};

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  // Attaches a handler held by the returned connection.
  [[nodiscard]] Connection Connect(Handler handler) {
    return Connection(Attach(nullptr, std::move(handler)));
  }
  // Attaches a handler under an owner identity; Remove(owner) detaches it.
  void Add(const void* owner, Handler handler) { Attach(owner, std::move(handler)); }
  void Remove(const void* owner) {
    for (auto& slot : _slots)
      if (slot->alive && slot->owner == owner) slot->alive = false;
    Compact();
  }
  void Clear() {
    for (auto& slot : _slots) slot->alive = false;
    Compact();
  }
  size_t Count() const {
    size_t n = 0;
    for (auto& slot : _slots) n += slot->alive ? 1 : 0;
    return n;
  }

  void Raise(Args... args) {
    ++_raising;
    const size_t count = _slots.size();
    for (size_t i = 0; i < count; ++i) {
      std::shared_ptr<Slot> slot = _slots[i];
      if (slot->alive) slot->handler(args...);
    }
    --_raising;
    Compact();
  }

 private:
  struct Slot : detail::EventSlotBase {
    Handler handler;
  };

  std::shared_ptr<Slot> Attach(const void* owner, Handler handler) {
    Compact();
    auto slot = std::make_shared<Slot>();
    slot->owner = owner;
    slot->handler = std::move(handler);
    _slots.push_back(slot);
    return slot;
  }
  void Compact() {
    if (_raising > 0) return;
    std::erase_if(_slots, [](const std::shared_ptr<Slot>& s) { return !s->alive; });
  }

  std::vector<std::shared_ptr<Slot>> _slots;
  int _raising = 0;
};

template <class Owner, class... Args>
class Signal {
 public:
  using Handler = typename Event<Args...>::Handler;

  // Attaches a handler held by the returned connection.
  [[nodiscard]] Connection Connect(Handler handler) { return _event.Connect(std::move(handler)); }
  size_t Count() const { return _event.Count(); }

 private:
  friend Owner;
  void Raise(Args... args) { _event.Raise(args...); }
  void Clear() { _event.Clear(); }

  Event<Args...> _event;
};

}  // namespace dh
