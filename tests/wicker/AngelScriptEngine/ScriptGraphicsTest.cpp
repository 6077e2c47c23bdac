// The script library "Wk::Graphics": its registration, drawing into bitmaps
// and drawing passes with exact pixels, and the lifetimes of script handles
// to contexts, their parts, patterns and bitmaps (the cases run under ASan
// in the sanitizer build, so a reach into a destroyed surface fails there).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "ScriptTestSupport.h"
#include "TempFolder.h"
#include "Wicker/AngelScriptEngine/ScriptGraphics.h"
#include "Wicker/AngelScriptEngine/ScriptGraphicsObjects.h"
#include "Wicker/Graphics/CBitmap.h"
#include "Wicker/Graphics/CDrawPass.h"
#include "Wicker/Graphics/CairoBridge.h"

namespace Wicker::AngelScriptEngine {
namespace {

using Testing::Lines;
using Testing::ScriptEngineTest;

// An RGB pixel as 0xRRGGBB.
std::uint32_t Rgb(const Graphics::IBitmap& bitmap, int x, int y) {
  // The colour is packed without alpha: red 1, green 2 and blue 3 give 0x010203. A pixel that was
  // never drawn in a new bitmap therefore reads as 0, the same as black.
  std::unique_ptr<Graphics::IRGBPixelAccess> access(bitmap.CreatePixelAccess());
  const Graphics::RGBColor c = access->GetPixel(Core::C2DPoint(x, y));
  return (std::uint32_t(c.red) << 16) | (std::uint32_t(c.green) << 8) | c.blue;
}

// Adds the graphics library to the engine fixture, with one helper for bitmaps that a script
// builds and returns and another for scripts that draw inside a pass. Both hand back a bitmap
// whose pixels the test can then inspect.
class ScriptGraphicsTest : public ScriptEngineTest {
protected:
  void SetUp() override {
    // The base creates the engine, so it runs first. The Bitmap type can be looked up only after
    // the library has been registered by RequireInterface.
    ScriptEngineTest::SetUp();
    ASSERT_TRUE(engine.RequireInterface("Wk::Graphics"));
    // The trailing @ asks for the handle type. BitmapOf passes this id both to the compiler and to
    // Evaluate, which then stores a handle in a pointer instead of assigning a bitmap object.
    bitmapHandle = engine.GetEngine()->GetTypeIdByDecl("Wk::Graphics::Bitmap@");
    ASSERT_GT(bitmapHandle, 0);
  }

  /// The bitmap a snippet returns (null when it failed or returned null).
  std::unique_ptr<ScriptGraphics::CBitmapWrapper, void (*)(ScriptGraphics::CBitmapWrapper*)>
  BitmapOf(const std::string& code) {
    // Stays null if the snippet doesn't compile, fails while running or returns null, so a caller
    // can't tell these apart without the log.
    ScriptGraphics::CBitmapWrapper* bitmap = nullptr;
    std::unique_ptr<IASScript> script(engine.CompileWithReturnType(code.c_str(), bitmapHandle, &log));
    if (script != nullptr)
      script->Evaluate(&bitmap, bitmapHandle, &log);
    // The bitmap is counted by reference, so the deleter gives back the one reference Evaluate
    // delivered instead of deleting the object. The script itself is gone by then; the bitmap
    // lives on through that reference.
    return {bitmap, [](ScriptGraphics::CBitmapWrapper* b) {
              if (b != nullptr)
                b->Release();
            }};
  }

  /// Runs code as a drawing pass over a 20 x 16 bitmap of its own.
  std::unique_ptr<Graphics::CDIBBitmap> DrawPass(const char* code, bool* finished = nullptr) {
    auto bitmap = std::make_unique<Graphics::CDIBBitmap>(Core::C2DSize(20, 16), 32);
    // Declared after the bitmap it draws into, so it is destroyed first when the function ends.
    std::unique_ptr<Graphics::IDrawSurface> surface(bitmap->CreateDrawSurface(nullptr));
    EXPECT_NE(surface, nullptr);
    {
      // The inner block ends the pass before the surface is destroyed and before the caller reads
      // pixels. The script must run within it, because only then is there a current Context.
      Graphics::CDrawPass pass(*surface);
      const bool ran = Exec(code);
      if (finished != nullptr)
        *finished = ran;
    }
    return bitmap;
  }

  // Searches the whole log, so a test that looks for the same text repeatedly has to clear the log
  // in between.
  bool Logged(const char* text) const { return Lines(log).find(text) != std::string::npos; }

  int bitmapHandle = 0;
};

TEST(ScriptGraphicsRegistration, EveryDeclarationIsAcceptedAndTheNamespaceComesBack) {
  CASEngine engine;
  ASSERT_TRUE(engine.Init(nullptr));
  asIScriptEngine* e = engine.GetEngine();
  // A default namespace other than the empty one is set first, so the check further down shows
  // that registration puts back what it found rather than simply clearing it.
  e->SetDefaultNamespace("Outer");
  ScriptRegistrations results;
  // Called directly, not through RequireInterface, to get at the result of each single
  // registration.
  RegisterScriptGraphics(e, &results);
  // 6 enumerations with 22 values; 10 types, each with the two count
  // behaviours (the parts of a Context count on it); 53 methods and 4
  // global functions.
  ASSERT_EQ(results.size(), 28u + 10 * 3 + 53 + 4);
  for (const auto& [declaration, result] : results)
    EXPECT_GE(result, 0) << declaration;
  EXPECT_STREQ(e->GetDefaultNamespace(), "Outer");
  // The declaration below names Context and the function without a prefix, so it resolves only
  // while this namespace is the default one.
  e->SetDefaultNamespace("Wk::Graphics");
  EXPECT_NE(e->GetGlobalFunctionByDecl("Context@ GetCurrentContext()"), nullptr);
  e->SetDefaultNamespace("");
}

TEST_F(ScriptGraphicsTest, ASecondRequestRegistersNothingTwice) {
  // The fixture has already required the library once. The second request must succeed without
  // registering again, which would be reported as an error, and the names must still work.
  EXPECT_TRUE(engine.RequireInterface("Wk::Graphics"));
  EXPECT_EQ(log.GetAllMessagesCount(), 0) << Lines(log);
  EXPECT_TRUE(Exec("Wk::Graphics::PatternExtend e = Wk::Graphics::kExtendPad; if (e != 3) print(\"wrong\");"))
      << Lines(log);
  EXPECT_EQ(log.GetAllMessagesCount(), 0) << Lines(log);
}

// A known rectangle, drawn into a Context of a bitmap and into the Context of
// a drawing pass: whole-pixel edges, so every pixel is exact.
TEST_F(ScriptGraphicsTest, ARectangleLandsOnExactlyItsPixels) {
  // Both scripts below declare a Context named c before this text, so the same drawing commands
  // run on a bitmap's Context and on that of a pass.
  const char* body = "c.source.SetRGB(1, 0, 0); c.path.Rectangle(4, 3, 8, 6); c.FillPath();\n";
  auto check = [](const Graphics::IBitmap& bitmap, const char* what) {
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 20; ++x) {
        // The right and lower edges are exclusive: x runs from 4 to 4 + 8 - 1 = 11 and y from 3 to
        // 3 + 6 - 1 = 8.
        const bool inside = x >= 4 && x < 12 && y >= 3 && y < 9;
        // Stops this check at the first wrong pixel; a shifted rectangle would otherwise produce a
        // long list of failures.
        ASSERT_EQ(Rgb(bitmap, x, y), inside ? 0xFF0000u : 0u) << what << " at " << x << "," << y;
      }
  };
  auto built = BitmapOf(std::string("Wk::Graphics::Bitmap@ b = Wk::Graphics::CreateBitmap(20, 16);\n"
                                    "Wk::Graphics::Context@ c = b.BuildContext();\n") +
                        body + "return b;");
  ASSERT_NE(built, nullptr) << Lines(log);
  EXPECT_EQ(built->GetWidth(), 20);
  EXPECT_EQ(built->GetHeight(), 16);
  check(built->GetBitmap(), "bitmap");
  auto passed =
      DrawPass((std::string("Wk::Graphics::Context@ c = Wk::Graphics::GetCurrentContext();\n") + body).c_str());
  // DrawPass returns only after its pass has ended, so the pixels read here are the finished
  // drawing.
  check(*passed, "pass");
  EXPECT_EQ(log.GetAllMessagesCount(), 0) << Lines(log);
}

// Rotations that agree: each pair draws the same pixels, a bar turned round
// the bitmap's centre.
TEST_F(ScriptGraphicsTest, RotationsAgreeModuloAFullTurn) {
  // The angles of a pair differ by whole turns: 450 - 360 = 90, -630 + 720 = 90, 390 - 360 = 30.
  // The pair at 30 degrees is the strictest, because its slanted edges cover pixels partly and
  // small differences in the transform could show.
  const std::pair<const char*, const char*> pairs[] = {
      {"450", "90"}, {"-90", "270"}, {"360", "0"}, {"-630", "90"}, {"30", "390"}};
  // The translation comes before the rotation, so the turn is about the point (10, 10). The bar
  // then reaches 8 units out from there and is 4 units thick.
  auto draw = [&](const char* degrees) {
    return BitmapOf(std::string("Wk::Graphics::Bitmap@ b = Wk::Graphics::CreateBitmap(20, 20);\n"
                                "Wk::Graphics::Context@ c = b.BuildContext();\n"
                                "c.transform.Translate(10, 10); c.transform.Rotate(") +
                    degrees +
                    ");\n"
                    "c.source.SetRGB(0, 1, 0); c.path.Rectangle(0, -2, 8, 4); c.FillPath(); return b;");
  };
  for (const auto& [a, b] : pairs) {
    auto first = draw(a);
    auto second = draw(b);
    ASSERT_NE(first, nullptr) << Lines(log);
    ASSERT_NE(second, nullptr) << Lines(log);
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x)
        ASSERT_EQ(Rgb(first->GetBitmap(), x, y), Rgb(second->GetBitmap(), x, y))
            << a << " vs " << b << " at " << x << "," << y;
  }
  // A quarter turn takes +x to +y: the bar of 90 degrees stands below the centre.
  auto quarter = draw("90");
  // Turned by 90 degrees, the bar covers x from 8 to 12 and y from 10 to 18. The other two points
  // rule out a bar that wasn't turned, at (15, 10), and one turned the other way, at (10, 5).
  EXPECT_EQ(Rgb(quarter->GetBitmap(), 10, 15), 0x00FF00u);
  EXPECT_EQ(Rgb(quarter->GetBitmap(), 15, 10), 0u);
  EXPECT_EQ(Rgb(quarter->GetBitmap(), 10, 5), 0u);
}

TEST_F(ScriptGraphicsTest, BitmapSourcesMasksAndPatterns) {
  // A bitmap source placed with x = 10, y = 20 shows its pixel (10, 20) at the origin.
  auto shown = BitmapOf("Wk::Graphics::Bitmap@ src = Wk::Graphics::CreateBitmap(40, 40);\n"
                        "Wk::Graphics::Context@ s = src.BuildContext();\n"
                        "s.source.SetRGB(0, 0, 1); s.path.Rectangle(10, 20, 1, 1); s.FillPath();\n"
                        "Wk::Graphics::Bitmap@ b = Wk::Graphics::CreateBitmap(4, 4);\n"
                        "Wk::Graphics::Context@ c = b.BuildContext();\n"
                        "c.source.SetBitmap(src, 10, 20); c.Paint(); return b;");
  ASSERT_NE(shown, nullptr) << Lines(log);
  // The source has a single blue pixel at (10, 20). Its right neighbour, shown at (1, 0), was
  // never painted, so an offset wrong by one or with the wrong sign would be noticed.
  EXPECT_EQ(Rgb(shown->GetBitmap(), 0, 0), 0x0000FFu);
  EXPECT_EQ(Rgb(shown->GetBitmap(), 1, 0), 0u);
  // With no mask ever selected, PaintWithMask paints like Paint; a pattern
  // made by the factory and a gradient select as source.
  auto painted = BitmapOf("Wk::Graphics::Bitmap@ b = Wk::Graphics::CreateBitmap(4, 2);\n"
                          "Wk::Graphics::Context@ c = b.BuildContext();\n"
                          "c.source.SetRGB(1, 1, 1); c.PaintWithMask();\n"
                          "Wk::Graphics::DrawPattern@ p = c.patterns.NewRGB(1, 0, 0);\n"
                          "p.SelectAsSource(); c.path.Rectangle(0, 1, 4, 1); c.FillPath(); return b;");
  ASSERT_NE(painted, nullptr) << Lines(log);
  // The white paint covers both rows, then the red pattern fills only row 1. White in row 0 shows
  // that painting without a mask worked, and red in row 1 that the pattern replaced the source.
  EXPECT_EQ(Rgb(painted->GetBitmap(), 2, 0), 0xFFFFFFu);
  EXPECT_EQ(Rgb(painted->GetBitmap(), 2, 1), 0xFF0000u);
  auto gradient = BitmapOf("Wk::Graphics::Bitmap@ b = Wk::Graphics::CreateBitmap(2, 1);\n"
                           "Wk::Graphics::Context@ c = b.BuildContext();\n"
                           "Wk::Graphics::GradientDrawPattern@ g = c.patterns.NewLinearGradient(0, 0, 2, 0);\n"
                           "g.AddColorStopRGB(0, 0, 0, 0); g.AddColorStopRGB(0.5, 0, 0, 0);\n"
                           "g.AddColorStopRGB(0.5, 1, 1, 1); g.AddColorStopRGB(1, 1, 1, 1);\n"
                           "g.SetExtend(Wk::Graphics::kExtendPad); g.SelectAsSource(); c.Paint(); return b;");
  ASSERT_NE(gradient, nullptr) << Lines(log);
  // The gradient runs from x = 0 to x = 2 with two stops at 0.5, which makes a hard edge at x = 1.
  // The pixel centres lie at 0.25 and 0.75 of the way, so one is fully black and the other fully
  // white.
  EXPECT_EQ(Rgb(gradient->GetBitmap(), 0, 0), 0u);
  EXPECT_EQ(Rgb(gradient->GetBitmap(), 1, 0), 0xFFFFFFu);
}

TEST_F(ScriptGraphicsTest, FilesAndRefusedBitmaps) {
  lmx::test::TempFolder folder("wkgfx");
  // The name says JPEG on purpose: saving ignores the extension and writes PNG, while loading goes
  // by it. The same file therefore fails to load here and loads after it is renamed.
  const std::string path = folder.path() + "/saved.jpg";
  const std::string save = "Wk::Graphics::Bitmap@ b = Wk::Graphics::CreateBitmap(3, 2);\n"
                           "Wk::Graphics::Context@ c = b.BuildContext(); c.source.SetRGB(1, 0, 0); c.Paint();\n"
                           "if (!Wk::Graphics::SaveImageFile(b, \"" +
                           path + "\")) print(\"not saved\");";
  EXPECT_TRUE(Exec(save.c_str())) << Lines(log);
  std::ifstream file(path, std::ios::binary);
  // A PNG file begins with an eight-byte signature whose second to fourth bytes are the letters
  // PNG, so the comparison skips the first byte.
  char signature[8] = {};
  file.read(signature, 8);
  EXPECT_EQ(std::string(signature + 1, 3), "PNG") << "a JPEG name still gets PNG data";
  auto loaded = BitmapOf("return Wk::Graphics::LoadImageFile(\"" + path + "\");");
  EXPECT_EQ(loaded, nullptr) << "the loader goes by the extension: .jpg is read as a bitmap file";
  // The extension counts in any case.
  std::rename(path.c_str(), (folder.path() + "/saved.PnG").c_str());
  loaded = BitmapOf("return Wk::Graphics::LoadImageFile(\"" + folder.path() + "/saved.PnG\");");
  ASSERT_NE(loaded, nullptr) << Lines(log);
  EXPECT_EQ(loaded->GetWidth(), 3);
  // The last pixel of the 3 x 2 picture, so the whole area has come back and not just its first
  // row.
  EXPECT_EQ(Rgb(loaded->GetBitmap(), 2, 1), 0xFF0000u);
  // An SVG picture at its natural size.
  std::ofstream(folder.file("box.SVG")) << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"6\">"
                                           "<rect width=\"10\" height=\"6\" fill=\"#00ff00\"/></svg>";
  loaded = BitmapOf("return Wk::Graphics::LoadImageFile(\"" + folder.file("box.SVG") + "\");");
  ASSERT_NE(loaded, nullptr) << Lines(log);
  // The size comes from the picture's own width and height, as the script gives none. The
  // extension is in capitals here too.
  EXPECT_EQ(loaded->GetWidth(), 10);
  EXPECT_EQ(loaded->GetHeight(), 6);
  EXPECT_EQ(Rgb(loaded->GetBitmap(), 5, 3), 0x00FF00u);
  // An empty file name, a zero or negative side and a pixel format of 16 must yield no bitmap.
  // BitmapOf returns null for a script exception as well, so this leaves open in which way the
  // request is refused.
  for (const char* code : {"return Wk::Graphics::LoadImageFile(\"\");", "return Wk::Graphics::CreateBitmap(0, 4);",
                           "return Wk::Graphics::CreateBitmap(4, -1);",
                           "return Wk::Graphics::CreateBitmap(4, 4, Wk::Graphics::EPixelFormat(16));"})
    EXPECT_EQ(BitmapOf(code), nullptr) << code;
  // The formats of 8 and 24 bits are accepted. The returned bitmap is a temporary, and its
  // reference is released at the end of the statement.
  EXPECT_NE(BitmapOf("return Wk::Graphics::CreateBitmap(4, 4, Wk::Graphics::k8Bits);"), nullptr) << Lines(log);
  EXPECT_NE(BitmapOf("return Wk::Graphics::CreateBitmap(4, 4, Wk::Graphics::k24Bits);"), nullptr) << Lines(log);
}

// A canvas script of every kind of drawing, saved as the screenshot
// "script_graphics.png": a radial gradient, a stroked arc and curve, text
// written and text as a path, a clip.
TEST_F(ScriptGraphicsTest, ACanvasOfEveryKindOfDrawing) {
  auto shot = BitmapOf("Wk::Graphics::Bitmap@ b = Wk::Graphics::CreateBitmap(160, 100);\n"
                       "Wk::Graphics::Context@ c = b.BuildContext();\n"
                       "c.source.SetRGB(1, 1, 1); c.Paint();\n"
                       "Wk::Graphics::GradientDrawPattern@ g = c.patterns.NewRadialGradient(40, 50, 2, 40, 50, 30);\n"
                       "g.AddColorStopRGB(0, 1, 1, 0); g.AddColorStopRGBA(1, 1, 0, 0, 0.2); g.SelectAsSource();\n"
                       "c.path.Arc(40, 50, 30, 0, 360); c.FillPath();\n"
                       "c.source.SetRGB(0, 0, 0.6); c.settings.lineWidth = 3; c.StrokePath(); c.path.Clear();\n"
                       "c.path.MoveTo(80, 90); c.path.CurveTo(100, 10, 130, 10, 150, 90); c.StrokePath();\n"
                       "c.path.Clear();\n"
                       "c.font.SelectFontFace(\"DejaVu Sans\", Wk::Graphics::kFontSlantNormal,"
                       " Wk::Graphics::kFontWeightBold);\n"
                       "c.font.SetFontSize(14); c.source.SetRGB(0, 0, 0);\n"
                       "c.path.MoveTo(84, 30); c.WriteText(\"Wicker\");\n"
                       "c.path.MoveTo(84, 60); c.path.Text(\"path\"); c.source.SetRGB(0, 0.5, 0); c.FillPath();\n"
                       "c.path.Clear(); c.SaveState(); c.path.Rectangle(0, 90, 40, 10); c.ClipWithPath();\n"
                       "c.path.Clear(); c.source.SetRGB(0.5, 0, 0.5); c.Paint(); c.RestoreState();\n"
                       "return b;");
  ASSERT_NE(shot, nullptr) << Lines(log);
  // Refers into the bitmap held by shot, so shot has to stay alive through all the checks below.
  const Graphics::IBitmap& b = shot->GetBitmap();
  // The gradient's inner circle has radius 2 about (40, 50), so this pixel lies wholly within it
  // and takes the colour of stop 0, yellow without any blend.
  EXPECT_EQ(Rgb(b, 40, 50), 0xFFFF00u) << "the gradient's inner colour at its centre";
  // The clip rectangle spans x from 0 to 40 and y from 90 to 100. A channel of 0.5 is stored as
  // 0x80. The point (60, 95) at the same height is outside and must still be white, so the paint
  // did not spread.
  EXPECT_EQ(Rgb(b, 20, 95), 0x800080u) << "the clipped paint";
  EXPECT_EQ(Rgb(b, 60, 95), 0xFFFFFFu) << "outside the clip";
  // Both texts are tested by counting pixels of the exact text colour in a box around their
  // baselines at y = 30 and y = 60. Blended edge pixels don't count, and the curve crossing the
  // area is blue. The limit of 20 is a low bound that leaves room for differences in how fonts are
  // rendered.
  int written = 0, filled = 0;
  for (int y = 14; y < 34; ++y)
    for (int x = 84; x < 150; ++x)
      written += Rgb(b, x, y) == 0u;
  for (int y = 44; y < 64; ++y)
    for (int x = 84; x < 130; ++x)
      filled += Rgb(b, x, y) == 0x008000u;
  EXPECT_GT(written, 20) << "the written text";
  EXPECT_GT(filled, 20) << "the text path";
  EXPECT_EQ(log.GetAllMessagesCount(), 0) << Lines(log);
#ifdef LMX_SCREENSHOT_DIR
  // Compiled in only when the build defines the directory; the checks above don't depend on it.
  std::filesystem::create_directories(LMX_SCREENSHOT_DIR);
  const std::string path = std::string(LMX_SCREENSHOT_DIR) + "/script_graphics.png";
  // The writer takes a non-const bitmap, while the wrapper hands out a const one.
  EXPECT_TRUE(Graphics::WriteBitmapToPNG(const_cast<Graphics::IBitmap&>(b), path.c_str()));
#endif
}

// --- lifetimes ---------------------------------------------------------------------

TEST_F(ScriptGraphicsTest, NoContextOutsideADrawingPass) {
  // Without a pass the function returns null and raises no exception. The printed word proves that
  // the condition was met, which a successful run alone would not.
  EXPECT_TRUE(Exec("if (Wk::Graphics::GetCurrentContext() is null) print(\"none\");")) << Lines(log);
  EXPECT_TRUE(Logged("none")) << Lines(log);
}

// Handles a script keeps past its pass: the Context, each part of it, and a
// pattern it made. The pass's surface is destroyed at the pass's end, so
// any reach into it after the pass is a use after free under ASan.
TEST_F(ScriptGraphicsTest, HandlesKeptPastThePassRaiseAScriptException) {
  ASSERT_TRUE(engine.AddScriptSection("kept",
                                      "Wk::Graphics::Context@ context;\n"
                                      "Wk::Graphics::DrawPath@ path;\n"
                                      "Wk::Graphics::DrawSettings@ settings;\n"
                                      "Wk::Graphics::DrawTransform@ transform;\n"
                                      "Wk::Graphics::DrawPatternSelect@ source;\n"
                                      "Wk::Graphics::DrawPatternFactory@ patterns;\n"
                                      "Wk::Graphics::DrawFont@ font;\n"
                                      "Wk::Graphics::DrawPattern@ pattern;\n"
                                      "Wk::Graphics::GradientDrawPattern@ gradient;\n"
                                      "void Keep() {\n"
                                      "  @context = Wk::Graphics::GetCurrentContext();\n"
                                      "  @path = context.path; @settings = context.settings;\n"
                                      "  @transform = context.transform; @source = context.source;\n"
                                      "  @patterns = context.patterns; @font = context.font;\n"
                                      "  @pattern = patterns.NewRGB(1, 0, 0);\n"
                                      "  @gradient = patterns.NewLinearGradient(0, 0, 1, 1);\n"
                                      "  pattern.SelectAsSource(); path.Rectangle(0, 0, 2, 2); context.FillPath();\n"
                                      "}\n",
                                      &log, 0));
  // The handles are globals of the module so that they outlive the single Exec that fills them.
  // Every later snippet reaches them by name, which requires this Build.
  ASSERT_TRUE(engine.Build(&log)) << Lines(log);
  {
    auto bitmap = std::make_unique<Graphics::CDIBBitmap>(Core::C2DSize(4, 4), 32);
    std::unique_ptr<Graphics::IDrawSurface> surface(bitmap->CreateDrawSurface(nullptr));
    // Declared last, so it ends first, followed by the surface and then the bitmap. After this
    // block the kept handles refer to a pass whose surface no longer exists.
    Graphics::CDrawPass pass(*surface);
    ASSERT_TRUE(Exec("Keep();")) << Lines(log);
    // Read while the pass is still open. It shows that the pattern, the path and the Context
    // worked through their kept handles, so the later refusals are due to the end of the pass.
    EXPECT_EQ(Rgb(*bitmap, 1, 1), 0xFF0000u);
  }
  // The uses cover the Context's methods, fetching a part from it, methods and property writes on
  // every kept part, and both kinds of pattern. Each must end in a script exception before it
  // touches the surface.
  const char* uses[] = {"context.Paint();",
                        "context.StrokePath();",
                        "context.WriteText(\"x\");",
                        "context.SaveState();",
                        "Wk::Graphics::DrawPath@ p = context.path; p.LineTo(1, 1);",
                        "path.MoveTo(1, 1);",
                        "path.Text(\"x\");",
                        "settings.lineWidth = 2;",
                        "settings.compositingOperator = Wk::Graphics::kDrawOpXor;",
                        "transform.Rotate(45);",
                        "source.SetRGB(1, 1, 1);",
                        "Wk::Graphics::Bitmap@ b = Wk::Graphics::CreateBitmap(2, 2); source.SetBitmap(b);",
                        "patterns.NewRGB(1, 1, 1);",
                        "font.SetFontSize(12);",
                        "pattern.SelectAsSource();",
                        "pattern.SetFilter(Wk::Graphics::kFilterBest);",
                        "gradient.AddColorStopRGB(0, 1, 1, 1);",
                        "gradient.SelectAsMask();"};
  for (const char* use : uses) {
    // Without clearing, the message of an earlier use would satisfy the search for the next one.
    log.Clear();
    EXPECT_FALSE(Exec(use)) << use;
    // The text matters as much as the failure: a snippet that doesn't compile or that meets a null
    // handle also makes Exec return false, but with a different message.
    EXPECT_TRUE(Logged(ScriptGraphics::kExpiredContextText)) << use << "\n" << Lines(log);
  }
  // Dropping the handles after the pass touches nothing of the surface.
  EXPECT_TRUE(Exec("@context = null; @path = null; @settings = null; @transform = null; @source = null;\n"
                   "@patterns = null; @font = null; @pattern = null; @gradient = null;"))
      << Lines(log);
}

// A pass nested in another: the outer pass's Context stays usable inside and
// after the inner one, the inner one's expires with the inner pass.
TEST_F(ScriptGraphicsTest, NestedPassesExpireInReverseOrder) {
  ASSERT_TRUE(engine.AddScriptSection("nested",
                                      "Wk::Graphics::Context@ outer;\nWk::Graphics::Context@ inner;\n"
                                      "void KeepOuter() { @outer = Wk::Graphics::GetCurrentContext(); }\n"
                                      "void KeepInner() { @inner = Wk::Graphics::GetCurrentContext(); }\n",
                                      &log, 0));
  ASSERT_TRUE(engine.Build(&log)) << Lines(log);
  Graphics::CDIBBitmap a(Core::C2DSize(2, 2), 32);
  Graphics::CDIBBitmap b(Core::C2DSize(2, 2), 32);
  // Both surfaces live until the end of the test, outside the blocks of the passes. When a Context
  // expires below, the cause is the end of its pass and not the loss of its surface.
  std::unique_ptr<Graphics::IDrawSurface> outerSurface(a.CreateDrawSurface(nullptr));
  std::unique_ptr<Graphics::IDrawSurface> innerSurface(b.CreateDrawSurface(nullptr));
  {
    Graphics::CDrawPass outerPass(*outerSurface);
    ASSERT_TRUE(Exec("KeepOuter();")) << Lines(log);
    {
      Graphics::CDrawPass innerPass(*innerSurface);
      // Both Contexts are used while the inner pass is the current one. The outer one must still
      // draw into its own bitmap, not into that of the inner pass.
      ASSERT_TRUE(Exec("KeepInner(); inner.source.SetRGB(0, 1, 0); inner.Paint();"
                       "outer.source.SetRGB(0, 0, 1); outer.Paint();"))
          << Lines(log);
    }
    // The inner pass has ended and the outer one is still open, so only the inner Context refuses.
    // The next line shows that the outer one goes on working.
    EXPECT_FALSE(Exec("inner.Paint();"));
    EXPECT_TRUE(Exec("outer.source.SetRGB(1, 0, 0); outer.path.Rectangle(0, 0, 1, 1); outer.FillPath();"))
        << Lines(log);
  }
  EXPECT_EQ(Rgb(b, 0, 0), 0x00FF00u);
  // Bitmap a was painted blue during the inner pass, and then its top left pixel was painted red
  // after it. The red at (0, 0) and the blue at (1, 1) prove that both drawings arrived.
  EXPECT_EQ(Rgb(a, 0, 0), 0xFF0000u);
  EXPECT_EQ(Rgb(a, 1, 1), 0x0000FFu);
  // Now the outer pass is over as well, and its Context refuses in turn.
  EXPECT_FALSE(Exec("outer.Paint();"));
  EXPECT_TRUE(Exec("@outer = null; @inner = null;"));
}

// Handles over bitmaps whose last script handle went first: the Context
// built on a temporary bitmap, a part that outlives its Context's handle,
// and a bitmap source dropped before painting.
TEST_F(ScriptGraphicsTest, ContextsAndPartsKeepWhatTheyDrawInto) {
  auto drawn = BitmapOf("Wk::Graphics::Context@ c = Wk::Graphics::CreateBitmap(4, 4).BuildContext();\n"
                        "c.source.SetRGB(1, 1, 1); c.Paint();\n"
                        "Wk::Graphics::DrawPath@ p = Wk::Graphics::CreateBitmap(4, 4).BuildContext().path;\n"
                        "p.Rectangle(0, 0, 2, 2); @c = null; p.Clear();\n"
                        "Wk::Graphics::Bitmap@ b = Wk::Graphics::CreateBitmap(4, 4);\n"
                        "Wk::Graphics::Context@ d = b.BuildContext();\n"
                        "Wk::Graphics::Bitmap@ src = Wk::Graphics::CreateBitmap(4, 4);\n"
                        "Wk::Graphics::Context@ s = src.BuildContext(); s.source.SetRGB(1, 0, 1); s.Paint();\n"
                        "@s = null; d.source.SetBitmap(src); @src = null;\n"
                        "Wk::Graphics::GetCurrentContext();\n"
                        "d.Paint(); @d = null; return b;");
  ASSERT_NE(drawn, nullptr) << Lines(log);
  // The magenta comes from a source bitmap whose script handles were both dropped before Paint.
  // The colour arrives only if the selected source keeps its bitmap alive, and the returned bitmap
  // must also survive its Context.
  EXPECT_EQ(Rgb(drawn->GetBitmap(), 3, 3), 0xFF00FFu);
  // The Context and the part handles released inside one expression.
  EXPECT_TRUE(Exec("Wk::Graphics::CreateBitmap(4, 4).BuildContext().path.Rectangle(0, 0, 1, 1);\n"
                   "Wk::Graphics::CreateBitmap(4, 4).BuildContext().patterns.NewRGB(1, 0, 0).SelectAsSource();"))
      << Lines(log);
  // Only errors are counted, so a warning or a plain message from these snippets would not fail
  // the test.
  EXPECT_EQ(log.GetMessagesCount(Core::IMessageLog::kError), 0) << Lines(log);
}

TEST_F(ScriptGraphicsTest, ANullHandleRaisesTheEnginesException) {
  // No pass is open, so the handle is null from the start. AngelScript itself raises this
  // exception, and its text differs from the one for an expired Context, which lets a script
  // writer tell the two cases apart.
  EXPECT_FALSE(Exec("Wk::Graphics::Context@ c = Wk::Graphics::GetCurrentContext(); c.Paint();"));
  EXPECT_TRUE(Logged("Null pointer access")) << Lines(log);
}

} // namespace
} // namespace Wicker::AngelScriptEngine
