// The persisted key table, its typed reads and writes, and the named
// operations over it.

#include "kernel/game_properties.h"

#include <cmath>
#include <limits>
#include <string>
#include <variant>

#include <gtest/gtest.h>

#include "kernel/player_keys.h"
#include "platform/engine/game_object.h"
#include "platform/engine/key_value_store.h"
#include "support/player_test.h"

namespace dh {
namespace {

// Sets the typed keys and GameProperties against the raw KeyValueStore under the same stored
// names. Planting a value through one side and reading it through the other shows which side
// clamps, warns or picks the stored type. Typed reads clamp a number outside its range but leave
// it stored, whereas Add clamps the sum it writes. The store and the list of warnings are shared
// with the fixture's base, so a test that counts warnings clears them just before the reads it
// means to count.
class PlayerStateTest : public test::PlayerTest {
 protected:
  // The type the store holds for `key`, as the index of StoredValue.
  size_t StoredType(const std::string& key) const {
    for (const auto& [k, v] : store->Snapshot())
      if (k == key) return v.index();
    // A missing key yields an index that matches no alternative, so a test expecting 0 (int) or 1
    // (float) fails instead of taking absence for an int.
    return std::variant_npos;
  }
};

TEST_F(PlayerStateTest, FreshProfileReadsEveryDefault) {
  // What a fresh installation reads, by the stored names.
  const struct {
    const char* key;
    // The alternative must be the key's own value type, as std::get throws on a mismatch: hence
    // 0.0f for Money but 0 for Gems.
    std::variant<int32_t, float, std::string> value;
  } kFresh[] = {
      {"Level", 0},
      {"level", 0},
      {"Money", 0.0f},
      {"Gems", 0},
      {"Long", 0},
      {"Oil", 0},
      {"Power", 0},
      {"Size", 0},
      {"First", 0},
      {"Return_From_Game", 0},
      {"Sound", 1},
      {"Haptic", 1},
      {"isNewDay", 1},
      {"isNewUser", 1},
      {"StartTimeCount", 0},
      {"Unlocked_Item", std::string()},
      {"HongbaoStarter.HongbaoData", std::string()},
  };
  for (const auto& entry : kFresh) {
    // Without this flag, a name missing from kFreshDefaults would compare nothing and pass.
    bool listed = false;
    for (const keys::AnyKey& any : keys::kFreshDefaults)
      std::visit(
          [&](const auto* key) {
            // Leaves the lambda, not the loop; the remaining keys are still visited.
            if (key->Name() != entry.key) return;
            listed = true;
            using T = std::decay_t<decltype(key->Get())>;
            EXPECT_EQ(key->Get(), std::get<T>(entry.value)) << entry.key;
            // Checked after Get, so a read that stored its default would be caught too.
            EXPECT_FALSE(key->Exists()) << entry.key;
          },
          any);
    EXPECT_TRUE(listed) << entry.key;
  }
  EXPECT_EQ(keys::Equiped("Skin").Get(), "Default");
  EXPECT_EQ(keys::Equiped("Upgrade").Get(), "Default");
  EXPECT_EQ(keys::Unlocked("Drill_2").Get(), 0);
  // The named readers agree with the table.
  EXPECT_EQ(GameProperties::Money(), 0.0f);
  EXPECT_EQ(GameProperties::Level(), 0);
  EXPECT_TRUE(GameProperties::IsSoundEnable());
  EXPECT_TRUE(GameProperties::IsHapticEnable());
  EXPECT_FALSE(GameProperties::WasRateUsShown());
  // Keys whose absence matters stay absent.
  EXPECT_FALSE(keys::kFirstOpenTry.Exists());
  EXPECT_FALSE(keys::kSkinMissionDate.Exists());
  EXPECT_FALSE(keys::kLongTor.Exists());
}

TEST_F(PlayerStateTest, KeyPatternsArePlainConcatenation) {
  // The names are spelled out because they are the saved format: with another pattern, values
  // already stored under these names would no longer be found.
  EXPECT_EQ(keys::Unlocked("Drill_2").Name(), "Unlocked_Drill_2");
  EXPECT_EQ(keys::Equiped("Skin").Name(), "Equiped_Skin");
  EXPECT_EQ(keys::MissionProgress("m7").Name(), "m7_Progress");
}

TEST_F(PlayerStateTest, StoredNumbersOutsideTheirRangeReadClampedWithOneWarning) {
  constexpr int32_t kIntMin = std::numeric_limits<int32_t>::min();
  constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();
  const struct {
    const keys::IntKey& key;
    int32_t stored;
    int32_t read;
  } kInts[] = {
      {keys::kSize, kIntMin, 0},                      // a head of negative size
      {keys::kSize, 100000, keys::kMaxUpgradeLevel},  // a head wider than the wall
      {keys::kLevel, kIntMax, keys::kMaxCount},       // level + 1 would wrap
      {keys::kStartTimeCount, kIntMax, keys::kMaxCount},
      {keys::kGems, kIntMin, -keys::kMaxGems},
      {keys::kSound, 7, 1},
      {keys::kPower, 3, 3},  // in range: as stored
  };
  for (const auto& c : kInts) {
    KeyValueStore::SetInt(c.key.Name(), c.stored);
    // Cleared after planting, so the count below covers just the two reads that follow.
    warnings.clear();
    EXPECT_EQ(c.key.Get(), c.read) << c.key.Name() << " = " << c.stored;
    EXPECT_EQ(c.key.Get(), c.read) << c.key.Name();
    // Two reads of one bad number give one warning. The two kSize rows show that the key is not
    // silenced for good: a different bad number under it warns again.
    EXPECT_EQ(warnings.size(), c.read == c.stored ? 0u : 1u) << c.key.Name() << " = " << c.stored;
    if (!warnings.empty()) {
      EXPECT_NE(warnings[0].find(c.key.Name()), std::string::npos) << warnings[0];
      EXPECT_NE(warnings[0].find(std::to_string(c.stored)), std::string::npos) << warnings[0];
    }
    EXPECT_EQ(KeyValueStore::GetInt(c.key.Name(), 0), c.stored) << "a read does not rewrite";
  }

  const float kInf = std::numeric_limits<float>::infinity();
  const struct {
    float stored;
    float read;
  } kMoney[] = {{std::nanf(""), 0.0f},
                {kInf, keys::kMaxBalance},
                {-kInf, -keys::kMaxBalance},
                {3.0e38f, keys::kMaxBalance},
                {980.6f, 980.6f}};
  for (const auto& c : kMoney) {
    KeyValueStore::SetFloat("Money", c.stored);
    warnings.clear();
    EXPECT_EQ(keys::kMoney.Get(), c.read) << c.stored;
    // NaN equals nothing, itself included, so its row also expects a warning.
    EXPECT_EQ(warnings.size(), c.read == c.stored ? 0u : 1u) << c.stored;
  }
}

TEST_F(PlayerStateTest, CountersThatAddStayWithinTheirRange) {
  KeyValueStore::SetInt("StartTimeCount", std::numeric_limits<int32_t>::max());
  keys::kStartTimeCount.Add(1);
  // Read from the raw store, so the limit is seen in what Add wrote and not merely applied on
  // reading.
  EXPECT_EQ(KeyValueStore::GetInt("StartTimeCount", 0), keys::kMaxCount);
  keys::kGems.Set(5);
  // Widened before negating, as 2147483648 does not fit an int32_t; 5 plus that amount stops at
  // kMaxGems.
  keys::kGems.Add(-static_cast<int64_t>(std::numeric_limits<int32_t>::min()));
  EXPECT_EQ(keys::kGems.Get(), keys::kMaxGems);
  // The sum kMaxGems - 2147483648 must reach -kMaxGems, which holds only while kMaxGems is at most
  // 1073741824.
  keys::kGems.Add(std::numeric_limits<int32_t>::min());
  EXPECT_EQ(keys::kGems.Get(), -keys::kMaxGems);

  keys::kMoney.Set(10.0f);
  keys::kMoney.Add(std::nanf(""));
  keys::kMoney.Add(std::numeric_limits<float>::infinity());
  EXPECT_EQ(keys::kMoney.Get(), 10.0f) << "a sum that is no number leaves the balance";
  // Finite but above the limit, so it clamps, unlike the two sums above, which are dropped.
  keys::kMoney.Add(3.0e38f);
  EXPECT_EQ(KeyValueStore::GetFloat("Money", 0.0f), keys::kMaxBalance);
}

TEST_F(PlayerStateTest, OperationsWriteTheirKeysWithTheTableTypes) {
  auto* properties = GameObject::Create("Manager")->AddComponent<GameProperties>();
  properties->SetMoney(12.5f);
  // SetMoney adds to the balance: 12.5 - 2.0 leaves 10.5.
  properties->SetMoney(-2.0f);
  EXPECT_EQ(GameProperties::Money(), 10.5f);
  EXPECT_EQ(StoredType(keys::kMoney.Name()), 1u);  // float

  GameProperties::SetSoundEnable(false);
  GameProperties::SetHapticEnable(false);
  GameProperties::RateUsShown();
  EXPECT_FALSE(GameProperties::IsSoundEnable());
  EXPECT_FALSE(GameProperties::IsHapticEnable());
  EXPECT_TRUE(GameProperties::WasRateUsShown());
  for (const keys::IntKey* key : {&keys::kSound, &keys::kHaptic, &keys::kRateUsShown})
    EXPECT_EQ(StoredType(key->Name()), 0u) << key->Name();  // int
  // The fallback is the opposite of the expected value, so a key that was not written would fail
  // here; the same goes for the check after switching sound back on.
  EXPECT_EQ(KeyValueStore::GetInt(keys::kSound.Name(), 1), 0);

  GameProperties::SetSoundEnable(true);
  EXPECT_EQ(KeyValueStore::GetInt(keys::kSound.Name(), 0), 1);
}

TEST_F(PlayerStateTest, TheTwoLevelCountersAreIndependent) {
  // "Level" and "level" differ only in case. NextLevel and Level work on the second, which goes
  // from 0 to 2 while the planted 4 stays.
  KeyValueStore::SetInt(keys::kLevel.Name(), 4);
  GameProperties::NextLevel();
  GameProperties::NextLevel();
  EXPECT_EQ(GameProperties::Level(), 2);
  EXPECT_EQ(KeyValueStore::GetInt(keys::kLevelSecond.Name(), 0), 2);
  EXPECT_EQ(KeyValueStore::GetInt(keys::kLevel.Name(), 0), 4);
}

}  // namespace
}  // namespace dh
