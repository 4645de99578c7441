#pragma once
// The sell point: a trigger volume where every broken block is sold at once.
// The block disappears, a pooled coin of a random value pops out and the
// money is credited, multiplied by the run's multipliers (the permanent
// multiplier item, the rewarded start boost, a multiplier pickup and the
// timed double-coin buff). A block that carried a gem earns a gem, or in one
// remote setting a fixed amount of money. The sell point also runs the run
// multiplier's badge and the optional rewarded-video button that pays the
// run's earnings once more.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "kernel/item.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene.h"

namespace dh {

class Money;
class Rigidbody2D;
class Text;
class TextMesh;

class Sell : public Component {
 public:
  static constexpr int kKinds = 6;  // five coin kinds and the gem coin
  static constexpr int kGemKind = 6;
  static constexpr int kPoolSize = 10;      // copies of each coin, made once
  static constexpr float kCoinLife = 2.0f;  // seconds a coin is in flight
  static constexpr const char* kPlacement = "Excavator_Multiplier";

  // --- Set by the scene: coin templates (2D bodies with a sprite) ---
  Prefab _quater;  // kind 1
  Prefab _half;    // kind 2
  Prefab _one;     // kind 3
  Prefab _three;   // kind 4
  Prefab _five;    // kind 5
  Prefab _twenty;  // kind 6, the gem coin; its first child carries a text mesh
  // --- Set by the scene: objects ---
  Ref<GameObject> _spawnPoint;
  Ref<GameObject> _XText;             // pickup multiplier; its first child has a text mesh
  Ref<GameObject> _MultiplierObject;  // badge with the run multiplier
  Ref<GameObject> _MultiplierAnim;    // the part of the badge that pops
  Ref<TextMesh> _MultiplierText;
  Ref<GameObject> _MultiplierRV;  // the rewarded-video multiplier button
  Ref<GameObject> _VideoImage;    // video icon on that button
  Ref<Text> _MultiplierRVText;
  Ref<GameObject> _MultiplierFX;
  std::optional<Item> MultiplierUpgrade;  // the permanent multiplier item

  // --- State ---
  std::array<float, kKinds> values{0.25f, 0.5f, 1.0f, 3.0f, 5.0f, 20.0f};
  Ref<dh::Money> Money;
  float deltaMoney = 0.0f;  // block earnings of this run
  float X = 1.0f;           // pickup multiplier
  int RVmultiplier = 2;
  Ref<GameObject> CoinParent;  // "Coins", parent of every coin copy
  float chosenMultiplier = 1.0f;

  void Start() override;
  void Update() override;
  void OnTriggerEnter(Collider* other) override;

  // The run multiplier at a run start (also at the sell point's start and
  // after a purchase in the shop mode); starts the button's routine.
  void OnGameStart();
  // The multiplier without the start boost.
  void OnGameEnd();
  void AugmentMultiplier(int augment);
  void SetMultyplyer(float value);
  void ResetMultyplyer();
  void OnClickRV();
  // Credits one sold block (kinds 1 to 5) or gem (kind 6) and pops a coin.
  void EarnCoin(int kind);

  // The free first use of the multiplier button is still open.
  static bool FirstTimeRVBoost();
  static void SetFirstTimeRVBoost(bool open);

  // The reward the button offers now: the run's earnings times RVmultiplier, rounded up.
  int RewardAmount() const;
  // Coins of a kind in flight now.
  int CoinsInFlight(int kind) const;
  // "3", "1.5", "3.6": up to seven significant digits, no trailing zeros.
  static std::string MultiplierText(float value);

 private:
  Prefab& Template(int kind);
  std::vector<Ref<Rigidbody2D>>& Pool(int kind) { return _pools[static_cast<size_t>(kind - 1)]; }
  const std::vector<Ref<Rigidbody2D>>& Pool(int kind) const {
    return _pools[static_cast<size_t>(kind - 1)];
  }
  void BuildPools();
  void Credit(int kind);
  void PopCoin(int kind);
  Routine ReturnCoin(Ref<Rigidbody2D> coin);
  void ComputeMultiplier(bool withStartBoost);
  void ShowBadge();
  Routine ButtonRoutine();
  void GrantReward();
  void RestartFX();

  std::array<std::vector<Ref<Rigidbody2D>>, kKinds> _pools;
  bool _relaxing = false;   // the badge relaxes every frame once started
  bool _labelLive = false;  // the button's label follows the earnings once shown
  RoutineId _buttonRoutine = 0;
  // Run starts and ends, and purchases in the permanent-upgrade shop mode.
  Connection _gameStart;
  Connection _gameEnd;
  Connection _purchase;
};

}  // namespace dh
