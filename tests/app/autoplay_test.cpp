// The autoplay bot over the real scenes: it plays its runs to the end,
// handles the closing screens, buys upgrades between runs and prints a line
// per run and the totals.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "app/run_report.h"
#include "content/content.h"
#include "flow/game_manager.h"
#include "gameplay/excavator/power_timer.h"
#include "gameplay/fuel/oil.h"
#include "gameplay/wall/map.h"
#include "kernel/player_keys.h"
#include "kernel/remote_config.h"
#include "platform/engine/assets.h"
#include "platform/engine/json.h"
#include "platform/engine/key_value_store.h"
#include "platform/engine/scene.h"
#include "sdk/sdk_fixture.h"

namespace dh::app {
namespace {

class AutoplayTest : public test::SdkTest {
 protected:
  AutoplayTest() {
    UseShippedAssets();
    RemoteConfig::ResetConfiguration();
    KeyValueStore::Install(store.get());
  }
  ~AutoplayTest() override { KeyValueStore::Install(nullptr); }

  int Play(int runs, std::function<void()> onRunStart = {}) {
    AutoplayOptions options;
    options.runs = runs;
    options.onRunStart = std::move(onRunStart);
    return Play(options);
  }
  int Play(const AutoplayOptions& options) {
    Install();
    content::RegisterContent();
    SceneManager::LoadScene(content::kStartupScene);
    return RunAutoplay(*engine, options, out, err);
  }

  std::unique_ptr<KeyValueStore> store = KeyValueStore::OpenInMemory();
  std::ostringstream out, err;
};

TEST_F(AutoplayTest, PlaysItsRunsAndBuysWhatItCanAfford) {
  KeyValueStore::SetFloat(keys::kMoney.Name(), 100.0f);  // enough for the cheapest levels
  ASSERT_EQ(Play(2), 0) << err.str();
  const std::string text = out.str();
  EXPECT_NE(text.find("run 1: level 1, blocks "), std::string::npos) << text;
  EXPECT_NE(text.find("run 2: level 1, blocks "), std::string::npos) << text;
  EXPECT_NE(text.find("total: 2 runs"), std::string::npos) << text;
  // Run 2 starts with what was bought (a level it completes sets them back to 0).
  const size_t at = text.find("run 2:");
  ASSERT_NE(at, std::string::npos) << text;
  const std::string second = text.substr(at);
  EXPECT_EQ(second.find("upgrades long 0 fuel 0 power 0 size 0"), std::string::npos)
      << "the starting money buys at least one level: " << text;
  EXPECT_GE(KeyValueStore::GetFloat(keys::kMoney.Name(), 0.0f), 0.0f)
      << "never spends what it lacks";
}

// Back from a few runs the shop layer takes taps: the bot buys levels (the
// fifth length level wins the gold skin), a permanent upgrade, and wears the
// last skin it owns, all through the buttons.
TEST_F(AutoplayTest, ShopsThroughTheShopsButtonsBetweenRuns) {
  KeyValueStore::SetInt(keys::kFirst.Name(), 1);
  KeyValueStore::SetInt(keys::kReturnFromGame.Name(), 5);
  KeyValueStore::SetFloat(keys::kMoney.Name(), 1e6f);  // every level and every item
  KeyValueStore::SetInt(keys::Unlocked("skin_rocket").Name(), 1);
  ASSERT_EQ(Play(2), 0) << err.str();
  const std::string text = out.str();
  EXPECT_NE(text.find("run 2: level "), std::string::npos) << text;
  EXPECT_NE(text.find("skin skin_rocket"), std::string::npos) << text;
  EXPECT_EQ(text.find("upgrades long 0 fuel 0 power 0 size 0"), std::string::npos) << text;
  EXPECT_EQ(KeyValueStore::GetInt(keys::Unlocked("skin_gold").Name(), 0), 1) << "won by length";
  EXPECT_GE(KeyValueStore::GetInt(keys::Unlocked("upgrade_tank").Name(), 0), 1) << text;
  const std::string worn = KeyValueStore::GetString(keys::Equiped("Skin").Name(), "");
  EXPECT_NE(worn, "skin_classic") << "a skin it owns, the last of the row";
  EXPECT_GE(KeyValueStore::GetInt(keys::Unlocked(worn).Name(), 0), 1) << worn;
  EXPECT_GE(KeyValueStore::GetFloat(keys::kMoney.Name(), 0.0f), 0.0f);
}

TEST_F(AutoplayTest, BreakingAllButTenBlocksOfTheWallInOneRunMovesOnToTheNextLevel) {
  // The longest arm reaches every cell; a standing power boost breaks every
  // block the head touches, and a topped-up tank keeps the run going.
  KeyValueStore::SetInt(keys::kLong.Name(), 8);
  ASSERT_EQ(Play(1,
                 [] {
                   if (GameManager* manager = GameManager::Instance())
                     if (Oil* oil = manager->currentOilUI.Get()) oil->CurrentOilValue = 600.0f;
                   if (auto* power = FindObjectOfType<PowerTimer>()) power->StartTimer(1e6f);
                 }),
            0)
      << err.str();
  const std::string text = out.str();
  EXPECT_NE(text.find("run 1: level 1, "), std::string::npos) << text;
  EXPECT_NE(text.find(", level complete"), std::string::npos) << text;
  EXPECT_EQ(KeyValueStore::GetInt(keys::kLevel.Name(), 0), 1);
  // The reloaded scene builds the second level's wall.
  engine->Advance(3.0);
  const Map* map = FindObjectOfType<Map>();
  ASSERT_NE(map, nullptr);
  const auto list = Assets::ReadText("levels/levels.json");
  ASSERT_TRUE(list);
  EXPECT_EQ(static_cast<int>(map->blocks.size()),
            Json::parse(*list)["levels"][1]["blocks"].get<int>());
}

class AutoplayStyleTest : public AutoplayTest, public testing::WithParamInterface<BotStyle> {};

// One line of the report by column name.
std::map<std::string, std::string> Columns(const std::string& header, const std::string& line) {
  std::map<std::string, std::string> columns;
  std::istringstream names(header), values(line);
  for (std::string name, value; std::getline(names, name, ',');) {
    std::getline(values, value, ',');
    columns[name] = value;
  }
  return columns;
}

// Either style writes one line per run; what became of the broken blocks adds
// up, and the careful style watches the refill screen's videos.
TEST_P(AutoplayStyleTest, ReportsEveryRun) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("drillhead-report-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  AutoplayOptions options;
  options.runs = 2;
  options.style = GetParam();
  options.seed = 7;
  options.reportDir = dir.string();
  ASSERT_EQ(Play(options), 0) << err.str();
  std::ifstream table(dir / "runs.csv");
  std::vector<std::string> lines;
  for (std::string line; std::getline(table, line);) lines.push_back(line);
  std::filesystem::remove_all(dir);
  ASSERT_EQ(lines.size(), 3u);
  ASSERT_EQ(lines[0], RunReport::Header());
  for (size_t i = 1; i < lines.size(); ++i) {
    auto run = Columns(lines[0], lines[i]);
    EXPECT_EQ(run["seed"], "7");
    EXPECT_EQ(run["style"], BotStyleName(GetParam()));
    EXPECT_EQ(run["run"], std::to_string(i));
    const int blocks = std::stoi(run["blocks"]), sold = std::stoi(run["sold"]);
    EXPECT_GT(blocks, 0) << lines[i];
    EXPECT_GT(sold, 0) << lines[i];
    EXPECT_LE(sold + std::stoi(run["lost"]), blocks) << lines[i];
    EXPECT_GT(std::stod(run["first_coin_delay"]), 0.0) << lines[i];
    if (GetParam() == BotStyle::Careful) {
      EXPECT_NE(run["videos"], "0") << lines[i];
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Styles, AutoplayStyleTest,
                         testing::Values(BotStyle::Careful, BotStyle::Casual),
                         [](const auto& info) { return std::string(BotStyleName(info.param)); });

TEST_F(AutoplayTest, AReportFolderThatCannotBeMadeStopsTheBotWithTheReason) {
  AutoplayOptions options;
  options.reportDir = "/proc/drillhead-report";
  EXPECT_EQ(Play(options), 1);
  EXPECT_NE(err.str().find("cannot make the report folder /proc/drillhead-report"),
            std::string::npos)
      << err.str();
}

TEST(AutoplayFormatTest, OneLinePerRun) {
  RunRecord run;
  run.level = 2;
  run.blocks = 140;
  run.earned = 271.25f;
  run.moneyAfter = 400.5f;
  run.upgrades[0] = 1;
  run.upgrades[2] = 3;
  run.gameSeconds = 18.04;
  EXPECT_EQ(FormatRun(3, run),
            "run 3: level 2, blocks 140, earned 271.2, money 400.5, upgrades long 1 fuel 0 power 3 "
            "size 0, skin none, 18.0 s");
  run.levelCompleted = true;
  EXPECT_NE(FormatRun(3, run).find(", level complete"), std::string::npos);
}

}  // namespace
}  // namespace dh::app
