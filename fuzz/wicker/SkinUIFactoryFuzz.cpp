// A third-party skin is outside input. The input is loaded as skin text
// through the skin loader (pre-parse, build, post-open layout) into a skin
// that owns its cells and keeps what the SKIN element tells it (opacity,
// right-click command), then the element handler is reset and everything
// destroyed: every stack, cell and queued command must go without a leak.
//
// The collection bounds are lowered for this target (64 items a collection,
// 256 alive; the product's are 4096 and 16384, tested by the unit tests):
// each item builds its content's cells and widgets, so a skin of a few KB
// at the product's bounds takes tens of seconds under the sanitizers. The
// clamping runs as ever, at the lower numbers.

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "HeadlessSkin.h"
#include "Wicker/AppEngine/CSkinModel.h"
#include "Wicker/AppEngine/CSkinUIFactory.h"
#include "Wicker/AppEngine/ISkinUI.h"
#include "Wicker/AppEngine/SkinItemBounds.h"
#include "Wicker/Layout/ILayoutCell.h"
#include "Wicker/System/CScriptedMessageBoxService.h"

using namespace Wicker;
using namespace Wicker::AppEngine;

namespace {

struct CQuietLog : Core::IMessageLog {
  void Log(int, const char*, unsigned) override {}
};

using Testing::CHeadlessSkin;

} // namespace

// Defined by libFuzzer alone.
extern "C" __attribute__((weak)) int LLVMFuzzerRunDriver(int* argc, char*** argv,
                                                         int (*callback)(const std::uint8_t*, std::size_t));

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  SkinItemBounds::LowerForTesting(64, 256);
  // One skin load runs through the parser, the model, the layout and the
  // widgets: some 80 000 coverage features an input. The entropic
  // schedule's bookkeeping of each feature's frequency took half of every
  // input's time (measured); the plain schedule gets the same coverage
  // feedback at twice the inputs a second. An "-entropic" given on the
  // command line is kept. (The fuzzer reads its flags after this call.)
  // Only under libFuzzer: the corpus replay of the test tree takes every
  // argument for a file.
  if (LLVMFuzzerRunDriver == nullptr)
    return 0;
  static std::vector<char*> arguments;
  static char plain[] = "-entropic=0";
  arguments.assign(*argv, *argv + *argc);
  for (char* argument : arguments)
    if (std::strncmp(argument, "-entropic=", 10) == 0)
      return 0;
  arguments.push_back(plain);
  arguments.push_back(nullptr);
  *argc = static_cast<int>(arguments.size()) - 1;
  *argv = arguments.data();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The first byte's low bit picks a nested skin (transparent without a
  // background) or a skin of its own.
  const bool nested = size > 0 && (data[0] & 1) != 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  // The boxes a load shows (a nested skin's errors) close as nobody chose,
  // as the process-wide service closes them, but unechoed and recorded by
  // a service that goes with the input: the process-wide one keeps every
  // record, which made each input look like a leak to the fuzzer.
  System::CScriptedMessageBoxService boxes;
  boxes.SetEchoUnanswered(false);
  System::IMessageBoxService* previous = System::SetMessageBoxService(&boxes);
  CQuietLog log;
  CSkinParser parser(&log);
  CHeadlessSkin skin(&log, 1.5);
  skin.SetNested(nested);
  {
    CSkinUIFactory factory(&log, &parser, &skin, nullptr, nullptr);
    factory.ParseSkinString(text.c_str(), nullptr);
    factory.GetElementsHandler().ResetContext();
  }
  System::SetMessageBoxService(previous);
  return 0;
}
