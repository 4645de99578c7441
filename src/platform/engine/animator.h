#pragma once
// Animation state machines, reduced to their logic: named states, bool,
// float, int and trigger parameters, and transitions between states that
// fire on conditions over those parameters. What a state looks like is the
// renderer's business (it reads CurrentState() and the parameters, or
// listens to OnStateEntered); game code sets parameters and tests observe
// the state.
//
// Animators advance in the Update phase. Each update the current state's
// transitions (then those from any state) are tested in their order; the
// first whose conditions all hold starts and consumes the triggers among its
// conditions. A transition with a duration keeps the old state current
// until it ends; no other transition starts meanwhile.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/event.h"

namespace dh {

enum class AnimatorParameterType { Bool, Float, Int, Trigger };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Bool;
  float defaultValue = 0.0f;  // bools and triggers: non-zero is set
};

struct AnimatorCondition {
  enum class Mode {
    If,        // bool or trigger set
    IfNot,     // bool not set
    Greater,   // float or int above threshold
    Less,      // float or int below threshold
    Equals,    // int equal to threshold
    NotEqual,  // int not equal to threshold
  };
  std::string parameter;
  Mode mode = Mode::If;
  float threshold = 0.0f;
};

struct AnimatorTransition {
  static constexpr const char* kAnyState = "*";
  std::string from;  // a state name, or kAnyState
  std::string to;
  std::vector<AnimatorCondition> conditions;  // all must hold; none: fires at once
  float duration = 0.0f;                      // seconds until `to` becomes current
  float exitTime = -1.0f;                     // >= 0: also needs this many seconds in `from`
};

// The shared description of a state machine (made by the content).
struct AnimatorController {
  std::string name;
  std::vector<std::string> states;  // the first is the initial state
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorTransition> transitions;
};

class Animator : public Component {
 public:
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const std::shared_ptr<const AnimatorController>& Controller() const { return _controller; }

  // Parameters. An unknown name or a wrong type logs a warning (once per
  // name) and changes nothing; reading one gives false / 0.
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  void SetTrigger(std::string_view name);  // stays set until a transition consumes it
  void ResetTrigger(std::string_view name);
  bool HasParameter(std::string_view name) const;

  // Back to the initial state with every parameter at its default.
  void Rebind();
  // Jumps to a state at once (an unknown name logs a warning).
  void Play(std::string_view state);

  const std::string& CurrentState() const;
  bool IsInState(std::string_view state) const { return CurrentState() == state; }
  bool IsInTransition() const { return _transition >= 0; }
  const std::string& NextState() const;           // empty unless in a transition
  float StateTime() const { return _stateTime; }  // seconds in the current state

  // Playback speed of the state machine's clock (1 by default).
  float Speed() const { return _speed; }
  void SetSpeed(float speed) { _speed = speed; }
  // Advance on real time instead of game time (interfaces shown while the
  // game is paused).
  void SetUnscaledTime(bool unscaled) { _unscaledTime = unscaled; }
  bool UnscaledTime() const { return _unscaledTime; }
  // Whether hiding and showing the object keeps the state and parameters;
  // by default showing it again starts from the initial state (Rebind).
  void SetKeepStateOnDisable(bool keep) { _keepStateOnDisable = keep; }

  // Raised with the state's name each time a state becomes current
  // (including the initial state on Rebind).
  Event<const std::string&> OnStateEntered;

  // Advances the machine by `seconds` of its clock (the animator system
  // calls it each frame; tests may call it directly).
  void Step(float seconds);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct Value {
    AnimatorParameterType type;
    float value;
  };
  Value* Find(std::string_view name, AnimatorParameterType type, const char* operation);
  const Value* Find(std::string_view name, AnimatorParameterType type, const char* operation) const;
  bool Holds(const AnimatorCondition& condition) const;
  bool TryStart(const AnimatorTransition& transition, int index);
  void Enter(int state);
  int StateIndex(std::string_view name) const;

  std::shared_ptr<const AnimatorController> _controller;
  std::unordered_map<std::string, Value> _values;
  int _state = -1;
  int _transition = -1;  // index into the controller's transitions while one runs
  float _transitionTime = 0.0f;
  float _stateTime = 0.0f;
  float _speed = 1.0f;
  bool _unscaledTime = false;
  bool _keepStateOnDisable = false;
  bool _wasDisabled = false;
  bool _registered = false;
  mutable std::vector<std::string> _warned;
};

}  // namespace dh
