#include "SvgImageStore.h"

void nsvgDelete(NSVGimage* image) {
  // Every image handed out is the head of a store (nsvgParse makes no other).
  delete static_cast<platform::svg::ImageStore*>(image);
}
