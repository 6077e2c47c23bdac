// Render scripts come with skins. Each input is script text run with the
// "Wk::Graphics" library twice on one engine: inside a drawing pass over a
// small bitmap whose surface is destroyed when the pass ends, and then
// outside every pass, where handles the first run kept in the module's
// globals (a context, its path, a pattern, a bitmap) must refuse to draw.
// Runs are cut at 50 ms.
//
// Texts naming the image files are skipped: random text that writes files
// would do so on the fuzzing machine itself.

#include <cstdint>
#include <memory>
#include <string>

#include "Wicker/AngelScriptEngine/CASEngine.h"
#include "Wicker/Graphics/CBitmap.h"
#include "Wicker/Graphics/CDrawPass.h"
#include "Wicker/Graphics/IDrawSurface.h"

using namespace Wicker;
using namespace Wicker::AngelScriptEngine;

namespace {

struct CQuietLog : Core::IMessageLog {
  void Log(int, const char*, unsigned) override {}
};

CQuietLog gLog;

CASEngine& Engine() {
  static CASEngine* engine = [] {
    auto* made = new CASEngine();
    made->SetRunTimeLimit(std::chrono::milliseconds(50));
    if (!made->Init(&gLog) || !made->RequireInterface("Wk::Graphics"))
      __builtin_trap();
    made->AddScriptSection("main",
                           "Wk::Graphics::Context@ c;\nWk::Graphics::DrawPath@ p;\n"
                           "Wk::Graphics::DrawPattern@ q;\nWk::Graphics::Bitmap@ b;\n",
                           &gLog, 0);
    if (!made->Build(&gLog))
      __builtin_trap();
    return made;
  }();
  return *engine;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (text.find('\0') != std::string::npos || text.find("file") != std::string::npos ||
      text.find("Image") != std::string::npos)
    return 0;
  CASEngine& engine = Engine();
  std::unique_ptr<IASScript> script(engine.Compile(text.c_str(), &gLog, "fuzz", 0));
  if (script == nullptr)
    return 0;
  {
    Graphics::CDIBBitmap bitmap(Core::C2DSize(32, 32), 32);
    std::unique_ptr<Graphics::IDrawSurface> surface(bitmap.CreateDrawSurface(nullptr));
    if (surface == nullptr)
      __builtin_trap();
    Graphics::CDrawPass pass(*surface);
    script->Execute(&gLog);
  }
  script->Execute(&gLog);
  std::unique_ptr<IASScript> reset(engine.Compile("@c = null; @p = null; @q = null; @b = null;", &gLog));
  if (reset != nullptr)
    reset->Execute(&gLog);
  engine.GarbageCollect();
  return 0;
}
