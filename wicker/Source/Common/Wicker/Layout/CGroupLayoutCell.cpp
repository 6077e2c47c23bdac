/*
 * Lays out child cells in a row, in a column, overlapping in a stack, or wrapped into several
 * lines. A first pass measures the children into mContentSize; Arrange then applies relative
 * sizes, shares out free space by flex, recomputes the content and places the children. Row and
 * column run the same code with the axes swapped. The passes share mCurrentSpacing, which
 * distribution may change and a remeasuring pass resets, so content has to be measured before it
 * is arranged.
 */
#include "Wicker/Layout/CGroupLayoutCell.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Wicker::Layout {

namespace {

// Row and column share one algorithm: "main" is the axis children follow
// (x for a row), "cross" the other one.
int Main(Core::C2DSize s, bool vertical) {
  return vertical ? s.GetHeight() : s.GetWidth();
}
int Cross(Core::C2DSize s, bool vertical) {
  return vertical ? s.GetWidth() : s.GetHeight();
}
// Sums are kept in long long and narrowed here, so large sizes and margins clamp instead of
// overflowing.
Core::C2DSize Make(long long main, long long cross, bool vertical) {
  int m = ClampToInt(main);
  int c = ClampToInt(cross);
  return vertical ? Core::C2DSize(c, m) : Core::C2DSize(m, c);
}
bool MainSet(const CLayoutOptions& o, bool vertical) {
  return vertical ? o.HasYPosition() : o.HasXPosition();
}
bool CrossSet(const CLayoutOptions& o, bool vertical) {
  return vertical ? o.HasXPosition() : o.HasYPosition();
}
int MainPos(const CLayoutOptions& o, bool vertical) {
  return vertical ? o.GetYPosition() : o.GetXPosition();
}
int CrossPos(const CLayoutOptions& o, bool vertical) {
  return vertical ? o.GetXPosition() : o.GetYPosition();
}
int CrossAlign(const CLayoutOptions& o, bool vertical) {
  return vertical ? o.GetHAlign() : o.GetVAlign();
}

// Position of a box of extent `size` in an extent `outer` by alignment,
// relative to the content area inside `margin`.
long long Align(int align, long long outer, long long size, long long margin) {
  // With outer 100, size 40 and margin 10 the results are 0, 20 and 40. The margin is added later,
  // so the box starts at 10, 30 or 50, and the last case leaves 10 free at the far end.
  switch (align) {
  case 0:
    return 0;
  case 1:
    return (outer - size) / 2 - margin;
  default:
    return outer - size - 2 * margin;
  }
}

} // namespace

CGroupLayoutCell::CGroupLayoutCell(Core::C2DSize presetSize, int hMargin, int vMargin, int spacing, ELayoutType type)
    : CBaseGroupLayoutCell(hMargin, vMargin), mInsert(mElements.end()), mSpacing(spacing), mCurrentSpacing(spacing),
      mType(type) {
  mPresetSize = presetSize;
}

CGroupLayoutCell::CGroupLayoutCell(int presetWidth, int presetHeight, int hMargin, int vMargin, int spacing,
                                   ELayoutType type)
    : CGroupLayoutCell(Core::C2DSize(presetWidth, presetHeight), hMargin, vMargin, spacing, type) {}

// Elements belong to the group and are deleted here, a cell only when its owned value is 1.
CGroupLayoutCell::~CGroupLayoutCell() {
  for (CLayoutElement* element : mElements) {
    element->options.GetOptionsChangedEvent()->RemoveListener(&mRelayoutCommand);
    if (element->owned == 1)
      delete element->cell;
    delete element;
  }
}

// Skips elements without a cell but not hidden cells, so a visitor has to test GetDisplay itself.
// It must not add or remove elements, since the list is being walked.
void CGroupLayoutCell::ForEach(const std::function<void(CLayoutElement&)>& visit) {
  if (mReverse) {
    for (auto it = mElements.rbegin(); it != mElements.rend(); ++it)
      if ((*it)->cell != nullptr)
        visit(**it);
  } else {
    for (CLayoutElement* element : mElements)
      if (element->cell != nullptr)
        visit(*element);
  }
}

// Rounds a fractional gap and carries the error on: with spacing 3.3 the gaps are 3, 3 and 4.
// Passes that start with carry 0 and visit the same children get the same gaps, which keeps
// measuring and placing in step.
int CGroupLayoutCell::NextGap(double& carry) const {
  double b = carry + mCurrentSpacing;
  int gap = RoundToInt(b);
  carry = b - gap;
  return gap;
}

bool CGroupLayoutCell::IsAncestorOrSelf(const ILayoutCell* cell) const {
  const ILayoutCell* walk = this;
  while (walk != nullptr) {
    if (walk == cell)
      return true;
    walk = walk->GetParent();
  }
  return false;
}

// The returned options belong to the new element and are gone once it is removed; a change to them
// requests a new layout through mRelayoutCommand.
ILayoutOptions* CGroupLayoutCell::AddCell(ILayoutCell* cell, const CLayoutOptions& options, int owned) {
  // A cell has one parent, and a group never holds one of its ancestors.
  if (cell == nullptr || cell->HasParent() || IsAncestorOrSelf(cell))
    return nullptr;
  auto* element = new CLayoutElement(cell, options, owned);
  // Inserts before mInsert, which stays put, so cells added one after another keep their order.
  mElements.insert(mInsert, element);
  cell->SetParent(this, &element->options);
  RequestLayout();
  element->options.GetOptionsChangedEvent()->AddListener(&mRelayoutCommand);
  return &element->options;
}

void CGroupLayoutCell::RemoveCell(ILayoutCell* cell, bool destroyIfOwned) {
  auto it = std::find_if(mElements.begin(), mElements.end(), [cell](CLayoutElement* e) { return e->cell == cell; });
  // Reset before the erase, since mInsert may point at the element being removed; a cell that is
  // not found resets it too.
  mInsert = mElements.end();
  if (it == mElements.end())
    return;
  CLayoutElement* element = *it;
  element->options.GetOptionsChangedEvent()->RemoveListener(&mRelayoutCommand);
  mElements.erase(it);
  if (element->owned == 1 && destroyIfOwned)
    delete element->cell;
  delete element;
  RequestLayout();
}

// Null means the front, and a cell that is not in the group means the end.
void CGroupLayoutCell::SetInsertPosition(ILayoutCell* after) {
  if (GetInsertPosition() == after)
    return;
  if (after == nullptr) {
    mInsert = mElements.begin();
    return;
  }
  auto it = std::find_if(mElements.begin(), mElements.end(), [after](CLayoutElement* e) { return e->cell == after; });
  mInsert = it == mElements.end() ? mElements.end() : std::next(it);
}

ILayoutCell* CGroupLayoutCell::GetInsertPosition() {
  if (mElements.empty() || mInsert == mElements.begin())
    return nullptr;
  return (*std::prev(mInsert))->cell;
}

void CGroupLayoutCell::Clear() {
  // Detached from the list first so that a child's own removal finds nothing.
  CElements elements;
  elements.swap(mElements);
  for (CLayoutElement* element : elements) {
    element->options.GetOptionsChangedEvent()->RemoveListener(&mRelayoutCommand);
    if (element->cell != nullptr) {
      // Clears the child whether or not it is owned. A cell that is not owned then loses its
      // parent, since AddCell refuses a cell that still has one.
      element->cell->Clear();
      if (element->owned == 1)
        delete element->cell;
      else
        element->cell->SetParent(nullptr, nullptr);
    }
    delete element;
  }
  mInsert = mElements.end();
  RequestLayout();
}

void CGroupLayoutCell::SetLayoutEnabled(bool enabled, bool flush) {
  // Children are switched without a flush; the flush request goes to the base call alone, after
  // they have all been switched.
  ForEach([enabled](CLayoutElement& e) { e.cell->SetLayoutEnabled(enabled, false); });
  CLayoutCell::SetLayoutEnabled(enabled, flush);
}

bool CGroupLayoutCell::SetNotificationsEnabled(bool on) {
  ForEach([on](CLayoutElement& e) { e.cell->SetNotificationsEnabled(on); });
  return CLayoutCell::SetNotificationsEnabled(on);
}

void CGroupLayoutCell::SetLayoutType(ELayoutType type) {
  if (type < kLayoutRow || type > kLayoutStack || type == mType)
    return;
  mType = type;
  RequestLayout();
}

void CGroupLayoutCell::SetSpacing(int spacing) {
  if (spacing == mSpacing)
    return;
  mSpacing = spacing;
  RequestLayout();
}

void CGroupLayoutCell::SetSpacingFlex(double flex) {
  // NaN or infinity would spread through the flex total into the sizes.
  if (std::isnan(flex) || std::isinf(flex))
    return;
  flex = std::max(0.0, flex);
  if (flex == mSpacingFlex)
    return;
  mSpacingFlex = flex;
  RequestLayout();
}

void CGroupLayoutCell::SetReflow(bool on) {
  if (on == mReflow)
    return;
  mReflow = on;
  RequestLayout();
}

void CGroupLayoutCell::SetReverseOrder(bool on) {
  if (on == mReverse)
    return;
  mReverse = on;
  RequestLayout();
}

void CGroupLayoutCell::ComputeContentSize(bool remeasure) {
  // Distribution may have changed the gaps. A full measure starts again from the set spacing,
  // while a recomputation without remeasuring has to keep the changed value.
  if (remeasure)
    mCurrentSpacing = mSpacing;
  if (mType == kLayoutStack)
    ComputeStackContent(remeasure);
  else if (mReflow)
    ComputeReflowContent(mType == kLayoutColumn, remeasure);
  else
    ComputeLineContent(mType == kLayoutColumn, remeasure);
}

// Runs a cursor along the main axis. Margin 5, spacing 10 and children of 20 and 30 give 5 + 20 +
// 10 + 30 + 5 = 70.
void CGroupLayoutCell::ComputeLineContent(bool v, bool remeasure) {
  long long mm = Main(mMargin, v);
  long long mc = Cross(mMargin, v);
  long long cm = mm;
  long long tallest = 0;
  long long lastGap = 0;
  double carry = 0.0;
  int n = 0;
  ForEach([&](CLayoutElement& e) {
    if (!e.cell->GetDisplay())
      return;
    Core::C2DSize s = MeasureChild(e, remeasure);
    // A set position is measured from the cell's edge and so already contains the margin; later
    // children follow on from it.
    cm = MainSet(e.options, v) ? MainPos(e.options, v) + static_cast<long long>(Main(s, v)) : cm + Main(s, v);
    lastGap = NextGap(carry);
    cm += lastGap;
    long long extent = CrossSet(e.options, v) ? CrossPos(e.options, v) + mc + Cross(s, v) : Cross(s, v) + 2 * mc;
    tallest = std::max(tallest, extent);
    ++n;
  });
  // The loop adds a gap after the last child too, which is not part of the content.
  if (n > 0)
    cm -= lastGap;
  cm += mm;
  mContentSize = Make(cm, tallest, v);
}

void CGroupLayoutCell::ComputeReflowContent(bool v, bool remeasure) {
  long long mm = Main(mMargin, v);
  long long mc = Cross(mMargin, v);
  bool autoMain = v ? mAutoHeight : mAutoWidth;
  bool fixedMain = v ? IsHeightFixed() : IsWidthFixed();
  long long available;
  // With an automatic or fixed main axis, lines wrap at the maximum size, or at the current size
  // when the maximum is negative.
  if (autoMain || fixedMain)
    available = Main(mMaxSize, v) >= 0 ? Main(mMaxSize, v) : Main(mSize, v);
  else
    available = Main(mPresetSize, v);
  available -= 2 * mm;
  long long cm = 0, cc = 0, x = 0, line = 0, lastGap = 0;
  double carry = 0.0;
  int k = 0;
  ForEach([&](CLayoutElement& e) {
    if (!e.cell->GetDisplay())
      return;
    Core::C2DSize s = MeasureChild(e, remeasure);
    long long m = Main(s, v);
    long long pos = MainPos(e.options, v);
    bool set = MainSet(e.options, v);
    // k counts the children in the current line, so it is 0 here only for the very first child. A
    // child that does not fit starts a new line and stays there even when it is longer than the
    // line. With 100 available, spacing 10 and three children of 40, two fit (90) and the third
    // wraps.
    if (x + m > available || k == 0) {
      if (k > 0)
        cm = std::max(cm, x - lastGap);
      x = set ? pos + m : m;
      // Adds the line just finished; the last one is added after the loop. Lines lie one cross
      // margin apart, as in PlaceReflow.
      cc += line;
      if (k > 0)
        cc += mc;
      line = 0;
      k = 0;
    } else {
      x = set ? pos + m : x + m;
    }
    lastGap = NextGap(carry);
    x += lastGap;
    long long extent = CrossSet(e.options, v) ? CrossPos(e.options, v) + mc + Cross(s, v) : Cross(s, v);
    line = std::max(line, extent);
    ++k;
  });
  if (k > 0)
    x -= lastGap;
  cm = std::max(cm, x);
  cc += line;
  mContentSize = Make(cm + 2 * mm, cc + 2 * mc, v);
}

void CGroupLayoutCell::ComputeStackContent(bool remeasure) {
  long long mh = mMargin.GetWidth();
  long long mv = mMargin.GetHeight();
  long long w = 0, h = 0;
  ForEach([&](CLayoutElement& e) {
    if (!e.cell->GetDisplay())
      return;
    Core::C2DSize s = MeasureChild(e, remeasure);
    w = std::max(w, e.options.HasXPosition() ? mh + e.options.GetXPosition() + s.GetWidth() : s.GetWidth() + 2 * mh);
    h = std::max(h, e.options.HasYPosition() ? mv + e.options.GetYPosition() + s.GetHeight() : s.GetHeight() + 2 * mv);
  });
  mContentSize = Core::C2DSize(ClampToInt(w), ClampToInt(h));
}

void CGroupLayoutCell::Arrange(Core::C2DDoublePoint origin, Core::C2DPoint position) {
  if (!IsDisplayed()) {
    ForEach([](CLayoutElement& e) { e.cell->Arrange(Core::C2DDoublePoint(0.0, 0.0), Core::C2DPoint(0, 0)); });
    return;
  }
  mOrigin = origin;
  StorePosition(position);

  // Notifications are off while children are resized and placed; the results are kept so that only
  // those that were on are switched on again.
  std::vector<std::pair<ILayoutCell*, bool>> states;
  ForEach([&](CLayoutElement& e) { states.emplace_back(e.cell, e.cell->SetNotificationsEnabled(false)); });

  // Relative sizes and the total flex.
  const long long W = mSize.GetWidth();
  const long long H = mSize.GetHeight();
  const long long mh = mMargin.GetWidth();
  const long long mv = mMargin.GetHeight();
  double total = mSpacingFlex;
  bool changed = false;
  ForEach([&](CLayoutElement& e) {
    if (!e.cell->GetDisplay())
      return;
    double flex = e.options.Flex();
    // Stacked children overlap and do not compete for space, so the largest flex counts instead of
    // the sum.
    total = mType == kLayoutStack ? std::max(total, flex) : total + flex;
    Core::C2DSize scaled = GetScaledSize(e.cell);
    Core::C2DSize wanted = scaled;
    // A fraction of the area inside the margins: width 200, margin 10 and 0.5 give 90.
    if (e.options.RelativeWidth() >= 0.0)
      wanted.SetWidth(TruncateToInt(static_cast<double>(W - 2 * mh) * e.options.RelativeWidth()));
    if (e.options.RelativeHeight() >= 0.0)
      wanted.SetHeight(TruncateToInt(static_cast<double>(H - 2 * mv) * e.options.RelativeHeight()));
    if (wanted != scaled) {
      SetScaledSize(e.cell, wanted);
      changed = true;
    }
  });
  // Children are not remeasured, as updating them could undo the sizes just set.
  if (changed)
    ComputeContentSize(false);

  // With reflow the space is shared out line by line inside PlaceReflow.
  if (total != 0.0 && !mReflow) {
    if (mType == kLayoutStack)
      DistributeStack(total);
    else
      DistributeLine(mType == kLayoutColumn, total);
  }

  double e = GetEffectiveScaling();
  if (mType == kLayoutStack)
    PlaceStack(origin, e);
  else if (mReflow)
    PlaceReflow(mType == kLayoutColumn, origin, e);
  else
    PlaceLine(mType == kLayoutColumn, origin, e);

  for (auto& [cell, wasOn] : states)
    if (wasOn)
      cell->SetNotificationsEnabled(true);
}

void CGroupLayoutCell::DistributeLine(bool v, double total) {
  long long outer = Main(mSize, v);
  long long content = Main(mContentSize, v);
  if (outer == content)
    return;
  // Space per unit of flex, negative when the content is too large, so that children shrink. The
  // caller guarantees a total other than 0.
  double c = static_cast<double>(outer - content) / total;
  double carry = 0.0;
  int n = 0;
  bool changed = false;
  ForEach([&](CLayoutElement& e) {
    if (!e.cell->GetDisplay())
      return;
    ++n;
    double flex = e.options.Flex();
    if (flex == 0.0)
      return;
    // Carries the rounding error on: 10 free pixels over three flexes of 1 give 3, 4 and 3.
    carry += c * flex;
    int d = RoundToInt(carry);
    carry -= d;
    Core::C2DSize scaled = GetScaledSize(e.cell);
    Core::C2DSize wanted = Make(static_cast<long long>(Main(scaled, v)) + d, Cross(scaled, v), v);
    if (wanted != scaled) {
      SetScaledSize(e.cell, wanted);
      changed = true;
    }
  });
  // Gaps lie only between displayed children, hence n - 1. With 12 free, spacing 4, spacing flex 1
  // and three children without flex, each gap becomes 12 / 2 + 4 = 10.
  if (n - 1 > 0 && mSpacingFlex != 0.0) {
    // What is left after the last flexible child goes into the gaps.
    mCurrentSpacing = (mSpacingFlex * c + carry) / (n - 1) + mSpacing;
    ComputeContentSize(false);
  } else if (changed) {
    ComputeContentSize(false);
  }
}

void CGroupLayoutCell::DistributeStack(double total) {
  const long long iw = static_cast<long long>(mSize.GetWidth()) - 2LL * mMargin.GetWidth();
  const long long ih = static_cast<long long>(mSize.GetHeight()) - 2LL * mMargin.GetHeight();
  bool changed = false;
  ForEach([&](CLayoutElement& e) {
    if (!e.cell->GetDisplay() || e.options.Flex() == 0.0)
      return;
    // total is at least this child's flex, so the share is at most 1, which fills the inner area.
    // At 0.5 a child of 40 in an area of 100 grows to 70.
    double share = e.options.Flex() / total;
    Core::C2DSize scaled = GetScaledSize(e.cell);
    Core::C2DSize wanted(
        ClampToInt(scaled.GetWidth() + static_cast<long long>(RoundToInt((iw - scaled.GetWidth()) * share))),
        ClampToInt(scaled.GetHeight() + static_cast<long long>(RoundToInt((ih - scaled.GetHeight()) * share))));
    if (wanted != scaled) {
      SetScaledSize(e.cell, wanted);
      changed = true;
    }
  });
  if (changed)
    ComputeContentSize(false);
}

void CGroupLayoutCell::PlaceLine(bool v, Core::C2DDoublePoint origin, double e) {
  long long outer = Main(mSize, v);
  long long content = Main(mContentSize, v);
  long long crossOuter = Cross(mSize, v);
  long long mm = Main(mMargin, v);
  long long mc = Cross(mMargin, v);
  long long x = 0;
  // The group's alignment shifts the line along the main axis only; the cross position comes from
  // each child's options. Content larger than the cell gives a negative shift.
  int align = v ? mVAlign : mHAlign;
  if (content != outer) {
    if (align == 1)
      x += (outer - content) / 2;
    else if (align == 2)
      x += outer - content;
  }
  double carry = 0.0;
  ForEach([&](CLayoutElement& el) {
    if (!el.cell->GetDisplay()) {
      el.cell->Arrange(Core::C2DDoublePoint(0.0, 0.0), Core::C2DPoint(0, 0));
      return;
    }
    Core::C2DSize s = GetScaledSize(el.cell);
    // Positions are relative to the area inside the margins, which ComputeChildOrigin adds back,
    // so the margin comes off a set position.
    long long pm = MainSet(el.options, v) ? MainPos(el.options, v) - mm : x;
    long long pc = CrossSet(el.options, v) ? CrossPos(el.options, v) - mc
                                           : Align(CrossAlign(el.options, v), crossOuter, Cross(s, v), mc);
    Core::C2DSize packed = Make(pm, pc, v);
    Core::C2DPoint p(packed.GetWidth(), packed.GetHeight());
    el.cell->Arrange(ComputeChildOrigin(origin, p, e), p);
    x = pm + Main(s, v) + NextGap(carry);
  });
}

void CGroupLayoutCell::PlaceStack(Core::C2DDoublePoint origin, double e) {
  const long long W = mSize.GetWidth();
  const long long H = mSize.GetHeight();
  const long long mh = mMargin.GetWidth();
  const long long mv = mMargin.GetHeight();
  ForEach([&](CLayoutElement& el) {
    Core::C2DSize s = GetScaledSize(el.cell);
    // Each child is placed on its own; the group's internal alignment plays no part in a stack.
    long long px =
        el.options.HasXPosition() ? el.options.GetXPosition() - mh : Align(el.options.GetHAlign(), W, s.GetWidth(), mh);
    long long py = el.options.HasYPosition() ? el.options.GetYPosition() - mv
                                             : Align(el.options.GetVAlign(), H, s.GetHeight(), mv);
    Core::C2DPoint p(ClampToInt(px), ClampToInt(py));
    el.cell->Arrange(ComputeChildOrigin(origin, p, e), p);
  });
}

void CGroupLayoutCell::PlaceReflow(bool v, Core::C2DDoublePoint origin, double e) {
  // A temporary tree of lines holding stand-ins of the children does the
  // per-line distribution and alignment; the children then take the results.
  const int mh = mMargin.GetWidth();
  const int mv = mMargin.GetHeight();
  // Owns the lines, which own the proxies, so the whole tree is freed when this function returns.
  // The spacing is the cross margin, as in ComputeReflowContent.
  CGroupLayoutCell outer(mSize, mh, mv, v ? mh : mv, v ? kLayoutRow : kLayoutColumn);
  outer.mAutoWidth = false;
  outer.mAutoHeight = false;
  outer.mSize = mSize;
  outer.mHAlign = mHAlign;
  outer.mVAlign = mVAlign;
  const long long available = static_cast<long long>(Main(mSize, v)) - 2LL * Main(mMargin, v);
  struct CPlaced {
    ILayoutCell* child;
    CGroupLayoutCell* line;
    CGroupLayoutCell* proxy;
  };
  std::vector<CPlaced> placed;
  CGroupLayoutCell* line = nullptr;
  long long x = 0;
  double carry = 0.0;
  ForEach([&](CLayoutElement& el) {
    if (!el.cell->GetDisplay()) {
      el.cell->Arrange(Core::C2DDoublePoint(0.0, 0.0), Core::C2DPoint(0, 0));
      return;
    }
    Core::C2DSize s = GetScaledSize(el.cell);
    // An empty group with the child's scaled size as its preset; with auto sizing on it would
    // shrink to its empty content.
    auto* proxy = new CGroupLayoutCell(s, 0, 0, 0, kLayoutStack);
    proxy->mAutoWidth = false;
    proxy->mAutoHeight = false;
    long long m = Main(s, v);
    if (line == nullptr || x + m > available) {
      line = new CGroupLayoutCell(Make(available, 0, v), 0, 0, mSpacing, mType);
      line->mSpacingFlex = mSpacingFlex;
      // Along the main axis the line keeps the available extent, which gives flex and alignment
      // room to work; across it follows its children.
      line->mAutoWidth = v;
      line->mAutoHeight = !v;
      line->mHAlign = mHAlign;
      line->mVAlign = mVAlign;
      outer.AddCell(line, CLayoutOptions(), 1);
      x = 0;
    }
    // The child's options go with the proxy so that its flex and alignment act inside the line.
    line->AddCell(proxy, el.options, 1);
    placed.push_back({el.cell, line, proxy});
    x = MainSet(el.options, v) ? MainPos(el.options, v) + m : x + m;
    x += NextGap(carry);
  });
  outer.Relayout();
  for (const CPlaced& item : placed) {
    SetScaledSize(item.child, GetScaledSize(item.proxy));
    Core::C2DPoint p = item.proxy->GetPosition();
    // The proxy's position is relative to its line, which has no margin, and the line's to the
    // area inside the margins of outer; the sum is what ComputeChildOrigin expects.
    p += item.line->GetPosition();
    item.child->Arrange(ComputeChildOrigin(origin, p, e), p);
  }
}

} // namespace Wicker::Layout
