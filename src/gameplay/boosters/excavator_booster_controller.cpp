/*
 * Offers one booster during a qualifying run. OnGameStart launches ButtonRoutine, which waits for
 * an available interstitial and enough progress, then shows the button with a random booster.
 * OnClick ends the offer and leads to AwardBooster, directly the first time and through an
 * interstitial later. CurrentBoost links these steps: SetBooster writes it, and the placement name
 * and the award read it. The end of the run withdraws an unused offer.
 */
#include "gameplay/boosters/excavator_booster_controller.h"

#include "gameplay/boosters/missile_launcher.h"
#include "gameplay/fuel/oil.h"
#include "gameplay/sell/sell.h"
#include "gameplay/wall/progress.h"
#include "kernel/game_controller.h"
#include "kernel/localization/localization.h"
#include "kernel/localization/translator.h"
#include "kernel/object_helpers.h"
#include "kernel/player_keys.h"
#include "kernel/remote_config.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/text.h"
#include "platform/engine/ui.h"
#include "platform/sdk/publishing_sdk.h"

namespace dh {
namespace {

// The caption's translator, when it has one, takes the key, so that a change
// of language keeps the offered booster's name.
void ShowCaption(Text& text, const std::string& key) {
  if (auto* translator = text.GetComponent<Translator>()) {
    translator->key = key;
    translator->Translate();
    return;
  }
  text.SetText(Localization::GetTranslation(key));
}

}  // namespace

const char* BoostButtonTypeName(BoostButtonType type) {
  switch (type) {
    case BoostButtonType::Multiplier: return "Multiplier";
    case BoostButtonType::ExtraOil: return "ExtraOil";
    // Missile leaves the switch for the final return, which also covers a value outside the enum.
    case BoostButtonType::Missile: break;
  }
  return "Missile";
}

std::string ExcavatorBoosterController::Placement(BoostButtonType type) {
  return std::string("Boost_") + BoostButtonTypeName(type);
}

// Splits 0 to 1 into three equal parts, with each boundary going to the lower one: 0.2 gives
// Multiplier, 0.5 ExtraOil and 0.9 Missile.
BoostButtonType ExcavatorBoosterController::TypeOfDraw(float v) {
  if (v <= 1.0f / 3.0f) return BoostButtonType::Multiplier;
  if (v <= 2.0f / 3.0f) return BoostButtonType::ExtraOil;
  return BoostButtonType::Missile;
}

// The stored value is inverted: 0, meaning not used yet, reads as true.
bool ExcavatorBoosterController::FirstUse() { return keys::kFirstTimeRVBoost.Get() == 0; }
void ExcavatorBoosterController::SetFirstUse(bool first) {
  keys::kFirstTimeRVBoost.Set(first ? 0 : 1);
}

void ExcavatorBoosterController::Start() {
  if (GameController* controller = GameController::Current()) {
    _gameStart = controller->OnGameStart.Connect([this] { OnGameStart(); });
    _gameEnd = controller->OnGameEnd.Connect([this] { OnGameEnd(); });
  }
}

void ExcavatorBoosterController::OnGameStart() {
  SetActive(BoostButton, false);
  if (RemoteConfig::ABTestConfig.RVBoosters && QualifyingRun(keys::kReturnFromGame.Get())) {
    // Any earlier routine is stopped first, so two offers never wait side by side.
    StopOffer();
    _routine = StartCoroutine(ButtonRoutine());
  }
}

void ExcavatorBoosterController::OnGameEnd() {
  SetActive(BoostButton, false);
  StopOffer();
}

void ExcavatorBoosterController::StopOffer() {
  if (_routine) StopCoroutine(_routine);
  // Zero stands for no routine, so stopping twice is harmless.
  _routine = 0;
}

Routine ExcavatorBoosterController::ButtonRoutine() {
  co_await NextFrame();
  SetActive(VideoImage, !FirstUse());
  SetBooster(BoostButtonType::Missile);
  // The free first use waits for an interstitial too. Without an SDK the condition stays false,
  // and the routine sits here until the run ends.
  co_await WaitUntil([] {
    const PublishingSdk* sdk = PublishingSdk::Get();
    return sdk && sdk->IsInterstitialAvailable();
  });
  // The upper bound is excluded, so the threshold is 20 to 39 per cent. A draw of 27 shows the
  // button once progress reaches 27.
  const int threshold = Random::Range(20, 40);
  co_await WaitUntil([threshold] {
    const Progress* progress = Progress::Instance();
    // With no progress bar in the scene there is nothing to wait for, so the button comes at once.
    return !progress || progress->Pr() >= threshold;
  });
  SetActive(BoostButton, true);
  SetBooster(TypeOfDraw(Random::Range(0.0f, 1.0f)));
}

void ExcavatorBoosterController::SetBooster(BoostButtonType type) {
  // Set before the looks are searched: a type without an entry in ButtonSettings is still the one
  // awarded, while the button keeps its previous look. If several entries match, the last one
  // wins.
  CurrentBoost = type;
  for (const BoostButtonSettings& look : ButtonSettings) {
    if (look.ButtonType != type) continue;
    if (Text* text = BoostDescription.Get()) ShowCaption(*text, look.ButtonText);
    if (UiImage* image = icon.Get()) {
      image->SetSprite(look.sprite);
      image->SetColor(look.color);
    }
  }
}

void ExcavatorBoosterController::OnClick() {
  SetActive(BoostButton, false);
  // Only a run start launches the routine, so a click uses up the offer for this run.
  StopOffer();
  // The first booster is granted without an interstitial; the flag is then stored, so later clicks
  // take the path below.
  if (FirstUse()) {
    AwardBooster();
    SetFirstUse(false);
    return;
  }
  PublishingSdk* sdk = PublishingSdk::Get();
  if (!sdk) return;
  // The interstitial may end after this component is gone, for instance after a scene change; the
  // Ref then reads as null and nothing is awarded.
  Ref<ExcavatorBoosterController> self(this);
  sdk->ShowInterstitial(
      [self] {
        if (ExcavatorBoosterController* controller = self.Get()) controller->AwardBooster();
      },
      true, Placement(CurrentBoost), Ref<Component>(this));
}

void ExcavatorBoosterController::AwardBooster() {
  Log::Info(std::string("Booster awarded: ") + BoostButtonTypeName(CurrentBoost));
  switch (CurrentBoost) {
    case BoostButtonType::Missile:
      // The missile booster works by switching the launcher's object on; there is no separate call
      // to fire it.
      if (MissileLauncher* launcher = Launcher.Get()) launcher->GetGameObject()->SetActive(true);
      break;
    case BoostButtonType::Multiplier:
      if (Sell* sell = FindObjectOfType<Sell>()) sell->AugmentMultiplier(kMultiplier);
      break;
    case BoostButtonType::ExtraOil: {
      GameController* controller = GameController::Current();
      // The gauge is looked up at the moment of the award, so the fuel goes to the one the
      // controller currently uses.
      if (Oil* oil = controller ? controller->currentOilUI.Get() : nullptr) oil->AddOil(kExtraOil);
      break;
    }
  }
}

}  // namespace dh
