/*
 * Keeps the screen size in pixels, at least 1 each way, so that an aspect ratio can't divide by
 * zero.
 */
#include "platform/engine/screen.h"

#include <algorithm>

namespace dh {
namespace {
glm::ivec2 g_size{Screen::kReferenceWidth, Screen::kReferenceHeight};
}

int Screen::Width() { return g_size.x; }
int Screen::Height() { return g_size.y; }
void Screen::SetSize(int width, int height) { g_size = {std::max(1, width), std::max(1, height)}; }

}  // namespace dh
