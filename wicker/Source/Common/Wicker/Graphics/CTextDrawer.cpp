/*
 * Keeps a text, its font and its options, sizes itself to the text and draws it. A change of text,
 * font or options runs UpdateSize, which measures the text and passes the automatic sides to
 * SetSize. Draw then takes one of two paths: text broken into lines, each in its own rectangle, or
 * one text shortened by FitText. Both measuring and drawing ask BreaksLines which path holds, so
 * the two must keep using the same test.
 */
#include "Wicker/Graphics/CTextDrawer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Wicker/Graphics/CFont.h"
#include "Wicker/Graphics/DrawUtilities.h"
#include "Wicker/Graphics/TextAbbreviation.h"

namespace Wicker::Graphics {

namespace {

bool Same(CByteColor a, CByteColor b) {
  return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// Measures with the font now set on the surface, not with the drawer's own, so the caller has to
// set that first.
double Width(IDrawSurface& s, const std::string& text) {
  return s.GetFont()->GetTextSize(text.c_str(), 1).width;
}

// 100.4 gives 100 and 100.5 gives 101.
long long RoundHalfUp(double v) {
  return static_cast<long long>(std::floor(v + 0.5));
}

// Offsets at which a UTF-8 character starts, and the end.
std::vector<std::size_t> CharacterEnds(const std::string& text) {
  std::vector<std::size_t> ends{0};
  for (std::size_t i = 1; i <= text.size(); ++i)
    if (i == text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
      ends.push_back(i);
  return ends;
}

} // namespace

// The drawer owns a clone of the default font from the start, so there is one to measure with
// before SetFont is called.
CTextDrawer::CTextDrawer(Core::TIConstValue<const char*>* text)
    : mText(text), mFont(GetDefaultFont().Clone()), mTextChanged(this, &CTextDrawer::OnTextChanged) {
  if (mText != nullptr)
    mText->GetValueChangedEvent()->AddListener(&mTextChanged);
  UpdateSize();
}

CTextDrawer::~CTextDrawer() {
  // The listener is a member of this object, so it has to leave the event before the object goes.
  if (mText != nullptr)
    mText->GetValueChangedEvent()->RemoveListener(&mTextChanged);
  delete mFont;
}

std::string CTextDrawer::CurrentText() const {
  const char* value = mText != nullptr ? mText->GetValue() : nullptr;
  return value != nullptr ? std::string(value) : std::string();
}

CTextPlacement CTextDrawer::Placement() const {
  CTextPlacement p;
  p.verticalAlignment = mOptions.verticalAlignment;
  p.horizontalAlignment = mOptions.horizontalAlignment;
  p.angle = mOptions.angle;
  return p;
}

bool CTextDrawer::SetOpacity(double opacity) {
  if (!mTransparent) {
    mOpacity = 1.0;
    return false;
  }
  // A NaN is accepted but leaves the earlier opacity in place.
  if (!std::isnan(opacity))
    mOpacity = std::clamp(opacity, 0.0, 1.0);
  return true;
}

void CTextDrawer::SetAutoSize(bool width, bool height) {
  if (width == mAutoWidth && height == mAutoHeight)
    return;
  mAutoWidth = width;
  mAutoHeight = height;
  UpdateSize();
}

void CTextDrawer::SetColor(CByteColor colour) {
  if (Same(colour, mColour))
    return;
  mColour = colour;
  Invalidate();
}

void CTextDrawer::SetBackgroundColor(CByteColor colour) {
  if (Same(colour, mBackground))
    return;
  mBackground = colour;
  Invalidate();
}

void CTextDrawer::SetDrawFlag(bool transparent) {
  if (transparent == mTransparent)
    return;
  mTransparent = transparent;
  Invalidate();
}

void CTextDrawer::SetFitMode(int mode) {
  // Unknown modes become "none" before the comparison, so they cause no repaint when no fit was
  // set.
  if (mode < kFitNone || mode > kFitAbbreviate)
    mode = kFitNone;
  if (mode == mFitMode)
    return;
  mFitMode = mode;
  Invalidate();
}

void CTextDrawer::SetFont(const IFont& font) {
  // Cloned before the old font is deleted, since the caller may pass the very font that GetFont
  // returned.
  IFont* copy = font.Clone();
  delete mFont;
  mFont = copy;
  Invalidate();
  UpdateSize();
}

void CTextDrawer::SetTextOptions(const CTextOptions& options) {
  mOptions = options;
  if (std::isnan(mOptions.angle) || std::isinf(mOptions.angle))
    mOptions.angle = 0.0;
  Invalidate();
  UpdateSize();
}

std::vector<std::string> CTextDrawer::BreakLines(const std::string& text, int width, IDrawSurface* surface) const {
  std::vector<std::string> lines;
  const bool singleLine = (mOptions.flags & 1) != 0;
  std::size_t start = 0;
  // The bound includes the size itself, so an empty text yields one empty line and a trailing line
  // feed adds one.
  while (start <= text.size()) {
    std::size_t end = singleLine ? text.size() : std::min(text.find('\n', start), text.size());
    const std::string paragraph = text.substr(start, end - start);
    // Greedy: as many words as fit, each measured with the drawer's font.
    std::string line;
    std::size_t word = 0;
    while (word <= paragraph.size()) {
      const std::size_t next = std::min(paragraph.find(' ', word), paragraph.size());
      const std::string piece = paragraph.substr(word, next - word);
      const std::string longer = line.empty() ? piece : line + " " + piece;
      // With room for "one two" only, "one two three" becomes "one two" and "three". The test for
      // an empty line lets an overlong word through instead of pushing an empty line before it.
      if (!line.empty() && MeasureText(longer.c_str(), mFont, surface).GetWidth() > width) {
        lines.push_back(line);
        line = piece;
      } else {
        line = longer;
      }
      word = next + 1;
    }
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

Core::C2DSize CTextDrawer::Measure(int width, IDrawSurface* surface) {
  const std::string text = CurrentText();
  if (!BreaksLines(width))
    return MeasureTextRotated(text.c_str(), Placement(), mFont, surface);
  // Each line measured; the lines stack at one line's height (the 3-pixel
  // margin counted once).
  const std::vector<std::string> lines = BreakLines(text, width, surface);
  int widest = 0;
  for (const std::string& line : lines)
    widest = std::max(widest, MeasureText(line.c_str(), mFont, surface).GetWidth());
  // With a measured height of 19 each line takes 16, so three lines give 3 * 16 + 3 = 51.
  const int lineHeight = MeasureText(text.c_str(), mFont, surface).GetHeight() - 3;
  return {widest, int(lines.size()) * lineHeight + 3};
}

void CTextDrawer::SetSize(Core::C2DSize size) {
  // Broken lines at a given width: the automatic height is theirs.
  if (mAutoHeight && !mAutoWidth && BreaksLines(size.GetWidth()))
    size = Core::C2DSize(size.GetWidth(), Measure(size.GetWidth(), nullptr).GetHeight());
  C2DGraphicsBase::SetSize(size);
}

void CTextDrawer::UpdateSize() {
  if (!mAutoWidth && !mAutoHeight)
    return;
  // A width of 0 turns line breaking off, so a drawer with automatic width measures its text
  // unbroken.
  Core::C2DSize m = Measure(mAutoWidth ? 0 : GetSize().GetWidth(), nullptr);
  Core::C2DSize now = GetSize();
  SetSize(Core::C2DSize(mAutoWidth ? m.GetWidth() : now.GetWidth(), mAutoHeight ? m.GetHeight() : now.GetHeight()));
}

void CTextDrawer::OnTextChanged() {
  Invalidate();
  UpdateSize();
}

std::string CTextDrawer::FitText(IDrawSurface& s, const std::string& t) const {
  const long long W = GetSize().GetWidth();
  // The full text is rounded up here while shortened ones are rounded to nearest: at a width of
  // 100, a full text of 100.4 is cut, yet a candidate of 100.4 fits.
  if (mFitMode == kFitNone || static_cast<long long>(std::ceil(Width(s, t))) <= W)
    return t;
  std::vector<std::size_t> ends = CharacterEnds(t);
  const std::size_t count = ends.size() - 1; // characters in t
  // Shortened candidates by character count; each step of the fit loop
  // removes one character, so the answer is the longest one that fits
  // (bisection over the counts below the full text), or the empty one.
  auto candidate = [&](std::size_t n) -> std::string {
    if (mFitMode == kFitAbbreviate)
      return std::string(AbbreviateText(t.c_str(), static_cast<int>(ends[n])).CStr());
    return t.substr(0, ends[n]);
  };
  auto fits = [&](std::size_t n) {
    std::string c = candidate(n);
    if (mFitMode == kFitEllipsis)
      c += "...";
    return RoundHalfUp(Width(s, c)) <= W;
  };
  std::size_t lo = 0, hi = count - 1; // the loop tries counts hi, hi - 1, ..., 1; 0 ends it
  std::size_t best = 0;
  while (lo < hi) {
    // Rounded up, because with hi = lo + 1 a middle equal to lo would never end the loop. With 10
    // characters of which 6 fit, it tries 5 (fits), 7 (too wide) and 6 (fits), and best is 6.
    std::size_t mid = lo + (hi - lo + 1) / 2;
    if (fits(mid)) {
      best = mid;
      lo = mid;
    } else {
      hi = mid - 1;
    }
  }
  if (lo > 0 && best == 0 && fits(lo))
    best = lo;
  std::string c = candidate(best);
  if (mFitMode == kFitEllipsis)
    c += "...";
  return c;
}

void CTextDrawer::Draw(IDrawSurface& s) {
  Core::C2DSize size = GetSize();
  s.SaveState();
  if (!mTransparent) {
    SetSourceColor(s, mBackground, mOpacity);
    FillRect(s, Core::C2DRectangle(0, 0, size.GetWidth(), size.GetHeight()));
  }
  SetSourceColor(s, mColour, mOpacity);
  // Must come before FitText, which measures with the surface's font.
  s.GetFont()->SetFont(mFont);
  if (BreaksLines(size.GetWidth())) {
    // One rectangle a line, the block placed by the vertical alignment.
    const std::string text = CurrentText();
    const std::vector<std::string> lines = BreakLines(text, size.GetWidth(), &s);
    const int lineHeight = MeasureText(text.c_str(), mFont, &s).GetHeight() - 3;
    const int block = int(lines.size()) * lineHeight;
    // In a height of 100, a block of 48 starts at 0 for alignment 0, at 52 for 2 and at 26
    // otherwise.
    const int top = mOptions.verticalAlignment == 0   ? 0
                    : mOptions.verticalAlignment == 2 ? size.GetHeight() - block
                                                      : (size.GetHeight() - block) / 2;
    CTextPlacement placement = Placement();
    // The block is already placed, so each line is centred in its own rectangle.
    placement.verticalAlignment = 1;
    for (std::size_t i = 0; i < lines.size(); ++i)
      DrawTextInRect(s, lines[i].c_str(), Core::C2DRectangle(0, top + int(i) * lineHeight, size.GetWidth(), lineHeight),
                     placement);
    s.RestoreState();
    return;
  }
  std::string t = FitText(s, CurrentText());
  DrawTextInRect(s, t.c_str(), Core::C2DRectangle(0, 0, size.GetWidth(), size.GetHeight()), Placement());
  s.RestoreState();
}

} // namespace Wicker::Graphics
