// The developer overlay of a build without Dear ImGui: it never opens.

#include "dev_overlay.h"

namespace dh::sdl_gl {

struct DevOverlay::Gui {};

DevOverlay::DevOverlay(SdlWindow&, DeveloperTools tools) : _tools(std::move(tools)) {}
DevOverlay::~DevOverlay() = default;
bool DevOverlay::Handle(const SDL_Event&) { return false; }
void DevOverlay::Draw(const FrameStats&) {}
std::optional<Rect> DevOverlay::ValueField(const std::string&) const { return std::nullopt; }

}  // namespace dh::sdl_gl
