/*
 * Walks the object trees under the root canvases and flattens their graphics into one
 * back-to-front list, which also serves for pointer tests. Layout and Collect run the same walk
 * and differ only in whether items are gathered. Inherited values travel down the recursion by
 * copy, so a branch cannot affect its siblings, while the layers belong to the walk and are shared
 * by all branches. An object is brought up to date before its children, whose rectangles build on
 * it. Collect then sorts and joins the layers, and HitAt reads the joined list from its end.
 */
#include "ui/ui_tree.h"

#include <algorithm>
#include <array>
#include <optional>
#include <typeinfo>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/text.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/layout_group.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/widgets.h"

namespace dh {

// The graphics of one canvas that draws at its own sorting order.
struct UiTree::Layer {
  int order = 0;
  std::vector<UiDrawItem> items;
};

// What an object inherits from the objects above it.
struct UiTree::State {
  int layer = -1;  // index into the walk's layers; -1: not under a canvas
  float alpha = 1.0f;
  bool blocksRaycasts = true;
  // An upright rectangle in screen coordinates; empty means that no mask above cuts anything.
  std::optional<Rect> clip;
  float pixelsPerUnit = 1.0f;
};

// The interface components of one object, found in one pass. Exact type
// checks first: the walk visits every interface object twice a frame, and a
// failed dynamic_cast is the most expensive thing it would do.
struct ObjectParts {
  RectTransform* rect = nullptr;
  Canvas* canvas = nullptr;
  LayoutGroup* layout = nullptr;
  RectMask* mask = nullptr;
  std::vector<const CanvasGroup*> groups;
  std::vector<Graphic*> graphics;

  // Of the single kinds the first component counts, while groups and graphics are all kept in
  // component order. Components waiting to be destroyed are left out here, but disabled ones are
  // kept, so users of the parts must still ask Live.
  explicit ObjectParts(const GameObject* go) {
    for (const auto& owned : go->Components()) {
      Component* c = owned.get();
      if (c->IsDestroyPending()) continue;
      const std::type_info& type = typeid(*c);
      if (type == typeid(RectTransform)) {
        if (!rect) rect = static_cast<RectTransform*>(c);
      } else if (type == typeid(UiImage) || type == typeid(Text)) {
        graphics.push_back(static_cast<Graphic*>(c));
      } else if (type == typeid(Canvas)) {
        if (!canvas) canvas = static_cast<Canvas*>(c);
      } else if (type == typeid(CanvasGroup)) {
        groups.push_back(static_cast<CanvasGroup*>(c));
      } else if (type == typeid(LayoutGroup)) {
        if (!layout) layout = static_cast<LayoutGroup*>(c);
      } else if (type == typeid(RectMask)) {
        if (!mask) mask = static_cast<RectMask*>(c);
      } else if (!IsKnownWidget(type)) {
        // Other graphic types are caught here by their base class. A type derived from one of the
        // other kinds, such as Canvas, would not be recognised by the exact checks above.
        if (auto* graphic = dynamic_cast<Graphic*>(c)) graphics.push_back(graphic);
      }
    }
  }

  // The list only spares these widgets the cast, so a new widget missing from it still works. A
  // type derived from Graphic must not be added, or its graphics would not be drawn.
  static bool IsKnownWidget(const std::type_info& type) {
    return type == typeid(Button) || type == typeid(Toggle) || type == typeid(Slider) ||
           type == typeid(ScrollRect);
  }
};

struct UiTree::Walk {
  // When false, layers are still opened, because the walk uses their index to tell that it is
  // under a canvas, but they stay empty.
  bool collect = false;
  std::vector<Layer> layers;

  static bool Live(const Component* c) { return c->Enabled() && !c->IsDestroyPending(); }

  // Applies the object's canvas groups to the inherited state.
  static void ApplyGroups(const ObjectParts& parts, State& state) {
    float alpha = 1.0f;
    bool blocks = true;
    bool ignoreParents = false;
    bool any = false;
    for (const CanvasGroup* group : parts.groups) {
      if (!Live(group)) continue;
      any = true;
      alpha *= group->Alpha();
      blocks = blocks && group->BlocksRaycasts();
      ignoreParents = ignoreParents || group->IgnoreParentGroups();
    }
    if (!any) return;
    // Groups on the same object multiply with each other first. With 0.5 inherited and groups of
    // 0.8 and 0.5, the object's own alpha is 0.4 and the result 0.2; if either group ignores its
    // parents, the result is 0.4.
    state.alpha = ignoreParents ? alpha : state.alpha * alpha;
    state.blocksRaycasts = ignoreParents ? blocks : state.blocksRaycasts && blocks;
  }

  // The rectangle's corners on the screen; the walk has synced it already.
  static std::array<glm::vec2, 4> Corners(const RectTransform* rect) {
    const Rect r = rect->LocalRect();
    const glm::mat4& m = rect->GetTransform()->LocalToWorld();
    auto corner = [&](float x, float y) { return glm::vec2(m * glm::vec4(x, y, 0.0f, 1.0f)); };
    // The corners go round the rectangle, so entries two apart are opposite each other.
    return {corner(r.Min.x, r.Min.y), corner(r.Min.x, r.Max.y), corner(r.Max.x, r.Max.y),
            corner(r.Max.x, r.Min.y)};
  }

  void Visit(GameObject* go, State state) {
    // Returning here drops the whole branch, children included.
    if (!go->ActiveInHierarchy() || go->IsDestroyPending()) return;
    const ObjectParts parts(go);
    if (Canvas* canvas = parts.canvas) {
      if (!Live(canvas)) return;  // a switched-off canvas shows nothing
      // The screen fit comes before any rectangle below is synced, since they all build on it.
      // Nested canvases keep the scale handed down from their root.
      if (canvas->IsRootCanvas()) {
        canvas->FitToScreen();
        state.pixelsPerUnit = canvas->ScaleFactor();
      }
      // A nested canvas without its own sorting keeps drawing into the layer of the canvas above.
      // Layers are opened in hierarchy order, which the stable sort in Collect relies on for equal
      // orders.
      if (state.layer < 0 || canvas->OverrideSorting()) {
        state.layer = static_cast<int>(layers.size());
        layers.push_back(Layer{canvas->EffectiveSortingOrder(), {}});
      }
    }
    if (state.layer < 0) return;
    // The order matters: the layout group arranges within this object's current rectangle, and the
    // children sync themselves afterwards, when they are visited.
    if (parts.rect) parts.rect->SyncSelf();
    if (parts.layout && Live(parts.layout)) parts.layout->Arrange();
    ApplyGroups(parts, state);
    // Gathering stands between groups and mask on purpose: an object's own graphics are faded by
    // its own groups, but its mask cuts only what lies below it.
    if (collect && parts.rect) Gather(parts, state);
    if (parts.rect && parts.mask && Live(parts.mask)) Clip(parts.rect, state);
    for (Transform* child : go->GetTransform()->Children()) Visit(child->GetGameObject(), state);
  }

  static void Clip(const RectTransform* rect, State& state) {
    const auto corners = Corners(rect);
    // A clip is the upright box around the four corners, so a rotated mask lets through everything
    // within that box.
    Rect r{corners[0], corners[0]};
    for (const glm::vec2& c : corners) {
      r.Min = glm::min(r.Min, c);
      r.Max = glm::max(r.Max, c);
    }
    if (state.clip) {
      r.Min = glm::max(r.Min, state.clip->Min);
      // Keeping Max at or above Min turns clips that do not overlap into an empty rectangle
      // instead of an inverted one. With 0 to 100 inherited and 150 to 200 here, Min is 150 and
      // Max becomes 150.
      r.Max = glm::max(r.Min, glm::min(r.Max, state.clip->Max));
    }
    state.clip = r;
  }

  void Gather(const ObjectParts& parts, const State& state) {
    if (parts.graphics.empty()) return;
    const std::array<glm::vec2, 4> corners = Corners(parts.rect);
    // The state holds an index because opening a deeper layer can move the vector's elements. This
    // reference is fine for the loop below, which opens none.
    Layer& layer = layers[static_cast<size_t>(state.layer)];
    for (Graphic* graphic : parts.graphics) {
      if (!Live(graphic)) continue;
      UiDrawItem item;
      item.Element = graphic;
      item.SortingOrder = layer.order;
      item.Corners = corners;
      item.PixelsPerUnit = state.pixelsPerUnit;
      item.Color = graphic->Color() * Tint(graphic);
      item.Color.a *= state.alpha;
      // Clip is set only together with this flag, so readers must test Clipped first, as HitAt
      // does.
      item.Clipped = state.clip.has_value();
      if (state.clip) item.Clip = *state.clip;
      item.BlocksRaycasts = state.blocksRaycasts;
      layer.items.push_back(item);
    }
  }

  static glm::vec4 Tint(const Graphic* graphic) {
    const Selectable* widget = graphic->_tintedBy.Get();
    // The graphic's link to its widget can be out of date, so the widget has to confirm it. A
    // graphic the widget no longer targets is multiplied by one and keeps its own colour.
    if (!widget || !Live(widget) || widget->TargetGraphic() != graphic) return glm::vec4(1.0f);
    return widget->TintColor();
  }

  // Position in the hierarchy, comparable lexicographically: the root's place
  // among the roots, then the sibling index at every level below it.
  static std::vector<size_t> HierarchyKey(const GameObject* go,
                                          const std::vector<GameObject*>& roots) {
    std::vector<size_t> key;
    for (; go->Parent(); go = go->Parent())
      key.push_back(static_cast<size_t>(go->GetTransform()->SiblingIndex()));
    // The loop has stopped at the root, whose place goes in last, and the reversal puts it first.
    // The first child of the second child of the third root collects 0, 1, 2 and ends as 2, 1, 0.
    key.push_back(static_cast<size_t>(std::find(roots.begin(), roots.end(), go) - roots.begin()));
    std::reverse(key.begin(), key.end());
    return key;
  }

  // Walks from the root canvases only, in hierarchy order, so the rest of
  // the scene (thousands of wall blocks) is never visited.
  void Run() {
    Engine* engine = Engine::TryGet();
    if (!engine) return;
    std::vector<std::pair<std::vector<size_t>, Canvas*>> roots;
    for (Canvas* canvas : FindObjectsOfType<Canvas>())
      if (canvas->IsRootCanvas())
        roots.emplace_back(HierarchyKey(canvas->GetGameObject(), engine->Roots()), canvas);
    std::sort(roots.begin(), roots.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [key, canvas] : roots) {
      State state;
      // The walk begins at the canvas and does not pass the objects above it, so their groups are
      // asked for here. Asking from the canvas itself would count its own groups twice, as Visit
      // applies them.
      const CanvasGroup::Effective above = CanvasGroup::For(canvas->GetGameObject()->Parent());
      state.alpha = above.Alpha;
      state.blocksRaycasts = above.BlocksRaycasts;
      Visit(canvas->GetGameObject(), state);
    }
  }
};

void UiTree::Layout() {
  Walk walk;
  walk.Run();
}

std::vector<UiDrawItem> UiTree::Collect() {
  Walk walk;
  walk.collect = true;
  walk.Run();
  // Higher orders in front; equal orders keep hierarchy order.
  std::stable_sort(walk.layers.begin(), walk.layers.end(),
                   [](const Layer& a, const Layer& b) { return a.order < b.order; });
  std::vector<UiDrawItem> out;
  for (Layer& layer : walk.layers) out.insert(out.end(), layer.items.begin(), layer.items.end());
  return out;
}

// The result points into the caller's list and is valid only while that list is kept unchanged.
const UiDrawItem* UiTree::HitAt(const std::vector<UiDrawItem>& items, glm::vec2 screen) {
  // The last item is drawn in front, so the search runs backwards. An item that takes no touches,
  // or is clipped away at this point, lets the pointer through to the ones behind.
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    const Graphic* graphic = it->Element;
    if (!graphic->RaycastTarget() || !it->BlocksRaycasts) continue;
    if (it->Clipped && !it->Clip.Contains(screen)) continue;
    if (graphic->HitTest(screen)) return &*it;
  }
  return nullptr;
}

}  // namespace dh
