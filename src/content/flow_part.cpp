#include "content/flow_part.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>

#include "content/game_scene.h"
#include "economy/oil.h"
#include "flow/game_manager.h"
#include "flow/game_properties.h"
#include "flow/lost_fuel_screen.h"
#include "flow/menu_view.h"
#include "flow/progress.h"
#include "monetisation/dnqx_manager.h"
#include "platform/engine/animator.h"
#include "platform/engine/assets.h"
#include "platform/engine/game_object.h"
#include "platform/engine/json.h"
#include "platform/engine/log.h"
#include "platform/engine/ui.h"

namespace dh::content {
namespace {

// --- The screens' look: captions and colours, from data ---

struct ScreensLook {
  std::map<std::string, std::string> texts{
      {"play", "开始"},
      {"levelCaption", "第 {} 关"},
      {"addMoney", "免费金币"},
      {"doubleMoney", "双倍金币"},
      {"bonusBanner", "奖励关卡"},
      {"outOfFuel", "燃料耗尽"},
      {"refill", "加满燃料"},
      {"tripleEarnings", "获取3X"},
      {"noThanks", "不用了"},
      {"bonusOffer", "进入奖励关卡"},
      {"levelComplete", "关卡完成!"},
      {"addOil", "免费加油"},
      {"addMoneyPanel", "领取金币"},
      {"settings", "设置"},
      {"skinUnlocked", "新皮肤解锁"},
      {"boost", "加速开局"},
      {"close", "关闭"},
  };
  std::map<std::string, glm::vec4> colors{
      {"panel", {0.0f, 0.0f, 0.0f, 0.6f}},         {"button", {0.16f, 0.62f, 0.27f, 1.0f}},
      {"videoButton", {0.95f, 0.55f, 0.1f, 1.0f}}, {"declineButton", {0.45f, 0.45f, 0.45f, 1.0f}},
      {"banner", {0.85f, 0.2f, 0.55f, 1.0f}},      {"text", {1.0f, 1.0f, 1.0f, 1.0f}},
  };

  const std::string& Text(const std::string& key) const { return texts.at(key); }
  glm::vec4 Color(const std::string& key) const { return colors.at(key); }
};

// Reads the look; what the file lacks or has in the wrong form keeps the
// built-in value, with one error line each.
ScreensLook LoadLook() {
  ScreensLook look;
  const std::optional<std::string> text = Assets::ReadText(kFlowScreensFile);
  if (!text) return look;
  const std::optional<Json> json = JsonUtility::Parse(*text, "flow screens");
  if (!json || !json->is_object()) return look;
  for (auto& [key, value] : look.texts) {
    const auto it = json->find(key);
    if (it == json->end()) continue;
    if (it->is_string())
      value = it->get<std::string>();
    else
      Log::Error("Flow screens: caption \"" + key + "\" is not text");
  }
  const auto colors = json->find("colors");
  if (colors == json->end() || !colors->is_object()) return look;
  for (auto& [key, value] : look.colors) {
    const auto it = colors->find(key);
    if (it == colors->end()) continue;
    if (it->is_array() && it->size() == 4 &&
        std::all_of(it->begin(), it->end(), [](const Json& c) { return c.is_number(); }))
      value = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(),
               (*it)[3].get<float>()};
    else
      Log::Error("Flow screens: colour \"" + key + "\" is not four numbers");
  }
  return look;
}

// --- Interface building blocks ---

GameObject* Rect(const char* name, GameObject* parent) {
  GameObject* object = GameObject::Create(name, parent);
  object->AddComponent<RectTransform>();
  return object;
}

// A full-screen screen on a tinted backdrop, hidden until the controller shows it.
GameObject* Screen(const char* name, GameObject* parent, glm::vec4 backdrop, bool shown = false) {
  GameObject* screen = Rect(name, parent);
  screen->GetComponent<RectTransform>()->Stretch();
  screen->AddComponent<UiImage>()->SetColor(backdrop);
  screen->SetActive(shown);
  return screen;
}

Text* Label(const char* name, GameObject* parent, const std::string& caption, glm::vec2 anchor,
            glm::vec2 size, glm::vec2 position = {}, float fontSize = 40.0f) {
  GameObject* object = Rect(name, parent);
  object->GetComponent<RectTransform>()->Place(anchor, size, position);
  auto* text = object->AddComponent<Text>();
  text->SetText(caption);
  text->SetFontSize(fontSize);
  text->SetRaycastTarget(false);
  return text;
}

Button* MakeButton(const char* name, GameObject* parent, const std::string& caption,
                   glm::vec4 color, glm::vec2 anchor, glm::vec2 size, glm::vec2 position = {}) {
  GameObject* object = Rect(name, parent);
  object->GetComponent<RectTransform>()->Place(anchor, size, position);
  object->AddComponent<UiImage>()->SetColor(color);
  auto* button = object->AddComponent<Button>();
  Label("Caption", object, caption, {0.5f, 0.5f}, size, {}, 36.0f);
  return button;
}

// Binds a button to a controller operation, as the scene editor would.
void Bind(Button* button, void (GameManager::*operation)(), GameManager* manager) {
  Ref<GameManager> target(manager);
  button->OnClick.AddPersistentListener([target, operation] {
    if (GameManager* m = target.Get()) (m->*operation)();
  });
}

std::shared_ptr<const AnimatorController> BoolMachine(const char* name, const char* parameter) {
  auto machine = std::make_shared<AnimatorController>();
  machine->name = name;
  machine->states = {"Off", "On"};
  machine->parameters = {{parameter, AnimatorParameterType::Bool}};
  machine->transitions = {
      {"Off", "On", {{parameter, AnimatorCondition::Mode::If}}},
      {"On", "Off", {{parameter, AnimatorCondition::Mode::IfNot}}},
  };
  return machine;
}

std::shared_ptr<const AnimatorController> TriggerMachine(const char* name, const char* trigger) {
  auto machine = std::make_shared<AnimatorController>();
  machine->name = name;
  machine->states = {"Shown", "Closing"};
  machine->parameters = {{trigger, AnimatorParameterType::Trigger}};
  machine->transitions = {{"Shown", "Closing", {{trigger, AnimatorCondition::Mode::If}}}};
  return machine;
}

void Animate(GameObject* object, std::shared_ptr<const AnimatorController> machine) {
  object->AddComponent<Animator>()->SetController(std::move(machine));
}

// --- The screens ---

void BuildMenu(GameManager& manager, GameObject* canvas, const ScreensLook& look) {
  GameObject* menu = Rect("Menu", canvas);
  menu->GetComponent<RectTransform>()->Stretch();
  menu->SetActive(false);
  manager._menu = menu;
  Button* play =
      MakeButton("Play", menu, look.Text("play"), look.Color("button"), {0.5f, 0.2f}, {360, 140});
  Bind(play, &GameManager::StartGame, &manager);
  manager.PlayButton = play->GetGameObject();

  auto* view = menu->AddComponent<MenuView>();
  Button* boost = MakeButton("BoostRV", menu, look.Text("boost"), look.Color("videoButton"),
                             {0.5f, 0.32f}, {300, 100});
  Ref<MenuView> viewRef(view);
  boost->OnClick.AddPersistentListener([viewRef] {
    if (MenuView* v = viewRef.Get()) v->OnClick_BoostGame();
  });
  view->BoostRV = boost->GetGameObject();

  // Level step buttons for testers: they keep the counter within the 16 levels.
  Bind(MakeButton("LastLevel", menu, "<", look.Color("declineButton"), {0.1f, 0.95f}, {80, 80}),
       &GameManager::GetLastLevel, &manager);
  Bind(MakeButton("NextLevel", menu, ">", look.Color("declineButton"), {0.9f, 0.95f}, {80, 80}),
       &GameManager::GetNextLevel, &manager);
}

void BuildProgressBar(Progress& progress, GameObject* game, const ScreensLook& look) {
  GameObject* bar = Rect("Progress", game);
  bar->GetComponent<RectTransform>()->Place({0.5f, 0.93f}, {520, 36});
  bar->AddComponent<UiImage>()->SetColor(look.Color("panel"));
  GameObject* fill = Rect("Fill", bar);
  fill->GetComponent<RectTransform>()->Stretch();
  fill->AddComponent<UiImage>()->SetColor(look.Color("button"));
  auto* slider = bar->AddComponent<Slider>();
  slider->SetInteractable(false);
  slider->SetFillRect(fill->GetComponent<RectTransform>());
  slider->SetValueWithoutNotify(0.0f);
  progress._slider = slider;
  progress._level = Label("Level", game, "", {0.5f, 0.97f}, {400, 50});
  progress.levelFormat = look.Text("levelCaption");
  progress._textProgress = Label("Percent", bar, "0%", {0.5f, 0.5f}, {200, 36}, {}, 28.0f);
  GameObject* flag = Rect("EndFlag", bar);
  flag->GetComponent<RectTransform>()->Place({1.0f, 0.5f}, {40, 60}, {20, 0});
  flag->AddComponent<UiImage>()->SetColor(look.Color("banner"));
  progress._endFlag = flag;
}

void BuildGameInterface(GameManager& manager, Progress& progress, GameObject* canvas,
                        const ScreensLook& look) {
  GameObject* game = Rect("Game", canvas);
  game->GetComponent<RectTransform>()->Stretch();
  game->SetActive(false);
  manager._game = game;
  BuildProgressBar(progress, game, look);

  // The two framing images and the caption recoloured at run start and end.
  GameObject* left = Rect("_1", game);
  left->GetComponent<RectTransform>()->Place({0.0f, 0.93f}, {90, 60}, {60, 0});
  manager._1 = left->AddComponent<UiImage>();
  GameObject* right = Rect("_2", game);
  right->GetComponent<RectTransform>()->Place({1.0f, 0.93f}, {90, 60}, {-60, 0});
  manager._2 = right->AddComponent<UiImage>();
  manager._3 = Label("_3", game, "", {0.5f, 0.89f}, {300, 40}, {}, 28.0f);

  Button* addMoney = MakeButton("AddMoneyButton", game, look.Text("addMoney"),
                                look.Color("videoButton"), {0.15f, 0.8f}, {180, 90});
  manager.addMoneyBtn = addMoney;
  Button* doubleMoney = MakeButton("DoubleMoney", game, look.Text("doubleMoney"),
                                   look.Color("videoButton"), {0.85f, 0.8f}, {180, 90});
  manager.doubleMoneyBtn = doubleMoney;
  GameObject* icon = Rect("VideoIcon", doubleMoney->GetGameObject());
  icon->GetComponent<RectTransform>()->Place({1.0f, 1.0f}, {36, 36});
  icon->AddComponent<UiImage>()->SetColor(look.Color("banner"));
  manager.doubleVideoImage = icon;
  Text* countdown = Label("Countdown", doubleMoney->GetGameObject(), "00:00:60", {0.5f, 0.0f},
                          {180, 40}, {0, -30}, 28.0f);
  countdown->GetGameObject()->SetActive(false);
  manager.doubleMoneyTxt = countdown;

  // The joystick area slides in at run start and out at run end; the
  // steering set-up places its joystick here.
  GameObject* joy = Rect("JoyArea", game);
  joy->GetComponent<RectTransform>()->Place({0.5f, 0.0f}, {720, 560}, {-1000, 280});
  manager._joy = joy->GetComponent<RectTransform>();

  GameObject* banner = Rect("BonusBanner", canvas);
  banner->GetComponent<RectTransform>()->Place({0.5f, 0.85f}, {400, 70});
  banner->AddComponent<UiImage>()->SetColor(look.Color("banner"));
  Label("Caption", banner, look.Text("bonusBanner"), {0.5f, 0.5f}, {400, 70});
  banner->SetActive(false);
  manager._bonusLevelBanner = banner;
}

void BuildEndOfRunScreens(GameManager& manager, LostFuelScreen& lost, GameObject* canvas,
                          const ScreensLook& look) {
  GameObject* summary = Screen("OutOf", canvas, look.Color("panel"));
  Animate(summary, BoolMachine("Summary", "canContinue"));
  Label("Title", summary, look.Text("outOfFuel"), {0.5f, 0.65f}, {600, 80}, {}, 56.0f);
  manager._outOf = summary;
  manager._earned = Label("Earned", summary, "+0", {0.5f, 0.5f}, {400, 90}, {}, 64.0f);

  GameObject* refill = Screen("OutOfOilRv", canvas, look.Color("panel"));
  Animate(refill, TriggerMachine("Refill", "p"));
  manager._outOfOilRv = refill;
  Label("Title", refill, look.Text("outOfFuel"), {0.5f, 0.72f}, {600, 80}, {}, 56.0f);
  lost._earned = Label("Earned", refill, "+0", {0.5f, 0.62f}, {400, 80}, {}, 56.0f);
  // The editor's three animated variants of the screen; only hidden by code.
  for (auto [name, field] : {std::pair{"Base", &LostFuelScreen::_baseScreen},
                             std::pair{"MoreMoney", &LostFuelScreen::_getMoreMoneyScreen},
                             std::pair{"MoreFuel", &LostFuelScreen::_getMoreFuelScreen}}) {
    GameObject* variant = Rect(name, refill);
    variant->GetComponent<RectTransform>()->Stretch();
    Animate(variant, TriggerMachine(name, "p"));
    variant->SetActive(false);
    lost.*field = variant;
  }
  Button* fill = MakeButton("FillTank", refill, look.Text("refill"), look.Color("videoButton"),
                            {0.5f, 0.45f}, {380, 120});
  Bind(fill, &GameManager::FIllTank, &manager);
  lost.fillTankButton = fill->GetGameObject();
  GameObject* icon = Rect("VideoIcon", fill->GetGameObject());
  icon->GetComponent<RectTransform>()->Place({1.0f, 1.0f}, {40, 40});
  icon->AddComponent<UiImage>()->SetColor(look.Color("banner"));
  lost.videoImage = icon;
  Button* triple = MakeButton("GetX", refill, look.Text("tripleEarnings"),
                              look.Color("videoButton"), {0.5f, 0.33f}, {380, 110});
  Bind(triple, &GameManager::GetXMoney, &manager);
  lost._GetXButton = triple->GetGameObject();
  lost._getX = triple->GetGameObject()->GetComponentInChildren<Text>();
  triple->GetGameObject()->SetActive(false);
  Button* decline = MakeButton("NoThanks", refill, look.Text("noThanks"),
                               look.Color("declineButton"), {0.5f, 0.2f}, {260, 80});
  // The decline closes the refill screen and its message ad, then the run.
  Ref<GameManager> target(&manager);
  decline->OnClick.AddPersistentListener([target] {
    GameManager* m = target.Get();
    if (!m || m->finised) return;
    if (GameObject* screen = m->_outOfOilRv.Get()) screen->SetActive(false);
    if (DNQXManager* bridge = DNQXManager::instance.Get()) bridge->OnHideMSG("load_msg");
    m->BackToMenu();
  });
  manager.noThankBtn = decline->GetGameObject();

  manager._outOfMoneyRv = Screen("OutOfMoneyRv", canvas, look.Color("panel"));
  // The bonus-level offer's buttons come with the bonus levels.
  GameObject* bonus = Screen("BonusLevelRv", canvas, look.Color("panel"));
  Label("Title", bonus, look.Text("bonusOffer"), {0.5f, 0.6f}, {600, 80}, {}, 56.0f);
  manager._bonusLevelRv = bonus;

  GameObject* finish = Screen("Finish", canvas, look.Color("panel"));
  Label("Title", finish, look.Text("levelComplete"), {0.5f, 0.6f}, {600, 100}, {}, 72.0f);
  manager._finish = finish;
}

// Placeholders of the side panels: a caption and a close button. The
// add-fuel panel's close also re-arms the add-fuel offer, as its real
// buttons will.
GameObject* Placeholder(const char* name, const std::string& caption, GameObject* canvas,
                        const ScreensLook& look) {
  GameObject* panel = Screen(name, canvas, look.Color("panel"));
  Label("Title", panel, caption, {0.5f, 0.6f}, {600, 80}, {}, 56.0f);
  Ref<GameObject> self(panel);
  MakeButton("Close", panel, look.Text("close"), look.Color("declineButton"), {0.5f, 0.35f},
             {260, 90})
      ->OnClick.AddPersistentListener([self] {
        if (GameObject* p = self.Get()) p->SetActive(false);
      });
  return panel;
}

void BuildSidePanels(GameManager& manager, GameObject* canvas, const ScreensLook& look) {
  manager._setting = Placeholder("Settings", look.Text("settings"), canvas, look);
  manager.unLockPanel = Placeholder("UnlockPanel", look.Text("skinUnlocked"), canvas, look);
  manager.addMoney = Placeholder("AddMoney", look.Text("addMoneyPanel"), canvas, look);
  GameObject* addOil = Placeholder("AddOil", look.Text("addOil"), canvas, look);
  Bind(addOil->FindChild("Close")->GetComponent<Button>(), &GameManager::OnClickAddOil, &manager);
  manager.addOil = addOil;
}

void BuildManager() {
  GameObject* object = GameObject::Create("Manager");
  auto* manager = object->AddComponent<GameManager>();
  object->AddComponent<GameProperties>();
  auto* lost = object->AddComponent<LostFuelScreen>();
  auto* progress = object->AddComponent<Progress>();

  const ScreensLook look = LoadLook();
  GameObject* canvas = GameObject::Create(paths::kCanvas);
  canvas->AddComponent<RectTransform>();
  // Above the steering canvas (sorting order 0 or 10), whose joystick panels
  // stay shown under the end-of-run screens.
  canvas->AddComponent<Canvas>()->SetSortingOrder(20);
  BuildMenu(*manager, canvas, look);
  BuildGameInterface(*manager, *progress, canvas, look);
  BuildEndOfRunScreens(*manager, *lost, canvas, look);
  BuildSidePanels(*manager, canvas, look);

  GameObject* sky = GameObject::Create("Sky");
  sky->GetTransform()->SetLocalPosition({0.0f, 7.57f, 1.43f});
  manager->_sky = sky;

  // The camera's animation state: in the menu or in a run.
  GameObject* cameraRig = GameObject::Create("CameraRig");
  Animate(cameraRig, BoolMachine("Camera", "isGame"));
  manager->_camAnim = cameraRig->GetComponent<Animator>();
}

// The fuel gauge is built by the economy's part, on the object "Oil".
void WireManager() {
  GameManager* manager = GameManager::Instance();
  if (!manager) return;
  if (GameObject* oil = GameObject::Find("Oil")) manager->currentOilUI = oil->GetComponent<Oil>();
}

}  // namespace

void BuildChannelBridge() {
  if (DNQXManager::instance) return;
  GameObject* root = GameObject::Create("DNQXManager");
  root->AddComponent<RectTransform>();
  root->AddComponent<Canvas>()->SetSortingOrder(100);
  auto* bridge = root->AddComponent<DNQXManager>();
  GameObject* main = Rect("MainNative", root);
  main->GetComponent<RectTransform>()->Place({0.5f, 0.6f}, {640, 360});
  main->SetActive(false);
  bridge->m_mainHT = main->GetComponent<RectTransform>();
  GameObject* bottom = Rect("BottomNative", root);
  bottom->GetComponent<RectTransform>()->Place({0.5f, 0.0f}, {720, 200}, {0, 100});
  bottom->SetActive(false);
  bridge->m_bottomHT = bottom->GetComponent<RectTransform>();
  Text* tip = Label("Tip", root, "", {0.5f, 0.5f}, {640, 70});
  tip->GetGameObject()->SetActive(false);
  bridge->m_tip = tip;
}

void AddFlowParts() {
  AddGameScenePart("Manager", BuildManager, WireManager);
  AddGameScenePart("ChannelBridge", BuildChannelBridge);
}

}  // namespace dh::content
