#pragma once
// The fixture of tests that draw for real: a window without vsync, 720 x 1280
// unless a test's constructor sets `windowSize`, and its renderer, on top of
// another fixture (plain, or one with an engine).
// Without a display the test is skipped; a renderer that cannot start fails it.

#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <glm/vec2.hpp>

#include "backends/sdl_gl/renderer.h"
#include "backends/sdl_gl/sdl_window.h"

namespace dh::test {

template <class Base = ::testing::Test>
class WindowTest : public Base {
 protected:
  void SetUp() override {
    Base::SetUp();
    std::string error;
    sdl_gl::WindowConfig config;
    config.width = windowSize.x;
    config.height = windowSize.y;
    config.fitToScreen = false;
    config.vsync = false;
    window = sdl_gl::SdlWindow::Open(config, error);
    if (!window) GTEST_SKIP() << "no display: " << error;
    ASSERT_TRUE(renderer.Init(error)) << error;
    renderer.SetDrawableSize(window->DrawableSize());
  }

  glm::ivec2 windowSize{720, 1280};
  // Declared before the renderer: its OpenGL context outlives the renderer.
  std::unique_ptr<sdl_gl::SdlWindow> window;
  sdl_gl::Renderer renderer;
};

}  // namespace dh::test
