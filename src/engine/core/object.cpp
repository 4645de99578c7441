#include "platform/engine/object.h"

#include <vector>

namespace dh {
namespace {

struct RegistrySlot {
  Object* object = nullptr;
  uint32_t generation = 1;
};

// Slot 0 stays empty so that a zero handle is null.
std::vector<RegistrySlot>& Slots() {
  static std::vector<RegistrySlot> slots(1);
  return slots;
}
std::vector<uint32_t>& FreeSlots() {
  static std::vector<uint32_t> free;
  return free;
}
size_t& LiveCount() {
  static size_t count = 0;
  return count;
}

}  // namespace

Object::Object() {
  auto& slots = Slots();
  auto& free = FreeSlots();
  if (free.empty()) {
    _slot = static_cast<uint32_t>(slots.size());
    slots.push_back({});
  } else {
    _slot = free.back();
    free.pop_back();
  }
  slots[_slot].object = this;
  _generation = slots[_slot].generation;
  ++LiveCount();
}

Object::~Object() {
  auto& slot = Slots()[_slot];
  slot.object = nullptr;
  ++slot.generation;  // every old handle to this slot now reads as absent
  FreeSlots().push_back(_slot);
  --LiveCount();
}

namespace detail {

Object* ResolveObject(uint32_t slot, uint32_t generation) {
  auto& slots = Slots();
  if (slot >= slots.size()) return nullptr;
  const RegistrySlot& s = slots[slot];
  return s.generation == generation ? s.object : nullptr;
}

size_t LiveObjectCount() { return LiveCount(); }

}  // namespace detail
}  // namespace dh
