// A skin canvas drawn by a render script: the canvas runs the script's
// command in its drawing pass, scaled by its scale, and the Context the
// script kept from that pass refuses to draw once the pass has ended.
#include <memory>

#include <gtest/gtest.h>

#include "ScriptTestSupport.h"
#include "Wicker/AngelScriptEngine/ScriptGraphicsObjects.h"
#include "Wicker/AppEngine/CScriptCanvasGraphics.h"
#include "Wicker/Graphics/CBitmap.h"

namespace Wicker::AngelScriptEngine {
namespace {

using Testing::Lines;
using Testing::ScriptEngineTest;

std::uint32_t Rgb(const Graphics::IBitmap& bitmap, int x, int y) {
  std::unique_ptr<Graphics::IRGBPixelAccess> access(bitmap.CreatePixelAccess());
  const Graphics::RGBColor c = access->GetPixel(Core::C2DPoint(x, y));
  return (std::uint32_t(c.red) << 16) | (std::uint32_t(c.green) << 8) | c.blue;
}

TEST_F(ScriptEngineTest, ACanvasRunsItsRenderScriptInItsPass) {
  ASSERT_TRUE(engine.RequireInterface("Wk::Graphics"));
  ASSERT_TRUE(
      engine.AddScriptSection("canvas",
                              "Wk::Graphics::Context@ kept;\n"
                              "void render() {\n"
                              "  @kept = Wk::Graphics::GetCurrentContext();\n"
                              "  kept.source.SetRGB(0, 0, 1); kept.path.Rectangle(1, 1, 3, 2); kept.FillPath();\n"
                              "}\n",
                              &log, 0));
  ASSERT_TRUE(engine.Build(&log)) << Lines(log);
  CASCommand render(engine.Compile("render();", &log), true, &log);
  ASSERT_NE(render.Get(), nullptr) << Lines(log);
  AppEngine::CScriptCanvasGraphics canvas(&render, true);
  canvas.SetScale(2.0);
  Graphics::CDIBBitmap bitmap(Core::C2DSize(12, 8), 32);
  std::unique_ptr<Graphics::IDrawSurface> surface(bitmap.CreateDrawSurface(nullptr));
  canvas.Draw(*surface);
  surface.reset();
  // Skin units scaled by 2: the rectangle covers (2, 2) to (8, 6).
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 12; ++x)
      EXPECT_EQ(Rgb(bitmap, x, y), (x >= 2 && x < 8 && y >= 2 && y < 6) ? 0x0000FFu : 0u) << x << "," << y;
  EXPECT_EQ(log.GetAllMessagesCount(), 0) << Lines(log);
  EXPECT_FALSE(Exec("kept.Paint();"));
  EXPECT_NE(Lines(log).find(ScriptGraphics::kExpiredContextText), std::string::npos) << Lines(log);
  EXPECT_TRUE(Exec("@kept = null;"));
}

} // namespace
} // namespace Wicker::AngelScriptEngine
