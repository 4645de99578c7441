#include "content/panels_part.h"

#include <utility>
#include <vector>

#include "content/screens/screen_builder.h"
#include "flow/panels/money_cheat.h"
#include "flow/panels/no_internet_popup.h"
#include "flow/panels/settings.h"
#include "monetisation/hongbao/hongbao_float_tips.h"
#include "monetisation/hongbao/hongbao_uis.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/engine/ui.h"

namespace dh::content {
namespace {

constexpr const char* kWatcherFile = "screens/no_internet.json";

// A template made from a screen file: its first top object is the copy.
void RegisterFileTemplate(const char* name, const char* file) {
  Prefab::Register(name, [file](GameObject* parent) -> GameObject* {
    const std::vector<GameObject*> roots = screens::ScreenBuilder().Build(file, parent);
    return roots.empty() ? nullptr : roots.front();
  });
}

// Development builds only: the title of the settings panel takes the ten
// clicks (a release build does not build the button at all).
void BuildMoneyCheat(GameObject* title) {
  if (!MoneyCheat::enabled || !title) return;
  GameObject* button = GameObject::Create("MoneyCheat", title);
  button->AddComponent<RectTransform>()->Stretch();
  auto* area = button->AddComponent<UiImage>();
  area->SetColor({0.0f, 0.0f, 0.0f, 0.0f});  // the title shows through
  auto* cheat = button->AddComponent<MoneyCheat>();
  for (GameObject* above = title; above; above = above->Parent())
    if (above->GetComponent<Settings>()) cheat->_settingsPanel = above;
  Ref<MoneyCheat> target(cheat);
  button->AddComponent<Button>()->OnClick.AddPersistentListener([target] {
    if (MoneyCheat* c = target.Get()) c->ButtonClicked();
  });
}

}  // namespace

void RegisterPanelsContent() {
  RegisterFileTemplate(HongbaoUIs::kTemplate, "screens/hongbao_canvas.json");
  RegisterFileTemplate(HongbaoFloatTips::kTemplate, "screens/hongbao_float_tip.json");
  screens::RegisterCode("SidePanels.MoneyCheat", BuildMoneyCheat);
}

void BuildNoInternetWatcher() {
  if (NoInternetPopup::instance) return;
  screens::ScreenBuilder().Build(kWatcherFile);
}

}  // namespace dh::content
