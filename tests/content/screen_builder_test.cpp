// The screen files' builder: a document becomes its object tree with the
// layout, looks, components, clicks and references it describes; every fault
// of the data is one error line naming the file and the JSON pointer, and
// the rest still builds. The shipped screen files build without one.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "content/content.h"
#include "content/flow_part.h"
#include "content/screens/component_registry.h"
#include "content/screens/screen_builder.h"
#include "kernel/localization/translator.h"
#include "platform/engine/assets.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/engine/ui.h"
#include "support/player_test.h"

namespace dh {
namespace {

namespace fs = std::filesystem;

// A component of the tests' own, with a field of each kind.
class Holder : public Component {
 public:
  // A document writes each reference as an object path, and the field's type decides what is
  // stored: the object itself, a component found on it, or a list of objects.
  Ref<GameObject> target;
  Ref<Text> label;
  std::vector<Ref<GameObject>> list;
  float speed = 1.0f;
  int clicks = 0;
  void Click() { ++clicks; }
  template <class F>
  void Fields(F&& field) {
    // These names are the keys a document uses under "fields". A key not listed here, such as
    // "sped", is reported as unknown.
    field("target", target);
    field("label", label);
    field("list", list);
    // The range is enforced while the document is read: 2.5 is stored, while 20 is refused with an
    // error that quotes both bounds.
    field("speed", speed, table::Range{0, 10});
  }
};

// Tests write a document as text, pass it to Build and inspect the returned root objects and the
// logged warnings. The constructor registers the names those documents may use, and it must run
// before the first Build because components, methods and code builders are looked up by name.
class ScreenBuilderTest : public test::PlayerTest {
 protected:
  ScreenBuilderTest() {
    UseShippedAssets();  // the translation table
    screens::RegisterComponents();
    // This makes "Holder" valid as a component type and "Holder.Click" valid as a click call.
    screens::ComponentRegistry::Get().Add<Holder>("Holder").Method("Click", &Holder::Click);
    // A code builder gets the parent its node stands under and has to attach its objects there
    // itself.
    screens::RegisterCode("Test.Crate", [](GameObject* parent) {
      GameObject::Create("Crate", parent)->AddComponent<RectTransform>();
    });
  }
  ~ScreenBuilderTest() override {
    // The path is empty unless WriteAsset ran, so a test that wrote no files has nothing to
    // remove.
    if (!_files.empty()) fs::remove_all(_files);
  }

  // Builds `text` as "test.json" (in a build batch, as a scene build does),
  // with the built-in palette.
  std::vector<GameObject*> Build(const std::string& text, GameObject* parent = nullptr) {
    // Declared outside the lambda so that the roots outlive the batch that fills them.
    std::vector<GameObject*> roots;
    BuildBatch([&] {
      roots = screens::ScreenBuilder(screens::Palette{}).BuildText(text, "test.json", parent);
    });
    return roots;
  }

  // A file the document may include, in an asset root of the test's own.
  void WriteAsset(const std::string& name, const std::string& text) {
    // Only the first call makes the directory and moves the asset root there. From then on the
    // test's assets are looked up in that directory and no longer among the shipped ones, so a
    // file to be included must be written first.
    if (_files.empty()) {
      // The process id keeps test processes running at the same time out of each other's files.
      _files = fs::temp_directory_path() / ("screens_test_" + std::to_string(::getpid()));
      // The "screens" folder has to exist beforehand, since opening an output stream does not
      // create directories.
      fs::create_directories(_files / "screens");
      Assets::SetRoot(_files.string());
    }
    // The stream is a temporary, so it is flushed and closed at the end of this statement and a
    // following Build reads the complete file.
    std::ofstream(_files / name) << text;
  }

  bool Logged(const std::string& text) const {
    for (const std::string& line : warnings)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

 private:
  fs::path _files;
};

TEST_F(ScreenBuilderTest, ANodeIsLaidOutInItsParentAsTheFileSays) {
  struct Case {
    const char* layout;
    glm::vec2 anchorMin, anchorMax, pivot, size, position;
  };
  // Without a "pivot" the expected pivot is the middle of the anchors: (0.5, 0.2) for the single
  // point, and (0.5, 0.5) for anchors from (0, 0.5) to (1, 0.5). Margins 10, 20, 30, 40 shrink the
  // size by 10 + 30 and 20 + 40, and shift the centre by (10 - 30) / 2 = -10 and (20 - 40) / 2 =
  // -10. The ad area overrides the given 5 by 5 size; its x of -360 is half of 720, which centres
  // a box whose pivot is its corner.
  const std::vector<Case> cases = {
      {R"("anchor": [0.5, 0.2], "size": [360, 140])",
       {0.5f, 0.2f},
       {0.5f, 0.2f},
       {0.5f, 0.2f},
       {360, 140},
       {0, 0}},
      {R"("anchor": [1, 1], "pivot": [0.5, 0.5], "size": [40, 40], "position": [16, 16])",
       {1, 1},
       {1, 1},
       {0.5f, 0.5f},
       {40, 40},
       {16, 16}},
      {R"("anchorMin": [0, 0.5], "anchorMax": [1, 0.5], "size": [-20, 60])",
       {0, 0.5f},
       {1, 0.5f},
       {0.5f, 0.5f},
       {-20, 60},
       {0, 0}},
      {R"("stretch": true, "margins": [10, 20, 30, 40])",
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {-40, -60},
       {-10, -10}},
      // Where the channel draws its message ad, from the table of the ads'
      // places, measured from the bottom edge's middle.
      {R"("adArea": "messageAd", "size": [5, 5])",
       {0.5f, 0},
       {0.5f, 0},
       {0, 0},
       {720, 200},
       {-360, 0}},
  };
  for (const Case& c : cases) {
    const auto roots = Build(std::string(R"({"objects": [{"name": "Box", )") + c.layout + "}]}");
    // The assertion guards the roots[0] access that follows.
    ASSERT_EQ(roots.size(), 1u) << c.layout;
    auto* rect = roots[0]->GetComponent<RectTransform>();
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->AnchorMin(), c.anchorMin) << c.layout;
    EXPECT_EQ(rect->AnchorMax(), c.anchorMax) << c.layout;
    EXPECT_EQ(rect->Pivot(), c.pivot) << c.layout;
    EXPECT_EQ(rect->SizeDelta(), c.size) << c.layout;
    EXPECT_EQ(rect->AnchoredPosition(), c.position) << c.layout;
  }
  // The list is not cleared between cases, so this one check covers them all.
  EXPECT_TRUE(warnings.empty()) << warnings.front();
}

TEST_F(ScreenBuilderTest, TypesLooksComponentsClicksAndReferencesAreBuilt) {
  // Holder stands first but refers to objects under Canvas, which comes later, so references can
  // be resolved only once the whole tree exists. The paths start at a root's name and must also
  // reach into the inactive Panel. "Caption" appears in no node of the document: the button makes
  // it for its text.
  const auto roots = Build(R"({"objects": [
    {"name": "Holder", "type": "object", "localPosition": [1, 2, 3],
     "components": [{"type": "Holder", "fields": {
        "target": "Canvas/Panel/Ok", "label": "Canvas/Panel/Ok/Caption",
        "list": ["Canvas/Panel", "Holder"], "speed": 2.5}}]},
    {"name": "Canvas", "type": "canvas", "sortingOrder": 20, "children": [
      {"name": "Panel", "type": "image", "color": "panel", "stretch": true, "active": false,
       "children": [
        {"name": "Ok", "type": "button", "color": [0, 1, 0, 1], "size": [260, 84],
         "textKey": "Generic_NoThanks", "fontSize": 36,
         "onClick": [{"target": "Holder", "call": "Holder.Click"},
                     {"target": "Canvas/Panel", "call": "GameObject.Hide"}]},
        {"name": "Icon", "type": "image", "sprite": "ui/star.png", "raycast": false},
        {"code": "Test.Crate"}
      ]}
    ]}
  ]})");
  ASSERT_TRUE(warnings.empty()) << warnings.front();
  ASSERT_EQ(roots.size(), 2u);
  GameObject* canvas = roots[1];
  EXPECT_EQ(canvas->GetComponent<Canvas>()->SortingOrder(), 20);
  GameObject* panel = canvas->FindChild("Panel");
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->ActiveSelf());
  // A colour given as a name is looked up in the palette, while "Ok" gives its colour as four
  // numbers.
  EXPECT_EQ(panel->GetComponent<UiImage>()->Color(), screens::Palette{}.Color("panel"));
  GameObject* ok = panel->FindChild("Ok");
  ASSERT_NE(ok->GetComponent<Button>(), nullptr);
  EXPECT_EQ(ok->Tag(), "Button") << "buttons click with the interface sound";
  // The document names no sprite for "Ok", so this one comes with the button type.
  EXPECT_EQ(ok->GetComponent<UiImage>()->Sprite(), "ui/button_medium.png");
  Text* caption = ok->FindChild("Caption")->GetComponent<Text>();
  EXPECT_EQ(caption->GetComponent<Translator>()->key, "Generic_NoThanks");
  EXPECT_FALSE(caption->GetText().empty()) << "translated at once, while hidden";
  // The document sets only a font size, so fitting the text is the button's own default for its
  // caption.
  EXPECT_TRUE(caption->BestFit());
  EXPECT_FALSE(panel->FindChild("Icon")->GetComponent<UiImage>()->RaycastTarget());
  EXPECT_NE(panel->FindChild("Crate"), nullptr) << "code called by name builds in place";

  auto* holder = roots[0]->GetComponent<Holder>();
  EXPECT_EQ(roots[0]->GetTransform()->LocalPosition(), glm::vec3(1, 2, 3));
  EXPECT_EQ(holder->target.Get(), ok);
  EXPECT_EQ(holder->label.Get(), caption);
  ASSERT_EQ(holder->list.size(), 2u);
  // The list keeps the document's order: the panel first, then the holder's own object.
  EXPECT_EQ(holder->list[0].Get(), panel);
  EXPECT_EQ(holder->list[1].Get(), roots[0]);
  EXPECT_FLOAT_EQ(holder->speed, 2.5f);

  // The panel was built inactive. It is shown first so that finding it hidden after the press
  // proves the second listener ran.
  panel->SetActive(true);
  ok->GetComponent<Button>()->Press();
  EXPECT_EQ(holder->clicks, 1);
  EXPECT_FALSE(panel->ActiveSelf()) << "the second listener hid the panel";
}

TEST_F(ScreenBuilderTest, AFaultIsOneLineNamingFileAndPointerAndTheRestStillBuilds) {
  // The file includes itself, for the last case below. Writing it also moves the asset root to the
  // test's directory, where "screens/none.json" does not exist.
  WriteAsset("screens/loop.json", R"({"objects": [{"prefab": "screens/loop.json"}]})");
  struct Case {
    const char* node;  // the first object; a good "Sibling" follows it
    const char* error;
  };
  // Each node has exactly one fault, and the pointer leads to the innermost value at fault:
  // /objects/0/size/1 is the second number of the first object's size. A misspelt key is a fault
  // too, reported at the key itself. Some expected texts start partway through the line, which is
  // enough because Logged matches any part of it.
  const std::vector<Case> cases = {
      {R"({"name": "A", "type": "sprite"})", "test.json: /objects/0/type: expected one of"},
      {R"({"type": "rect"})", "test.json: /objects/0/name: missing"},
      {R"({"name": "A", "size": [1, "x"]})", "test.json: /objects/0/size/1: expected a number"},
      {R"({"name": "A", "colour": "panel"})", "test.json: /objects/0/colour: unknown key"},
      {R"({"name": "A", "type": "image", "color": "mauve"})",
       "test.json: /objects/0/color: no colour \"mauve\" in the palette"},
      {R"({"name": "A", "components": [{"type": "Gizmo"}]})",
       "test.json: /objects/0/components/0/type: unknown component \"Gizmo\""},
      {R"({"name": "A", "components": [{"type": "Holder", "fields": {"sped": 2}}]})",
       "test.json: /objects/0/components/0/fields/sped: unknown field"},
      {R"({"name": "A", "components": [{"type": "Holder", "fields": {"speed": 20}}]})",
       "test.json: /objects/0/components/0/fields/speed: expected a number from 0 to 10"},
      {R"({"name": "A", "components": [{"type": "Holder", "fields": {"target": "Nowhere/B"}}]})",
       "test.json: /objects/0/components/0/fields/target: no object at \"Nowhere/B\""},
      {R"({"name": "A", "components": [{"type": "Holder", "fields": {"label": "Sibling"}}]})",
       "fields/label: the object at \"Sibling\" has no such component"},
      {R"({"name": "A", "components": [{"type": "Holder", "fields": {"target": 3}}]})",
       "fields/target: expected the path of an object, got 3"},
      {R"({"name": "A", "type": "button", "onClick": [{"target": "A", "call": "Holder.Jump"}]})",
       "test.json: /objects/0/onClick/0: no method \"Holder.Jump\""},
      {R"({"name": "A", "type": "text", "onClick": [{"target": "A", "call": "GameObject.Hide"}]})",
       "test.json: /objects/0/onClick: only a button takes clicks"},
      {R"({"code": "Test.Nothing"})", "/objects/0/code: no code builder \"Test.Nothing\""},
      {R"({"prefab": "screens/none.json"})",
       "/objects/0/prefab: no screen file \"screens/none.json\""},
      {R"({"prefab": "screens/loop.json"})", "\"screens/loop.json\" includes itself"},
  };
  for (const Case& c : cases) {
    warnings.clear();
    // Sibling follows the faulty node, so finding it shows that the builder carried on. As an
    // image without a Text, it is also the wrong kind of target that the "label" case points at.
    const auto roots = Build(std::string(R"({"objects": [)") + c.node +
                             R"(, {"name": "Sibling", "type": "image"}]})");
    EXPECT_TRUE(Logged(c.error)) << c.node << "\n  first line: "
                                 << (warnings.empty() ? "none" : warnings.front());
    // The exact count catches a fault that sets off further errors, such as a reference reported
    // twice.
    EXPECT_EQ(warnings.size(), 1u) << c.node << ": one line per fault";
    EXPECT_NE(GameObject::Find("Sibling"), nullptr) << c.node;
    // Without this cleanup, a Sibling left over from one case could be found in the next and hide
    // a build that stopped early.
    for (GameObject* root : roots) GameObject::Destroy(root);
    Frames(1);
  }
}

TEST_F(ScreenBuilderTest, AFileThatIsNoScreenFileBuildsNothingWithOneLine) {
  // Here the fault lies in the document or its object list and not in one node, so there is no
  // rest to build and the result must be empty.
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"{not json", "Malformed JSON in test.json"},
      {R"({"objects": {"name": "A"}})", "test.json: /objects: expected a list"},
      {R"({})", "test.json: /objects: missing"},
  };
  for (const auto& [text, error] : cases) {
    warnings.clear();
    EXPECT_TRUE(Build(text).empty()) << text;
    EXPECT_TRUE(Logged(error)) << text << "\n  first line: "
                               << (warnings.empty() ? "none" : warnings.front());
  }
}

TEST_F(ScreenBuilderTest, AnIncludedFileJoinsTheDocumentAndItsPathsResolveInIt) {
  // The included file points at "Root/Other", which it does not contain itself. The path has to
  // resolve in the including document, where Other even comes after the include.
  WriteAsset("screens/panel.json", R"({"objects": [
    {"name": "Panel", "components": [{"type": "Holder", "fields": {"target": "Root/Other"}}]}]})");
  const auto roots = Build(R"({"objects": [{"name": "Root", "children": [
    {"prefab": "screens/panel.json"}, {"name": "Other"}]}]})");
  ASSERT_TRUE(warnings.empty()) << warnings.front();
  ASSERT_EQ(roots.size(), 1u);
  auto* holder = roots[0]->FindChild("Panel")->GetComponent<Holder>();
  EXPECT_EQ(holder->target.Get(), roots[0]->FindChild("Other"));
}

TEST_F(ScreenBuilderTest, TheShippedScreenFilesBuildTheGameSceneWithoutAFault) {
  content::RegisterContent();
  SceneManager::LoadScene(content::kGameScene);
  Frames(2);
  // Only lines that mention a screen file count as faults here; other warnings from loading the
  // scene are left to other tests.
  for (const std::string& line : warnings)
    EXPECT_EQ(line.find("screens/"), std::string::npos) << line;
  // An absence of errors alone would also pass if no screen had been built, so these paths must
  // lead to objects. Renaming an object along one of them in the data without changing the
  // constant fails here.
  for (const char* path : {content::paths::kPlay, content::paths::kNextLevel,
                           content::paths::kBoost, content::paths::kMenu})
    EXPECT_NE(Ui::FindPath(path), nullptr) << path;
}

}  // namespace
}  // namespace dh
