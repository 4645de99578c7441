/*
 * Turns a screen file's JSON into objects and returns the top ones. A Document works in two
 * passes. BuildText and BuildNode walk the nodes depth first, creating objects, laying them out
 * and adding components, while paths to other objects are put aside, because a target may come
 * later or from an included file. Finish then looks those paths up from the top objects, sets the
 * references, binds the clicks and logs the problems file by file. A wrong key or path costs an
 * error line, and the nodes after it are still built.
 */
#include "content/screens/screen_builder.h"

#include <algorithm>
#include <list>
#include <map>
#include <optional>
#include <utility>

#include "content/screens/component_registry.h"
#include "content/screens/screen_file.h"
#include "kernel/localization/translator.h"
#include "platform/engine/assets.h"
#include "platform/engine/engine.h"
#include "platform/engine/files.h"
#include "platform/engine/json.h"
#include "platform/engine/log.h"
#include "platform/engine/text.h"
#include "platform/engine/ui.h"
#include "platform/sdk/ad_areas.h"

namespace dh::screens {
namespace {

// The map is made on the first call, so a builder can be registered while other files' globals are
// still being set up.
std::map<std::string, CodeBuilder>& CodeBuilders() {
  static std::map<std::string, CodeBuilder> builders;
  return builders;
}

// A file including itself (directly or through others) stops here.
constexpr size_t kMaxIncludeDepth = 8;

// The button picture closest in shape to the rectangle, so its rounded
// corners are not stretched far (drawn by tools/make_ui.py).
const char* ButtonPicture(glm::vec2 size) {
  // The order of the tests matters: shape is judged before height. 110 x 100 is round (110 is
  // under 120) and so is 120 x 120, though it is tall enough for the large picture. 300 x 120 is
  // large, 180 x 80 small and 300 x 80 medium.
  if (size.x <= size.y * 1.2f) return "ui/button_round.png";
  if (size.y >= 110.0f) return "ui/button_large.png";
  if (size.x <= 200.0f) return "ui/button_small.png";
  return "ui/button_medium.png";
}

const ScreenRect& AdAreaRect(AdArea area) {
  switch (area) {
    case AdArea::BannerStrip: return ad_areas::kBannerStrip;
    case AdArea::MessageAd: return ad_areas::kMessageAd;
    case AdArea::HomeNativeAd:
    case AdArea::None: break;
  }
  return ad_areas::kHomeNativeAd;
}

// One file of the document: its problems and the references it holds.
struct FileState {
  // Each file has its own reader and references, so a problem found in an included file is logged
  // under that file's name, with a pointer into its own JSON.
  explicit FileState(std::string name) : source(std::move(name)) {}
  std::string source;
  table::Reader reader{{.reportUnknownKeys = true}};
  std::vector<PendingReference> references;
};

// The state of one build. It keeps a reference to the palette, which must outlive it, and Finish
// has to run after the last BuildText, since until then the references and clicks are only
// collected.
class Document {
 public:
  Document(const Palette& palette, GameObject* base) : _palette(palette), _base(base) {}

  void BuildText(const std::string& text, const std::string& source, GameObject* parent) {
    FileState& file = _files.emplace_back(source);
    const std::optional<Json> json = JsonUtility::Parse(text, source);
    if (!json) return;
    ScreenFile screen;
    file.reader.Read(*json, "", screen);
    // The stack holds the chain of files now open, so a nested include of the same path is caught.
    // Popping it afterwards lets one file be included several times side by side.
    _including.push_back(source);
    for (size_t i = 0; i < screen.objects.size(); ++i)
      BuildNode(screen.objects[i], table::Child("/objects", i), parent, file);
    _including.pop_back();
  }

  void BuildFile(const std::string& path, const std::string& pointer, GameObject* parent,
                 FileState& from) {
    // The top file counts too: with it and seven nested includes open the stack holds 8, and the
    // next include is left out. The problem goes to the including file, at its prefab entry.
    if (std::find(_including.begin(), _including.end(), path) != _including.end() ||
        _including.size() >= kMaxIncludeDepth) {
      from.reader.Report(pointer, "\"" + path + "\" includes itself", table::Outcome::LeftOut);
      return;
    }
    std::string error;
    const std::optional<std::string> text = Assets::Read(path, file_limits::kDataTable, error);
    if (!text) {
      from.reader.Report(pointer, "no screen file \"" + path + "\" (" + error + ")",
                         table::Outcome::LeftOut);
      return;
    }
    BuildText(*text, path, parent);
  }

  // Sets every reference of every file, then writes each file's problems.
  void Finish() {
    for (FileState& file : _files) {
      for (const PendingReference& reference : file.references) {
        // The lookup covers the top objects of this build and what stands below them, so a path
        // may cross from one file into another but does not reach objects that were in the scene
        // before.
        GameObject* object = Find(reference.path);
        const std::string fault =
            object ? reference.set(*object) : "no object at \"" + reference.path + "\"";
        if (!fault.empty()) file.reader.Report(reference.pointer, fault);
      }
      file.reader.LogProblems(file.source);
    }
  }

  std::vector<GameObject*> roots;

 private:
  // A path of the document: the first name is one of its top objects.
  GameObject* Find(const std::string& path) const {
    // "Menu/Top/Play" splits into the top object "Menu" and the child path "Top/Play"; a path
    // without a slash is a top object's name. If two top objects share a name, the second is tried
    // when the first has no such child.
    const size_t slash = path.find('/');
    const std::string top = path.substr(0, slash);
    for (GameObject* root : roots) {
      if (root->Name() != top) continue;
      if (slash == std::string::npos) return root;
      if (GameObject* found = root->FindChild(path.substr(slash + 1))) return found;
    }
    return nullptr;
  }

  void BuildNode(const Node& node, const std::string& pointer, GameObject* parent,
                 FileState& file) {
    // A node with a prefab or code only marks a place: the file's objects or the builder's go
    // straight under the same parent, and the node's own name, layout, components and children are
    // not used. With both set, the prefab wins.
    if (!node.prefab.empty()) {
      BuildFile(node.prefab, table::Child(pointer, "prefab"), parent, file);
      return;
    }
    if (!node.code.empty()) {
      RunCode(node.code, table::Child(pointer, "code"), parent, file);
      return;
    }
    if (node.name.empty()) file.reader.Report(table::Child(pointer, "name"), "missing");
    GameObject* object = GameObject::Create(node.name, parent);
    if (parent == _base) roots.push_back(object);
    if (!node.tag.empty()) object->SetTag(node.tag);
    if (node.layer) object->SetLayer(node.layer);
    if (node.type == NodeType::Object)
      object->GetTransform()->SetLocalPosition(node.localPosition);
    else
      Lay(node, *object->AddComponent<RectTransform>());
    // The order counts: MakeType and the listed components come before BindClicks, which looks for
    // the Button on the object. The active flag is set last, after the children are built.
    MakeType(node, pointer, *object, file);
    for (size_t i = 0; i < node.components.size(); ++i)
      AddComponent(node.components[i], table::Child(table::Child(pointer, "components"), i),
                   *object, file);
    BindClicks(node, pointer, *object, file);
    for (size_t i = 0; i < node.children.size(); ++i)
      BuildNode(node.children[i], table::Child(table::Child(pointer, "children"), i), object, file);
    object->SetActive(node.active);
  }

  void RunCode(const std::string& name, const std::string& pointer, GameObject* parent,
               FileState& file) {
    const auto it = CodeBuilders().find(name);
    if (it == CodeBuilders().end()) {
      file.reader.Report(pointer, "no code builder \"" + name + "\"", table::Outcome::LeftOut);
      return;
    }
    // A code builder returns nothing, so its top objects are found by comparing what stands under
    // the base before and after the call. Below another parent this is not needed, as its objects
    // are reached through a root already listed.
    const std::vector<GameObject*> before = TopObjects();
    it->second(parent);
    if (parent != _base) return;
    for (GameObject* top : TopObjects())
      if (std::find(before.begin(), before.end(), top) == before.end()) roots.push_back(top);
  }

  // What stands directly under the document's parent (the scene's roots
  // without one).
  std::vector<GameObject*> TopObjects() const {
    if (!_base) return Engine::Get().Roots();
    std::vector<GameObject*> children;
    for (int i = 0; GameObject* child = _base->Child(i); ++i) children.push_back(child);
    return children;
  }

  static void Lay(const Node& node, RectTransform& rect) {
    // An ad area overrides the node's own stretch, anchors, size and position, which keeps the
    // rectangle equal to the one in ad_areas.
    if (node.adArea != AdArea::None) {
      const ScreenRect& area = AdAreaRect(node.adArea);
      // From the middle of the edge the ad hangs from: on a canvas wider than
      // the reference (an expanding one on a tablet) the ads stay under the
      // centred layout, and on a taller one the native ad stays under the
      // menu's top group.
      const float left = area.x - ad_areas::kScreenWidth * 0.5f;
      if (node.adArea == AdArea::HomeNativeAd) {
        rect.Place({0.5f, 1.0f}, {0.0f, 1.0f}, {area.width, area.height}, {left, -area.y});
        return;
      }
      rect.Place({0.5f, 0.0f}, {0.0f, 0.0f}, {area.width, area.height},
                 {left, ad_areas::BottomOf(area)});
      return;
    }
    if (node.stretch) {
      rect.SetPivot(node.pivot.value_or(glm::vec2(0.5f)));
      // The last two margins are negated because they point inwards from the far edges: margins
      // 10, 20, 30, 40 are passed as {10, 20} and {-30, -40}.
      rect.Stretch({node.margins.x, node.margins.y}, {-node.margins.z, -node.margins.w});
      return;
    }
    const glm::vec2 point = node.anchor.value_or(glm::vec2(0.5f));
    // With no separate minimum or maximum, the pivot follows the anchor: an anchor of {0, 1} alone
    // also gives a pivot of {0, 1}, so the position runs from corner to corner. Once either is
    // given, the pivot falls back to the middle, and the missing one takes the anchor point.
    const bool onePoint = !node.anchorMin && !node.anchorMax;
    rect.SetAnchors(node.anchorMin.value_or(point), node.anchorMax.value_or(point));
    rect.SetPivot(node.pivot.value_or(onePoint ? point : glm::vec2(0.5f)));
    rect.SetSizeDelta(node.size);
    rect.SetAnchoredPosition(node.position);
  }

  glm::vec4 ColorOf(const Node& node, const std::string& pointer, FileState& file) const {
    // White leaves a picture's own colours as they are, so it serves both for a node without a
    // colour and for a key the palette lacks.
    if (!node.color) return glm::vec4(1.0f);
    if (node.color->key.empty()) return node.color->rgba;
    if (const glm::vec4* color = _palette.Find(node.color->key)) return *color;
    file.reader.Report(table::Child(pointer, "color"),
                       "no colour \"" + node.color->key + "\" in the palette");
    return glm::vec4(1.0f);
  }

  // A text from the node's text or, in the player's language, its text key.
  // A translated text shrinks (to half its size unless told) where a
  // language's wording is longer than its space; it never breaks a word.
  static Text* MakeText(const Node& node, GameObject& object, glm::vec4 color) {
    auto* text = object.AddComponent<Text>();
    text->SetFontSize(node.fontSize);
    text->SetBold(node.bold);
    text->SetWrap(node.wrap);
    text->SetColor(color);
    text->SetRaycastTarget(node.raycast.value_or(false));
    const bool bestFit = node.bestFit.value_or(!node.textKey.empty());
    text->SetBestFit(bestFit);
    if (bestFit) text->SetMinFontSize(node.minFontSize.value_or(node.fontSize * 0.5f));
    if (node.textKey.empty()) {
      text->SetText(node.text);
      return text;
    }
    auto* translator = object.AddComponent<Translator>();
    translator->key = node.textKey;
    translator->Translate();  // at once, also while the screen is still hidden
    return text;
  }

  void MakeType(const Node& node, const std::string& pointer, GameObject& object, FileState& file) {
    // The colour is looked up before the type is known, so an unknown key is reported even on a
    // node that draws nothing.
    const glm::vec4 color = ColorOf(node, pointer, file);
    switch (node.type) {
      case NodeType::Object:
      case NodeType::Rect: return;
      case NodeType::Image: MakeImage(node, object, color, node.sprite); return;
      case NodeType::Text: MakeText(node, object, color); return;
      case NodeType::Canvas: {
        auto* canvas = object.AddComponent<Canvas>();
        canvas->SetSortingOrder(node.sortingOrder);
        canvas->SetOverrideSorting(node.overrideSorting);
        canvas->SetExpand(node.expand);
        return;
      }
      case NodeType::Slider: MakeSlider(node, pointer, object, color, file); return;
      case NodeType::Button: MakeButton(node, object, color); return;
    }
  }

  static UiImage* MakeImage(const Node& node, GameObject& object, glm::vec4 color,
                            const std::string& sprite) {
    auto* image = object.AddComponent<UiImage>();
    image->SetSprite(sprite);
    image->SetColor(color);
    // Images catch the pointer unless told otherwise, while texts let it through; a caption
    // therefore does not take the click from its button.
    image->SetRaycastTarget(node.raycast.value_or(true));
    return image;
  }

  // A tinted button picture; a text or text key makes its caption, raised a
  // little (the picture's lower edge is the button's lip) and clear of the
  // rounded ends.
  static void MakeButton(const Node& node, GameObject& object, glm::vec4 color) {
    MakeImage(node, object, color, node.sprite.empty() ? ButtonPicture(node.size) : node.sprite);
    auto* button = object.AddComponent<Button>();
    button->SetInteractable(node.interactable.value_or(true));
    if (node.tag.empty()) object.SetTag("Button");  // the interface sounds click on these
    if (node.text.empty() && node.textKey.empty()) return;
    // The caption starts from a fresh node and copies just the text settings, so the button's
    // tint, tag and raycast setting do not pass to it. A 200 x 80 button gets a caption box of 164
    // x 64.
    Node caption;
    caption.text = node.text;
    caption.textKey = node.textKey;
    caption.fontSize = node.fontSize;
    caption.minFontSize = node.minFontSize;
    caption.bestFit = node.bestFit;
    GameObject* child = GameObject::Create("Caption", &object);
    child->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, node.size - glm::vec2(36, 16),
                                                {0, 3});
    MakeText(caption, *child, glm::vec4(1.0f));
  }

  void MakeSlider(const Node& node, const std::string& pointer, GameObject& object, glm::vec4 color,
                  FileState& file) {
    MakeImage(node, object, color, node.sprite);
    auto* slider = object.AddComponent<Slider>();
    slider->SetInteractable(node.interactable.value_or(true));
    slider->SetValueWithoutNotify(0.0f);
    if (node.fill.empty()) return;
    // The fill is often a child that is not built yet, so its path goes through a one-key
    // FieldReader and waits for Finish like other references. The path is copied, so the temporary
    // Json may end with this statement.
    Ref<Slider> target(slider);
    FieldReader(file.reader, Json{{"fill", node.fill}}, pointer, file.references)(
        "fill", Setter<RectTransform>([target](RectTransform* fill) {
          if (Slider* s = target.Get()) s->SetFillRect(fill);
        }));
  }

  void AddComponent(const ComponentEntry& entry, const std::string& pointer, GameObject& object,
                    FileState& file) {
    const ComponentRegistry::Entry* registered = ComponentRegistry::Get().Find(entry.type);
    if (!registered) {
      if (!entry.type.empty())
        file.reader.Report(table::Child(pointer, "type"),
                           "unknown component \"" + entry.type + "\"", table::Outcome::LeftOut);
      return;
    }
    Component* component = registered->add(object);
    FieldReader fields(file.reader, entry.fields, table::Child(pointer, "fields"), file.references);
    // Fields in another form than an object are not visited: the component stays with its defaults
    // and ReportUnknownKeys reports the form. That call must follow the visit, which is where the
    // reader learns the known names.
    if (entry.fields.is_object()) registered->fields(*component, fields);
    fields.ReportUnknownKeys();
  }

  // Each click calls a component's method (or shows or hides an object) at
  // a path of the document, in the listed order.
  static void BindClicks(const Node& node, const std::string& pointer, GameObject& object,
                         FileState& file) {
    if (node.onClick.empty()) return;
    auto* button = object.GetComponent<Button>();
    if (!button) {
      file.reader.Report(table::Child(pointer, "onClick"), "only a button takes clicks",
                         table::Outcome::Ignored);
      return;
    }
    for (size_t i = 0; i < node.onClick.size(); ++i) {
      const Call& call = node.onClick[i];
      const std::string where = table::Child(table::Child(pointer, "onClick"), i);
      // The call is copied because the parsed nodes are gone by the time Finish runs, and the
      // button is held by a Ref in case it is destroyed before then.
      file.references.push_back(
          {where, call.target, [button = Ref<Button>(button), call](GameObject& target) {
             return Bind(button.Get(), target, call.call);
           }});
    }
  }

  // Returns the fault to report, or an empty string when the listener was added or the button is
  // gone.
  static std::string Bind(Button* button, GameObject& target, const std::string& call) {
    if (!button) return {};
    Ref<GameObject> object(&target);
    if (call == "GameObject.Show" || call == "GameObject.Hide") {
      const bool show = call == "GameObject.Show";
      button->OnClick.AddPersistentListener([object, show] {
        if (GameObject* o = object.Get()) o->SetActive(show);
      });
      return {};
    }
    const size_t dot = call.find('.');
    const std::string type = call.substr(0, dot);
    const ComponentRegistry::Entry* entry = ComponentRegistry::Get().Find(type);
    // The dot is checked before the method is cut out: without one, dot + 1 wraps round to 0 and
    // the whole text would be searched for as a method.
    if (!entry || dot == std::string::npos) return "no method \"" + call + "\"";
    const auto method = entry->methods.find(call.substr(dot + 1));
    if (method == entry->methods.end()) return "no method \"" + call + "\"";
    Component* component = entry->find(target);
    if (!component) return "the object has no " + type;
    // The component is found once, here, and held by a Ref, so a click after it is destroyed does
    // nothing.
    button->OnClick.AddPersistentListener(
        [component = Ref<Component>(component), run = method->second] {
          if (Component* c = component.Get()) run(*c);
        });
    return {};
  }

  const Palette& _palette;
  GameObject* _base;  // the document's top objects stand under it
  // A list, because BuildNode holds a reference to its file's state while nested includes append
  // more; a vector could move the elements and leave that reference dangling.
  std::list<FileState> _files;
  std::vector<std::string> _including;
};

}  // namespace

// Registering a name again replaces its earlier builder.
void RegisterCode(const std::string& name, CodeBuilder builder) {
  CodeBuilders()[name] = std::move(builder);
}

// Filling the registry here means the component types are known before the first Build.
ScreenBuilder::ScreenBuilder(Palette palette) : _palette(std::move(palette)) {
  RegisterComponents();
}

std::vector<GameObject*> ScreenBuilder::Build(const std::string& file, GameObject* parent) {
  const std::optional<std::string> text = Assets::ReadText(file);
  if (!text) {
    Log::Error("No screen file " + file + "; nothing of it is built");
    return {};
  }
  return BuildText(*text, file, parent);
}

std::vector<GameObject*> ScreenBuilder::BuildText(const std::string& text,
                                                  const std::string& source, GameObject* parent) {
  Document document(_palette, parent);
  document.BuildText(text, source, parent);
  document.Finish();
  return document.roots;
}

}  // namespace dh::screens
