// The engine's components a screen file may add, with adapters for the
// settings that are calls.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/screens/component_registry.h"
#include "platform/engine/animator.h"
#include "platform/engine/ui.h"

namespace dh::screens {
namespace {

constexpr std::pair<const char*, LayoutGroup::Axis> kAxes[] = {
    {"row", LayoutGroup::Axis::Horizontal}, {"column", LayoutGroup::Axis::Vertical}};
constexpr std::pair<const char*, LayoutGroup::Align> kAlignments[] = {
    {"start", LayoutGroup::Align::Start},
    {"center", LayoutGroup::Align::Center},
    {"end", LayoutGroup::Align::End}};

// A row or column of the children: [left, right, top, bottom] padding.
void LayoutFields(LayoutGroup& group, FieldReader& field) {
  glm::vec4 padding{group.PaddingLeft, group.PaddingRight, group.PaddingTop, group.PaddingBottom};
  field("direction", group.Direction, table::Names{kAxes});
  field("spacing", group.Spacing);
  field("padding", padding);
  field("align", group.CrossAlignment, table::Names{kAlignments});
  field("fitContent", group.FitContent);
  group.PaddingLeft = padding.x;
  group.PaddingRight = padding.y;
  group.PaddingTop = padding.z;
  group.PaddingBottom = padding.w;
}

void CanvasGroupFields(CanvasGroup& group, FieldReader& field) {
  float alpha = group.Alpha();
  bool interactable = group.Interactable();
  bool blocksRaycasts = group.BlocksRaycasts();
  field("alpha", alpha, table::Range{0, 1});
  field("interactable", interactable);
  field("blocksRaycasts", blocksRaycasts);
  group.SetAlpha(alpha);
  group.SetInteractable(interactable);
  group.SetBlocksRaycasts(blocksRaycasts);
}

// A two-state machine: a bool parameter switches between the states both
// ways; a trigger moves from the first to the second once.
void AnimatorFields(Animator& animator, FieldReader& field) {
  auto machine = std::make_shared<AnimatorController>();
  machine->states = {"Off", "On"};
  std::string boolParameter;
  std::string trigger;
  field("name", machine->name);
  field("states", machine->states, table::Length{2, 2});
  field("bool", boolParameter);
  field("trigger", trigger);
  const std::string& first = machine->states[0];
  const std::string& second = machine->states[1];
  if (!boolParameter.empty()) {
    machine->parameters = {{boolParameter, AnimatorParameterType::Bool}};
    machine->transitions = {
        {first, second, {{boolParameter, AnimatorCondition::Mode::If}}},
        {second, first, {{boolParameter, AnimatorCondition::Mode::IfNot}}},
    };
  } else if (!trigger.empty()) {
    machine->parameters = {{trigger, AnimatorParameterType::Trigger}};
    machine->transitions = {{first, second, {{trigger, AnimatorCondition::Mode::If}}}};
  }
  animator.SetController(std::move(machine));
}

// A toggle and the graphic that shows it is on.
void ToggleFields(Toggle& toggle, FieldReader& field) {
  field("graphic", Setter<Graphic>([&toggle](Graphic* graphic) { toggle.SetGraphic(graphic); }));
}

}  // namespace

void RegisterEngineComponents(ComponentRegistry& registry) {
  registry.Add<LayoutGroup>("LayoutGroup", LayoutFields);
  registry.Add<CanvasGroup>("CanvasGroup", CanvasGroupFields);
  registry.Add<RectMask>("RectMask");
  registry.Add<Animator>("Animator", AnimatorFields);
  registry.Add<Toggle>("Toggle", ToggleFields);
}

}  // namespace dh::screens
