#pragma once
// A root widget on the memory back end with an EGL display for the OpenGL
// widgets of the test thread; pixels come from the root's readback.
#include "WidgetTestScene.h"

#include "Wicker/GUI/OpenGL/GLDisplayOfThread.h"

#include <platform/gui/GlContext.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace Wicker::Testing {

inline std::string Hex(std::uint32_t v) {
  char b[16];
  std::snprintf(b, sizeof b, "%08X", v);
  return b;
}

class CGLWidgetScene : public ::testing::Test {
protected:
  void SetUp() override {
    std::string error;
    display = platform::gui::openEglDisplay(error);
    ASSERT_TRUE(display) << error;
    GUI::OpenGL::SetThreadGLDisplay(display.get());
    root = scene.Create(rootWidget, nullptr, platform::gui::Rect::ofSize(0, 0, 160, 120));
    ASSERT_NE(root, nullptr);
    scene.Pump();
  }
  void TearDown() override {
    if (root != nullptr && root->isAlive())
      root->destroy();
    scene.Pump();
    GUI::OpenGL::SetThreadGLDisplay(nullptr);
  }
  /// Pumps, and checks that no context is left current between messages.
  void Pump() {
    scene.Pump();
    EXPECT_FALSE(display->anyCurrent()) << "a context is current between messages";
  }
  std::uint32_t Pixel(int x, int y) {
    Pump();
    return scene.backend_->readback(root->handle()).pixel(x, y);
  }
  void Inject(platform::gui::InputEvent e) {
    e.time = ++clock * 1000;
    scene.backend_->inject(root->handle(), e, e.time);
    Pump();
  }

  CWidgetScene scene;
  std::unique_ptr<platform::gui::GlDisplay> display;
  CRecordingWidget rootWidget;
  platform::gui::Window* root = nullptr;
  std::uint32_t clock = 0;
};

} // namespace Wicker::Testing
