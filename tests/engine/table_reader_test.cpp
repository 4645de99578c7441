// The one table reader: every kind of field, what a faulty value costs, and
// the rules that shape lists, maps and whole tables.

#include "platform/engine/table_reader.h"

#include <gmock/gmock.h>

#include "support/test_engine.h"

namespace dh {
namespace {

using ::testing::ElementsAre;
using ::testing::Field;

enum class Shape : int32_t { Square = 0, Round = 1 };
// These names are accepted as text values, and their order here is the order in which an error
// message lists them: "expected one of Square, Round".
constexpr std::pair<const char*, Shape> kShapeNames[] = {{"Square", Shape::Square},
                                                         {"Round", Shape::Round}};

// The member initialisers are the defaults that stay when a field is absent or faulty. Only id is
// required, and it must hold at least one character.
struct Part {
  std::string id;
  int32_t count = 1;
  Shape shape = Shape::Square;
  template <class F>
  void Fields(F&& field) {
    field("id", id, table::Required, table::Length{1});
    field("count", count, table::Range{0, 100});
    field("shape", shape, table::Names{kShapeNames});
  }
};

// Holds one member for each kind of field the reader knows. Several defaults differ from zero and
// empty, such as speed 1, name "drill" and prices 1, 2, so a kept default can be told from a value
// that was merely cleared.
struct Machine {
  bool on = false;
  float speed = 1.0f;
  double weight = 2.0;
  std::string name = "drill";
  std::optional<float> limit = 5.0f;
  std::vector<int32_t> prices{1, 2};
  std::vector<Part> parts;
  std::vector<Part> spares;
  std::map<std::string, std::string> labels;
  glm::vec4 color{1.0f};
  Part main;
  Json extra;
  template <class F>
  void Fields(F&& field) {
    field("on", on);
    field("speed", speed, table::Range{0, 10});
    field("weight", weight);
    field("name", name);
    field("limit", limit, table::AtLeast(0));
    // On a list the range applies to each element and the length to the list itself.
    field("prices", prices, table::Range{0, 1000}, table::Length{1, 10});
    field("parts", parts);
    // Same element type as parts, but here an entry with any fault is left out whole, where parts
    // keeps the entry and repairs it with defaults.
    field("spares", spares, table::DropFaulty);
    field("labels", labels);
    field("color", color);
    field("main", main, table::Required);
    field("extra", extra);
  }
};

class TableReaderTest : public test::EngineTest {
 protected:
  // Each call starts from a fresh Machine and a fresh reader, so Problems() speaks only of the
  // latest read.
  Machine Read(const Json& json, table::Options options = {}) {
    Machine machine;
    reader = table::Reader(options);
    reader.Read(json, "", machine);
    return machine;
  }
  std::vector<std::string> Problems() const {
    std::vector<std::string> lines;
    for (const table::Problem& problem : reader.Problems())
      lines.push_back(table::Describe(problem) + "; " + table::Consequence(problem.outcome));
    return lines;
  }
  table::Reader reader;
};

TEST_F(TableReaderTest, EveryKindOfFieldTakesAValueThatFits) {
  // The values sit on the edges of what is allowed: prices 0 and 1000 show that both ends of the
  // range count as inside, and 1e300 fits a double but not a float. The null label is simply left
  // out, without a problem.
  const Machine m = Read(Json::parse(R"({
      "on": true, "speed": 2.5, "weight": 1e300, "name": "big", "limit": null,
      "prices": [0, 1000], "parts": [{"id": "a", "count": 3, "shape": "Round"}, {"id": "b", "shape": 0}],
      "labels": {"x": "1", "y": null}, "color": [0.1, 0.2, 0.3, 0.4],
      "main": {"id": "m"}, "extra": {"any": [1]}})"));
  // ElementsAre with no arguments matches an empty list and, on failure, prints the problems that
  // were found.
  EXPECT_THAT(Problems(), ElementsAre());
  EXPECT_TRUE(m.on);
  EXPECT_EQ(m.speed, 2.5f);
  EXPECT_EQ(m.weight, 1e300);
  EXPECT_EQ(m.name, "big");
  EXPECT_FALSE(m.limit.has_value()) << "null empties an optional";
  EXPECT_EQ(m.prices, (std::vector<int32_t>{0, 1000}));
  ASSERT_EQ(m.parts.size(), 2u);
  EXPECT_EQ(m.parts[0].count, 3);
  EXPECT_EQ(m.parts[0].shape, Shape::Round);
  EXPECT_EQ(m.parts[1].count, 1) << "a field the record leaves out keeps its default";
  EXPECT_EQ(m.parts[1].shape, Shape::Square) << "an enumeration by number";
  EXPECT_EQ(m.labels, (std::map<std::string, std::string>{{"x", "1"}}));
  EXPECT_EQ(m.color, glm::vec4(0.1f, 0.2f, 0.3f, 0.4f));
  EXPECT_EQ(m.main.id, "m");
  EXPECT_EQ(m.extra, Json::parse(R"({"any": [1]})"));
}

TEST_F(TableReaderTest, AFaultyValueKeepsItsDefaultWithOneProblemAtItsPath) {
  struct Case {
    const char* json;
    const char* problem;
  };
  const Machine defaults;
  // Each text is matched as a substring, so some stop before the consequence. 2147483648 is one
  // more than an int32_t can hold, and the message must still quote it unchanged. A fault in the
  // root value has an empty path, so the last message starts without one.
  const Case cases[] = {
      {R"({"on": 1})", "/on: expected true or false, got 1; the default stays"},
      {R"({"speed": 11})", "/speed: expected a number from 0 to 10, got 11; the default stays"},
      {R"({"speed": 1e39})", "/speed: expected a number from 0 to 10, got 1e+39"},
      {R"({"weight": "heavy"})", "/weight: expected a number, got \"heavy\""},
      {R"({"name": 7})", "/name: expected text, got 7; the default stays"},
      {R"({"limit": -1})", "/limit: expected a number from 0, got -1"},
      {R"({"prices": [1, 2000]})",
       "/prices/1: expected a whole number from 0 to 1000, got 2000; the whole list keeps its "
       "default"},
      {R"({"prices": [1.5]})", "/prices/0: expected a whole number from 0 to 1000, got 1.5"},
      {R"({"prices": []})", "/prices: expected a list of 1 to 10 values, got 0 values"},
      {R"({"prices": {"a": 1}})", "/prices: expected a list of 1 to 10 values, each from 0"},
      {R"({"labels": {"x": ["list"]}})", "/labels/x: expected text, got [\"list\"]; left out"},
      {R"({"color": [1, 1, 1]})", "/color: expected a list of numbers of exactly 4 values"},
      {R"({"main": {}})", "/main/id: missing; the default stays"},
      {R"({"main": {"id": ""}})", "/main/id: expected text of 1 or more characters, got \"\""},
      {R"({"main": {"id": "m", "shape": "Oval"}})",
       "/main/shape: expected one of Square, Round, got \"Oval\""},
      {R"({"main": {"id": "m", "count": 2147483648}})",
       "/main/count: expected a whole number from 0 to 100, got 2147483648"},
      {R"({"main": 3})", "/main: expected an object, got 3; the default stays"},
      {R"([1])", "expected an object, got [1]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    Json json = Json::parse(c.json);
    // main is required, so a case that does not concern it gets a valid one; otherwise its absence
    // would add a second problem. Cases with their own main keep it, and the list at the root
    // cannot take a key.
    if (json.is_object() && !json.contains("main")) json["main"] = {{"id", "m"}};
    const Machine m = Read(json);
    ASSERT_EQ(Problems().size(), 1u) << (Problems().empty() ? "" : Problems()[1]);
    EXPECT_THAT(Problems()[0], ::testing::HasSubstr(c.problem));
    // No case offers a valid value for these five members, so they must equal the defaults
    // whatever else went wrong. For prices [1, 2000] this means the default 1, 2 and not a list
    // cut down to its valid 1.
    EXPECT_EQ(m.on, defaults.on);
    EXPECT_EQ(m.speed, defaults.speed);
    EXPECT_EQ(m.name, defaults.name);
    EXPECT_EQ(m.prices, defaults.prices);
    EXPECT_EQ(m.color, defaults.color);
  }
}

TEST_F(TableReaderTest, ListsOfRecordsKeepTheirPlacesOrDropFaultyEntriesWhole) {
  // Both lists begin with the same two faulty entries, so the only difference between their
  // results is the DropFaulty rule.
  const Machine m = Read(Json::parse(R"({"main": {"id": "m"},
      "parts": [{"id": "a", "count": -5}, 7, {"id": "c"}],
      "spares": [{"id": "a", "count": -5}, 7, {"count": 2}, {"id": "d", "count": 4}]})"));
  ASSERT_EQ(m.parts.size(), 3u) << "every entry keeps its place";
  // A bad count costs only that field, which falls back to 1. The 7 cannot be read as a record at
  // all, so its place is filled by a default Part with an empty id.
  EXPECT_EQ(m.parts[0].count, 1);
  EXPECT_EQ(m.parts[1].id, "");
  EXPECT_EQ(m.parts[2].id, "c");
  // The survivor moves up to index 0, while the problems below still name the entries by their
  // index in the JSON.
  ASSERT_EQ(m.spares.size(), 1u);
  EXPECT_EQ(m.spares[0].id, "d");
  EXPECT_THAT(Problems(),
              ElementsAre("/parts/0/count: expected a whole number from 0 to 100, got -5; the "
                          "default stays",
                          "/parts/1: expected an object, got 7; the default stays",
                          "/spares/0: /count: expected a whole number from 0 to 100, got -5; "
                          "left out",
                          "/spares/1: expected an object, got 7; left out",
                          "/spares/2: /id: missing; left out"));
}

TEST_F(TableReaderTest, LooseScalarsAndUnknownKeysAreOptions) {
  // With loose scalars, text and plain values convert both ways: 5 becomes "5", false becomes
  // "false", " 7 " is read as 7 despite its spaces, and "TRUE" is accepted in capitals.
  const Machine loose = Read(Json::parse(R"({"main": {"id": 5, "count": " 7 "},
      "on": "TRUE", "speed": "2.5", "name": false, "bogus": 1, "parts": [{"id": "p", "x/y": 0}]})"),
                             {.reportUnknownKeys = true, .looseScalars = true});
  EXPECT_TRUE(loose.on);
  EXPECT_EQ(loose.speed, 2.5f);
  EXPECT_EQ(loose.name, "false");
  EXPECT_EQ(loose.main.id, "5");
  EXPECT_EQ(loose.main.count, 7);
  EXPECT_THAT(Problems(),
              ElementsAre("/parts/0/x~1y: unknown key; ignored", "/bogus: unknown key; ignored"));

  const Machine strict = Read(Json::parse(R"({"main": {"id": "m"}, "on": "true", "bogus": 1})"));
  EXPECT_FALSE(strict.on);
  // Under the default options the text "true" is a fault, while the unknown key goes unreported,
  // which leaves exactly one problem.
  EXPECT_EQ(Problems().size(), 1u);
}

TEST_F(TableReaderTest, AWholeTableFromTextLogsEachProblemWithTheFileName) {
  const Machine m =
      table::ReadTableText<Machine>(R"({"on": 3, "main": {"id": "x"}})", "machine.json");
  EXPECT_FALSE(m.on);
  EXPECT_EQ(m.main.id, "x");
  EXPECT_THAT(warnings, ElementsAre("machine.json: /on: expected true or false, got 3; the "
                                    "default stays"));
  for (const std::string& text :
       {std::string("{\"on\": tru"),
        // Deep enough to overflow the stack of any recursive walk over it.
        "{\"extra\": " + std::string(1'000'000, '[') + std::string(1'000'000, ']') + "}"}) {
    // Cleared at the start of each round, so the count covers one text only and, after the loop,
    // warnings still holds the message for the deeply nested text.
    warnings.clear();
    const Machine broken = table::ReadTableText<Machine>(text, "machine.json");
    EXPECT_FALSE(broken.on);
    // Text that cannot be parsed gives a table of defaults and a single warning; the required main
    // is not reported as missing on top of it.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_THAT(warnings[0], ::testing::HasSubstr("Malformed JSON in machine.json"));
  }
  EXPECT_THAT(warnings[0], ::testing::HasSubstr("nested deeper than 64 levels"));
}

}  // namespace
}  // namespace dh
