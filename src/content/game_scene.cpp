#include "content/game_scene.h"

#include <algorithm>
#include <vector>

#include "content/screens/screen_builder.h"
#include "platform/engine/log.h"

namespace dh::content {
namespace {

struct Part {
  std::string name;
  PartStep build;
  PartStep wire;
};

std::vector<Part>& Parts() {
  static std::vector<Part> parts;
  return parts;
}

Part* FindPart(const std::string& name) {
  for (Part& part : Parts())
    if (part.name == name) return &part;
  return nullptr;
}

// The parts built so far in the scene being built, in the order they were.
std::vector<std::string>& Built() {
  static std::vector<std::string> built;
  return built;
}

void BuildPart(const Part& part) {
  if (part.build) part.build();
  Built().push_back(part.name);
}

}  // namespace

void AddGameScenePart(std::string name, PartStep build, PartStep wire) {
  // The scene file calls the part by its name.
  screens::RegisterCode(name, [name](GameObject*) {
    if (const Part* part = FindPart(name)) BuildPart(*part);
  });
  if (Part* part = FindPart(name)) {  // registering again replaces the part
    part->build = std::move(build);
    part->wire = std::move(wire);
    return;
  }
  Parts().push_back({std::move(name), std::move(build), std::move(wire)});
}

void BuildGameScene() {
  Built().clear();
  screens::ScreenBuilder().Build(kGameSceneFile);
  // A part the file does not list is still built, last, so the scene works.
  std::string unlisted;
  for (const Part& part : Parts()) {
    if (std::find(Built().begin(), Built().end(), part.name) != Built().end()) continue;
    unlisted += (unlisted.empty() ? "" : ", ") + part.name;
    BuildPart(part);
  }
  if (!unlisted.empty())
    Log::Error(std::string(kGameSceneFile) + " does not list the parts " + unlisted +
               "; they are built after the listed ones");
  const std::vector<std::string> built = Built();
  for (const std::string& name : built)
    if (const Part* part = FindPart(name); part && part->wire) part->wire();
  Log::Info("Game scene built from " + std::to_string(built.size()) + " parts");
}

}  // namespace dh::content
