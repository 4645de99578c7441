// The money and gem counters and the two interface helpers.

#include <cmath>

#include "gameplay/sell/gems_counter.h"
#include "gameplay/sell/money.h"
#include "gameplay/sell/ui_scaling.h"
#include "kernel/remote_config.h"
#include "kernel/wallet.h"
#include "platform/engine/key_value_store.h"
#include "platform/engine/text.h"
#include "platform/engine/time.h"
#include "platform/engine/ui.h"
#include "support/player_test.h"
#include "support/scene_objects.h"

namespace dh {
namespace {

class CountersTest : public test::PlayerTest {
 protected:
  // Kept out of the constructor because the tests must write the stored balances first. The frame
  // lets the new counters start and draw them.
  void BuildCounters() {
    money = test::AddMoneyCounter();
    gems = test::AddGemsCounter();
    Frames(1);
  }

  Money* money = nullptr;
  GemsCounter* gems = nullptr;
};

// The texts follow the balance 980.5, 980.75, 981, 980 and 2500. No frame runs between a wallet
// call and its check, so the redraw has to happen inside the call, with Flush::Later as well as
// with Flush::Now.
TEST_F(CountersTest, MoneyShowsTheWholePartAndRedrawsOnlyWhenItChanges) {
  KeyValueStore::SetFloat("Money", 980.5f);
  BuildCounters();
  EXPECT_EQ(money->text->GetText(), "980");
  // A marker the counter would never write itself: if it is still there later, no redraw took
  // place.
  money->text->SetText("unchanged");
  Wallet::AddMoney(0.25f, Flush::Later);
  EXPECT_EQ(money->text->GetText(), "unchanged") << "the same whole number";
  Wallet::AddMoney(0.25f, Flush::Later);
  EXPECT_EQ(money->text->GetText(), "981") << "redrawn at the wallet's change";
  Wallet::SpendMoney(1.0f, Flush::Now);
  Wallet::AddMoney(1520.0f, Flush::Now);
  EXPECT_EQ(money->text->GetText(), "2.5k");
  money->text->SetText("unchanged");
  Frames(3);
  EXPECT_EQ(money->text->GetText(), "unchanged") << "nothing is redrawn between changes";
}

// Gem mode needs the feature enabled and a gem value multiplier of 0; with a multiplier of 1 the
// counter is hidden. Its text is filled in either way.
TEST_F(CountersTest, TheGemCounterShowsOnlyInGemMode) {
  struct Case {
    bool enabled;
    float gemValue;
    bool shown;
  };
  for (const Case& c :
       {Case{true, 0.0f, true}, Case{true, 1.0f, false}, Case{false, 0.0f, false}}) {
    RemoteConfig::WallGemsConfig.IsEnabled = c.enabled;
    RemoteConfig::WallGemsConfig.GemsValueMultiplier = c.gemValue;
    // Written again for each case, because a shown counter's round leaves 7 gems behind.
    KeyValueStore::SetInt("Gems", 4);
    BuildCounters();
    EXPECT_EQ(gems->GetGameObject()->ActiveSelf(), c.shown) << c.enabled << " " << c.gemValue;
    EXPECT_EQ(gems->text->GetText(), "4");
    if (c.shown) {
      Wallet::AddGems(3, Flush::Now);
      EXPECT_EQ(gems->text->GetText(), "7");
    }
    // The next round builds a new pair, so both objects are destroyed and a frame passes before it
    // begins.
    for (Component* c2 : {static_cast<Component*>(money), static_cast<Component*>(gems)})
      GameObject::Destroy(c2->GetGameObject());
    Frames(1);
  }
}

TEST_F(CountersTest, ScaleHelpers) {
  GameObject* panel = GameObject::Create("Panel");
  panel->AddComponent<RectTransform>()->SetSizeDelta({10.0f, 10.0f});
  panel->AddComponent<ScaleUI>();
  GameObject* label = GameObject::Create("Label");
  auto* wave = label->AddComponent<UIScaleWave>();
  wave->_speed = 2.0f;
  wave->_amount = 0.5f;
  Frames(1);
  EXPECT_EQ(panel->GetComponent<RectTransform>()->SizeDelta(), glm::vec2(720.0f, 1280.0f));
  // Uses the game time of the frame just run, which is the time the wave was computed from.
  const float expected = 1.0f + std::sin(Time::GameTime() * 2.0f) * 0.5f;
  EXPECT_NEAR(label->GetTransform()->LocalScale().x, expected, 1e-5f);
  EXPECT_FLOAT_EQ(UIScaleWave::Factor(0.0f, 1.0f, 0.3f), 1.0f);
  // The arc cosine of 0 is a quarter turn, where the sine is 1, so the factor reaches its peak of
  // 1 + 0.3.
  EXPECT_NEAR(UIScaleWave::Factor(std::acos(0.0f), 1.0f, 0.3f), 1.3f, 1e-5f);
}

}  // namespace
}  // namespace dh
