// The persisted key table and the named operations over it.

#include "flow/game_properties.h"

#include <string>
#include <variant>

#include <gtest/gtest.h>

#include "flow/player_keys.h"
#include "flow/time_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/key_value_store.h"
#include "support/player_test.h"

namespace dh {
namespace {

// Checks that the key table, the key-name builders and the GameProperties operations agree on
// names, defaults and stored types. Reads go through KeyValueStore with a fallback value, so the
// tests pair them with HasKey or StoredType to tell a stored value from a fallback. StoredType
// looks in the store behind those calls, which lets a test see the type a write really used.
class PlayerStateTest : public test::PlayerTest {
 protected:
  // The type the store holds for `key`, as the index of StoredValue.
  size_t StoredType(const std::string& key) const {
    for (const auto& [k, v] : store->Snapshot())
      if (k == key) return v.index();
    // An absent key gives an index that matches neither 0 nor 1, so a type check on a key that was
    // not written fails.
    return std::variant_npos;
  }
};

TEST_F(PlayerStateTest, FreshProfileReadsEveryDefault) {
  for (const keys::KeyDefault& entry : keys::kDefaults) {
    std::visit(
        [&](const auto& value) {
          using T = std::decay_t<decltype(value)>;
          // The branch is picked at compile time for each alternative of the variant. Whatever is
          // neither int32_t nor float goes to GetString, so a new value type needs its own branch
          // here.
          if constexpr (std::is_same_v<T, int32_t>)
            EXPECT_EQ(KeyValueStore::GetInt(entry.key, value), value) << entry.key;
          else if constexpr (std::is_same_v<T, float>)
            EXPECT_EQ(KeyValueStore::GetFloat(entry.key, value), value) << entry.key;
          else
            EXPECT_EQ(KeyValueStore::GetString(entry.key, value), value) << entry.key;
        },
        entry.value);
    // The reads above return their fallback for a missing key, so equality alone proves little.
    // This shows that the profile is empty and that reading a default does not store it.
    EXPECT_FALSE(KeyValueStore::HasKey(entry.key)) << entry.key;
  }
  // The named readers agree with the table.
  EXPECT_EQ(GameProperties::Money(), 0.0f);
  EXPECT_EQ(GameProperties::Level(), 0);
  EXPECT_TRUE(GameProperties::IsSoundEnable());
  EXPECT_TRUE(GameProperties::IsHapticEnable());
  EXPECT_FALSE(GameProperties::WasRateUsShown());
  EXPECT_TRUE(GameObject::Create("clock")->AddComponent<TimeManager>()->isNewDay());
  // Keys whose absence matters stay absent.
  for (const char* key : {keys::kFirstOpenTry, keys::kSkinMissionDate, keys::kLongTor})
    EXPECT_FALSE(KeyValueStore::HasKey(key)) << key;
}

TEST_F(PlayerStateTest, KeyPatternsArePlainConcatenation) {
  EXPECT_EQ(keys::Unlocked("Drill_2"), "Unlocked_Drill_2");
  EXPECT_EQ(keys::Equiped("Skin"), "Equiped_Skin");
  EXPECT_EQ(keys::MissionProgress("m7"), "m7_Progress");
}

TEST_F(PlayerStateTest, OperationsWriteTheirKeysWithTheTableTypes) {
  auto* properties = GameObject::Create("Manager")->AddComponent<GameProperties>();
  properties->SetMoney(12.5f);
  // SetMoney adds its argument to the balance: 12.5 - 2.0 leaves 10.5, where a plain overwrite
  // would leave -2.
  properties->SetMoney(-2.0f);
  EXPECT_EQ(GameProperties::Money(), 10.5f);
  EXPECT_EQ(StoredType(keys::kMoney), 1u);  // float

  GameProperties::SetSoundEnable(false);
  GameProperties::SetHapticEnable(false);
  GameProperties::RateUsShown();
  EXPECT_FALSE(GameProperties::IsSoundEnable());
  EXPECT_FALSE(GameProperties::IsHapticEnable());
  EXPECT_TRUE(GameProperties::WasRateUsShown());
  for (const char* key : {keys::kSound, keys::kHaptic, keys::kRateUsShown})
    EXPECT_EQ(StoredType(key), 0u) << key;  // int
  // The fallback is the opposite of the expected value, so a missing key would read 1 and fail.
  EXPECT_EQ(KeyValueStore::GetInt(keys::kSound, 1), 0);

  GameProperties::SetSoundEnable(true);
  EXPECT_EQ(KeyValueStore::GetInt(keys::kSound, 0), 1);
}

TEST_F(PlayerStateTest, TheTwoLevelCountersAreIndependent) {
  KeyValueStore::SetInt(keys::kLevel, 4);
  // Level() follows kLevelSecond, which goes from absent to 2, while kLevel keeps the 4 stored
  // above.
  GameProperties::NextLevel();
  GameProperties::NextLevel();
  EXPECT_EQ(GameProperties::Level(), 2);
  EXPECT_EQ(KeyValueStore::GetInt(keys::kLevelSecond, 0), 2);
  EXPECT_EQ(KeyValueStore::GetInt(keys::kLevel, 0), 4);
}

}  // namespace
}  // namespace dh
