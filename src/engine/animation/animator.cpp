/*
 * Runs a state machine over named parameters. AnimatorSystem calls Step on the active animators;
 * Step advances the clocks, finishes a running transition or looks for a new one, which TryStart
 * accepts when its conditions hold. Each change of state goes through Enter, which raises
 * OnStateEntered. The current state and transition are indexes into the controller, -1 for none,
 * so they must be reset whenever the controller changes.
 */
#include "platform/engine/animator.h"

#include <algorithm>
#include <utility>

#include "animation/animator_system.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"

namespace dh {

// --- AnimatorSystem ---

AnimatorSystem* AnimatorSystem::Current() {
  Engine* engine = Engine::TryGet();
  return engine ? engine->GetSystem<AnimatorSystem>() : nullptr;
}

void AnimatorSystem::Register(Animator* animator) { _animators.emplace_back(animator); }

void AnimatorSystem::Unregister(Animator* animator) {
  std::erase(_animators, Ref<Animator>(animator));
}

void AnimatorSystem::Update() {
  const float scaled = Time::DeltaTime();
  const float unscaled = Time::UnscaledDeltaTime();
  // Copied: entering a state may add or remove animators.
  const std::vector<Ref<Animator>> animators = _animators;
  // Each reference is resolved and checked on its own turn, because a handler run by an earlier
  // animator may have destroyed or disabled this one.
  for (const Ref<Animator>& ref : animators)
    if (Animator* animator = ref.Get(); animator && animator->IsActiveAndEnabled())
      animator->Step(animator->UnscaledTime() ? unscaled : scaled);
}

// --- Animator ---

namespace {
// CurrentState and NextState return references, so the empty name they give for "none" has to
// outlive the call.
const std::string kNoState;
const char* TypeName(AnimatorParameterType type) {
  switch (type) {
    case AnimatorParameterType::Bool: return "bool";
    case AnimatorParameterType::Float: return "float";
    case AnimatorParameterType::Int: return "int";
    case AnimatorParameterType::Trigger: return "trigger";
  }
  return "?";
}
}  // namespace

void Animator::Awake() {
  if (AnimatorSystem* system = AnimatorSystem::Current()) {
    system->Register(this);
    _registered = true;
  }
}

void Animator::OnDestroy() {
  if (!_registered) return;
  if (AnimatorSystem* system = AnimatorSystem::Current()) system->Unregister(this);
  _registered = false;
}

// The first enabling leaves the state alone. Enabling again after a disable starts over from the
// first state with default parameters, unless the state is to be kept.
void Animator::OnEnable() {
  if (_wasDisabled && !_keepStateOnDisable) Rebind();
  _wasDisabled = false;
}

void Animator::OnDisable() { _wasDisabled = true; }

// The indexes and the names already warned about belong to the old controller, so both are
// dropped.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  _controller = std::move(controller);
  _warned.clear();
  Rebind();
}

// Resets to the defaults and enters state 0, the start state. Without a controller or states the
// index stays -1 and Step does nothing. The parameters are filled before Enter because its
// handlers may already read or set them.
void Animator::Rebind() {
  _values.clear();
  _state = -1;
  _transition = -1;
  _transitionTime = 0.0f;
  if (!_controller) return;
  for (const AnimatorParameter& p : _controller->parameters)
    _values[p.name] = Value{p.type, p.defaultValue};
  if (!_controller->states.empty()) Enter(0);
}

int Animator::StateIndex(std::string_view name) const {
  if (!_controller) return -1;
  const auto& states = _controller->states;
  auto it = std::find(states.begin(), states.end(), name);
  return it == states.end() ? -1 : static_cast<int>(it - states.begin());
}

// All fields are set before the event is raised, so a handler may call Play and its choice stands.
// A transition under way is abandoned.
void Animator::Enter(int state) {
  _state = state;
  _stateTime = 0.0f;
  _transition = -1;
  const std::string name = _controller->states[state];  // a handler may change the controller
  OnStateEntered.Raise(name);
}

// Cuts to the state at once, without conditions or duration. Playing the current state restarts
// its clock and raises the event again; an unknown name changes nothing.
void Animator::Play(std::string_view state) {
  const int index = StateIndex(state);
  if (index < 0) {
    Log::Warning("Animator on \"" + GetGameObject()->Name() + "\" has no state \"" +
                 std::string(state) + "\"");
    return;
  }
  Enter(index);
}

// While a transition runs this is still the state being left; the target becomes current when the
// duration is over.
const std::string& Animator::CurrentState() const {
  return _state >= 0 ? _controller->states[_state] : kNoState;
}

const std::string& Animator::NextState() const {
  return _transition >= 0 ? _controller->transitions[_transition].to : kNoState;
}

const Animator::Value* Animator::Find(std::string_view name, AnimatorParameterType type,
                                      const char* operation) const {
  auto it = _values.find(std::string(name));
  const bool found = it != _values.end();
  // A name of another type counts as not found, so SetBool on a float parameter warns and changes
  // nothing, and the getters fall back to false or 0.
  if (found && it->second.type == type) return &it->second;
  // Warn once per name: a per-frame setter must not flood the log.
  const std::string key(name);
  if (std::find(_warned.begin(), _warned.end(), key) == _warned.end()) {
    _warned.push_back(key);
    const std::string owner = GetGameObject() ? GetGameObject()->Name() : "?";
    Log::Warning(std::string(operation) + ": animator on \"" + owner + "\" has " +
                 (found ? std::string("no ") + TypeName(type) + " parameter" : "no parameter") +
                 " \"" + key + "\"");
  }
  return nullptr;
}

Animator::Value* Animator::Find(std::string_view name, AnimatorParameterType type,
                                const char* operation) {
  // as_const selects the const overload; without it this function would call itself endlessly.
  // Casting the const away is allowed because this object is not const here.
  return const_cast<Value*>(std::as_const(*this).Find(name, type, operation));
}

void Animator::SetBool(std::string_view name, bool value) {
  // Parameters of all types are kept as one float, true being 1 and false 0, so Holds can test
  // them alike. Integers are exact up to 16777216.
  if (Value* v = Find(name, AnimatorParameterType::Bool, "SetBool")) v->value = value ? 1.0f : 0.0f;
}
bool Animator::GetBool(std::string_view name) const {
  const Value* v = Find(name, AnimatorParameterType::Bool, "GetBool");
  return v && v->value != 0.0f;
}
void Animator::SetFloat(std::string_view name, float value) {
  if (Value* v = Find(name, AnimatorParameterType::Float, "SetFloat")) v->value = value;
}
float Animator::GetFloat(std::string_view name) const {
  const Value* v = Find(name, AnimatorParameterType::Float, "GetFloat");
  return v ? v->value : 0.0f;
}
void Animator::SetInteger(std::string_view name, int value) {
  if (Value* v = Find(name, AnimatorParameterType::Int, "SetInteger"))
    v->value = static_cast<float>(value);
}
int Animator::GetInteger(std::string_view name) const {
  const Value* v = Find(name, AnimatorParameterType::Int, "GetInteger");
  return v ? static_cast<int>(v->value) : 0;
}
// The trigger stays set across steps until a transition that tests it starts or ResetTrigger
// clears it.
void Animator::SetTrigger(std::string_view name) {
  if (Value* v = Find(name, AnimatorParameterType::Trigger, "SetTrigger")) v->value = 1.0f;
}
void Animator::ResetTrigger(std::string_view name) {
  if (Value* v = Find(name, AnimatorParameterType::Trigger, "ResetTrigger")) v->value = 0.0f;
}
bool Animator::HasParameter(std::string_view name) const {
  return _values.contains(std::string(name));
}

// A condition on an unknown parameter fails in every mode, IfNot included, and gives no warning.
bool Animator::Holds(const AnimatorCondition& condition) const {
  auto it = _values.find(condition.parameter);
  if (it == _values.end()) return false;
  const float value = it->second.value;
  using Mode = AnimatorCondition::Mode;
  switch (condition.mode) {
    case Mode::If: return value != 0.0f;
    case Mode::IfNot: return value == 0.0f;
    case Mode::Greater: return value > condition.threshold;
    case Mode::Less: return value < condition.threshold;
    case Mode::Equals: return value == condition.threshold;
    case Mode::NotEqual: return value != condition.threshold;
  }
  return false;
}

bool Animator::TryStart(const AnimatorTransition& transition, int index) {
  // A negative exit time means no waiting. Without conditions the transition starts as soon as
  // this test passes.
  if (transition.exitTime >= 0.0f && _stateTime < transition.exitTime) return false;
  if (!std::all_of(transition.conditions.begin(), transition.conditions.end(),
                   [this](const AnimatorCondition& c) { return Holds(c); }))
    return false;
  // Looked up before the triggers are used up, so a transition to an unknown state leaves them set
  // for others.
  const int target = StateIndex(transition.to);
  if (target < 0) return false;
  // Cleared before Enter, so a trigger that a state handler sets again is kept for the next step.
  for (const AnimatorCondition& c : transition.conditions)
    if (auto it = _values.find(c.parameter);
        it != _values.end() && it->second.type == AnimatorParameterType::Trigger)
      it->second.value = 0.0f;
  if (transition.duration > 0.0f) {
    _transition = index;
    _transitionTime = 0.0f;
  } else {
    Enter(target);
  }
  return true;
}

void Animator::Step(float seconds) {
  if (!_controller || _state < 0) return;
  const float dt = seconds * _speed;
  _stateTime += dt;
  if (_transition >= 0) {
    _transitionTime += dt;
    const AnimatorTransition& running = _controller->transitions[_transition];
    if (_transitionTime < running.duration) return;
    Enter(StateIndex(running.to));
    // The new state's transitions are tested from the next step.
    return;
  }
  // The current state's own transitions first, then those from any state.
  const auto& transitions = _controller->transitions;
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < static_cast<int>(transitions.size()); ++i) {
      const AnimatorTransition& t = transitions[i];
      // A transition from any state never re-enters the state it leads to.
      const bool matches = pass == 0
                               ? t.from == CurrentState()
                               : t.from == AnimatorTransition::kAnyState && t.to != CurrentState();
      // At most one transition starts per step, the first in list order that can. Returning at
      // once also matters because a handler may have replaced the controller that the list belongs
      // to.
      if (matches && TryStart(t, i)) return;
    }
  }
}

}  // namespace dh
