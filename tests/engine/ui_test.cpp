// The interface model's semantics the game relies on: rectangle layout,
// canvas scaling, drawing and hit order under sorting orders, canvas groups
// and the dispatcher switch, click routing, listener order, scripted taps.

#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/ui.h"
#include "support/test_engine.h"

namespace dh {
namespace {

using test::EngineTest;

// Records the pointer events an object receives.
class PointerLog : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerClickHandler,
                   public IPointerExitHandler {
 public:
  // Points at a vector the test owns. It must be set before the first pointer event, because Add
  // dereferences it without a check.
  std::vector<std::string>* calls = nullptr;
  void OnPointerDown(const PointerEvent&) override { Add("down"); }
  void OnPointerUp(const PointerEvent&) override { Add("up"); }
  void OnPointerClick(const PointerEvent&) override { Add("click"); }
  void OnPointerExit(const PointerEvent&) override { Add("exit"); }

 private:
  // Prefixes the owner's name, so one shared vector shows which object received each event as well
  // as their order.
  void Add(const char* what) { calls->push_back(GetGameObject()->Name() + "." + what); }
};

class UiTest : public EngineTest {
 protected:
  // The canvas object gets no parent, so each one made here is a root canvas.
  GameObject* MakeCanvas(const std::string& name, int order) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<Canvas>()->SetSortingOrder(order);
    return go;
  }
  // A button of 200 x 100 reference pixels centred at `position` from the parent's centre.
  Button* MakeButton(const std::string& name, GameObject* parent, glm::vec2 position = {0, 0}) {
    GameObject* go = GameObject::Create(name, parent);
    go->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {200, 100}, position);
    // The image gives the button a surface that can be drawn and hit; the tests turn its colour
    // and raycast flag to steer both.
    go->AddComponent<UiImage>();
    auto* button = go->AddComponent<Button>();
    // The name is captured by value because the listener runs long after this call has returned,
    // when the reference parameter may be gone.
    button->OnClick.AddListener([this, name] { clicks.push_back(name); });
    return button;
  }
  // A finger's tap at a screen point, delivered in the next frame.
  void TapAt(glm::vec2 screen) {
    // Press and release are both queued before the single frame runs, so one frame has to handle
    // the complete tap.
    InputFeed::PointerDown(screen);
    InputFeed::PointerUp(screen);
    Frames(1);
  }
  // Half of the 720 x 1280 screen that the tests use unless they set another size. At that size
  // one reference unit is one pixel.
  const glm::vec2 centre{360, 640};
  std::vector<std::string> clicks;
};

// Runs one rectangle through five anchor and pivot set-ups, then checks that the corner offsets
// are another view of the same state.
TEST_F(UiTest, RectanglesLayOutFromAnchorsPivotAndOffsets) {
  GameObject* canvas = MakeCanvas("Canvas", 0);
  GameObject* panel = GameObject::Create("Panel", canvas);
  auto* rect = panel->AddComponent<RectTransform>();
  struct Case {
    const char* what;
    glm::vec2 anchorMin, anchorMax, pivot, sizeDelta, position;
    Rect screen;
  };
  // Where anchors differ, sizeDelta is added to the span between them. "Stretched, inset" gives
  // 720 - 20 = 700 by 1280 - 40 = 1240, centred, hence x 10..710 and y 20..1260. In "bottom strip"
  // the anchors span the width, while the height is sizeDelta's 100 above a pivot lifted to 30.
  const Case cases[] = {
      {"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {100, 50}, {0, 0}, {{310, 615}, {410, 665}}},
      {"bottom-left pivot", {0, 0}, {0, 0}, {0, 0}, {100, 50}, {10, 20}, {{10, 20}, {110, 70}}},
      {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {100, 50}, {0, 0}, {{620, 1230}, {720, 1280}}},
      {"stretched, inset", {0, 0}, {1, 1}, {.5f, .5f}, {-20, -40}, {0, 0}, {{10, 20}, {710, 1260}}},
      {"bottom strip", {0, 0}, {1, 0}, {.5f, 0}, {0, 100}, {0, 30}, {{0, 30}, {720, 130}}},
  };
  // The rectangle is reused, so each pass sets all four properties; one left out would carry over
  // from the case before.
  for (const Case& c : cases) {
    rect->SetAnchors(c.anchorMin, c.anchorMax);
    rect->SetPivot(c.pivot);
    rect->SetSizeDelta(c.sizeDelta);
    rect->SetAnchoredPosition(c.position);
    const Rect r = rect->ScreenRect();
    EXPECT_EQ(r.Min, c.screen.Min) << c.what;
    EXPECT_EQ(r.Max, c.screen.Max) << c.what;
  }
  // Corner offsets move the edges and keep the other corner.
  rect->Stretch({10, 20}, {-30, -40});
  // The last case left the anchors on the bottom edge, so this also shows that Stretch spreads
  // them over the whole parent. Negative upper offsets point inwards: 720 - 30 = 690 and 1280 - 40
  // = 1240.
  EXPECT_EQ(rect->ScreenRect().Min, glm::vec2(10, 20));
  EXPECT_EQ(rect->ScreenRect().Max, glm::vec2(690, 1240));
  // Moving the lower corner changes both size and position inside the rectangle, yet the upper
  // edges and OffsetMax have to stay as they were.
  rect->SetOffsetMin({0, 0});
  EXPECT_EQ(rect->ScreenRect().Min, glm::vec2(0, 0));
  EXPECT_EQ(rect->ScreenRect().Max, glm::vec2(690, 1240));
  EXPECT_EQ(rect->OffsetMax(), glm::vec2(-30, -40));
}

TEST_F(UiTest, ChildrenFollowTheirParentsSizeAndTransformMovesBecomeAnchoredPosition) {
  GameObject* canvas = MakeCanvas("Canvas", 0);
  GameObject* panel = GameObject::Create("Panel", canvas);
  auto* panelRect = panel->AddComponent<RectTransform>();
  // The panel's lower-left corner is pinned to the canvas's, so it covers 0..200 and a later
  // resize moves just its right and top edges.
  panelRect->Place({0, 0}, {0, 0}, {200, 200}, {0, 0});
  GameObject* corner = GameObject::Create("Corner", panel);
  auto* cornerRect = corner->AddComponent<RectTransform>();
  cornerRect->Place({1, 1}, {1, 1}, {20, 20}, {0, 0});
  EXPECT_EQ(cornerRect->ScreenRect().Max, glm::vec2(200, 200));
  panelRect->SetSizeDelta({400, 300});
  // Nothing was set on the corner object itself: its place is worked out again from the parent's
  // new size.
  EXPECT_EQ(cornerRect->ScreenRect().Max, glm::vec2(400, 300));
  // A move made through the Transform (as tweens do) is kept as the anchored position.
  corner->GetTransform()->SetLocalPosition(corner->GetTransform()->LocalPosition() +
                                           glm::vec3(-50, 0, 0));
  EXPECT_EQ(cornerRect->AnchoredPosition(), glm::vec2(-50, 0));
  // Growing the parent again shows that the move survives a layout: the right edge is now 500,
  // less the kept 50, which gives 450.
  panelRect->SetSizeDelta({500, 300});
  EXPECT_EQ(cornerRect->ScreenRect().Max, glm::vec2(450, 300));
}

// The scale comes from the width, 1080 / 720 = 1.5, so the canvas is 2400 / 1.5 = 1600 units tall
// instead of 1280. Things anchored to the top must follow the real edge.
TEST_F(UiTest, RootCanvasScalesTheReferenceResolutionToTheScreen) {
  Device::SetScreenSize({1080, 2400});  // a taller phone: 1.5 screen pixels per unit
  GameObject* canvas = MakeCanvas("Canvas", 0);
  GameObject* top = GameObject::Create("Top", canvas);
  top->AddComponent<RectTransform>()->Place({0.5f, 1}, {0.5f, 1}, {720, 100}, {0, 0});
  Ui::UpdateLayout();
  EXPECT_FLOAT_EQ(canvas->GetComponent<Canvas>()->ScaleFactor(), 1.5f);
  const Rect r = top->GetComponent<RectTransform>()->ScreenRect();
  EXPECT_FLOAT_EQ(r.Min.x, 0.0f);
  EXPECT_FLOAT_EQ(r.Max.x, 1080.0f);
  EXPECT_FLOAT_EQ(r.Max.y, 2400.0f);
  // The strip is 100 units high and hangs from the top edge, so it reaches 100 * 1.5 = 150 pixels
  // down.
  EXPECT_FLOAT_EQ(r.Min.y, 2400.0f - 150.0f);
  EXPECT_EQ(Ui::ReferenceToScreen({360, 640}), glm::vec2(540, 960));
  EXPECT_EQ(Ui::ScreenToReference({540, 960}), glm::vec2(360, 640));
  // The object had no graphic until now; with the image it becomes the single entry of the draw
  // list.
  top->AddComponent<UiImage>();
  const UiDrawItem item = Ui::DrawList().at(0);
  EXPECT_FLOAT_EQ(item.PixelsPerUnit, 1.5f);
  // Corners are in screen pixels, with index 0 the lower left and index 2 the upper right.
  EXPECT_EQ(item.Corners[0], r.Min);
  EXPECT_EQ(item.Corners[2], r.Max);
}

// An expanding canvas keeps the whole reference in view: on a phone it is
// 720 units wide as any canvas, on a 4:3 tablet 1280 units tall and wider.
TEST_F(UiTest, AnExpandingCanvasFitsTheWholeReferenceOnWideScreens) {
  struct Case {
    glm::ivec2 screen;
    float scale;
    glm::vec2 units;
  };
  // The smaller of the two ratios wins. For 768 x 1024 they are 768 / 720 = 1.07 and 1024 / 1280 =
  // 0.8, so the scale is 0.8 and the canvas measures 768 / 0.8 = 960 by 1280 units.
  for (const Case c : {Case{{1080, 2400}, 1.5f, {720, 1600}}, Case{{768, 1024}, 0.8f, {960, 1280}},
                       Case{{720, 1280}, 1.0f, {720, 1280}}}) {
    Device::SetScreenSize(c.screen);
    GameObject* canvas = MakeCanvas("Canvas", 0);
    canvas->GetComponent<Canvas>()->SetExpand(true);
    Ui::UpdateLayout();
    EXPECT_FLOAT_EQ(canvas->GetComponent<Canvas>()->ScaleFactor(), c.scale) << c.screen.x;
    EXPECT_EQ(canvas->GetComponent<RectTransform>()->Size(), c.units) << c.screen.x;
    // Each pass builds its own canvas for its screen size, so the old one is removed before the
    // next size is set.
    GameObject::Destroy(canvas);
  }
}

// All the buttons share one rectangle at the centre, so a hit there is decided by order alone. The
// test changes one ordering rule at a time and ends by comparing the draw list with the hits.
TEST_F(UiTest, HitsGoToTheTopmostTargetBySortingOrderThenHierarchy) {
  GameObject* back = MakeCanvas("Back", 5);
  GameObject* front = MakeCanvas("Front", 10);
  MakeButton("A", front);
  MakeButton("B", back);
  Ui::UpdateLayout();
  EXPECT_EQ(Ui::RaycastAt(centre)->Name(), "A");  // created later but sorted in front
  // Front drops below Back's 5, so the hit changes without any change in the hierarchy.
  front->GetComponent<Canvas>()->SetSortingOrder(0);
  EXPECT_EQ(Ui::RaycastAt(centre)->Name(), "B");
  // Equal orders: the later in the hierarchy is in front; inside a canvas, later siblings.
  front->GetComponent<Canvas>()->SetSortingOrder(5);
  EXPECT_EQ(Ui::RaycastAt(centre)->Name(), "A");
  MakeButton("C", back);
  // D is created last but moved to the first sibling place, which puts it behind both B and C.
  MakeButton("D", back)->GetGameObject()->GetTransform()->SetSiblingIndex(0);
  // Hiding Front leaves Back's own children to compete, so the next check is about sibling order.
  front->SetActive(false);
  EXPECT_EQ(Ui::RaycastAt(centre)->Name(), "C");
  // A nested canvas that overrides sorting leaves its parent's order.
  GameObject* popup = GameObject::Create("Popup", back);
  popup->AddComponent<RectTransform>()->Stretch();
  auto* nested = popup->AddComponent<Canvas>();
  MakeButton("E", popup);
  // Without the override the nested canvas stays within its parent's order, and as Back's last
  // child the popup lies over C.
  EXPECT_EQ(Ui::RaycastAt(centre)->Name(), "E");
  nested->SetOverrideSorting(true);
  nested->SetSortingOrder(1);
  front->SetActive(true);
  front->GetComponent<Canvas>()->SetSortingOrder(2);
  EXPECT_EQ(Ui::RaycastAt(centre)->Name(), "C");  // back canvas (5) over front (2) over popup (1)
  // The draw list runs back to front in the same order.
  std::vector<std::string> order;
  for (const UiDrawItem& item : Ui::DrawList())
    order.push_back(item.Element->GetGameObject()->Name());
  // Popup (1) gives E, Front (2) gives A, and Back (5) gives D, B, C in sibling order. The last
  // entry is the one the touch at the centre hit.
  EXPECT_EQ(order, (std::vector<std::string>{"E", "A", "D", "B", "C"}));
}

// The two buttons cover each other on separate canvases, so the name returned by a raycast tells
// whether the front group stopped the touch.
TEST_F(UiTest, CanvasGroupsBlockOrPassTouchesAndMultiplyAlpha) {
  GameObject* back = MakeCanvas("Back", 0);
  GameObject* front = MakeCanvas("Front", 1);
  MakeButton("Under", back);
  Button* over = MakeButton("Over", front);
  over->GetComponent<UiImage>()->SetColor({1, 1, 1, 0.5f});
  auto* group = front->AddComponent<CanvasGroup>();
  group->SetAlpha(0.5f);
  Ui::UpdateLayout();
  EXPECT_EQ(Ui::RaycastAt(centre)->Name(), "Over");
  // The list runs back to front, so its last item is "Over". Its alpha is the image's 0.5 times
  // the group's 0.5.
  EXPECT_FLOAT_EQ(Ui::DrawList().back().Color.a, 0.25f);

  group->SetBlocksRaycasts(false);  // touches pass through to what lies behind
  EXPECT_EQ(Ui::RaycastAt(centre)->Name(), "Under");
  // A group that ignores its parents takes its own settings only.
  auto* inner = over->GetGameObject()->AddComponent<CanvasGroup>();
  // The inner group still has its default settings: it blocks touches and leaves alpha at 1. Cut
  // off from the outer group, the button can be hit again and its alpha is the image's own 0.5.
  inner->SetIgnoreParentGroups(true);
  EXPECT_EQ(Ui::RaycastAt(centre)->Name(), "Over");
  EXPECT_FLOAT_EQ(Ui::DrawList().back().Color.a, 0.5f);
  // Puts the outer group back in force for the button, which the non-interactable check below
  // depends on.
  inner->SetIgnoreParentGroups(false);

  // A non-interactable group still stops the touch, but the button ignores it.
  group->SetBlocksRaycasts(true);
  group->SetInteractable(false);
  TapAt(centre);
  // An empty list rules out both buttons: "Over" refused the click and "Under" did not get it
  // through the group.
  EXPECT_TRUE(clicks.empty());
  EXPECT_FALSE(over->IsInteractable());
  EXPECT_EQ(over->CurrentState(), Selectable::State::Disabled);
}

// The counts of clicks build on each other through the whole test, so a new tap added in the
// middle shifts the later expectations.
TEST_F(UiTest, ClicksNeedPressAndReleaseOnTheSameTargetAndTheDispatcherOn) {
  GameObject* canvas = MakeCanvas("Canvas", 0);
  Button* ok = MakeButton("Ok", canvas, {0, 200});
  MakeButton("Cancel", canvas, {0, -200});
  const glm::vec2 okAt = centre + glm::vec2(0, 200);
  const glm::vec2 cancelAt = centre + glm::vec2(0, -200);
  TapAt(okAt);
  EXPECT_EQ(clicks, std::vector<std::string>{"Ok"});
  // Pressed on one, released on the other: neither is clicked.
  InputFeed::PointerDown(okAt);
  Frames(1);
  // The press is held across frames until a release arrives, which lets the next frame bring the
  // release somewhere else.
  EXPECT_TRUE(ok->IsPressed());
  InputFeed::PointerMove(cancelAt);
  InputFeed::PointerUp(cancelAt);
  Frames(1);
  // The count is still the 1 from the first tap.
  EXPECT_EQ(clicks.size(), 1u);

  // The dispatcher's switch: off, nothing is routed; a press held at the switch is let go.
  GameObject* events = GameObject::Create("EventSystem");
  // The taps above worked with no EventSystem in the scene, so the dispatcher is on by default and
  // this component serves to switch it off.
  auto* system = events->AddComponent<EventSystem>();
  InputFeed::PointerDown(okAt);
  Frames(1);
  EXPECT_TRUE(ok->IsPressed());
  system->SetEnabled(false);
  EXPECT_FALSE(Ui::DispatcherEnabled());
  // No frame runs between the switch and this check: the held press has to be dropped inside
  // SetEnabled itself.
  EXPECT_FALSE(ok->IsPressed());
  InputFeed::PointerUp(okAt);
  TapAt(okAt);
  // Neither the late release of the dropped press nor a complete tap made while the switch is off
  // adds a click.
  EXPECT_EQ(clicks.size(), 1u);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));  // raw input is unaffected by the switch
  system->SetEnabled(true);
  TapAt(okAt);
  EXPECT_EQ(clicks.size(), 2u);
  events->SetActive(false);  // hiding its object switches it off too
  EXPECT_FALSE(Ui::DispatcherEnabled());
}

// The panel has handlers but no graphic, and the label has a graphic but no handler. The touch
// therefore hits the label and climbs to the panel.
TEST_F(UiTest, PointerEventsReachTheNearestHandlerUpwardsAndExitOnLift) {
  GameObject* canvas = MakeCanvas("Canvas", 0);
  std::vector<std::string> calls;
  GameObject* panel = GameObject::Create("Panel", canvas);
  panel->AddComponent<RectTransform>()->Stretch();
  panel->AddComponent<PointerLog>()->calls = &calls;
  GameObject* label = GameObject::Create("Label", panel);  // a target with no handler
  label->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {100, 100});
  label->AddComponent<UiImage>();
  TapAt(centre);
  // Exit comes last because a lifted finger no longer points at anything, unlike a mouse that
  // would stay over the object.
  EXPECT_EQ(calls,
            (std::vector<std::string>{"Panel.down", "Panel.up", "Panel.click", "Panel.exit"}));
}

// Three kinds of listener are told apart: the global click signal, persistent ones that stand for
// bindings made in the scene, and those added at run time.
TEST_F(UiTest, ClickListenersRunInAttachOrderAndRemoveAllKeepsSceneBindings) {
  GameObject* canvas = MakeCanvas("Canvas", 0);
  Button* button = MakeButton("Play", canvas);
  std::vector<std::string> order;
  int sounds = 0;
  Connection sound = Ui::ButtonClicked().Connect([&](Button*) {
    order.push_back("sound");
    ++sounds;
  });
  // Drops the listener MakeButton attached, so the order recorded below comes just from the ones
  // added here.
  button->OnClick.RemoveAllListeners();
  button->OnClick.AddListener([&] { order.push_back("first"); });
  button->OnClick.AddPersistentListener([&] { order.push_back("scene"); });
  button->OnClick.AddListener([&] { order.push_back("second"); });
  TapAt(centre);
  // "scene" was attached after "first" but runs before it: persistent listeners go ahead of
  // run-time ones, and each kind keeps its attach order.
  EXPECT_EQ(order, (std::vector<std::string>{"sound", "scene", "first", "second"}));
  order.clear();
  button->OnClick.RemoveAllListeners();
  button->OnClick.AddListener([&] { order.push_back("again"); });
  TapAt(centre);
  EXPECT_EQ(order, (std::vector<std::string>{"sound", "scene", "again"}));
  button->SetInteractable(false);
  TapAt(centre);
  // Two of the three taps are counted, since a button that is not interactable does not raise the
  // global signal either.
  EXPECT_EQ(sounds, 2);
}

// Each step sets up one obstacle and expects its own outcome. Obstacles are undone before the next
// one, because a leftover could be reported instead.
TEST_F(UiTest, ScriptedTapsReportWhyAnObjectCannotBeClicked) {
  GameObject* canvas = MakeCanvas("Canvas", 0);
  Button* play = MakeButton("Play", canvas);
  GameObject* label = GameObject::Create("Label", play->GetGameObject());
  label->AddComponent<RectTransform>()->Stretch();
  label->AddComponent<Text>()->SetText("Play");

  TapResult result = Ui::TapPath("Canvas/Play/Label");  // the label's touch goes to its button
  EXPECT_EQ(result.Outcome, TapOutcome::Clicked);
  EXPECT_EQ(result.Receiver, play->GetGameObject());
  EXPECT_EQ(clicks, std::vector<std::string>{"Play"});
  // The click itself was delivered inside TapPath, before any frame ran. The raw input needs this
  // frame to show the press.
  Frames(1);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));  // the raw input saw the tap as well

  EXPECT_EQ(Ui::TapPath("Canvas/Nothing").Outcome, TapOutcome::Missing);
  play->SetInteractable(false);
  EXPECT_EQ(Ui::TapPath("Canvas/Play").Outcome, TapOutcome::NotInteractable);
  play->SetInteractable(true);
  // Cover has the same rectangle as Play and is a later sibling, so it receives the touch meant
  // for Play.
  Button* cover = MakeButton("Cover", canvas);
  result = Ui::TapPath("Canvas/Play");
  EXPECT_EQ(result.Outcome, TapOutcome::Blocked);
  EXPECT_EQ(result.Receiver, cover->GetGameObject());
  // Besides giving the Hidden case, this uncovers Play for the checks that follow.
  cover->GetGameObject()->SetActive(false);
  EXPECT_EQ(Ui::TapPath("Canvas/Cover").Outcome, TapOutcome::Hidden);
  // The button is 200 wide, so its centre at 360 - 1000 = -640 puts it at x -740..-540, wholly
  // left of the screen.
  play->GetComponent<RectTransform>()->SetAnchoredPosition({-1000, 0});
  EXPECT_EQ(Ui::TapPath("Canvas/Play").Outcome, TapOutcome::OffScreen);
  play->GetComponent<RectTransform>()->SetAnchoredPosition({0, 0});
  play->GetComponent<UiImage>()->SetRaycastTarget(false);
  // The label has to be switched off as well: as shown above, a touch on it goes to the button,
  // which would keep Play reachable.
  label->GetComponent<Text>()->SetRaycastTarget(false);
  EXPECT_EQ(Ui::TapPath("Canvas/Play").Outcome, TapOutcome::NotTouchable);
  // The failed attempts had no side effect; the single click is the one made through the label.
  EXPECT_EQ(clicks.size(), 1u);
}

// The slider is 400 wide and centred, so it covers x 160..560 and a value maps to 160 + 400 *
// value.
TEST_F(UiTest, WidgetsKeepTheirValuesInRange) {
  GameObject* canvas = MakeCanvas("Canvas", 0);
  GameObject* go = GameObject::Create("Slider", canvas);
  go->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {400, 40});
  go->AddComponent<UiImage>();
  auto* slider = go->AddComponent<Slider>();
  GameObject* fill = GameObject::Create("Fill", go);
  fill->AddComponent<RectTransform>()->Stretch();
  slider->SetFillRect(fill->GetComponent<RectTransform>());
  std::vector<float> values;
  slider->OnValueChanged.AddListener([&](float v) { values.push_back(v); });
  slider->SetValue(2.0f);
  EXPECT_FLOAT_EQ(slider->Value(), 1.0f);
  slider->SetValue(0.25f);
  // A quarter of 400 is 100, measured from the slider's left edge at 160.
  EXPECT_EQ(fill->GetComponent<RectTransform>()->ScreenRect().Max.x, 160 + 100);
  TapAt({160 + 300, 640});  // three quarters along
  EXPECT_FLOAT_EQ(slider->Value(), 0.75f);
  // Listeners receive the clamped 1.0 and not the 2.0 passed in, once for each change, whether it
  // came from code or from a tap.
  EXPECT_EQ(values, (std::vector<float>{1.0f, 0.25f, 0.75f}));

  GameObject* toggleObject = GameObject::Create("Toggle", canvas);
  // Placed 300 units above the centre, clear of the slider, so the tap cannot reach both.
  toggleObject->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {50, 50}, {0, 300});
  toggleObject->AddComponent<UiImage>();
  auto* toggle = toggleObject->AddComponent<Toggle>();
  // Starts as the opposite of the expected value, so a listener that was not called would fail the
  // test. The toggle itself starts on, and one tap turns it off.
  bool seen = true;
  toggle->OnValueChanged.AddListener([&](bool on) { seen = on; });
  TapAt(centre + glm::vec2(0, 300));
  EXPECT_FALSE(toggle->IsOn());
  EXPECT_FALSE(seen);
}

// The view covers x 160..560 and the row is 800 wide, which leaves 400 pixels of travel. Later
// positions are fractions of that.
TEST_F(UiTest, ScrollViewsClampTheirContentAndReportTheNormalisedPosition) {
  GameObject* canvas = MakeCanvas("Canvas", 0);
  GameObject* view = GameObject::Create("View", canvas);
  view->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {400, 200});
  view->AddComponent<UiImage>();
  view->AddComponent<RectMask>();
  auto* scroll = view->AddComponent<ScrollRect>();
  scroll->Vertical = false;
  scroll->Inertia = false;  // the swipe below must end where the finger does
  GameObject* content = GameObject::Create("Content", view);
  // Pinned to the view's left edge with zero width; the layout group below supplies the width from
  // its children.
  content->AddComponent<RectTransform>()->Place({0, 0.5f}, {0, 0.5f}, {0, 200}, {0, 0});
  auto* row = content->AddComponent<LayoutGroup>();
  row->FitContent = true;
  row->Spacing = 100;
  for (const char* name : {"One", "Two", "Three"}) MakeButton(name, content);
  scroll->SetContent(content->GetComponent<RectTransform>());
  Ui::UpdateLayout();
  // Three buttons of 200 and two gaps of 100 make 800. The layout must have run before this size
  // can be read.
  EXPECT_FLOAT_EQ(content->GetComponent<RectTransform>()->Size().x, 800.0f);
  EXPECT_FLOAT_EQ(scroll->HorizontalNormalizedPosition(), 0.0f);
  scroll->SetHorizontalNormalizedPosition(1.0f);
  // At position 1 the content's right edge meets the view's right edge, 160 + 400 = 560.
  EXPECT_FLOAT_EQ(content->GetComponent<RectTransform>()->ScreenRect().Max.x, 560.0f);
  scroll->SetHorizontalNormalizedPosition(0.5f);
  EXPECT_FLOAT_EQ(scroll->HorizontalNormalizedPosition(), 0.5f);

  // A swipe that starts on a button scrolls and does not press it; the masked
  // buttons outside the view take no touches.
  scroll->SetHorizontalNormalizedPosition(0.0f);
  Ui::UpdateLayout();
  // With the row at its start the second button covers x 460..660, so this point is on it but
  // beyond the mask's edge at 560.
  EXPECT_EQ(Ui::RaycastAt({600, 640}), nullptr);
  InputFeed::PointerDown({260, 640});
  Frames(1);
  // The drag is spread over frames, so the press on the first button (x 160..360) has a chance to
  // become a scroll before the finger lifts.
  InputFeed::PointerMove({200, 640});
  Frames(1);
  InputFeed::PointerMove({60, 640});
  InputFeed::PointerUp({60, 640});
  Frames(1);
  EXPECT_TRUE(clicks.empty());
  // The finger moved 260 - 60 = 200 pixels to the left, half of the 400 of travel. It ends outside
  // the view, and the drag follows it there too.
  EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 0.5f, 1e-4f);

  // With inertia a fling keeps going after the lift, slows down and stops at the end.
  scroll->Inertia = true;
  InputFeed::PointerDown({400, 640});
  Frames(1);
  // A short drag of 20 pixels, just 0.05 of the travel, so reaching the end below has to come from
  // the inertia.
  InputFeed::PointerMove({380, 640});
  Frames(1);
  InputFeed::PointerUp({380, 640});
  Frames(1);
  // Taken after the frame that handled the lift, so any further movement is not the finger's.
  const float released = scroll->HorizontalNormalizedPosition();
  Frames(2);
  EXPECT_GT(scroll->HorizontalNormalizedPosition(), released);
  Seconds(3);
  EXPECT_FLOAT_EQ(scroll->HorizontalNormalizedPosition(), 1.0f);
  // The velocity must be exactly zero, which shows that the fling ended at the limit and is not
  // still pushing against it.
  EXPECT_EQ(scroll->Velocity(), glm::vec2(0.0f));
}

}  // namespace
}  // namespace dh
