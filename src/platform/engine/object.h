#pragma once
// Every engine object (scene objects, components, assets with identity) is an
// Object with a slot in one process-wide registry. Everyone but the owner holds
// weak handles, Ref<T>: a slot index and a generation. A handle reads as absent
// once its object is destroyed, even after the slot has been reused.

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace dh {

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  uint32_t Slot() const { return _slot; }
  uint32_t Generation() const { return _generation; }

 private:
  uint32_t _slot = 0;
  uint32_t _generation = 0;
};

namespace detail {
// The live object in `slot` when its generation still matches, else nullptr.
Object* ResolveObject(uint32_t slot, uint32_t generation);
// Number of live objects (tests and memory reports).
size_t LiveObjectCount();
}  // namespace detail

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) {
    if (object) {
      _slot = object->Slot();
      _generation = object->Generation();
    }
  }
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}

  // The object, or nullptr once it has been destroyed.
  T* Get() const {
    return _slot == 0 ? nullptr : static_cast<T*>(detail::ResolveObject(_slot, _generation));
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool IsNull() const { return _slot == 0; }  // never assigned (a destroyed one is not null)
  void Reset() { _slot = _generation = 0; }

  friend bool operator==(const Ref& a, const Ref& b) {
    return a._slot == b._slot && a._generation == b._generation;
  }
  friend bool operator==(const Ref& a, std::nullptr_t) { return !a; }

 private:
  uint32_t _slot = 0;
  uint32_t _generation = 0;
};

}  // namespace dh
