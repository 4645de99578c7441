// The screens' colours as read from their data file: entries in the right
// form replace the built-in ones; anything else keeps them, with an error
// line saying what was wrong.

#include <string>
#include <vector>

#include "content/flow_part.h"
#include "support/test_engine.h"

namespace dh {
namespace {

// These tests hand JSON text straight to ReadScreensLook, so they need no asset root or scene.
// Each result is compared with a default-constructed ScreensLook, which holds the built-in
// colours.
class FlowLookTest : public test::EngineTest {
 protected:
  bool Warned(const std::string& text) const {
    // A match anywhere in a line counts, so an expected error may leave out the file name in front
    // of the pointer.
    for (const std::string& line : warnings)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
};

TEST_F(FlowLookTest, EntriesInTheRightFormReplaceTheBuiltInOnes) {
  const content::ScreensLook look =
      content::ReadScreensLook(R"({"colors": {"button": [0.1, 0.2, 0.3, 0.4]}})");
  const content::ScreensLook builtIn;
  EXPECT_EQ(look.Color("button"), glm::vec4(0.1f, 0.2f, 0.3f, 0.4f));
  EXPECT_EQ(look.Color("panel"), builtIn.Color("panel")) << "entries the file lacks are kept";
  // The message is evaluated only when the check fails, so front() is never called on an empty
  // list.
  EXPECT_TRUE(warnings.empty()) << warnings.front();
}

TEST_F(FlowLookTest, BadFilesAndEntriesKeepTheBuiltInLookWithAnErrorLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  // The cases go from the outside in: the text, the root, the "colors" value, one entry's length,
  // then one number. Indexes in the pointer count from zero, so the string in third place is
  // reported at /colors/button/2.
  const std::vector<Case> cases = {
      {"{not json", "Malformed JSON in data/flow_screens.json"},
      {R"(["colors"])", "data/flow_screens.json: expected an object"},
      {R"({"colors": [1, 1, 1, 1]})", "/colors: expected an object"},
      {R"({"colors": {"button": [1, 1, 1]}})",
       "/colors/button: expected a list of numbers of exactly 4"},
      {R"({"colors": {"button": [1, 1, "white", 1]}})", "/colors/button/2: expected a number"},
  };
  const content::ScreensLook builtIn;
  for (const Case& c : cases) {
    // Clearing keeps an earlier case's line from satisfying this one.
    warnings.clear();
    const content::ScreensLook look = content::ReadScreensLook(c.text);
    // The whole colour set is compared, so a bad "button" must neither change its own colour nor
    // disturb another.
    EXPECT_EQ(look.colors, builtIn.colors) << c.text;
    EXPECT_TRUE(Warned(c.error)) << c.text;
  }
}

}  // namespace
}  // namespace dh
