// The shipped translation table: complete in every language, holding every
// key the game shows or looks up, with the game's own Chinese texts.

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/content.h"
#include "content/items_table.h"
#include "kernel/localization/localization.h"
#include "kernel/localization/localization_file.h"
#include "kernel/localization/translation.h"
#include "kernel/localization/translator.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "support/player_test.h"

namespace dh {
namespace {

class TranslationTableTest : public test::PlayerTest {
 protected:
  TranslationTableTest() { UseShippedAssets(); }
  ~TranslationTableTest() override { Localization::Reset(); }

  const LocalizationSheet& Sheet() {
    data = LoadLocalizationData();
    const LocalizationSheet* sheet = data.SelectedSheet();
    if (!sheet) throw std::runtime_error("no sheet");
    return *sheet;
  }
  std::set<std::string> Keys() {
    std::set<std::string> keys;
    for (const LocalizationRow& row : Sheet().translationRows) keys.insert(row.key);
    return keys;
  }

  LocalizationData data;
};

TEST_F(TranslationTableTest, EveryLanguageHasEveryTextAndTheFileReadsWithoutAFault) {
  const LocalizationSheet& sheet = Sheet();
  EXPECT_TRUE(warnings.empty()) << warnings.front();
  for (const char* code : {"EN", "ZH-CN", "ZH-TW", "RU", "JA", "KO", "AR", "HE", "FR", "DE", "ES",
                           "PT", "IT", "ID", "TH"})
    EXPECT_NE(std::find(sheet.languageCodes.begin(), sheet.languageCodes.end(), code),
              sheet.languageCodes.end())
        << code;
  // A format's places are in every language's wording.
  for (const LocalizationRow& row : sheet.translationRows) {
    for (const char* place : {"{0}", "{1}"}) {
      if (row.translations.front().find(place) == std::string::npos) continue;
      for (size_t i = 0; i < row.translations.size(); ++i)
        EXPECT_NE(row.translations[i].find(place), std::string::npos)
            << row.key << " in " << sheet.languageCodes[i] << " lacks " << place;
    }
  }
}

TEST_F(TranslationTableTest, HoldsEveryKeyTheGameLooksUpAndEveryCaptionOfItsScreens) {
  const std::set<std::string> keys = Keys();
  std::vector<std::string> wanted = {
      "Generic_Level",         "Mission_UpgradeLength", "Mission_PlayDays", "Mission_MakeMoney",
      "Mission_LevelComplete", "Tip_NoVideo",           "Tip_VideoFailed",  "Tip_VideoReward"};
  Translation menu;
  menu.Fields([&](const char* key, Translation::Texts&) { wanted.emplace_back(key); });
  for (const std::optional<Item>& item : content::LoadItemsTable().Items)
    if (item)
      wanted.push_back((item->ItemType == ItemType::Skin ? "Skin_" : "Upgrade_") + item->Name);
  content::RegisterContent();
  SceneManager::LoadScene(content::kStartupScene);
  Frames(3);
  SceneManager::LoadScene(content::kGameScene);
  Frames(2);
  const auto translators = FindObjectsOfType<Translator>(true);
  EXPECT_GE(translators.size(), 15u) << "the screens' captions are translated";
  for (const Translator* translator : translators) wanted.push_back(translator->key);
  for (const std::string& key : wanted) EXPECT_TRUE(keys.contains(key)) << key;
}

TEST_F(TranslationTableTest, TheChineseColumnKeepsTheGamesOwnTexts) {
  const std::vector<std::pair<const char*, const char*>> own = {
      {"Generic_Play", "开始"},
      {"Generic_NoThanks", "不用了"},
      {"Generic_OutOfFuel", "燃料耗尽"},
      {"Generic_FillTank", "加满燃料"},
      {"Generic_LevelCompleted", "关卡完成!"},
      {"CashBoost", "获取3X"},
      {"BonusLevel_Header", "奖励关卡"},
      {"BonusLevel_Go", "进入奖励关卡"},
      {"SkinUnlockedPopup_Header", "新皮肤解锁"},
      {"AddMoney_Button", "免费金币"},
      {"DoubleMoney_Button", "双倍金币"},
      {"AddOil_Header", "免费加油"},
      {"AddMoney_Header", "领取金币"},
      {"Settings_Header", "设置"},
      {"Generic_BoostStart", "加速开局"},
      {"Generic_Close", "关闭"},
      {"Generic_LowFuel", "燃料不足"},
      {"Tip_NoVideo", "沒有视频广告"},
      {"Tip_VideoFailed", "打开视频失败"},
      {"Tip_VideoReward", "获得1000资金"},
      {"Tip_NotEnoughMoney", "金币不足"},
      {"Generic_Free", "免费"},
      {"Mission_WatchAd", "观看广告1次"},
      {"Cashout_UserId", "用户ID："},
      {"Cashout_Explanation", "提现说明"},
      {"LostFuel_Earned", "本次收益"},
  };
  Localization::Start(LoadLocalizationData(), "ZH-CN");
  for (const auto& [key, text] : own) EXPECT_EQ(Localization::GetTranslation(key), text) << key;
  EXPECT_EQ(Localization::Format(Localization::GetTranslation("Generic_Level"), {"5"}), "第 5 关");
}

}  // namespace
}  // namespace dh
