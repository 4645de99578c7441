/*
 * Turns each broken block that enters the trigger into a credit and a popped coin. OnTriggerEnter
 * picks a kind, EarnCoin credits the wallet and then takes a free body from that kind's pool, and
 * a coroutine puts the body back later. Credit multiplies coin values by the run multiplier, the
 * pickup multiplier X and the controller's coin factor. The same credits add up in deltaMoney,
 * which sets the video button's label and reward until ResetMultyplyer clears it. The pools are
 * filled in Start, before the first coin can pop.
 */
#include "gameplay/sell/sell.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "gameplay/sell/money.h"
#include "gameplay/sound/gameplay_haptic.h"
#include "gameplay/wall/progress.h"
#include "kernel/block_state.h"
#include "kernel/game_controller.h"
#include "kernel/mission_progress.h"
#include "kernel/object_helpers.h"
#include "kernel/player_keys.h"
#include "kernel/remote_config.h"
#include "kernel/wallet.h"
#include "platform/engine/engine.h"
#include "platform/engine/physics.h"
#include "platform/engine/physics2d.h"
#include "platform/engine/random.h"
#include "platform/engine/text.h"
#include "platform/engine/time.h"
#include "platform/sdk/publishing_sdk.h"

namespace dh {
namespace {

// Coins wait here between flights: the copies are created at this spot and ReturnCoin moves them
// back to it.
constexpr glm::vec3 kCoinRest{-30.0f, 0.0f, 0.0f};
constexpr float kCoinJitter = 0.2f;
constexpr int kButtonProgress = 20;  // per cent of the level before the button may show

// A short prefix and a value, built without GCC 12's false overlap warning
// on `"x" + std::string`.
std::string Prefixed(const char* prefix, const std::string& value) {
  std::string text(prefix);
  text.append(value);
  return text;
}

// Without a controller the factor is 1, so sales still pay their plain value.
int CoinFactor() {
  const GameController* controller = GameController::Current();
  return controller ? controller->cionNum : 1;
}

}  // namespace

// --- Lifecycle ---

void Sell::Start() {
  SetActive(_MultiplierRV, false);
  BuildPools();
  if (GameController* controller = GameController::Current()) {
    _gameStart = controller->OnGameStart.Connect([this] { OnGameStart(); });
    _gameEnd = controller->OnGameEnd.Connect([this] { OnGameEnd(); });
  }
  // Running the start step again recounts the owned multiplier items, so a purchase counts from
  // the next sale on.
  if (RemoteConfig::ShopConfig.UpgradeShop)
    _purchase = Wallet::OnItemPurchased.Connect([this] { OnGameStart(); });
  SetActive(_MultiplierObject, false);
  Money = dh::Money::Instance();
  OnGameStart();
}

Prefab& Sell::Template(int kind) {
  switch (kind) {
    case 1: return _quater;
    case 2: return _half;
    case 3: return _one;
    case 4: return _three;
    case 5: return _five;
    default: return _twenty;
  }
}

void Sell::BuildPools() {
  GameObject* parent = GameObject::Create("Coins");
  CoinParent = parent;
  for (int kind = 1; kind <= kKinds; ++kind) {
    auto& pool = Pool(kind);
    pool.clear();
    const Prefab& coin = Template(kind);
    // A kind without a template keeps an empty pool: its sales are credited but pop no coin.
    if (!coin.IsValid()) continue;
    for (int i = 0; i < kPoolSize; ++i) {
      GameObject* copy = coin.Instantiate(kCoinRest, glm::quat(1, 0, 0, 0), parent);
      Rigidbody2D* body = copy ? copy->GetComponent<Rigidbody2D>() : nullptr;
      if (!body) continue;
      // A body that is not simulated is a free coin. PopCoin and CoinsInFlight rely on this flag
      // alone, so nothing else may switch it.
      body->SetSimulated(false);
      pool.push_back(body);
    }
  }
}

// Per frame: the badge relaxes towards its rest scale, and a shown button's
// label follows the run's earnings.
void Sell::Update() {
  if (_relaxing)
    if (GameObject* anim = _MultiplierAnim.Get()) {
      Transform* t = anim->GetTransform();
      // The frame time is the share of the remaining distance covered: at scale 2, a frame of 0.1
      // s leads to 1.9. The clamp keeps a very long frame from overshooting the rest scale.
      const float k = std::clamp(Time::DeltaTime(), 0.0f, 1.0f);
      t->SetLocalScale(t->LocalScale() + (glm::vec3(1.0f) - t->LocalScale()) * k);
    }
  if (_labelLive)
    if (Text* label = _MultiplierRVText.Get())
      label->SetText(Prefixed("+", std::to_string(RewardAmount())));
}

// --- Selling ---

void Sell::OnTriggerEnter(Collider* other) {
  GameObject* block = other ? other->GetGameObject() : nullptr;
  if (!block) return;
  if (!block::IsBroken(*block)) return;
  // Read before Retire, which takes the gem off the block.
  const bool gem = block::HasGem(*block);
  // Hidden; a gem it carried goes back to its pool at the scene root.
  block::Retire(*block);
  EarnCoin(gem ? kGemKind : Random::Range(1, 6));
}

void Sell::EarnCoin(int kind) {
  // Values and pools are indexed by kind - 1, so a kind outside 1 to 6 must stop here.
  if (kind < 1 || kind > kKinds) return;
  Credit(kind);
  if (chosenMultiplier > 1.0f)
    if (GameObject* anim = _MultiplierAnim.Get())
      anim->GetTransform()->SetLocalScale({2.0f, 2.0f, 1.0f});
  PopCoin(kind);
}

void Sell::Credit(int kind) {
  const float coinFactor = static_cast<float>(CoinFactor());
  if (kind != kGemKind) {
    // A kind 4 coin is worth 3; with a run multiplier of 1.5, X at 2 and a coin factor of 1 it
    // pays 9.
    const float amount = chosenMultiplier * values[static_cast<size_t>(kind - 1)] * X * coinFactor;
    Wallet::AddMoney(amount, Flush::Later);
    MissionProgress::Report(SkinMissionType::Money, static_cast<int32_t>(amount));
    deltaMoney += amount;
    return;
  }
  // A gem paid as money takes the coin factor but neither the run multiplier nor X. In both gem
  // cases deltaMoney stays as it is, so gems do not raise the video button's reward.
  const float gemValue = RemoteConfig::WallGemsConfig.GemsValueMultiplier;
  if (gemValue != 0.0f) {
    Wallet::AddMoney(gemValue * coinFactor, Flush::Later);
    return;
  }
  Wallet::AddGems(1, Flush::Later);  // the gem counter redraws on the change
}

void Sell::PopCoin(int kind) {
  auto& pool = Pool(kind);
  const auto free = std::find_if(pool.begin(), pool.end(), [](const Ref<Rigidbody2D>& coin) {
    return coin && !coin->Simulated();
  });
  if (free == pool.end()) return;  // all in flight: the money is credited all the same
  Rigidbody2D* coin = free->Get();
  GameObject* go = coin->GetGameObject();
  if (kind == kGemKind)
    if (GameObject* label = go->Child(0))
      if (TextMesh* text = label->GetComponent<TextMesh>()) {
        const float gemValue = RemoteConfig::WallGemsConfig.GemsValueMultiplier;
        text->SetText(gemValue != 0.0f ? std::to_string(static_cast<int>(gemValue)) : "");
      }
  coin->SetSimulated(true);
  glm::vec3 at = go->GetTransform()->Position();
  if (GameObject* spawn = _spawnPoint.Get()) at = spawn->GetTransform()->Position();
  at.x += Random::Range(-kCoinJitter, kCoinJitter);
  go->GetTransform()->SetPosition(at);
  StartCoroutine(ReturnCoin(coin));
}

// The coin is held through a Ref and looked up again after the wait, because the body may be gone
// by then.
Routine Sell::ReturnCoin(Ref<Rigidbody2D> coin) {
  co_await Wait(kCoinLife);
  if (Rigidbody2D* body = coin.Get()) {
    body->GetTransform()->SetPosition(kCoinRest);
    body->SetSimulated(false);
  }
}

int Sell::CoinsInFlight(int kind) const {
  if (kind < 1 || kind > kKinds) return 0;
  const auto& pool = Pool(kind);
  return static_cast<int>(std::count_if(
      pool.begin(), pool.end(), [](const Ref<Rigidbody2D>& c) { return c && c->Simulated(); }));
}

// --- Multipliers ---

std::string Sell::MultiplierText(float value) {
  // Seven digits hide float rounding: 3 * 1.2 is not exactly 3.6 as a float, but prints as "3.6".
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(value));
  return buffer;
}

void Sell::ComputeMultiplier(bool withStartBoost) {
  chosenMultiplier = 1.0f;
  if (withStartBoost && RemoteConfig::ABTestConfig.RVStartBoost)
    if (const GameController* controller = GameController::Current();
        controller && controller->BoostLevel)
      chosenMultiplier *= 3.0f;
  const int owned = MultiplierUpgrade ? Wallet::ItemCount(*MultiplierUpgrade) : 0;
  if (owned > 0) chosenMultiplier *= 1.0f + 0.1f * static_cast<float>(owned);
  if (chosenMultiplier > 1.0f)
    ShowBadge();
  else
    SetActive(_MultiplierObject, false);
}

void Sell::ShowBadge() {
  SetActive(_MultiplierObject, true);
  if (TextMesh* text = _MultiplierText.Get())
    text->SetText(Prefixed("X", MultiplierText(chosenMultiplier)));
  _relaxing = true;  // one relaxation per sell point, however often it restarts
}

void Sell::OnGameStart() {
  ComputeMultiplier(true);
  if (RemoteConfig::ABTestConfig.MultiplierButton) {
    // A restart ends the routine still waiting from the previous start, so two never run side by
    // side.
    StopCoroutine(_buttonRoutine);
    _buttonRoutine = StartCoroutine(ButtonRoutine());
  }
  SetActive(_MultiplierFX, false);
}

void Sell::OnGameEnd() { ComputeMultiplier(false); }

void Sell::AugmentMultiplier(int augment) {
  chosenMultiplier *= static_cast<float>(augment);
  ShowBadge();
}

// X is kept apart from chosenMultiplier, so recomputing the run multiplier leaves a pickup in
// force until ResetMultyplyer.
void Sell::SetMultyplyer(float value) {
  X = value;
  GameObject* badge = _XText.Get();
  if (!badge) return;
  badge->SetActive(true);
  if (GameObject* label = badge->Child(0))
    if (TextMesh* text = label->GetComponent<TextMesh>())
      text->SetText(Prefixed("x", MultiplierText(value)));
}

void Sell::ResetMultyplyer() {
  X = 1.0f;
  SetActive(_XText, false);
  deltaMoney = 0.0f;
}

// --- The rewarded-video multiplier button ---

bool Sell::FirstTimeRVBoost() { return keys::kSellFirstTimeRV.Get() == 0; }

// Stored inverted: 0 means the free use is open, 1 means it is used up.
void Sell::SetFirstTimeRVBoost(bool open) { keys::kSellFirstTimeRV.Set(open ? 0 : 1); }

// Earnings of 12.25 with a multiplier of 3 give 36.75, paid as 37.
int Sell::RewardAmount() const {
  return static_cast<int>(std::ceil(deltaMoney * static_cast<float>(RVmultiplier)));
}

// Waits first for the level progress, then for a free use or an available video, and only then
// shows the button. The free use also hides the video icon.
Routine Sell::ButtonRoutine() {
  co_await WaitUntil([] {
    Progress* progress = Progress::Instance();
    return progress && progress->Pr() >= kButtonProgress;
  });
  co_await WaitUntil([] {
    PublishingSdk* sdk = PublishingSdk::Get();
    return FirstTimeRVBoost() || (sdk && sdk->IsRewardedVideoAvailable());
  });
  SetActive(_VideoImage, !FirstTimeRVBoost());
  SetActive(_MultiplierRV, true);
  // A run that already has a multiplier is offered double, a plain run triple.
  RVmultiplier = chosenMultiplier > 1.0f ? 2 : 3;
  _labelLive = true;
}

void Sell::OnClickRV() {
  // Hidden before the reward is handled, so the button cannot be pressed again while a video is
  // showing.
  SetActive(_MultiplierRV, false);
  if (FirstTimeRVBoost()) {
    GrantReward();
    SetFirstTimeRVBoost(false);
    return;
  }
  PublishingSdk* sdk = PublishingSdk::Get();
  if (!sdk) return;
  sdk->ShowRewardedVideo(
      [this](bool rewarded) {
        // A video that ends without a reward pays nothing, and the button stays hidden until its
        // routine runs again.
        if (rewarded) GrantReward();
      },
      kPlacement, this);
}

void Sell::GrantReward() {
  if (const GameController* controller = GameController::Current())
    if (GameplayHaptic* haptic = controller->GameplayHaptic.Get())
      haptic->PlayHaptic(HapticType::Big);
  // As the inventory's AddMoney: committed at once.
  Wallet::AddMoney(static_cast<float>(RewardAmount()), Flush::Now);
  RestartFX();
}

void Sell::RestartFX() {
  // Switched off first, so that an effect still on from an earlier reward starts over.
  SetActive(_MultiplierFX, false);
  SetActive(_MultiplierFX, true);
}

}  // namespace dh
