#pragma once
// The records of a screen file (assets/screens/*.json, docs/screens.md): a
// list of objects, each a tree of nodes. They are read through the table
// reader, so every fault is one problem named by its JSON pointer and the
// rest of the file still reads; the builder (screen_builder.h) makes the
// objects from them.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/json.h"
#include "platform/engine/table_reader.h"

namespace dh::screens {

// What a node makes besides its GameObject.
// The places the channel draws its ads into (platform/sdk/ad_areas.h).
enum class AdArea { None, BannerStrip, MessageAd, HomeNativeAd };
inline constexpr std::pair<const char*, AdArea> kAdAreas[] = {
    {"bannerStrip", AdArea::BannerStrip},
    {"messageAd", AdArea::MessageAd},
    {"homeNativeAd", AdArea::HomeNativeAd},
};

enum class NodeType {
  Object,  // a plain scene object (no rectangle): controllers, world objects
  Rect,    // an interface rectangle
  Image,   // a rectangle with a picture or a plain colour
  Text,    // a rectangle with a text
  Button,  // a picture that takes clicks; tagged "Button" for the click sound
  Slider,  // a picture with a fill rectangle (the bar's value)
  Canvas,  // a drawing layer with its own sorting order
};

inline constexpr std::pair<const char*, NodeType> kNodeTypes[] = {
    {"object", NodeType::Object}, {"rect", NodeType::Rect},     {"image", NodeType::Image},
    {"text", NodeType::Text},     {"button", NodeType::Button}, {"slider", NodeType::Slider},
    {"canvas", NodeType::Canvas},
};

// A colour: a key of the palette ("button") or the four numbers themselves.
struct ColorValue {
  std::string key;       // empty when given as numbers
  glm::vec4 rgba{1.0f};  // the numbers, or what the key stood for
};

// One listener of a button's click: a method of a component (or of the
// object itself) at a path of the same document.
struct Call {
  std::string target;  // path of the object
  std::string call;    // "Component.Method", or "GameObject.Show" / "GameObject.Hide"
  template <class F>
  void Fields(F&& field) {
    field("target", target, table::Required, table::Length{1});
    field("call", call, table::Required, table::Length{1});
  }
};

// A component and its fields, read later by the component's own Fields.
struct ComponentEntry {
  std::string type;
  Json fields = Json::object();
  template <class F>
  void Fields(F&& field) {
    field("type", type, table::Required, table::Length{1});
    field("fields", fields);
  }
};

struct Node {
  std::string name;
  std::string note;  // free text for whoever edits the file: why it is so
  NodeType type = NodeType::Rect;
  bool active = true;
  std::string tag;
  int32_t layer = 0;

  // Instead of a node of its own: the objects of another screen file, built
  // here, or the objects a code builder registered under that name makes.
  std::string prefab;
  std::string code;

  // Layout in the parent's rectangle. "anchor" is one point of the parent
  // (the pivot defaults to it); "anchorMin"/"anchorMax" span a part of it;
  // "stretch" fills it, less the margins [left, bottom, right, top].
  std::optional<glm::vec2> anchor;
  std::optional<glm::vec2> anchorMin;
  std::optional<glm::vec2> anchorMax;
  std::optional<glm::vec2> pivot;
  bool stretch = false;
  // Exactly where the channel draws that ad, from the one table of the ads'
  // places (the screen's bottom left as anchor).
  AdArea adArea = AdArea::None;
  glm::vec4 margins{0.0f};
  glm::vec2 size{100.0f, 100.0f};
  glm::vec2 position{0.0f};
  // World objects only.
  glm::vec3 localPosition{0.0f};

  // Looks.
  std::string sprite;
  std::optional<ColorValue> color;
  std::optional<bool> raycast;
  std::string text;
  std::string textKey;
  float fontSize = 40.0f;
  std::optional<float> minFontSize;
  bool bold = true;
  bool wrap = true;
  std::optional<bool> bestFit;
  std::optional<bool> interactable;
  std::string fill;  // a slider's fill rectangle: a path of the document
  int32_t sortingOrder = 0;
  bool overrideSorting = false;  // a nested canvas drawn at its own sorting order
  bool expand = false;           // a top-level canvas keeping the whole 720 × 1280 in view

  std::vector<ComponentEntry> components;
  std::vector<Call> onClick;
  std::vector<Node> children;

  template <class F>
  void Fields(F&& field) {
    field("name", name, table::Length{1});
    field("note", note);
    field("type", type, table::Names{kNodeTypes});
    field("active", active);
    field("tag", tag);
    field("layer", layer, table::Range{0, 31});
    field("prefab", prefab);
    field("code", code);
    field("anchor", anchor, table::Range{0, 1});
    field("anchorMin", anchorMin, table::Range{0, 1});
    field("anchorMax", anchorMax, table::Range{0, 1});
    field("pivot", pivot);
    field("stretch", stretch);
    field("adArea", adArea, table::Names{kAdAreas});
    field("margins", margins);
    field("size", size);
    field("position", position);
    field("localPosition", localPosition);
    field("sprite", sprite);
    field("color", color);
    field("raycast", raycast);
    field("text", text);
    field("textKey", textKey);
    field("fontSize", fontSize, table::Range{1, 400});
    field("minFontSize", minFontSize, table::Range{1, 400});
    field("bold", bold);
    field("wrap", wrap);
    field("bestFit", bestFit);
    field("interactable", interactable);
    field("fill", fill);
    field("sortingOrder", sortingOrder, table::Range{-32768, 32767});
    field("overrideSorting", overrideSorting);
    field("expand", expand);
    field("components", components);
    field("onClick", onClick);
    field("children", children);
  }
};

struct ScreenFile {
  std::vector<Node> objects;
  template <class F>
  void Fields(F&& field) {
    field("objects", objects, table::Required);
  }
};

}  // namespace dh::screens

namespace dh::table {
// A colour is a palette key or a list of four numbers; the key is looked up
// by the builder, which knows the palette.
template <>
struct Value<screens::ColorValue> {
  static bool Read(Reader& reader, const Json& json, const std::string& path,
                   screens::ColorValue& value) {
    if (json.is_string()) {
      std::string key;
      if (!reader.Read(json, path, key, Length{1})) return false;
      value.key = std::move(key);
      return true;
    }
    glm::vec4 rgba{1.0f};
    if (!reader.Read(json, path, rgba, Range{0, 1})) return false;
    value = {{}, rgba};
    return true;
  }
};
}  // namespace dh::table
