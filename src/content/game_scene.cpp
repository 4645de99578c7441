#include "content/game_scene.h"

#include <vector>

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

}  // namespace

void AddGameScenePart(std::string name, PartStep build, PartStep wire) {
  for (auto& part : Parts())
    if (part.name == name) {  // registering again replaces the part
      part.build = std::move(build);
      part.wire = std::move(wire);
      return;
    }
  Parts().push_back({std::move(name), std::move(build), std::move(wire)});
}

void BuildGameScene() {
  for (auto& part : Parts())
    if (part.build) part.build();
  for (auto& part : Parts())
    if (part.wire) part.wire();
  Log::Info("Game scene built from " + std::to_string(Parts().size()) + " parts");
}

}  // namespace dh::content
