#include "ui/ui_tree.h"

#include <algorithm>
#include <optional>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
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
  std::optional<Rect> clip;
  float pixelsPerUnit = 1.0f;
};

struct UiTree::Walk {
  bool collect = false;
  std::vector<Layer> layers;

  static bool Live(const Component* c) { return c->Enabled() && !c->IsDestroyPending(); }

  // Applies the canvas groups on `go` to the inherited state.
  static void ApplyGroups(const GameObject* go, State& state) {
    float alpha = 1.0f;
    bool blocks = true;
    bool ignoreParents = false;
    bool any = false;
    for (const auto& component : go->Components()) {
      const auto* group = dynamic_cast<const CanvasGroup*>(component.get());
      if (!group || !Live(group)) continue;
      any = true;
      alpha *= group->Alpha();
      blocks = blocks && group->BlocksRaycasts();
      ignoreParents = ignoreParents || group->IgnoreParentGroups();
    }
    if (!any) return;
    state.alpha = ignoreParents ? alpha : state.alpha * alpha;
    state.blocksRaycasts = ignoreParents ? blocks : state.blocksRaycasts && blocks;
  }

  void Visit(GameObject* go, State state) {
    if (!go->ActiveInHierarchy() || go->IsDestroyPending()) return;
    if (Canvas* canvas = go->GetComponent<Canvas>()) {
      if (!Live(canvas)) return;  // a switched-off canvas shows nothing
      if (canvas->IsRootCanvas()) {
        canvas->FitToScreen();
        state.pixelsPerUnit = canvas->ScaleFactor();
      }
      if (state.layer < 0 || canvas->OverrideSorting()) {
        state.layer = static_cast<int>(layers.size());
        layers.push_back(Layer{canvas->EffectiveSortingOrder(), {}});
      }
    }
    if (state.layer < 0) return;
    RectTransform* rect = go->GetComponent<RectTransform>();
    if (rect) rect->SyncSelf();
    if (LayoutGroup* group = go->GetComponent<LayoutGroup>(); group && Live(group))
      group->Arrange();
    ApplyGroups(go, state);
    if (collect) Gather(go, rect, state);
    if (rect)
      if (RectMask* mask = go->GetComponent<RectMask>(); mask && Live(mask)) Clip(rect, state);
    for (Transform* child : go->GetTransform()->Children()) Visit(child->GetGameObject(), state);
  }

  static void Clip(const RectTransform* rect, State& state) {
    Rect r = rect->ScreenRect();
    if (state.clip) {
      r.Min = glm::max(r.Min, state.clip->Min);
      r.Max = glm::max(r.Min, glm::min(r.Max, state.clip->Max));
    }
    state.clip = r;
  }

  void Gather(GameObject* go, RectTransform* rect, const State& state) {
    if (!rect) return;
    for (const auto& component : go->Components()) {
      auto* graphic = dynamic_cast<Graphic*>(component.get());
      if (!graphic || !Live(graphic)) continue;
      UiDrawItem item;
      item.Element = graphic;
      item.SortingOrder = layers[static_cast<size_t>(state.layer)].order;
      const auto corners = rect->WorldCorners();
      for (size_t i = 0; i < corners.size(); ++i) item.Corners[i] = glm::vec2(corners[i]);
      item.PixelsPerUnit = state.pixelsPerUnit;
      item.Color = graphic->Color() * Tint(graphic);
      item.Color.a *= state.alpha;
      item.Clipped = state.clip.has_value();
      if (state.clip) item.Clip = *state.clip;
      item.BlocksRaycasts = state.blocksRaycasts;
      layers[static_cast<size_t>(state.layer)].items.push_back(item);
    }
  }

  static glm::vec4 Tint(const Graphic* graphic) {
    const Selectable* widget = graphic->_tintedBy.Get();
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

const UiDrawItem* UiTree::HitAt(const std::vector<UiDrawItem>& items, glm::vec2 screen) {
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    const Graphic* graphic = it->Element;
    if (!graphic->RaycastTarget() || !it->BlocksRaycasts) continue;
    if (it->Clipped && !it->Clip.Contains(screen)) continue;
    if (graphic->HitTest(screen)) return &*it;
  }
  return nullptr;
}

}  // namespace dh
