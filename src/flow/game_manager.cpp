/*
 * Takes the game through its runs: from the menu into digging, through the end-of-run screens and
 * back. The state goes from GameMain to GameStart to GameEnd and returns to GameMain in
 * ResetProgress. A run ends through EndGame or BackToMenu, whose coroutines both call FinishGame
 * to stop the run's systems, restore the wall and report statistics. Other systems are reached
 * through references that may be empty and through RunPhases events, so a missing one is skipped.
 * Counters that outlive a scene are kept in the player keys.
 */
#include "flow/game_manager.h"

#include <cctype>
#include <charconv>
#include <string_view>

#include "economy/upgrade.h"
#include "flow/game_manager_shared.h"
#include "flow/lost_fuel_screen.h"
#include "flow/onboarding_manager.h"
#include "gameplay/excavator/cam.h"
#include "gameplay/excavator/head.h"
#include "gameplay/excavator/power_timer.h"
#include "gameplay/fuel/oil.h"
#include "gameplay/sell/sell.h"
#include "gameplay/sound/gameplay_haptic.h"
#include "gameplay/steering/control.h"
#include "gameplay/steering/tap_control.h"
#include "gameplay/wall/map.h"
#include "gameplay/wall/map_creator_editor.h"
#include "gameplay/wall/progress.h"
#include "kernel/game_properties.h"
#include "kernel/object_helpers.h"
#include "kernel/player_keys.h"
#include "kernel/remote_config.h"
#include "kernel/run_phases.h"
#include "kernel/text_extension.h"
#include "kernel/wallet.h"
#include "monetisation/dnqx_manager.h"
#include "platform/engine/animator.h"
#include "platform/engine/joystick.h"
#include "platform/engine/log.h"
#include "platform/engine/physics.h"
#include "platform/engine/random.h"
#include "platform/engine/scene.h"
#include "platform/engine/text.h"
#include "platform/engine/time.h"
#include "platform/engine/ui.h"

namespace dh {
namespace {

using namespace game_manager_shared;

// Starting and cancelling must use this same name, as it is how the repeating offer is found
// again.
constexpr const char* kAddOilKey = "ShowAddOil";
// Stands in whenever the server's value cannot be used.
constexpr int32_t kDefaultAddOilSeconds = 40;

// Like the two helpers below, this accepts an empty reference and then does nothing, so callers
// can list their steps without checks.
template <class T>
void SetColor(const Ref<T>& graphic, const glm::vec4& color) {
  if (T* g = graphic.Get()) g->SetColor(color);
}
void SetAnchoredX(const Ref<RectTransform>& rect, float x) {
  if (RectTransform* r = rect.Get()) r->SetAnchoredX(x);
}
Animator* AnimatorOf(const Ref<GameObject>& object) {
  GameObject* o = object.Get();
  return o ? o->GetComponent<Animator>() : nullptr;
}

}  // namespace

// --- Persisted return count ---

int32_t GameManager::ReturnCount() { return keys::kReturnFromGame.Get(); }
void GameManager::SetReturnCount(int32_t value) { keys::kReturnFromGame.Set(value); }

// --- Controller start ---

void GameManager::Start() {
  // The ad pacing (Ads) attaches to the run phases itself; nothing to look up.
  gameProperties = GetComponent<GameProperties>();
  if (Upgrade* upgrade = GetComponent<Upgrade>()) upgrade->UpdateAllStage();

  // The key stays 0 until FirstLaunch has run, so the very first session skips the menu and goes
  // straight into a run.
  if (keys::kFirst.Get() != 0) {
    ApplyShopCanvasDecision();
    SetActive(_menu, true);
  } else {
    Invoke("FirstLaunch", 0.2f, [this] { FirstLaunch(); });
  }

  if (GameObject* sky = _sky.Get())
    sky->GetTransform()->SetLocalPosition({Random::Range(-13.0f, 1.4f), 7.57f, 1.43f});
  RunPhases::Raise(RunPhases::LevelChanged);
  if (RemoteConfig::ABTestConfig.Boosters) RunPhases::Raise(RunPhases::RespawnBoosters);
  if (RemoteConfig::OptimizationConfig.IsEnabled) {
    Time::SetMaximumDeltaTime(0.06f);
    Physics::SetDefaultSolverIterations(2);
  }
  // FirstLaunch is delayed and so comes after this line. Called directly above, its GameStart
  // would be overwritten here.
  gameState = GameState::GameMain;
  Log::Error("Level" + std::to_string(LevelNumber()));

  DNQXManager* bridge = Bridge();
  if (bridge && bridge->GetChannel()) Wallet::AddMoney(99999.0f, Flush::Later);

  if (Button* button = addMoneyBtn.Get())
    button->OnClick.AddListener([this] { SetActive(addMoney, true); }, this);
  if (Button* button = doubleMoneyBtn.Get())
    button->OnClick.AddListener([this] { SetTime(); }, this);
  RunPhases::Raise(RunPhases::RedEnvelopeCheck);
}

// The shop canvas may show once the player has returned to the menu more
// than twice with a shop enabled, and never during the onboarding.
bool GameManager::ShopCanvasMayShow() {
  const ShopConfig& shop = RemoteConfig::ShopConfig;
  if (!(shop.SkinShop || shop.UpgradeShop) || ReturnCount() <= 2) return false;
  OnboardingManager* onboarding = OnboardingManager::Instance();
  return !(onboarding && onboarding->IsOnboardingActive());
}

bool GameManager::IsOnboardingActive() const {
  const OnboardingManager* onboarding = OnboardingManager::Instance();
  return onboarding && onboarding->IsOnboardingActive();
}

IncrementalButtonStates GameManager::GetIncrementalStates() const {
  // While an onboarding manager exists its button states replace the base class's, whether or not
  // the onboarding is active.
  if (const OnboardingManager* onboarding = OnboardingManager::Instance())
    return onboarding->GetIncrementalStates();
  return GameController::GetIncrementalStates();
}

void GameManager::ApplyShopCanvasDecision() {
  // A negative answer is raised as well, so the same event both shows and hides the canvas.
  RunPhases::Raise(RunPhases::ShopCanvas, ShopCanvasMayShow());
}

bool GameManager::IsBonusRun() const {
  // Either source is enough: the answer of the run phases or the flag of the level generator.
  if (RunPhases::Ask(RunPhases::BonusLevelActive)) return true;
  const MapCreatorEditor* generator = levelGenerator.Get();
  return generator && generator->IsBonusLevel;
}

bool GameManager::IsMenuIdle() const {
  return !IsActiveSelf(unLockPanel) && !IsActiveSelf(addOil) && !IsActiveSelf(addMoney) &&
         gameState == GameState::GameMain;
}

bool GameManager::SkinTrialDueAtStart(int32_t level, int32_t startTimeCount) {
  // Level 5 leaves a remainder of 2, so the offer is due there if the stored value is 2; levels up
  // to 2 are left out. The fourth start qualifies on any level, and the caller has already counted
  // the run being started.
  const bool firstOpenTry =
      keys::kFirstOpenTry.Exists() && level > 2 && keys::kFirstOpenTry.Get() == level % 3;
  return firstOpenTry || startTimeCount == 4;
}

// --- Runs ---

void GameManager::FirstLaunch() {
  StartGame();
  keys::kFirst.Set(1);
}

void GameManager::StartGame() {
  if (finised) return;
  // Holds the moment the run started, not a duration. FinishGame subtracts it: a start at 120.0
  // and an end at 165.5 give 45.5 seconds.
  passLevelTime = Time::RealtimeSinceStartup();
  gameState = GameState::GameStart;
  if (DNQXManager* bridge = Bridge()) bridge->OnHideQx();

  ShowRunInterface();
  if (Oil* oil = currentOilUI.Get()) oil->StartSpendingOil();
  if (Animator* cam = _camAnim.Get()) cam->SetBool("isGame", true);
  ReleaseExcavator();

  // ReplaceControls leaves the joystick inactive, so it is switched on here for the run.
  if (dh::Joystick* joystick = Joystick.Get()) joystick->GetGameObject()->SetActive(true);
  if (TapControl* tap = GetComponent<TapControl>()) tap->StartControl();
  SetAnchoredX(_joy, 0.0f);

  Raise(OnGameStart);
  RunPhases::Raise(RunPhases::ShopCanvas, false);

  if (DNQXManager* bridge = Bridge()) {
    // The answer may arrive after this manager is gone, so the callback holds a checked reference
    // instead of this.
    Ref<GameManager> self(this);
    bridge->GetServerConfig("cp", [self](const std::string& value) {
      if (GameManager* manager = self.Get()) manager->OnServerAddOilPeriod(value);
    });
  }
  // Offers begin with the period known now, without waiting for the server. Its answer restarts
  // them with the new period, so a slow or absent answer costs nothing.
  StartAddOilOffers();
  ReportRunStart();

  // Counted before the test below, which expects the current run to be included.
  keys::kStartTimeCount.Add(1);
  if (SkinTrialDueAtStart(LevelNumber(), keys::kStartTimeCount.Get()))
    RunPhases::Raise(RunPhases::SkinTrialOffer);
}

// The drill head of the mounted arm goes from held still to physics.
void GameManager::ReleaseExcavator() {
  // The mounted arm, its head or the head's component may be missing; the chain then ends in null
  // and nothing is released.
  const Upgrade* excavator = GetComponent<Upgrade>();
  GameObject* head = excavator ? excavator->CurrentHead() : nullptr;
  if (Head* drill = head ? head->GetComponent<Head>() : nullptr) drill->SetKinematic(false);
}

// The in-game interface in place of the menu and the end-of-run screens.
void GameManager::ShowRunInterface() {
  // These colours undo the transparent ones that BackToMenu sets.
  SetColor(_1, glm::vec4(1.0f));
  SetColor(_2, glm::vec4(1.0f));
  SetColor(_3, glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
  SetActive(_outOf, false);
  SetActive(_menu, false);
  SetActive(_game, true);
  // Set on each start, because one run may be a bonus run and the next not.
  SetActive(_bonusLevelBanner, IsBonusRun());
}

// Tells the channel the run started and whether the double-coin video can be offered.
void GameManager::ReportRunStart() {
  DNQXManager* bridge = Bridge();
  if (!bridge) return;
  bridge->OnTjCustom("self_start", {{"level", std::to_string(LevelNumber())}, {"start", "1"}});
  Button* button = doubleMoneyBtn.Get();
  bridge->CheckAdReady("buff_mfzs", button ? button->GetGameObject() : nullptr,
                       doubleVideoImage.Get());
}

// The channel's "cp" is the add-fuel offer period in whole seconds.
int32_t GameManager::ParseAddOilPeriod(std::string_view text) {
  // The cast is needed because std::isspace is undefined for negative char values, which bytes
  // outside ASCII can be.
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
    text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
    text.remove_suffix(1);
  // std::from_chars does not accept a leading plus, so one is removed: " +60 " is read as 60.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int32_t seconds = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  // Parsing stops at the first character that does not fit, so the end has to be compared too:
  // "30s" yields 30 with the "s" left over and is rejected. Overflow and empty text arrive as
  // errors and also become 0.
  if (error != std::errc() || end != text.data() + text.size()) seconds = 0;
  // A period of zero or less would offer fuel every frame or never again.
  if (seconds > 0) return seconds;
  // An empty value is the channel's "not set"; anything else is a mistake to see.
  if (!text.empty())
    Log::Warning("Server value cp = \"" + std::string(text) +
                 "\" is not a positive whole number of seconds; the add-fuel offer keeps " +
                 std::to_string(kDefaultAddOilSeconds) + " s");
  return kDefaultAddOilSeconds;
}

void GameManager::OnServerAddOilPeriod(const std::string& value) {
  // The running offer is replaced, not adjusted, so the wait starts again from this moment with
  // the new period.
  StopAddOilOffers();
  addOilTime = ParseAddOilPeriod(value);
  StartAddOilOffers();
}

void GameManager::StartAddOilOffers() {
  // One repeating offer at a time: a second start replaces the first.
  CancelInvoke(kAddOilKey);
  const auto period = static_cast<float>(addOilTime);
  // The first offer also waits a full period: with 40 they come 40, 80 and 120 seconds after the
  // start.
  InvokeRepeating(kAddOilKey, period, period, [this] { ShowAddOil(); });
}

void GameManager::StopAddOilOffers() { CancelInvoke(kAddOilKey); }

void GameManager::FinishGame() {
  if (finised) return;
  gameState = GameState::GameEnd;
  StopAddOilOffers();
  ++_gameCount;
  SetActive(_game, false);
  SetActive(_bonusLevelBanner, false);  // it sits over the menu, outside the run's screen

  BoostLevel = false;
  if (Oil* oil = currentOilUI.Get()) oil->UpdateValues();
  if (Upgrade* upgrade = GetComponent<Upgrade>()) upgrade->UpdateAllStage();
  if (TapControl* tap = GetComponent<TapControl>()) tap->StopControl();
  if (Animator* cam = _camAnim.Get()) cam->SetBool("isGame", false);
  RunPhases::Raise(RunPhases::RefreshUpgradeButtons);

  // Read once, before RestoreWall rebuilds the level and may change the answer. The wall and the
  // delay of ResetProgress must both follow the run just played.
  const bool bonusRun = IsBonusRun();
  RestoreWall(bonusRun);
  if (RemoteConfig::BonusLevelConfig.IsEnabled) RunPhases::Raise(RunPhases::ReapplySkin);
  // Moves the control far to the left for the menu; StartGame brings it back to 0.
  SetAnchoredX(_joy, -1000.0f);

  // After an ordinary run the menu and GameMain are back before this method ends, so OnGameEnd
  // listeners already see them. After a bonus run the state stays GameEnd for another 0.9 seconds.
  if (bonusRun)
    Invoke("ResetProgress", 0.9f, [this] { ResetProgress(); });
  else
    ResetProgress();

  if (dh::Cam* cam = Cam.Get()) cam->SetZeroPos();
  if (Sell* sell = sellPoint.Get()) sell->ResetMultyplyer();
  if (RemoteConfig::ABTestConfig.Boosters) RunPhases::Raise(RunPhases::RespawnBoosters);
  if (PowerTimer* timer = powerTimer.Get()) timer->FinishPower();

  const float runSeconds = Time::RealtimeSinceStartup() - passLevelTime;
  Log::Error("通關時間" + TextExtension::DecimalText(runSeconds));
  SendInGameStatistics(runSeconds);
  Raise(OnGameEnd);
  // The end-of-run interstitial of the channels outside the "oppo" family
  // (theirs follows the refill screen, ShowPlaque).
  OnEndGame();
}

// A bonus run's wall is built anew (the level's own again); every run's
// blocks then stand back in their places.
void GameManager::RestoreWall(bool bonusRun) {
  if (bonusRun)
    if (MapCreatorEditor* generator = levelGenerator.Get()) generator->GenerateLevel();
  if (Map* map = wallMap.Get()) map->ResetMap();
}

void GameManager::SendInGameStatistics(float runSeconds) {
  DNQXManager* bridge = Bridge();
  if (!bridge) return;
  auto level = [](const keys::IntKey& key) { return std::to_string(key.Get()); };
  bridge->OnTjCustom("self_ingame", {{"level", std::to_string(LevelNumber())},
                                     {"time", TextExtension::DecimalText(runSeconds)},
                                     {"length", level(keys::kLong)},
                                     {"iol", level(keys::kOil)},
                                     {"power", level(keys::kPower)},
                                     {"size", level(keys::kSize)},
                                     {"arm", keys::kUnlockedItem.Get()}});
}

void GameManager::ResetProgress() {
  SetActive(_menu, true);
  if (Progress* progress = Progress::Instance()) progress->ResetCount();
  // Counted before the shop decision, so this return is included: a stored 2 becomes 3 and passes
  // the test for more than two.
  keys::kReturnFromGame.Add(1);
  ApplyShopCanvasDecision();
  // IsMenuIdle can be true again only from here on.
  gameState = GameState::GameMain;
}

void GameManager::EndGame() {
  if (DNQXManager* bridge = Bridge()) bridge->OnHideMSG(kMessageAd);
  // Set at once, since FinishGame, which sets it too, runs only after the coroutine's first wait.
  gameState = GameState::GameEnd;
  StartCoroutine(EndGameRoutine());
  // Unless it was asked for when the fuel ran out.
  if (!RemoteConfig::FSSoonerConfig.IsEnabled) RunPhases::Pass(RunPhases::TryShowInterstitial, {});
}

Routine GameManager::EndGameRoutine() {
  co_await Wait(0.2f);
  FinishGame();
  if (Animator* refill = AnimatorOf(_outOfOilRv)) refill->SetTrigger("p");
  // FinishGame scheduled a bonus run's ResetProgress for the same moment
  // before this wait began, so the menu state is reset before StartGame.
  co_await Wait(0.9f);
  SetActive(_outOf, false);
  SetActive(_outOfOilRv, false);
  SetActive(_outOfMoneyRv, false);
  SetActive(_bonusLevelRv, false);
  if (DNQXManager* bridge = Bridge()) bridge->OnShowQx();
  // Asked again after FinishGame has rebuilt the wall, so it concerns the level now in place. A
  // bonus run begins without a stop in the menu, and StartGame hides the native ad shown just
  // above.
  if (IsBonusRun()) StartGame();
}

void GameManager::BackToMenu() {
  if (finised) return;
  SetActive(_outOf, true);
  SetActive(_game, false);
  StartCoroutine(BackToMenuRoutine());
  // The earnings are read now, before the coroutine's FinishGame resets the sell point.
  if (Text* earned = _earned.Get()) earned->SetText(EarnedText(RunEarnings()));
  RunPhases::Ask(RunPhases::CountGame);  // the answer counts on the way out, below
  Oil* oil = currentOilUI.Get();
  if (oil) oil->UpdateValues();
  StopTime();
  SetColor(_1, glm::vec4(0.0f));
  SetColor(_2, glm::vec4(0.0f));
  SetColor(_3, glm::vec4(0.0f));
  if (oil) oil->StopAllCoroutines();
  if (TapControl* tap = GetComponent<TapControl>()) tap->StopControl();
}

Routine GameManager::BackToMenuRoutine() {
  // Counted from BackToMenu, the run is finished after 0.4 seconds, the interstitial is decided
  // after 0.9 and the summary closes after 1.8.
  co_await Wait(0.4f);
  FinishGame();
  co_await Wait(0.5f);
  // Enough games: an interstitial now, else one if the pacing allows. Its
  // completion lets the summary continue; without ad pacing it continues at once.
  Ref<GameManager> self(this);
  // The ad side may hold on to this for longer than the manager lives, hence the checked
  // reference.
  Continuation letContinue = [self] {
    if (GameManager* manager = self.Get()) manager->SetCanContinue(true);
  };
  if (RunPhases::Ask(RunPhases::CountGame))
    RunPhases::Pass(RunPhases::ForceInterstitial, std::move(letContinue));
  else
    RunPhases::Pass(RunPhases::TryShowInterstitial, std::move(letContinue));
  co_await Wait(0.9f);
  // Cleared before the summary is hidden, so the next one does not open with permission to
  // continue left over from this run.
  SetCanContinue(false);
  SetActive(_outOf, false);
  TryShowSkinUnlock();
}

void GameManager::SetCanContinue(bool value) {
  if (Animator* summary = AnimatorOf(_outOf)) summary->SetBool("canContinue", value);
}

float GameManager::RunEarnings() const {
  const Sell* sell = sellPoint.Get();
  // Without a sell point the run counts as having earned nothing.
  return sell ? sell->deltaMoney : 0.0f;
}

void GameManager::ReplaceControls(dh::Joystick* joystick, bool tapControl) {
  Joystick = joystick;
  // Hidden until StartGame switches it on.
  if (joystick) joystick->GetGameObject()->SetActive(false);
  MoveDirection* source = joystick;
  TapControl* tap = GetComponent<TapControl>();
  // Tap control needs both the request and the component. If either is missing, the joystick
  // remains the source.
  if (tapControl && tap) {
    source = tap;
    tap->tapControlChosen = true;
    // StartGame activates the joystick whichever control was chosen, so with tap control it is
    // moved out of the way as well.
    if (joystick)
      if (auto* rect = joystick->GetGameObject()->GetComponent<RectTransform>())
        rect->SetAnchoredPosition({-1000.0f, 0.0f});
  }
  // The steering controller owns the source; the fuel gauge and the machine
  // hum read it there.
  if (dh::Control* control = Control.Get()) control->ReplaceJoystick(source);
  GameplayHaptic = GetComponent<dh::GameplayHaptic>();
}

void GameManager::FuelLost() {
  if (LostFuelScreen* screen = GetComponent<LostFuelScreen>()) screen->FuelLost();
}

void GameManager::GetNextLevel() {
  const int32_t level = LevelNumber();
  // Level 14 stores 15, and from 15 on the key is left alone. The scene is loaded in either case,
  // so the last level simply starts again.
  if (level <= 14) keys::kLevel.Set(level + 1);
  SceneManager::LoadScene(kGameScene);
}

void GameManager::GetLastLevel() {
  const int32_t level = LevelNumber();
  // Level 0 is the lowest: it is not lowered further, but the scene is still loaded again.
  if (level > 0) keys::kLevel.Set(level - 1);
  SceneManager::LoadScene(kGameScene);
}

}  // namespace dh
