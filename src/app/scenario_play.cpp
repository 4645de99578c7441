// Scenario commands on the play itself: what a run looks like now (dump
// game and the game condition), read through the game's own operations, and
// the shop's money purchase of an upgrade level.

#include <array>
#include <cmath>

#include "app/scenario_commands.h"
#include "economy/upgrade.h"
#include "economy/upgrade_purchase.h"
#include "gameplay/fuel/oil.h"
#include "gameplay/sell/sell.h"
#include "gameplay/wall/map.h"
#include "gameplay/wall/progress.h"
#include "kernel/block_state.h"
#include "kernel/game_controller.h"
#include "kernel/upgrade_costs.h"
#include "kernel/wallet.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/json.h"
#include "platform/engine/physics.h"
#include "platform/engine/scene.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"

namespace dh::app::scenario {
namespace {

using GameJson = nlohmann::ordered_json;

// --- dump game ---

const char* StateName(GameController::GameState state) {
  // There is no default case, so a compiler that warns about unhandled enumerators can point here
  // when a state is added.
  switch (state) {
    case GameController::GameState::GameMain: return "GameMain";
    case GameController::GameState::GameStart: return "GameStart";
    case GameController::GameState::GameEnd: return "GameEnd";
  }
  return "";
}

// A float as the shortest text that reads back as the same float.
double Exact(float value) {
  // The detour through text makes the double the one a script's number parses to. 0.1f becomes
  // 0.1, so "= 0.1" holds in TestGame; the plain widening 0.10000000149011612 would not equal it.
  char text[32];
  auto [end, ec] = std::to_chars(text, text + sizeof text, value);
  return std::stod(std::string(text, end));
}

GameJson Fuel(const GameController& controller) {
  const Oil* oil = controller.currentOilUI.Get();
  // A null section stays in the dump, while its dotted fields, such as fuel.value, count as absent
  // in FieldAt.
  if (!oil) return nullptr;
  // nlohmann json turns a braced list of pairs that each start with a string into an object, not
  // an array.
  return {{"value", Exact(oil->OilValue())},
          {"capacity", Exact(oil->MaxOil)},
          {"draining", oil->IsDraining()}};
}

GameJson ProgressNow() {
  const Progress* progress = FindObjectOfType<Progress>();
  // Null here means that there is no progress object in the scene, which differs from a progress
  // of 0.
  if (!progress) return nullptr;
  return {{"value", Exact(progress->Value())},
          {"percent", progress->Pr()},
          {"toBreak", progress->currentCount},
          {"blocks", progress->maxCount}};
}

GameJson HeadNow() {
  const Upgrade* excavator = FindObjectOfType<Upgrade>();
  // Two things may be missing, the excavator or its current head; either one makes the whole
  // section null.
  const GameObject* head = excavator ? excavator->CurrentHead() : nullptr;
  if (!head) return nullptr;
  const glm::vec3 at = head->GetTransform()->Position();
  const Rigidbody* body = head->GetComponent<Rigidbody>();
  // Speed is the length of the velocity, so it has no sign or direction. A head without a rigid
  // body reports 0.
  const float speed = body ? glm::length(body->Velocity()) : 0.0f;
  return {{"x", Exact(at.x)}, {"y", Exact(at.y)}, {"speed", Exact(speed)}};
}

// Broken blocks still in play: shown, so the sell point can take them.
int LooseBlocks() {
  // Without a map the count is 0, not null, so "looseBlocks = 0" also holds in a scene that has no
  // wall. References whose object is gone are skipped.
  const Map* map = FindObjectOfType<Map>();
  int loose = 0;
  if (map)
    for (const Ref<GameObject>& ref : map->blocks)
      if (const GameObject* block = ref.Get(); block && block::IsSellable(*block)) ++loose;
  return loose;
}

// The coin kinds 1 to 6 by their value; the sixth is the gem coin.
constexpr std::array<const char*, Sell::kKinds> kCoinNames{"quarter", "half", "one",
                                                           "three",   "five", "gem"};

GameJson Coins() {
  const Sell* sell = FindObjectOfType<Sell>();
  if (!sell) return nullptr;
  GameJson coins = GameJson::object();
  // Kinds count from 1 and names from 0, so kind 6 reads index 5, "gem". If kKinds grows,
  // kCoinNames needs a name for each new kind: the array would compile with null entries.
  for (int kind = 1; kind <= Sell::kKinds; ++kind)
    coins[kCoinNames[static_cast<size_t>(kind - 1)]] = sell->CoinsInFlight(kind);
  return coins;
}

// Builds the whole picture afresh on each call, for both `dump game` and the `game` condition, so
// the two cannot disagree. A field added here must also be listed in IsGameField before a script
// can test it.
GameJson GameNow() {
  GameJson game;
  game["scene"] = SceneManager::ActiveSceneName();
  const GameController* controller = GameController::Current();
  // Both branches are wrapped in GameJson because the conditional operator needs a common type for
  // the text and the null.
  game["state"] = controller ? GameJson(StateName(controller->gameState)) : GameJson(nullptr);
  game["timeScale"] = Exact(Time::TimeScale());
  game["fuel"] = controller ? Fuel(*controller) : GameJson(nullptr);
  game["progress"] = ProgressNow();
  game["head"] = HeadNow();
  game["looseBlocks"] = LooseBlocks();
  game["coins"] = Coins();
  return game;
}

int RunDumpGame(Context& context, const ScenarioStep&) {
  context.out << DumpJson(GameNow()) << "\n";
  return kScenarioPassed;
}

// --- expect game FIELD OP VALUE ---

// The field at a dotted path ("head.y", "coins.gem"), or nullptr.
const GameJson* FieldAt(const GameJson& game, const std::string& path) {
  // Walks one name per turn. For "head.y" the first turn takes "head" and moves start to 5, the
  // second takes "y" and moves it to 7, past the end, which stops the loop. The result points into
  // `game` and is valid only as long as that is.
  const GameJson* node = &game;
  size_t start = 0;
  while (start <= path.size()) {
    // find gives npos when no dot is left; the smaller of the two makes the last name end with the
    // path.
    const size_t dot = std::min(path.find('.', start), path.size());
    // A section that is null now, such as head without an excavator, stops the walk here.
    if (!node->is_object()) return nullptr;
    auto it = node->find(path.substr(start, dot - start));
    if (it == node->end()) return nullptr;
    node = &*it;
    start = dot + 1;
  }
  return node;
}

// Every field of dump game, by its dotted path.
bool IsGameField(const std::string& path) {
  // Listed by hand because the check runs before the script does: a section can be null at that
  // time, so the live dump cannot tell which fields exist.
  static const char* const kFields[] = {
      "scene",         "state",          "timeScale",        "fuel.value",       "fuel.capacity",
      "fuel.draining", "progress.value", "progress.percent", "progress.toBreak", "progress.blocks",
      "head.x",        "head.y",         "head.speed",       "looseBlocks"};
  for (const char* field : kFields)
    if (path == field) return true;
  for (const char* coin : kCoinNames)
    if (path == std::string("coins.") + coin) return true;
  return false;
}

std::string CheckGameCondition(const ScenarioStep& step) {
  // Unlike the `store` condition, the operator is required and the value is exactly one word.
  if (step.words.size() != 3 || !ComparisonOf(step.words[1]))
    return "usage: " + step.command + " FIELD =|!=|<|<=|>|>= VALUE (a field of dump game)";
  if (!IsGameField(step.words[0]))
    return step.command + ": dump game has no field \"" + step.words[0] +
           "\" (fields: state, fuel.value, head.y, coins.gem...)";
  return {};
}

Verdict TestGame(Context&, const ScenarioStep& step) {
  const std::string& path = step.words[0];
  const Comparison comparison = *ComparisonOf(step.words[1]);
  const std::string& expected = step.words[2];
  const GameJson game = GameNow();
  const GameJson* field = FieldAt(game, path);
  const std::string found = field ? field->dump() : "absent";
  const std::string why =
      "game " + path + " is " + found + ", expected " + Expected(comparison, expected);
  // A field without a value meets no comparison, not even !=. With `wait until` this means waiting
  // on until the object appears.
  if (!field || field->is_null()) return NotMet(why);
  if (field->is_number()) {
    double number = 0;
    // Text that is no number fails for each operator, != included.
    if (ParseNumber(expected, number) && Compare(field->get<double>(), comparison, number))
      return Met();
    return NotMet(why);
  }
  // Booleans are compared by their JSON text, as in "fuel.draining = true". Text and booleans know
  // only = and !=; an ordering on them ends as not met.
  const std::string text = field->is_string() ? field->get<std::string>() : field->dump();
  if (comparison == Comparison::Equal && text == expected) return Met();
  if (comparison == Comparison::NotEqual && text != expected) return Met();
  return NotMet(why);
}

// --- buy length|fuel|power|size ---

constexpr std::array<std::pair<const char*, IncrementalUpgrade>, 4> kUpgrades{{
    {"length", IncrementalUpgrade::Length},
    {"fuel", IncrementalUpgrade::Fuel},
    {"power", IncrementalUpgrade::Power},
    {"size", IncrementalUpgrade::Size},
}};

// Used by the check and again by the run, which dereferences the result because the check has
// passed the same word.
std::optional<IncrementalUpgrade> UpgradeNamed(const std::string& name) {
  for (const auto& [word, upgrade] : kUpgrades)
    if (name == word) return upgrade;
  return std::nullopt;
}

std::string CheckBuy(const ScenarioStep& step) {
  if (step.words.size() == 1 && UpgradeNamed(step.words[0])) return {};
  return "usage: buy length|fuel|power|size (one level, with money)";
}

// The shop's money button: usable only when the balance covers the price.
int RunBuy(Context& context, const ScenarioStep& step) {
  const IncrementalUpgrade upgrade = *UpgradeNamed(step.words[0]);
  const UpgradeCosts* costs = FindObjectOfType<UpgradeCosts>();
  // The cost table is what stands for the shop here: a scene without one has nothing to buy from.
  if (!costs) return context.Fail(kScenarioUiUnavailable, "buy: no shop in this scene");
  const int32_t price = UpgradePurchase::Price(*costs, upgrade);
  // A negative price is no amount but the sign that there is no further level. It has to be caught
  // before the balance test, which any balance from 0 up would pass.
  if (price < 0)
    return context.Fail(kScenarioUiUnavailable, "buy " + step.words[0] + ": at its highest level");
  // A balance equal to the price is enough: 50 buys at 50, while 49.5 fails with both figures in
  // the message.
  if (Wallet::Money() < static_cast<float>(price))
    return context.Fail(kScenarioUiUnavailable, "buy " + step.words[0] + ": costs " +
                                                    std::to_string(price) + ", the balance is " +
                                                    std::to_string(Wallet::Money()));
  // The price that was compared with the balance is the one handed on, not read a second time.
  UpgradePurchase::BuyWithMoney(upgrade, price, FindObjectOfType<Upgrade>());
  return kScenarioPassed;
}

}  // namespace

// `buy` changes the game without going through input, so it is marked for recordings; `dump game`
// only reads.
void AddPlayCommands(std::vector<Command>& commands) {
  commands.insert(commands.end(), {
                                      {"dump game", CheckNoArguments, RunDumpGame},
                                      {"buy", CheckBuy, RunBuy, true},
                                  });
}

// Registered once here, the condition serves both "expect game" and "wait until game".
void AddPlayConditions(std::vector<Condition>& conditions) {
  conditions.push_back({"game", CheckGameCondition, TestGame});
}

}  // namespace dh::app::scenario
