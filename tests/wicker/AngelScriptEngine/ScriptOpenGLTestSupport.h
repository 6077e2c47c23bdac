#pragma once
// What the OpenGL script tests share: an engine with the "OpenGL" library,
// a render script that draws a red quad over a blue background, and the
// readback of the current context's frame.
#include <cstdint>
#include <memory>
#include <string>

#include <GL/gl.h>
#include <gtest/gtest.h>

#include "ScriptTestSupport.h"

namespace Wicker::AngelScriptEngine::Testing {

inline constexpr int kFrameSide = 64;

/// A red quad over the middle half of the frame, on blue: immediate mode
/// under an identity projection.
inline constexpr const char* kQuadScript = "glViewport(0, 0, 64, 64);\n"
                                           "glDisable(GL_DEPTH_TEST); glDisable(GL_LIGHTING);\n"
                                           "glMatrixMode(GL_PROJECTION); glLoadIdentity();\n"
                                           "glMatrixMode(GL_MODELVIEW); glLoadIdentity();\n"
                                           "glClearColor(0, 0, 1, 1); glClear(GL_COLOR_BUFFER_BIT);\n"
                                           "glColor3f(1.0f, 0.0f, 0.0f);\n"
                                           "glBegin(GL_QUADS);\n"
                                           "glVertex2f(-0.5f, -0.5f); glVertex2f(0.5f, -0.5f);\n"
                                           "glVertex2f(0.5f, 0.5f); glVertex2f(-0.5f, 0.5f);\n"
                                           "glEnd(); glFinish();\n";

/// The pixel (x, y) of the current frame, rows from the bottom, as 0xRRGGBB.
inline std::uint32_t FramePixel(int x, int y) {
  unsigned char rgba[4] = {};
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  return (std::uint32_t(rgba[0]) << 16) | (std::uint32_t(rgba[1]) << 8) | rgba[2];
}

/// Runs the quad script on the current context and checks the frame: red at
/// interior points of the quad, blue outside it (edges are left alone).
inline void DrawQuadAndCheck(CASEngine& engine, CoreUtilities::CMemMessageLog& log) {
  ASSERT_TRUE(engine.RequireInterface("OpenGL"));
  std::unique_ptr<IASScript> script(engine.Compile(kQuadScript, &log));
  ASSERT_NE(script, nullptr) << Lines(log);
  ASSERT_TRUE(script->Execute(&log)) << Lines(log);
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  for (const auto& [x, y] : {std::pair{32, 32}, {20, 20}, {43, 43}, {20, 43}})
    EXPECT_EQ(FramePixel(x, y), 0xFF0000u) << x << "," << y;
  for (const auto& [x, y] : {std::pair{2, 2}, {61, 61}, {8, 32}, {32, 56}})
    EXPECT_EQ(FramePixel(x, y), 0x0000FFu) << x << "," << y;
}

} // namespace Wicker::AngelScriptEngine::Testing
