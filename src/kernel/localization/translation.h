#pragma once
// Translates the fixed menu texts once, when it starts: every text bound to
// one of the menu keys gets the key's translation, in the Russian face when
// the language is Russian and in the base face otherwise. Texts with a
// Translator beside them follow later language changes; their face stays.

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/text.h"

namespace dh {

class Translation : public Component {
 public:
  using Texts = std::vector<Ref<Text>>;

  std::string _lKode;  // the language read at start
  std::string _baseFont = Fonts::kDefault;
  std::string _rusFont = Fonts::kRussian;
  // The texts of each menu key, named after the key.
  Texts Generic_NoThanks, Generic_Play, Generic_Back, Generic_OutOfFuel, Generic_LevelCompleted,
      Generic_Free, Generic_Skins, Generic_Upgrades, Generic_Max, Generic_Unlocked, Generic_New,
      Generic_FillTank, NoInternetPopup, Options_PrivacyPolicy, Increment_Length, Increment_Fuel,
      Increment_Power, Increment_Size, RocketLauncher, BonusLevel_Header, BonusLevel_Go,
      BonusLevel_Description, SkinUnlockedPopup_Header, SkinUnlockedPopup_Select, CashBoost;

  // The menu keys with their texts, in the order they are translated.
  template <class F>
  void Fields(F&& field) {
    field("Generic_NoThanks", Generic_NoThanks);
    field("Generic_Play", Generic_Play);
    field("Generic_Back", Generic_Back);
    field("Generic_OutOfFuel", Generic_OutOfFuel);
    field("Generic_LevelCompleted", Generic_LevelCompleted);
    field("Generic_Free", Generic_Free);
    field("Generic_Skins", Generic_Skins);
    field("Generic_Upgrades", Generic_Upgrades);
    field("Generic_Max", Generic_Max);
    field("Generic_Unlocked", Generic_Unlocked);
    field("Generic_New", Generic_New);
    field("Generic_FillTank", Generic_FillTank);
    field("NoInternetPopup", NoInternetPopup);
    field("Options_PrivacyPolicy", Options_PrivacyPolicy);
    field("Increment_Length", Increment_Length);
    field("Increment_Fuel", Increment_Fuel);
    field("Increment_Power", Increment_Power);
    field("Increment_Size", Increment_Size);
    field("RocketLauncher", RocketLauncher);
    field("BonusLevel_Header", BonusLevel_Header);
    field("BonusLevel_Go", BonusLevel_Go);
    field("BonusLevel_Description", BonusLevel_Description);
    field("SkinUnlockedPopup_Header", SkinUnlockedPopup_Header);
    field("SkinUnlockedPopup_Select", SkinUnlockedPopup_Select);
    field("CashBoost", CashBoost);
  }

  // The texts bound to a menu key; nullptr for a key that is not one.
  Texts* TextsOf(const std::string& key);

  void Start() override;
};

}  // namespace dh
