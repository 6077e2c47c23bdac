// SVG documents come from skins and dropped files: any bytes must give an
// image or null, never a crash or a hang, and an image must hold what the
// drawing side relies on (1 + 3k finite points per path, gradients for
// gradient paints, ordered stops, a finite size).
#include "platform/svg/SvgImage.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void check(bool ok) {
  if (!ok) {
    std::abort();
  }
}

void checkPaint(const NSVGpaint& p) {
  check(p.type >= NSVG_PAINT_NONE && p.type <= NSVG_PAINT_RADIAL_GRADIENT);
  const bool gradient = p.type == NSVG_PAINT_LINEAR_GRADIENT || p.type == NSVG_PAINT_RADIAL_GRADIENT;
  check(gradient == (p.gradient != nullptr));
  if (!gradient) {
    return;
  }
  const NSVGgradient& g = *p.gradient;
  check(g.nstops > 0 && g.stops != nullptr);
  check(g.spread >= NSVG_SPREAD_PAD && g.spread <= NSVG_SPREAD_REPEAT);
  for (float v : g.xform) {
    check(std::isfinite(v));
  }
  check(std::isfinite(g.fx) && std::isfinite(g.fy));
  for (int i = 0; i < g.nstops; ++i) {
    check(g.stops[i].offset >= 0 && g.stops[i].offset <= 1);
    check(i == 0 || g.stops[i].offset >= g.stops[i - 1].offset);
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size); // zero-terminated copy
  for (const char* units : {"px", "mm"}) {
    NSVGimage* image = nsvgParse(text.data(), units, 96);
    if (!image) {
      continue;
    }
    check(std::isfinite(image->width) && image->width >= 0);
    check(std::isfinite(image->height) && image->height >= 0);
    for (const NSVGshape* s = image->shapes; s; s = s->next) {
      check(s->opacity >= 0 && s->opacity <= 1);
      check(std::isfinite(s->strokeWidth) && s->strokeWidth >= 0);
      check(s->fillRule == NSVG_FILLRULE_NONZERO || s->fillRule == NSVG_FILLRULE_EVENODD);
      checkPaint(s->fill);
      checkPaint(s->stroke);
      check(s->paths != nullptr);
      for (const NSVGpath* p = s->paths; p; p = p->next) {
        check(p->npts >= 4 && (p->npts - 1) % 3 == 0);
        for (int i = 0; i < p->npts * 2; ++i) {
          check(std::isfinite(p->pts[i]));
        }
      }
    }
    nsvgDelete(image);
  }
  return 0;
}
