#include "content/flow_part.h"

#include <map>
#include <memory>
#include <optional>
#include <tuple>

#include "content/game_scene.h"
#include "content/panels_part.h"
#include "content/screens/screen_builder.h"
#include "flow/game_manager.h"
#include "flow/lost_fuel_screen.h"
#include "flow/menu_view.h"
#include "gameplay/excavator/power_timer.h"
#include "gameplay/fuel/oil.h"
#include "gameplay/sell/sell.h"
#include "gameplay/wall/map.h"
#include "gameplay/wall/map_creator_editor.h"
#include "gameplay/wall/progress.h"
#include "kernel/game_properties.h"
#include "kernel/localization/localization_debugger.h"
#include "kernel/localization/translation.h"
#include "kernel/localization/translator.h"
#include "kernel/message_center.h"
#include "monetisation/dnqx_manager.h"
#include "platform/engine/animator.h"
#include "platform/engine/assets.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/ui.h"
#include "platform/sdk/ad_areas.h"

namespace dh::content {

ScreensLook ReadScreensLook(const std::string& text) { return screens::ReadPalette(text); }

namespace {

ScreensLook LoadLook() { return screens::LoadPalette(); }

// --- Pictures (drawn by tools/make_ui.py at the sizes they are shown at) ---

namespace pictures {
constexpr const char* kButtonLarge = "ui/button_large.png";
constexpr const char* kButtonMedium = "ui/button_medium.png";
constexpr const char* kButtonSmall = "ui/button_small.png";
constexpr const char* kButtonRound = "ui/button_round.png";
constexpr const char* kPanel = "ui/panel.png";
constexpr const char* kRibbon = "ui/ribbon.png";
constexpr const char* kBarFrame = "ui/bar_frame.png";
constexpr const char* kBarFill = "ui/bar_fill.png";
constexpr const char* kBadge = "ui/badge.png";
constexpr const char* kHudPill = "ui/hud_pill.png";
constexpr const char* kFlag = "ui/flag.png";
constexpr const char* kStar = "ui/star.png";
constexpr const char* kCoin = "ui/icon_coin.png";
constexpr const char* kFuel = "ui/icon_fuel.png";
// Drawn again at twice the size, for the large pictures on the cards.
constexpr const char* kCoinLarge = "ui/icon_coin_large.png";
constexpr const char* kGemLarge = "ui/icon_gem_large.png";
constexpr const char* kFuelLarge = "ui/icon_fuel_large.png";
constexpr const char* kVideo = "ui/icon_video.png";
}  // namespace pictures

// The button picture closest in shape to the rectangle, so its rounded
// corners are not stretched far.
const char* ButtonPicture(glm::vec2 size) {
  if (size.x <= size.y * 1.2f) return pictures::kButtonRound;
  if (size.y >= 110.0f) return pictures::kButtonLarge;
  if (size.x <= 200.0f) return pictures::kButtonSmall;
  return pictures::kButtonMedium;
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

// A picture that only decorates: touches pass through it to what is behind.
UiImage* Decoration(const char* name, GameObject* parent, const char* picture, glm::vec2 anchor,
                    glm::vec2 size, glm::vec2 position = {}, glm::vec4 tint = glm::vec4(1.0f)) {
  GameObject* object = Rect(name, parent);
  object->GetComponent<RectTransform>()->Place(anchor, size, position);
  auto* image = object->AddComponent<UiImage>();
  image->SetSprite(picture);
  image->SetColor(tint);
  image->SetRaycastTarget(false);
  return image;
}

// The card a screen's content sits on.
void Card(GameObject* screen, glm::vec2 anchor, glm::vec2 size) {
  Decoration("Card", screen, pictures::kPanel, anchor, size);
}

// The tinted ribbon a screen's title sits on.
void Ribbon(GameObject* screen, glm::vec2 anchor, const ScreensLook& look) {
  Decoration("Ribbon", screen, pictures::kRibbon, anchor, {480, 110}, {0, -7},
             look.Color("banner"));
}

// A text set by code (numbers, the level caption).
Text* Label(const char* name, GameObject* parent, const std::string& text, glm::vec2 anchor,
            glm::vec2 size, glm::vec2 position = {}, float fontSize = 40.0f) {
  GameObject* object = Rect(name, parent);
  object->GetComponent<RectTransform>()->Place(anchor, size, position);
  auto* label = object->AddComponent<Text>();
  label->SetText(text);
  label->SetFontSize(fontSize);
  label->SetBold(true);  // the chunky lettering of the buttons and cards
  label->SetRaycastTarget(false);
  return label;
}

// Words of the translation table: the caption shows the translation of `key`
// now and after every change of language. Where a language's wording is
// longer than the space it has, it shrinks (down to half its size) and may
// take a second line, but never breaks a word.
Text* Caption(const char* name, GameObject* parent, const char* key, glm::vec2 anchor,
              glm::vec2 size, glm::vec2 position = {}, float fontSize = 40.0f) {
  Text* caption = Label(name, parent, "", anchor, size, position, fontSize);
  caption->SetBestFit(true);
  caption->SetMinFontSize(fontSize * 0.5f);
  auto* translator = caption->GetGameObject()->AddComponent<Translator>();
  translator->key = key;
  translator->Translate();  // read at once, also while the screen is still hidden
  return caption;
}

// A tinted button picture without its caption.
Button* ButtonBase(const char* name, GameObject* parent, glm::vec4 color, glm::vec2 anchor,
                   glm::vec2 size, glm::vec2 position) {
  GameObject* object = Rect(name, parent);
  object->GetComponent<RectTransform>()->Place(anchor, size, position);
  auto* image = object->AddComponent<UiImage>();
  image->SetSprite(ButtonPicture(size));
  image->SetColor(color);
  auto* button = object->AddComponent<Button>();
  object->SetTag("Button");  // the interface sounds click on tagged buttons
  return button;
}

// A button whose caption is the translation of `key`, raised a little: the
// picture's lower edge is the button's lip. The caption keeps clear of the
// rounded ends and the edges.
Button* MakeButton(const char* name, GameObject* parent, const char* key, glm::vec4 color,
                   glm::vec2 anchor, glm::vec2 size, glm::vec2 position = {},
                   float fontSize = 36.0f) {
  Button* button = ButtonBase(name, parent, color, anchor, size, position);
  Caption("Caption", button->GetGameObject(), key, {0.5f, 0.5f}, size - glm::vec2(36, 16), {0, 3},
          fontSize);
  return button;
}

// Keeps a button's caption clear of the icon at its left end.
void CaptionRightOfIcon(Button* button, glm::vec2 size, float iconRight) {
  auto* rect = button->GetGameObject()->FindChild("Caption")->GetComponent<RectTransform>();
  rect->Place({0.0f, 0.5f}, {0.0f, 0.5f}, {size.x - iconRight - 18.0f, size.y - 16.0f},
              {iconRight, 3.0f});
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

void BuildProgressBar(Progress& progress, GameObject* game, const ScreensLook& look) {
  GameObject* bar = Rect("Progress", game);
  bar->GetComponent<RectTransform>()->Place({0.5f, 0.91f}, {480, 40});
  auto* frame = bar->AddComponent<UiImage>();
  frame->SetSprite(pictures::kBarFrame);
  frame->SetRaycastTarget(false);
  GameObject* fill = Rect("Fill", bar);
  fill->GetComponent<RectTransform>()->Stretch({4, 4}, {-4, -4});
  auto* fillImage = fill->AddComponent<UiImage>();
  fillImage->SetSprite(pictures::kBarFill);
  fillImage->SetColor(look.Color("progress"));
  fillImage->SetRaycastTarget(false);
  auto* slider = bar->AddComponent<Slider>();
  slider->SetInteractable(false);
  slider->SetFillRect(fill->GetComponent<RectTransform>());
  slider->SetValueWithoutNotify(0.0f);
  progress._slider = slider;
  // On a pill like the counters' beside it, to stand out from the sky.
  Decoration("LevelPill", game, pictures::kHudPill, {0.5f, 1.0f}, {200, 56}, {0, -16});
  progress._level = Label("Level", game, "", {0.5f, 1.0f}, {172, 56}, {0, -16}, 40.0f);
  progress._level->SetWrap(false);
  progress._level->SetBestFit(true);
  progress._level->SetMinFontSize(24.0f);
  progress._textProgress = Label("Percent", bar, "0%", {0.5f, 0.5f}, {200, 36}, {}, 28.0f);
  progress._endFlag = Decoration("EndFlag", bar, pictures::kFlag, {1.0f, 0.5f}, {40, 60}, {-14, 26})
                          ->GetGameObject();
}

void BuildGameInterface(GameManager& manager, Progress& progress, GameObject* canvas,
                        const ScreensLook& look) {
  GameObject* game = Rect("Game", canvas);
  game->GetComponent<RectTransform>()->Stretch();
  game->SetActive(false);
  manager._game = game;
  BuildProgressBar(progress, game, look);

  // The two framing images and the caption recoloured at run start and end.
  // They mark the ends of the progress bar.
  manager._1 = Decoration("_1", game, pictures::kBadge, {0.0f, 0.91f}, {64, 64}, {84, 0});
  manager._2 = Decoration("_2", game, pictures::kBadge, {1.0f, 0.91f}, {64, 64}, {-84, 0});
  manager._3 = Label("_3", game, "", {0.5f, 0.87f}, {300, 40}, {}, 28.0f);

  Button* addMoney = MakeButton("AddMoneyButton", game, "AddMoney_Button",
                                look.Color("videoButton"), {0.0f, 0.8f}, {180, 90}, {22, 0});
  Decoration("Icon", addMoney->GetGameObject(), pictures::kCoin, {0.0f, 1.0f}, {48, 48}, {-14, 14});
  manager.addMoneyBtn = addMoney;
  Button* doubleMoney = MakeButton("DoubleMoney", game, "DoubleMoney_Button",
                                   look.Color("videoButton"), {1.0f, 0.8f}, {180, 90}, {-22, 0});
  manager.doubleMoneyBtn = doubleMoney;
  manager.doubleVideoImage = Decoration("VideoIcon", doubleMoney->GetGameObject(), pictures::kVideo,
                                        {1.0f, 1.0f}, {40, 40}, {16, 16})
                                 ->GetGameObject();
  Text* countdown = Label("Countdown", doubleMoney->GetGameObject(), "00:00:60", {0.5f, 0.0f},
                          {180, 40}, {0, -30}, 28.0f);
  countdown->SetColor(look.Color("timer"));  // dark on the sky
  countdown->GetGameObject()->SetActive(false);
  manager.doubleMoneyTxt = countdown;

  // The joystick area slides in at run start and out at run end; the
  // steering set-up places its joystick here.
  GameObject* joy = Rect("JoyArea", game);
  joy->GetComponent<RectTransform>()->Place({0.5f, 0.0f}, {720, 560}, {-1000, 280});
  manager._joy = joy->GetComponent<RectTransform>();

  GameObject* banner = Decoration("BonusBanner", canvas, pictures::kRibbon, {0.5f, 0.7f}, {380, 90},
                                  {}, look.Color("banner"))
                           ->GetGameObject();
  Caption("Caption", banner, "BonusLevel_Header", {0.5f, 0.5f}, {340, 70}, {0, 6});
  banner->SetActive(false);
  manager._bonusLevelBanner = banner;
}

void BuildEndOfRunScreens(GameManager& manager, LostFuelScreen& lost, GameObject* canvas,
                          const ScreensLook& look) {
  GameObject* summary = Screen("OutOf", canvas, look.Color("panel"));
  Animate(summary, BoolMachine("Summary", "canContinue"));
  Card(summary, {0.5f, 0.56f}, {620, 460});
  Ribbon(summary, {0.5f, 0.71f}, look);
  Caption("Title", summary, "Generic_OutOfFuel", {0.5f, 0.71f}, {320, 80}, {}, 56.0f);
  Decoration("Icon", summary, pictures::kCoinLarge, {0.5f, 0.6f}, {96, 96});
  manager._outOf = summary;
  manager._earned = Label("Earned", summary, "+0", {0.5f, 0.49f}, {400, 90}, {}, 64.0f);

  GameObject* refill = Screen("OutOfOilRv", canvas, look.Color("panel"));
  Animate(refill, TriggerMachine("Refill", "p"));
  manager._outOfOilRv = refill;
  Card(refill, {0.5f, 0.55f}, {620, 600});
  Ribbon(refill, {0.5f, 0.75f}, look);
  Caption("Title", refill, "Generic_OutOfFuel", {0.5f, 0.75f}, {320, 80}, {}, 56.0f);
  Decoration("Icon", refill, pictures::kCoin, {0.5f, 0.64f}, {64, 64}, {-130, 0});
  lost._earned = Label("Earned", refill, "+0", {0.5f, 0.64f}, {400, 80}, {}, 56.0f);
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
  Button* fill = MakeButton("FillTank", refill, "Generic_FillTank", look.Color("videoButton"),
                            {0.5f, 0.5f}, {380, 120});
  Bind(fill, &GameManager::FIllTank, &manager);
  lost.fillTankButton = fill->GetGameObject();
  Decoration("Icon", fill->GetGameObject(), pictures::kFuel, {0.0f, 0.5f}, {64, 64}, {36, 4});
  CaptionRightOfIcon(fill, {380, 120}, 102.0f);
  lost.videoImage = Decoration("VideoIcon", fill->GetGameObject(), pictures::kVideo, {1.0f, 1.0f},
                               {44, 44}, {16, 16})
                        ->GetGameObject();
  Button* triple =
      MakeButton("GetX", refill, "CashBoost", look.Color("button"), {0.5f, 0.38f}, {380, 110});
  Bind(triple, &GameManager::GetXMoney, &manager);
  lost._GetXButton = triple->GetGameObject();
  // The screen is still hidden here: its caption is found among hidden objects.
  lost._getX = triple->GetGameObject()->GetComponentInChildren<Text>(true);
  triple->GetGameObject()->SetActive(false);
  Button* decline = MakeButton("NoThanks", refill, "Generic_NoThanks", look.Color("declineButton"),
                               {0.5f, 0.2f}, {260, 84});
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
  Card(bonus, {0.5f, 0.52f}, {620, 460});
  Ribbon(bonus, {0.5f, 0.66f}, look);
  Caption("Title", bonus, "BonusLevel_Go", {0.5f, 0.66f}, {320, 80}, {}, 46.0f);
  Decoration("Icon", bonus, pictures::kGemLarge, {0.5f, 0.5f}, {128, 128});
  manager._bonusLevelRv = bonus;

  GameObject* finish = Screen("Finish", canvas, look.Color("panel"));
  Card(finish, {0.5f, 0.56f}, {620, 350});
  Ribbon(finish, {0.5f, 0.66f}, look);
  Caption("Title", finish, "Generic_LevelCompleted", {0.5f, 0.66f}, {320, 100}, {}, 60.0f);
  for (float x : {-150.0f, 0.0f, 150.0f})
    Decoration("Star", finish, pictures::kStar, {0.5f, 0.525f}, {112, 112},
               {x, x == 0.0f ? 20.0f : 0.0f});
  manager._finish = finish;
}

// The captions of the fixed menu keys are also the Translation's texts, which
// it puts into the Russian face for Russian.
void BindMenuTexts(Translation& translation, GameObject* canvas) {
  for (Translator* translator : canvas->GetComponentsInChildren<Translator>(true))
    if (Translation::Texts* texts = translation.TextsOf(translator->key))
      texts->push_back(translator->GetComponent<Text>());
}

// The controller's object and the screens' canvas come from the game flow's
// screen file; the screens not yet described there are built by code it
// calls by name. The captions of the menu keys are bound afterwards.
void BuildManager() {
  screens::ScreenBuilder().Build(kGameFlowFile);
  GameObject* manager = GameObject::Find("Manager");
  GameObject* canvas = GameObject::Find(paths::kCanvas);
  if (!manager || !canvas) return;
  if (auto* translation = manager->GetComponent<Translation>()) BindMenuTexts(*translation, canvas);
}

// The flow's components on "Manager", for the screens built by code.
struct FlowComponents {
  GameManager* manager = nullptr;
  LostFuelScreen* lost = nullptr;
  Progress* progress = nullptr;
};

std::optional<FlowComponents> FindFlowComponents() {
  GameObject* object = GameObject::Find("Manager");
  FlowComponents found;
  if (object) {
    found.manager = object->GetComponent<GameManager>();
    found.lost = object->GetComponent<LostFuelScreen>();
    found.progress = object->GetComponent<Progress>();
  }
  if (found.manager && found.lost && found.progress) return found;
  Log::Error(
      "The game flow's screens need \"Manager\" with GameManager, LostFuelScreen and "
      "Progress; they are not built");
  return std::nullopt;
}

void RegisterFlowScreenCode() {
  screens::RegisterCode("FlowScreens.Game", [](GameObject* canvas) {
    if (auto flow = FindFlowComponents())
      BuildGameInterface(*flow->manager, *flow->progress, canvas, LoadLook());
  });
  screens::RegisterCode("FlowScreens.EndOfRun", [](GameObject* canvas) {
    if (auto flow = FindFlowComponents())
      BuildEndOfRunScreens(*flow->manager, *flow->lost, canvas, LoadLook());
  });
}

// The scene references of the controller, to what the later parts built: the
// fuel gauge (the object "Oil", which its OilUISwitcher also names when it
// wakes), the wall and its generator, the sell point and the power timer.
void WireManager() {
  GameManager* manager = GameManager::Instance();
  if (!manager) return;
  if (GameObject* oil = GameObject::Find("Oil")) manager->currentOilUI = oil->GetComponent<Oil>();
  manager->levelGenerator = FindObjectOfType<MapCreatorEditor>();
  manager->wallMap = FindObjectOfType<Map>();
  manager->sellPoint = FindObjectOfType<Sell>();
  manager->powerTimer = FindObjectOfType<PowerTimer>();
}

}  // namespace

void BuildChannelBridge() {
  if (DNQXManager::instance) return;
  GameObject* root = GameObject::Create("DNQXManager");
  root->AddComponent<RectTransform>();
  root->AddComponent<Canvas>()->SetSortingOrder(100);
  auto* bridge = root->AddComponent<DNQXManager>();
  // The native ads' rectangles, where the table of the ads' places has them.
  auto adArea = [root](const char* name, const ScreenRect& area) {
    GameObject* object = Rect(name, root);
    object->GetComponent<RectTransform>()->Place(
        {0.0f, 0.0f}, {0.0f, 0.0f}, {area.width, area.height}, {area.x, ad_areas::BottomOf(area)});
    object->SetActive(false);
    return object;
  };
  GameObject* main = adArea("MainNative", ad_areas::kHomeNativeAd);
  bridge->m_mainHT = main->GetComponent<RectTransform>();
  GameObject* bottom = adArea("BottomNative", ad_areas::kMessageAd);
  bridge->m_bottomHT = bottom->GetComponent<RectTransform>();
  Text* tip = Label("Tip", root, "", {0.5f, 0.5f}, {640, 70});
  tip->GetGameObject()->SetActive(false);
  bridge->m_tip = tip;
}

void BuildLocalizationDebugger() {
  if (FindObjectOfType<LocalizationDebugger>()) return;
  GameObject::Create("LocalizationDebugger")->AddComponent<LocalizationDebugger>();
}

void AddFlowParts() {
  RegisterFlowScreenCode();
  AddGameScenePart("Manager", BuildManager, WireManager);
  AddGameScenePart("ChannelBridge", BuildChannelBridge);
  AddGameScenePart("NoInternetWatcher", BuildNoInternetWatcher);
  AddGameScenePart("LocalizationDebugger", BuildLocalizationDebugger);
}

}  // namespace dh::content
