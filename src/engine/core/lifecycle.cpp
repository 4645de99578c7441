// Component lifecycle: wake, enable, start, disable, and the per-frame lists.

#include "engine_internals.h"
#include "platform/engine/game_object.h"

namespace dh {

using List = Engine::Impl::List;

void EngineAccess::AddToList(Engine::Impl& impl, Component* c, List list) {
  auto& v = impl.lists[list];
  // The remembered position lets RemoveFromList find the entry without a search; -1 means not
  // listed.
  c->_listIndex[list] = static_cast<int32_t>(v.size());
  v.push_back(c);
}

void EngineAccess::RemoveFromList(Engine::Impl& impl, Component* c, List list) {
  const int32_t index = c->_listIndex[list];
  // Components without this callback were not added, so DisableComponent can simply go through all
  // three lists.
  if (index < 0) return;
  // Erasing here would shift the later entries and make a RunList in progress skip one.
  impl.lists[list][static_cast<size_t>(index)] = nullptr;  // compacted at the end of the frame
  impl.listHoles[list] = true;
  c->_listIndex[list] = -1;
}

void EngineAccess::WakeComponent(Component* c) {
  Engine::Impl& impl = detail::Internals();
  if (!c->_awake) {
    if (impl.batchDepth > 0) {
      if (!c->_awakeQueued) {
        c->_awakeQueued = true;
        impl.pendingAwake.emplace_back(c);
      }
      return;
    }
    // Set before the call, so that an Awake which shows or hides its object does not run a second
    // time.
    c->_awake = true;
    c->_awakeQueued = false;
    c->Awake();
  }
  // Asked only after Awake, which may itself have disabled, destroyed or hidden the component, or
  // already enabled it.
  if (c->_enabled && !c->_live && !c->_destroyPending && c->GetGameObject()->ActiveInHierarchy())
    EnableComponent(c);
}

void EngineAccess::EnableComponent(Component* c) {
  Engine::Impl& impl = detail::Internals();
  if (c->_live) return;
  c->_live = true;
  if (c->_callbacks & Component::kFixedUpdate) AddToList(impl, c, List::kFixed);
  if (c->_callbacks & Component::kUpdate) AddToList(impl, c, List::kUpdate);
  if (c->_callbacks & Component::kLateUpdate) AddToList(impl, c, List::kLate);
  // The component is listed already, but RunList passes over it until RunPendingStarts has called
  // Start.
  QueueStart(c);
  c->OnEnable();
}

void EngineAccess::DisableComponent(Component* c) {
  Engine::Impl& impl = detail::Internals();
  if (!c->_live) return;
  // Cleared before OnDisable, so a nested disable returns early.
  c->_live = false;
  for (List list : {List::kFixed, List::kUpdate, List::kLate}) RemoveFromList(impl, c, list);
  c->OnDisable();
}

void EngineAccess::QueueStart(Component* c) {
  // _started is not reset on disabling, so enabling again does not bring a second Start.
  if (c->_started || c->_startQueued) return;
  c->_startQueued = true;
  detail::Internals().startQueue.emplace_back(c);
}

void EngineAccess::RunPendingStarts() {
  Engine::Impl& impl = detail::Internals();
  // Starts may enable further components; run until none is waiting.
  for (int round = 0; round < 64 && !impl.startQueue.empty(); ++round) {
    // Each round works on its own copy while Start calls fill the queue anew. After 64 rounds the
    // rest waits for the next call, so an endless chain cannot hold up the frame.
    std::vector<Ref<Component>> queue;
    queue.swap(impl.startQueue);
    for (auto& ref : queue) {
      Component* c = ref.Get();
      if (!c) continue;
      c->_startQueued = false;
      // A component disabled before its turn is dropped; with _startQueued cleared, the next
      // enable queues it again.
      if (c->_started || !c->_live) continue;
      c->_started = true;
      c->Start();
    }
  }
}

void EngineAccess::RunList(List list, void (Component::*callback)()) {
  Engine::Impl& impl = detail::Internals();
  // Index loop: callbacks may enable components, which append to the list.
  for (size_t i = 0; i < impl.lists[list].size(); ++i) {
    Component* c = impl.lists[list][i];
    // Null entries are holes left by RemoveFromList. A component first enabled during this pass is
    // reached too, but skipped because its Start has not run.
    if (c && c->_started) (c->*callback)();
  }
}

void EngineAccess::CompactLists() {
  Engine::Impl& impl = detail::Internals();
  for (List list : {List::kFixed, List::kUpdate, List::kLate}) {
    if (!impl.listHoles[list]) continue;
    auto& v = impl.lists[list];
    size_t out = 0;
    for (Component* c : v) {
      if (!c) continue;
      // Entries move forward in their old order and their indices follow: in [A, null, B], B goes
      // from index 2 to 1.
      c->_listIndex[list] = static_cast<int32_t>(out);
      v[out++] = c;
    }
    v.resize(out);
    impl.listHoles[list] = false;
  }
}

}  // namespace dh
