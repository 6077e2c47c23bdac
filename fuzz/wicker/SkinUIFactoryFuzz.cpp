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
#include <memory>
#include <string>
#include <vector>

#include "HeadlessSkin.h"
#include "Wicker/AppEngine/CSkinModel.h"
#include "Wicker/AppEngine/CSkinUIFactory.h"
#include "Wicker/AppEngine/ISkinUI.h"
#include "Wicker/AppEngine/SkinItemBounds.h"
#include "Wicker/Layout/ILayoutCell.h"

using namespace Wicker;
using namespace Wicker::AppEngine;

namespace {

struct CQuietLog : Core::IMessageLog {
  void Log(int, const char*, unsigned) override {}
};

using Testing::CHeadlessSkin;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SkinItemBounds::LowerForTesting(64, 256);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The first byte's low bit picks a nested skin (transparent without a
  // background) or a skin of its own.
  const bool nested = size > 0 && (data[0] & 1) != 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  CQuietLog log;
  CSkinParser parser(&log);
  CHeadlessSkin skin(&log, 1.5);
  skin.SetNested(nested);
  {
    CSkinUIFactory factory(&log, &parser, &skin, nullptr, nullptr);
    factory.ParseSkinString(text.c_str(), nullptr);
    factory.GetElementsHandler().ResetContext();
  }
  return 0;
}
