/*
 * Draws a debugging panel over each frame and turns edits in it into text commands. Handle feeds
 * events to ImGui while the panel is open and decides which ones to keep; Draw then builds the
 * panel anew from the current store, ad entries and scene, and the tabs pass a change to Run,
 * which hands the line to the app and keeps the refusal for display. The two halves share state
 * across frames: Draw records the panel's rectangle for Handle's hit test, and half-typed store
 * values live in a map because the widgets are rebuilt each time.
 */
#include "dev_overlay.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <charconv>
#include <cstdio>

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include "font_catalog.h"
#include "frame_stats.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/json.h"
#include "platform/engine/key_value_store.h"
#include "platform/engine/log.h"
#include "platform/engine/physics.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "sdl_window.h"

namespace dh::sdl_gl {

// The ImGui context of the overlay, with its SDL and OpenGL back ends.
struct DevOverlay::Gui {
  // The context has to exist before the style, fonts and back ends are set up, since ImGui calls
  // act on the current context.
  explicit Gui(SdlWindow& window) {
    IMGUI_CHECKVERSION();
    context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing is written beside the game
    ImGui::StyleColorsDark();
    ImGui::GetStyle().Alpha = 0.94f;
    if (const std::optional<FaceFile> face = FindFace("Noto Sans", "en"))
      io.Fonts->AddFontFromFileTTF(face->path.c_str(), 17.0f);
    if (io.Fonts->Fonts.empty()) io.Fonts->AddFontDefault();
    ImGui_ImplSDL2_InitForOpenGL(window.Native(), window.Context());
    ImGui_ImplOpenGL3_Init("#version 330 core");
  }
  ~Gui() {
    // The back ends keep their state in the context, so they shut down before it is destroyed.
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(context);
  }
  ImGuiContext* context = nullptr;
};

namespace {

// The width of the overlay's window, in window pixels.
constexpr float kPanelWidth = 470.0f;

// _newType indexes this list, and TypeOf returns the same words, so both kinds of store edit send
// the same type names.
const char* const kTypes[] = {"int", "float", "text"};

// A table's height for its rows and header, scrolling past 18 rows.
float TableHeight(size_t rows) {
  // The extra row is the header: 5 rows give 6 row heights plus 4 pixels, and 40 rows give 19 plus
  // 4.
  const float row = ImGui::GetFrameHeightWithSpacing();
  return (static_cast<float>(std::min<size_t>(rows, 18)) + 1.0f) * row + 4.0f;
}

// to_chars writes the shortest text that reads back as the same float, whatever the locale, so
// 0.25 becomes "0.25". It adds no terminating zero, hence the end pointer.
std::string FloatText(float value) {
  char text[32];
  auto [end, ec] = std::to_chars(text, text + sizeof text, value);
  return std::string(text, end);
}

const char* TypeOf(const StoredValue& value) {
  if (std::holds_alternative<int32_t>(value)) return "int";
  if (std::holds_alternative<float>(value)) return "float";
  return "text";
}

std::string ValueText(const StoredValue& value) {
  if (auto* i = std::get_if<int32_t>(&value)) return std::to_string(*i);
  if (auto* f = std::get_if<float>(&value)) return FloatText(*f);
  return std::get<std::string>(value);
}

// The line that sets a stored value: texts quoted, so blanks stay exact.
std::string SetStoreLine(const std::string& key, const std::string& type, const std::string& text) {
  // JSON quoting also escapes quotes and line breaks, which keeps the command on one line: the
  // text a b for key Name gives set store Name text "a b". Numbers go through as typed.
  const std::string value = type == "text" ? DumpJson(Json(text)) : text;
  return "set store " + key + " " + type + " " + value;
}

void ObjectNode(const GameObject& object) {
  // The address serves as the ID, so siblings with the same name fold separately.
  ImGui::PushID(&object);
  const auto& children = object.GetTransform()->Children();
  bool active = object.ActiveSelf();
  // The box works on a local copy and is disabled, so the tree shows the flag but can't change it.
  ImGui::BeginDisabled();
  ImGui::Checkbox("##active", &active);
  ImGui::EndDisabled();
  ImGui::SameLine();
  const ImGuiTreeNodeFlags flags = children.empty() ? ImGuiTreeNodeFlags_Leaf : 0;
  // Grey marks an object that is inactive in the hierarchy, so a ticked child under an inactive
  // parent is still grey. The push and the pop test the same condition to keep ImGui's style stack
  // balanced.
  if (!object.ActiveInHierarchy())
    ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(150, 150, 150, 255));
  const bool open = ImGui::TreeNodeEx(object.Name().c_str(), flags, "%s", object.Name().c_str());
  if (!object.ActiveInHierarchy()) ImGui::PopStyleColor();
  if (open) {
    for (const Transform* child : children) ObjectNode(*child->GetGameObject());
    ImGui::TreePop();
  }
  ImGui::PopID();
}

}  // namespace

DevOverlay::DevOverlay(SdlWindow& window, DeveloperTools tools)
    : _tools(std::move(tools)), _gui(std::make_unique<Gui>(window)) {}

DevOverlay::~DevOverlay() = default;

bool DevOverlay::Handle(const SDL_Event& event) {
  // Tested before the open check so that F1 can open a closed panel; key repeats are skipped, or
  // holding F1 would flip it again and again.
  if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F1 && !event.key.repeat) {
    _open = !_open;
    Log::Info(_open ? "Developer overlay open (F1 closes it)" : "Developer overlay closed");
    return true;
  }
  if (!_open) return false;
  ImGui::SetCurrentContext(_gui->context);
  ImGui_ImplSDL2_ProcessEvent(&event);
  const ImGuiIO& io = ImGui::GetIO();
  switch (event.type) {
    // ImGui learns what the pointer is over at its next frame; a press that
    // comes with the pointer's first move onto the panel is the panel's too.
    case SDL_MOUSEBUTTONDOWN:
      return io.WantCaptureMouse || _panel.Contains({static_cast<float>(event.button.x),
                                                     static_cast<float>(event.button.y)});
    case SDL_MOUSEWHEEL:
    case SDL_FINGERDOWN: return io.WantCaptureMouse;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT: return io.WantCaptureKeyboard;
    // Pointer motion and button releases land here: ImGui has already seen them, and the game gets
    // them too.
    default: return false;
  }
}

void DevOverlay::Run(const std::string& line) {
  // An empty answer means success, so it also clears the message of an earlier refusal.
  _status = _tools.run ? _tools.run(line) : "no developer commands in this run";
  if (!_status.empty()) Log::Warning("Developer overlay: " + line + ": " + _status);
}

void DevOverlay::Draw(const FrameStats& frames) {
  if (!_open) return;
  ImGui::SetCurrentContext(_gui->context);
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  // StoreTab fills this again, so while another tab shows ValueField finds nothing.
  _valueFields.clear();
  const ImGuiIO& io = ImGui::GetIO();
  // As tall as what it shows, and never taller than the window.
  ImGui::SetNextWindowPos({8, 8}, ImGuiCond_Once);
  // Equal minimum and maximum widths fix the width at 470, while the height may grow to the
  // window's less 16: 704 in a window 720 high.
  ImGui::SetNextWindowSizeConstraints({kPanelWidth, 0}, {kPanelWidth, io.DisplaySize.y - 16});
  const bool expanded = ImGui::Begin("Developer (F1)", nullptr, ImGuiWindowFlags_AlwaysAutoResize);
  const ImVec2 at = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
  _panel = {{at.x, at.y}, {at.x + size.x, at.y + size.y}};
  if (expanded) {
    TimeAndPhysics(frames);
    if (!_status.empty()) ImGui::TextColored({1.0f, 0.5f, 0.4f, 1.0f}, "%s", _status.c_str());
    if (ImGui::BeginTabBar("tabs")) {
      if (ImGui::BeginTabItem("Store")) {
        StoreTab();
        ImGui::EndTabItem();
      }
      if (ImGui::BeginTabItem("SDK")) {
        SdkTab();
        ImGui::EndTabItem();
      }
      if (ImGui::BeginTabItem("Scene")) {
        SceneTab();
        ImGui::EndTabItem();
      }
      ImGui::EndTabBar();
    }
  }
  // End is due even when Begin returned false for a collapsed panel, unlike the tab calls above.
  ImGui::End();
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

// The frame times, the time scale and the physics counts, always in view.
void DevOverlay::TimeAndPhysics(const FrameStats& frames) {
  float ms[FrameStats::kFrames] = {};
  const int count = static_cast<int>(frames.Count());
  // Copies in reverse index order and turns seconds into milliseconds: with 3 samples, ms[0] takes
  // At(2) and ms[2] takes At(0), and 0.016 is plotted as 16.
  for (int i = 0; i < count; ++i)
    ms[i] = static_cast<float>(frames.At(static_cast<size_t>(count - 1 - i)) * 1000.0);
  char caption[64];
  std::snprintf(caption, sizeof caption, "frame %.1f ms, worst %.1f", frames.Average() * 1000.0,
                frames.Worst() * 1000.0);
  ImGui::PlotLines("##frames", ms, count, 0, caption, 0.0f, 50.0f, {kPanelWidth - 20, 60});

  float scale = Time::TimeScale();
  ImGui::SetNextItemWidth(200);
  ImGui::SliderFloat("time scale", &scale, 0.0f, 4.0f, "%.2f");
  if (ImGui::IsItemDeactivatedAfterEdit()) Run("set timescale " + FloatText(scale));
  for (float preset : {0.0f, 0.25f, 1.0f, 2.0f}) {
    ImGui::SameLine();
    if (ImGui::SmallButton(FloatText(preset).c_str())) Run("set timescale " + FloatText(preset));
  }
  const PhysicsCounts physics = Physics::Counts();
  ImGui::Text("physics: %d bodies, %d moving, %d contacts, %d in triggers", physics.bodies,
              physics.moving, physics.contacts, physics.triggerPairs);
}

void DevOverlay::StoreTab() {
  const KeyValueStore* store = KeyValueStore::Current();
  if (!store) {
    ImGui::TextUnformatted("No store is open.");
    return;
  }
  // A copy, so a Run inside the loop can change the store without disturbing the iteration.
  const std::vector<std::pair<std::string, StoredValue>> values = store->Snapshot();
  const ImGuiTableFlags flags =
      ImGuiTableFlags_RowBg | ImGuiTableFlags_BordersInnerV | ImGuiTableFlags_ScrollY;
  if (ImGui::BeginTable("store", 3, flags, {0, TableHeight(values.size())})) {
    ImGui::TableSetupColumn("key", ImGuiTableColumnFlags_WidthStretch, 1.2f);
    ImGui::TableSetupColumn("type", ImGuiTableColumnFlags_WidthFixed, 44);
    ImGui::TableSetupColumn("value", ImGuiTableColumnFlags_WidthStretch, 1.0f);
    ImGui::TableSetupScrollFreeze(0, 1);
    ImGui::TableHeadersRow();
    for (const auto& [key, value] : values) {
      // Each row's field is labelled ##value, so the key is what tells their IDs apart.
      ImGui::PushID(key.c_str());
      ImGui::TableNextRow();
      ImGui::TableNextColumn();
      ImGui::TextUnformatted(key.c_str());
      ImGui::TableNextColumn();
      ImGui::TextUnformatted(TypeOf(value));
      ImGui::TableNextColumn();
      // The field shows the stored value until it is being edited; Enter
      // writes what was typed, leaving the field forgets it.
      auto editing = _editing.find(key);
      std::string text = editing != _editing.end() ? editing->second : ValueText(value);
      ImGui::SetNextItemWidth(-1);
      const bool entered = ImGui::InputText(
          "##value", &text,
          ImGuiInputTextFlags_EnterReturnsTrue | ImGuiInputTextFlags_AutoSelectAll);
      _valueFields[key] = {{ImGui::GetItemRectMin().x, ImGui::GetItemRectMin().y},
                           {ImGui::GetItemRectMax().x, ImGui::GetItemRectMax().y}};
      if (ImGui::IsItemActive())
        _editing[key] = text;
      else
        _editing.erase(key);
      if (entered) {
        Run(SetStoreLine(key, TypeOf(value), text));
        _editing.erase(key);
      }
      ImGui::PopID();
    }
    ImGui::EndTable();
  }
  // A new key, or another type for one.
  ImGui::SetNextItemWidth(150);
  ImGui::InputTextWithHint("##newkey", "key", &_newKey);
  ImGui::SameLine();
  ImGui::SetNextItemWidth(70);
  ImGui::Combo("##newtype", &_newType, kTypes, 3);
  ImGui::SameLine();
  ImGui::SetNextItemWidth(120);
  ImGui::InputTextWithHint("##newvalue", "value", &_newValue);
  ImGui::SameLine();
  // An empty key is ignored, and the fields keep their contents after Set. Key Money, type float
  // and value 500 send set store Money float 500.
  if (ImGui::Button("Set") && !_newKey.empty())
    Run(SetStoreLine(_newKey, kTypes[_newType], _newValue));
}

void DevOverlay::SdkTab() {
  if (!_tools.adEntries) {
    ImGui::TextUnformatted("No SDK stand-ins in this run.");
    return;
  }
  // The combo's index is cast to and from AdOutcome, so this order must match the enum's numeric
  // values.
  static const char* const kOutcomes[] = {AdOutcomeName(AdOutcome::Completes),
                                          AdOutcomeName(AdOutcome::Fails),
                                          AdOutcomeName(AdOutcome::ClosedEarly)};
  const std::vector<AdEntry> entries = _tools.adEntries();
  if (!ImGui::BeginTable("ads", 3, ImGuiTableFlags_RowBg | ImGuiTableFlags_ScrollY,
                         {0, TableHeight(entries.size())}))
    return;
  ImGui::TableSetupColumn("ad entry", ImGuiTableColumnFlags_WidthStretch);
  ImGui::TableSetupColumn("outcome", ImGuiTableColumnFlags_WidthFixed, 130);
  ImGui::TableSetupColumn("ready", ImGuiTableColumnFlags_WidthFixed, 50);
  ImGui::TableHeadersRow();
  for (const AdEntry& entry : entries) {
    ImGui::PushID(entry.key.c_str());
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    ImGui::TextUnformatted(entry.key.c_str());
    ImGui::TableNextColumn();
    // A copy of the app's value: the choice shows from the next frame on only if the command
    // changed the entry.
    int outcome = static_cast<int>(entry.outcome);
    ImGui::SetNextItemWidth(-1);
    if (ImGui::Combo("##outcome", &outcome, kOutcomes, 3))
      Run("sdk " + entry.key + " " + AdOutcomeName(static_cast<AdOutcome>(outcome)));
    ImGui::TableNextColumn();
    bool ready = entry.ready;
    if (ImGui::Checkbox("##ready", &ready))
      Run("sdk " + entry.key + " " + (ready ? "ready" : "not_ready"));
    ImGui::PopID();
  }
  ImGui::EndTable();
}

void DevOverlay::SceneTab() {
  const Engine* engine = Engine::TryGet();
  if (!engine) return;
  ImGui::Text("%zu objects; a ticked box is an object's own active flag", engine->ObjectCount());
  ImGui::BeginChild("tree", {0, 520});
  // Roots about to be destroyed are left out of the tree.
  for (const GameObject* root : engine->Roots())
    if (!root->IsDestroyPending()) ObjectNode(*root);
  ImGui::EndChild();
}

std::optional<Rect> DevOverlay::ValueField(const std::string& key) const {
  auto it = _valueFields.find(key);
  if (it == _valueFields.end()) return std::nullopt;
  return it->second;
}

}  // namespace dh::sdl_gl
