#pragma once

#include "Wicker/Layout/CGroupLayoutCell.h"

namespace Wicker::Layout::Testing {

/// A fixed-size leaf: a group without children whose size is its preset.
inline CGroupLayoutCell* MakeLeaf(int w, int h) {
  auto* leaf = new CGroupLayoutCell(w, h, 0, 0, 0, kLayoutStack);
  leaf->SetAutoSize(false);
  return leaf;
}

/// A group of a given size that does not follow its content.
inline CGroupLayoutCell* MakeBox(int w, int h, int hMargin, int vMargin, int spacing, ELayoutType type) {
  auto* box = new CGroupLayoutCell(w, h, hMargin, vMargin, spacing, type);
  box->SetAutoSize(false);
  return box;
}

inline CLayoutOptions Flex(float flex) {
  CLayoutOptions o;
  o.SetFlex(flex);
  return o;
}

} // namespace Wicker::Layout::Testing
