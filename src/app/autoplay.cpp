#include "app/autoplay.h"

#include "app/run_report.h"
#include "app/run_tally.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>
#include <memory>
#include <ostream>
#include <vector>

#include "content/boosters_part.h"
#include "content/content.h"
#include "content/shop_part.h"
#include "economy/buy_button.h"
#include "economy/inventory_manager.h"
#include "economy/shop.h"
#include "economy/shop_panels.h"
#include "economy/skin_missions.h"
#include "economy/upgrade.h"
#include "economy/upgrade_purchase.h"
#include "flow/game_manager.h"
#include "flow/lost_fuel_screen.h"
#include "flow/panels/weapon_try.h"
#include "gameplay/boosters/booster.h"
#include "gameplay/boosters/excavator_booster_controller.h"
#include "gameplay/excavator/arm_reach.h"
#include "gameplay/steering/control.h"
#include "gameplay/steering/scripted_direction.h"
#include "gameplay/wall/map.h"
#include "gameplay/wall/progress.h"
#include "kernel/block_state.h"
#include "kernel/player_keys.h"
#include "kernel/wallet.h"
#include "monetisation/hongbao/hongbao_uis.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "platform/engine/time.h"
#include "platform/engine/ui.h"

namespace dh::app {
namespace {

constexpr double kStuckSeconds = 1.0;      // no closer to a target for this long: give it up
constexpr float kProgressEpsilon = 0.02f;  // world units that count as getting closer
constexpr float kTouchMargin = 0.25f;      // the head touches blocks a little beyond its reach
// A player who takes videos sits through one refill a run, not one every
// time the tank runs dry (the refill is offered each time).
constexpr int kRefillsPerRun = 1;
// Frames a chosen video may take before the bot gives up on it.
constexpr int kVideoPatienceFrames = 60 * 60;

glm::vec2 Flat(const glm::vec3& v) { return {v.x, v.y}; }

bool Intact(const GameObject* block) {
  return block && block->ActiveInHierarchy() && block::IsIntact(*block);
}

// Steers towards the nearest intact block within the arm's reach (or, with
// none in reach, the nearest one at all, straining towards it as a player
// would); a block the head gets no closer to is given up for the run.
class Steering {
 public:
  explicit Steering(double retargetSeconds) : _retargetSeconds(retargetSeconds) {}

  void Reset() {
    _target = {};
    _skipped.clear();
  }

  glm::vec2 Next(const Map& map, glm::vec2 head, glm::vec2 shoulder, float reach, double now) {
    // A booster pickup within reach comes first, as a player would go for it.
    if (const glm::vec2* pickup = PickupInReach(shoulder, reach)) {
      const glm::vec2 to = *pickup - head;
      const float distance = glm::length(to);
      if (distance > 1e-4f) return to / distance;
    }
    const bool lost = !Intact(_target.Get());
    if (lost || now - _pickedAt > _retargetSeconds) Pick(map, head, shoulder, reach, now);
    GameObject* target = _target.Get();
    if (!target) return glm::vec2(0.0f);
    const glm::vec3 at = target->GetTransform()->Position();
    const glm::vec2 to = Flat(at) - head;
    const float distance = glm::length(to);
    if (distance < _closest - kProgressEpsilon) {
      _closest = distance;
      _closerAt = now;
    } else if (now - _closerAt > kStuckSeconds) {
      _skipped.push_back(at);  // intact blocks do not move: their place names them
      _target = {};
    }
    return distance > 1e-4f ? to / distance : glm::vec2(0.0f);
  }

 private:
  const glm::vec2* PickupInReach(glm::vec2 shoulder, float reach) {
    for (const Booster* pickup : FindObjectsOfType<Booster>()) {
      if (pickup->_got) continue;
      _pickup = Flat(pickup->GetTransform()->Position());
      if (glm::length(_pickup - shoulder) <= reach) return &_pickup;
    }
    return nullptr;
  }

  void Pick(const Map& map, glm::vec2 head, glm::vec2 shoulder, float reach, double now) {
    const auto open = [this](const glm::vec3& p) {
      return std::find(_skipped.begin(), _skipped.end(), p) == _skipped.end();
    };
    const glm::vec3 from{head, 0.0f};
    GameObject* chosen = map.NearestIntact(from, [&](const glm::vec3& p) {
      return open(p) && glm::length(Flat(p) - shoulder) <= reach;
    });
    if (!chosen) chosen = map.NearestIntact(from, open);
    _pickedAt = now;
    if (chosen == _target.Get()) return;
    _target = chosen;
    _closest = std::numeric_limits<float>::max();
    _closerAt = now;
  }

  double _retargetSeconds;
  Ref<GameObject> _target;
  double _pickedAt = 0.0;
  float _closest = 0.0f;
  double _closerAt = 0.0;
  std::vector<glm::vec3> _skipped;
  glm::vec2 _pickup{0.0f};
};

// Taps an interface object when it is showing; true when the tap landed.
bool TapIfShown(GameObject* object) {
  return object && object->ActiveInHierarchy() && Ui::TapObject(object).Ok();
}

GameObject* Shown(const Ref<GameObject>& object) {
  GameObject* go = object.Get();
  return go && go->ActiveInHierarchy() ? go : nullptr;
}

// The way out of a panel: its close or decline button, on the panel or its
// card; a panel that has none (the first, free try-a-skin offer) is taken.
bool LeavePanel(GameObject* panel) {
  for (const char* exit : {"Close", "NoThanks", "Decline", "Card/Close", "Card/Try"})
    if (TapIfShown(panel->FindChild(exit))) return true;
  return false;
}

// A red envelope is claimed, as a player would, and the cash-out window
// that follows is closed.
bool ClaimRedEnvelope() {
  HongbaoUIs* windows = HongbaoUIs::Existing();
  if (!windows || !windows->isShowingAny()) return false;
  GameObject* canvas = windows->GetGameObject();
  for (const char* button : {"HongbaoWin/Card/Claim", "TixianWin/Card/Close"})
    if (TapIfShown(canvas->FindChild(button))) return true;
  return false;
}

}  // namespace

class Bot {
 public:
  Bot(Engine& engine, const AutoplayOptions& options, std::ostream& out, std::ostream& err)
      : _engine(engine),
        _options(options),
        _out(out),
        _err(err),
        _hand(options.style, options.seed),
        _steering(_hand.Rules().retargetSeconds),
        _realStart(std::chrono::steady_clock::now()),
        _waitingSince(Time::GameTime()) {
    std::string error;
    if (!_options.reportDir.empty() && !_report.Open(_options.reportDir, error))
      Fail(error);
    else if (_options.runs <= 0)
      Finish();
  }

  bool Playing() const { return _playing; }
  int ExitCode() const { return _exitCode; }

  void AfterFrame() {
    if (!_playing) return;
    if (_engine.QuitRequested()) return Fail("the game quit during autoplay");
    const double now = Time::GameTime();
    if (Step(now)) _waitingSince = now;
    if (_inRun && now - _run.startTime > _options.runLimitSeconds)
      return Fail("a run lasted longer than " + std::to_string(_options.runLimitSeconds) + " s");
    if (!_inRun && now - _waitingSince > _options.menuLimitSeconds)
      return Fail("no run started within " + std::to_string(_options.menuLimitSeconds) + " s");
    if (static_cast<int>(_runs.size()) >= _options.runs) Finish();
  }

 private:
  // Where a visit of the shop between two runs has got to.
  enum class ShopVisit { Upgrades, Skins, Done };

  struct ActiveRun {
    RunRecord record;
    double startTime = 0.0;
    float moneyAtStart = 0.0f;
    int countAtStart = 0;
    int lowestCount = 0;
    int gamesAtStart = 0;  // runs the controller had finished when this one started
    bool bonusTaken = false;
  };

  void Fail(const std::string& why) {
    _err << "autoplay: " << why << "\n";
    Log::Error("Autoplay stopped: " + why);
    _playing = false;
    _exitCode = 1;
  }

  void Finish() {
    const double real =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - _realStart).count();
    PrintTotals(real);
    _playing = false;
  }

  // One frame of the bot's attention; true while the game is moving on (a
  // run, its closing screens, a scene load), false while it waits in the menu.
  bool Step(double now) {
    if (SceneManager::ActiveSceneName() != content::kGameScene) return true;
    GameManager* manager = GameManager::Instance();
    if (!manager) return true;
    if (manager != _manager.Get()) {
      // A new game scene: after a completed level the run that completed it ends here.
      if (_inRun) EndRun(true);
      _manager = manager;
    }
    switch (manager->gameState) {
      case GameManager::GameState::GameStart:
        // A bonus run starts straight after the run that accepted it closed.
        if (_inRun && manager->GameCount() != _run.gamesAtStart) EndRun(false);
        if (!_inRun) BeginRun(now);
        TakeBooster();
        Steer(*manager, now);
        TrackProgress();
        _tally.Sample(now);
        // The refill offer comes while the run is still on.
        if (!AnswerVideoOffer(*manager)) DeclineOffers(*manager);
        return true;
      case GameManager::GameState::GameEnd:
        TrackProgress();
        DeclineOffers(*manager);
        return true;
      case GameManager::GameState::GameMain:
        if (_inRun) {
          EndRun(false);
          return true;
        }
        // The closing screens fade out after the run; a player waits for them.
        if (Shown(manager->_outOfOilRv) || Shown(manager->_outOf)) return true;
        DeclineOffers(*manager);
        if (!manager->IsMenuIdle()) return true;
        // A player's purchase and the play button are taps of separate frames;
        // the new arm starts up in the frame after its purchase.
        if (_options.buyUpgrades && GoShopping()) return false;
        TapIfShown(manager->PlayButton.Get());
        return false;
    }
    return false;
  }

  void BeginRun(double now) {
    _inRun = true;
    _run = {};
    _run.startTime = now;
    _run.moneyAtStart = Wallet::Money();
    _run.record.level = keys::kLevel.Get() + 1;
    if (const GameManager* manager = _manager.Get()) _run.gamesAtStart = manager->GameCount();
    for (int i = 0; i < 4; ++i)
      _run.record.upgrades[i] = UpgradePurchase::Level(kIncrementalUpgrades[i]);
    if (Progress* progress = Progress::Instance())
      _run.countAtStart = _run.lowestCount = progress->currentCount;
    CountOwnedItems(_run.record);
    _run.record.skin = EquippedSkin();
    _steering.Reset();
    _shopVisit = ShopVisit::Upgrades;
    _tally.Begin();
    _refills = 0;
    if (_options.onRunStart) _options.onRunStart();
  }

  void TrackProgress() {
    // Once the run has closed, the wall may be another (the bonus wall's end).
    const GameManager* manager = _manager.Get();
    if (manager && manager->GameCount() != _run.gamesAtStart) return;
    if (Progress* progress = Progress::Instance())
      _run.lowestCount = std::min(_run.lowestCount, progress->currentCount);
  }

  void EndRun(bool levelCompleted) {
    _inRun = false;
    RunRecord& record = _run.record;
    record.levelCompleted = levelCompleted;
    // The block that completes a level is not counted down by the bar.
    record.blocks = _run.countAtStart - _run.lowestCount + (levelCompleted ? 1 : 0);
    record.moneyAfter = Wallet::Money();
    record.earned = record.moneyAfter - _run.moneyAtStart;
    record.gameSeconds = Time::GameTime() - _run.startTime;
    record.sold = _tally.Sold();
    record.lost = _tally.Lost();
    record.firstCoinDelay = _tally.FirstCoinDelay();
    _runs.push_back(record);
    const int index = static_cast<int>(_runs.size());
    _out << FormatRun(index, record) << std::endl;
    _report.Write(_options, index, record);
  }

  // Takes over the steering controller's source with the bot's own (the
  // fuel gauge and the hum read it there), then moves it.
  void Steer(GameManager& manager, double now) {
    ScriptedDirection* finger = _finger.Get();
    if (!finger) {
      finger = GameObject::Create("AutoplayFinger")->AddComponent<ScriptedDirection>();
      _finger = finger;
    }
    const Control* control = manager.Control.Get();
    if (control && control->Joystick() != finger) finger->TakeOver();
    const Upgrade* upgrade = FindObjectOfType<Upgrade>();
    const GameObject* head = upgrade ? upgrade->CurrentHead() : nullptr;
    const Map* map = FindObjectOfType<Map>();
    if (!head || !map) {
      finger->Set(glm::vec2(0.0f));
      return;
    }
    // What the arm can reach; without an arm model every block counts as reachable.
    const GameObject* arm = upgrade->_currentStick.Get();
    const ArmReach* limits = arm ? arm->GetComponent<ArmReach>() : nullptr;
    const glm::vec2 at = Flat(head->GetTransform()->Position());
    const glm::vec2 shoulder = limits ? Flat(limits->ShoulderPosition()) : at;
    const float reach = limits ? limits->reach + kTouchMargin : std::numeric_limits<float>::max();
    finger->Set(_hand.Aim(_steering.Next(*map, at, shoulder, reach, now)));
  }

  static void CountOwnedItems(RunRecord& record) {
    const InventoryManager* inventory = InventoryManager::Instance();
    if (!inventory) return;
    for (const std::optional<Item>& item : inventory->AllItems) {
      if (!item) continue;
      if (item->ItemType == ItemType::Upgrade && inventory->GetInventoryCount(*item) > 0)
        ++record.permanentItems;
      if (item->ItemType == ItemType::Skin && inventory->IsUnlocked(*item)) ++record.skins;
    }
  }

  // The refill screen's video buttons (the refill, the triple earnings): each
  // showing of the screen is answered once, by the style's hand. True while
  // the bot waits on a video it chose; false leaves the screen to the decline.
  bool AnswerVideoOffer(GameManager& manager) {
    GameObject* screen = Shown(manager._outOfOilRv);
    if (!screen) {
      _offer = {};
      return false;
    }
    if (_offer.screen.Get() != screen) _offer = {.screen = screen};
    if (_offer.watching) return ++_offer.waitedFrames < kVideoPatienceFrames;
    if (_offer.declined) return false;
    const LostFuelScreen* lost = manager.GetComponent<LostFuelScreen>();
    if (!lost) return false;
    GameObject* refill = _refills < kRefillsPerRun ? Shown(lost->fillTankButton) : nullptr;
    GameObject* button = refill ? refill : Shown(lost->_GetXButton);
    if (!button) return false;
    if (!_hand.WatchOffer()) {
      _offer.declined = true;
      return false;
    }
    if (!TapIfShown(button)) return false;
    _offer.watching = true;
    ++_run.record.videos;
    if (button == refill) ++_refills;
    return true;
  }

  // The booster button, whenever a run offers it.
  void TakeBooster() {
    if (const auto* booster = ExcavatorBoosterController::Instance())
      TapIfShown(Shown(booster->BoostButton));
  }

  // Takes every bonus level offered; otherwise the way out of every closing
  // screen and offer: no refill video, panels closed; a red envelope is
  // claimed.
  void DeclineOffers(GameManager& manager) {
    // Once a run: a bonus video that failed brings the offer back, declined then.
    if (!_run.bonusTaken && TapIfShown(Ui::FindPath(content::kBonusAccept))) {
      _run.bonusTaken = true;
      return;
    }
    if (ClaimRedEnvelope() || TapIfShown(Shown(manager.noThankBtn))) return;
    for (const Ref<GameObject>* panel :
         {&manager.unLockPanel, &manager.addOil, &manager.addMoney, &manager._bonusLevelRv})
      if (GameObject* shown = Shown(*panel); shown && LeavePanel(shown)) return;
    if (const WeaponTry* offer = FindObjectOfType<WeaponTry>()) LeavePanel(offer->GetGameObject());
  }

  // Between runs the bot shops through the shop's buttons, one tap a frame
  // as a player taps: the cheapest upgrade level the balance covers until
  // none is; then, where the shop layer takes taps, every permanent upgrade
  // the balance covers on its tab, and on the skins tab a skin for sale it
  // can afford or else the last skin it owns. True while it is shopping.
  bool GoShopping() {
    if (!Ui::DispatcherEnabled()) return true;  // a tab is animating
    // A skin-unlock pop-up covers the shop until its button shows and is tapped.
    if (SkinUnlockPopUp* popUp = FindObjectOfType<SkinUnlockPopUp>()) {
      TapIfShown(popUp->gotoBtn.Get());
      return true;
    }
    if (TapCheapestUpgradeLevel()) return true;
    switch (_shopVisit) {
      case ShopVisit::Upgrades:
        return VisitTab(UpgradesContainer::Instance(), Pick(UpgradesContainer::Instance()),
                        ShopVisit::Skins);
      case ShopVisit::Skins:
        return VisitTab(SkinContainer::Instance(), PickSkin(), ShopVisit::Done);
      case ShopVisit::Done: break;
    }
    return false;
  }

  static bool TapCheapestUpgradeLevel() {
    Shop* shop = Shop::Instance();
    if (!shop) return false;
    GameObject* cheapest = nullptr;
    int32_t lowest = 0;
    for (const IncrementalUpgrade upgrade : kIncrementalUpgrades) {
      const Button* money = shop->Incremental[static_cast<size_t>(upgrade)].money.Get();
      const int32_t price = shop->CurrentCost(upgrade);
      if (!money || !money->Interactable() || !money->GetGameObject()->ActiveInHierarchy())
        continue;
      if (price >= 0 && (!cheapest || price < lowest))
        cheapest = money->GetGameObject(), lowest = price;
    }
    return TapIfShown(cheapest);
  }

  // The tab of `panel` is opened, `choice` tapped while there is one, then
  // the tab closed and the visit moves on. A shop layer that takes no taps
  // (the first games) ends the visit.
  bool VisitTab(BaseContainer* panel, GameObject* choice, ShopVisit next) {
    ShopButtonGroup* group = ShopButtonGroup::Instance();
    ShopButton* tab = nullptr;
    if (group)
      tab = panel == SkinContainer::Instance() ? static_cast<ShopButton*>(group->SkinButton.Get())
                                               : group->UpgradesButton.Get();
    if (!panel || !tab) {
      // Built but not awake yet (the menu's first frame): looked at again next frame.
      const bool built =
          Ui::FindPath(content::kSkinsPanel) || Ui::FindPath(content::kUpgradesPanel);
      if (!built) _shopVisit = ShopVisit::Done;
      return built;
    }
    const bool open = panel->GetGameObject()->ActiveInHierarchy();
    if (open && TapIfShown(choice)) return true;
    if (open && choice && ScrollTo(*panel, choice)) return true;  // tapped next frame
    if (TapIfShown(tab->GetGameObject())) {
      if (open) _shopVisit = next;
      return true;
    }
    _shopVisit = ShopVisit::Done;
    return false;
  }

  // A button scrolled out of the row is scrolled into view as a finger
  // would, once; false when it was already (the tap failed otherwise).
  bool ScrollTo(const BaseContainer& panel, GameObject* button) {
    if (_scrolledTo.Get() == button) return false;
    _scrolledTo = button;
    ScrollRect* scroll = panel.GetComponentInChildren<ScrollRect>();
    const size_t count = panel.buyButtons.size();
    if (!scroll || count < 2) return false;
    for (size_t i = 0; i < count; ++i)
      if (const BuyButton* b = panel.buyButtons[i].Get(); b && b->GetGameObject() == button)
        scroll->SetHorizontalNormalizedPosition(static_cast<float>(i) / (count - 1));
    return true;
  }

  // A button of the panel whose item is for sale and affordable.
  static GameObject* Pick(const BaseContainer* panel) {
    const InventoryManager* inventory = InventoryManager::Instance();
    if (!panel || !inventory) return nullptr;
    for (const Ref<BuyButton>& ref : panel->buyButtons) {
      const BuyButton* button = ref.Get();
      if (!button || !button->_item || !inventory->HasInventory(*button->_item)) continue;
      const Item& item = *button->_item;
      const bool gems = BuyButton::useGems(item);
      const float balance =
          gems ? static_cast<float>(inventory->CurrentGemsBalance()) : inventory->CurrentBalance();
      const Button* tap = button->_button.Get();
      if (tap && tap->Interactable() && balance >= static_cast<float>(inventory->GetPrice(item)))
        return tap->GetGameObject();
    }
    return nullptr;
  }

  // A skin for sale it can afford (skins sold for money), else the last skin
  // of the row it owns when that is not the one it wears.
  static GameObject* PickSkin() {
    const SkinContainer* panel = SkinContainer::Instance();
    const InventoryManager* inventory = InventoryManager::Instance();
    if (!panel || !inventory) return nullptr;
    if (GameObject* forSale = Pick(panel)) return forSale;
    const BuyButton* latest = nullptr;
    for (const Ref<BuyButton>& ref : panel->buyButtons)
      if (const BuyButton* button = ref.Get();
          button && button->_item && inventory->IsUnlocked(*button->_item))
        latest = button;
    if (!latest || latest->_item->ID == EquippedSkin()) return nullptr;
    return latest->_button.Get() ? latest->_button->GetGameObject() : nullptr;
  }

  // Read, not equipped: equipping the default on a fresh profile would build the arm anew.
  static std::string EquippedSkin() {
    const InventoryManager* inventory = InventoryManager::Instance();
    if (!inventory) return {};
    const Item* skin = inventory->GetItem(Wallet::Equipped(ItemType::Skin));
    if (!skin || skin->ItemType != ItemType::Skin) skin = inventory->GetDefault(ItemType::Skin);
    return skin ? skin->ID : std::string();
  }

  void PrintTotals(double realSeconds) {
    int blocks = 0;
    float earned = 0.0f;
    double game = 0.0;
    for (const RunRecord& run : _runs) {
      blocks += run.blocks;
      earned += run.earned;
      game += run.gameSeconds;
    }
    // The whole session's game time (runs, menus, closing screens) against
    // the real time it took.
    const double session = Time::GameTime();
    char line[320];
    std::snprintf(line, sizeof line,
                  "total: %zu runs, %d blocks, earned %.1f, money %.1f, %.1f s in runs; %.1f game "
                  "s in %.2f real s (%.0fx real time)",
                  _runs.size(), blocks, earned, Wallet::Money(), game, session, realSeconds,
                  realSeconds > 0.0 ? session / realSeconds : 0.0);
    _out << line << std::endl;
  }

  Engine& _engine;
  AutoplayOptions _options;
  std::ostream& _out;
  std::ostream& _err;
  Ref<GameManager> _manager;
  Ref<ScriptedDirection> _finger;
  BotHand _hand;
  Steering _steering;
  ShopVisit _shopVisit = ShopVisit::Upgrades;
  Ref<GameObject> _scrolledTo;
  bool _inRun = false;
  ActiveRun _run;
  RunTally _tally;
  int _refills = 0;  // refill videos watched this run
  struct Offer {
    Ref<GameObject> screen;  // the showing of the refill screen answered
    bool watching = false;
    bool declined = false;
    int waitedFrames = 0;
  } _offer;
  std::vector<RunRecord> _runs;
  std::chrono::steady_clock::time_point _realStart;
  double _waitingSince;
  bool _playing = true;
  int _exitCode = 0;
  RunReport _report;
};

std::string FormatRun(int index, const RunRecord& run) {
  char line[320];
  std::snprintf(line, sizeof line,
                "run %d: level %d, blocks %d, earned %.1f, money %.1f, upgrades long %d fuel %d "
                "power %d size %d, skin %s, %.1f s%s",
                index, run.level, run.blocks, run.earned, run.moneyAfter, run.upgrades[0],
                run.upgrades[1], run.upgrades[2], run.upgrades[3],
                run.skin.empty() ? "none" : run.skin.c_str(), run.gameSeconds,
                run.levelCompleted ? ", level complete" : "");
  return line;
}

AutoplayRun::AutoplayRun(Engine& engine, const AutoplayOptions& options, std::ostream& out,
                         std::ostream& err)
    : _bot(std::make_unique<Bot>(engine, options, out, err)) {}

AutoplayRun::~AutoplayRun() = default;

bool AutoplayRun::Playing() const { return _bot->Playing(); }
void AutoplayRun::AfterFrame() { _bot->AfterFrame(); }
int AutoplayRun::ExitCode() const { return _bot->ExitCode(); }

int RunAutoplay(Engine& engine, const AutoplayOptions& options, std::ostream& out,
                std::ostream& err) {
  AutoplayRun run(engine, options, out, err);
  while (run.Playing()) {
    engine.Frame(options.frameSeconds);
    run.AfterFrame();
  }
  return run.ExitCode();
}

}  // namespace dh::app
