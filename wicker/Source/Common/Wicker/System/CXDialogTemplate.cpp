/*
 * Computes a message box once, in the constructor, and then holds its outcome. Layout measures the
 * texts in pixels, places icon, message and button row from top to bottom, and converts each
 * position to dialog units only when it is stored. Whether the caller gave button captions also
 * decides what OnCommand later answers to a cancel. The copy text is built from the finished
 * items.
 */
#include "Wicker/System/CXDialogTemplate.h"

#include <algorithm>

namespace Wicker::System {

namespace {

constexpr std::uint32_t kWsChild = 0x40000000, kWsVisible = 0x10000000, kWsTabStop = 0x00010000;
constexpr std::uint32_t kBsPushButton = 0, kBsDefPushButton = 1;
constexpr std::uint32_t kSsIcon = 3, kSsLeft = 0, kSsNoPrefix = 0x80;

// Rounds to the nearest integer for positive values: 38 * 7 / 4 is 66.5 and gives 67. The product
// is taken in 64 bits so that it cannot overflow.
int MulDiv(int a, int b, int c) { return c == 0 ? 0 : static_cast<int>((static_cast<long long>(a) * b + c / 2) / c); }

std::string Cut(const char* text) {
  std::string s = text != nullptr ? text : "";
  if (s.size() > CXDialogTemplate::kMaxText)
    s.resize(CXDialogTemplate::kMaxText);
  return s;
}

/// Fixed-pitch estimate with word wrap: what tests and headless runs use.
void DefaultMeasure(const std::string& text, int limit, int& width, int& height) {
  // With a limit of 70 a line holds 10 characters, so 25 characters measure 70 by 48. A limit of 0
  // or less leaves the lines unbroken.
  const int charWidth = 7, lineHeight = 16;
  const int maxChars = limit > 0 ? std::max(1, limit / charWidth) : 1 << 30;
  int lines = 0, widest = 0;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos)
      end = text.size();
    int length = static_cast<int>(end - start);
    // Runs at least once, so an empty line, or an empty text, still counts as one line of height.
    do {
      const int line = std::min(length, maxChars);
      widest = std::max(widest, line * charWidth);
      ++lines;
      length -= line;
    } while (length > 0);
    start = end + 1;
  }
  width = widest;
  height = lines * lineHeight;
}

std::vector<std::string> SplitCaptions(const std::string& captions) {
  std::vector<std::string> out;
  std::size_t start = 0;
  // Stops after four captions; further ones are ignored. "Yes\n\nNo" gives two, as the blank one
  // takes no place.
  while (start <= captions.size() && out.size() < 4) {
    std::size_t end = captions.find('\n', start);
    if (end == std::string::npos)
      end = captions.size();
    if (end > start)
      out.push_back(captions.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

} // namespace

CXDialogTemplate::CXDialogTemplate(const char* text, const char* caption, std::uint32_t type,
                                   const SMessageBoxParams& params, const SDialogMetrics& metrics)
    : mText(Cut(text)), mCaption(Cut(caption)), mType(type), mParams(params),
      mBaseX(metrics.baseUnitX > 0 ? metrics.baseUnitX : 8), mBaseY(metrics.baseUnitY > 0 ? metrics.baseUnitY : 16) {
  // Layout divides by the base units, so they are set first, with 8 and 16 in place of values that
  // are not positive.
  Layout(metrics);
}

void CXDialogTemplate::AddItem(CXDialogItem item) {
  // Items past the limit are dropped silently. Layout adds six at most: icon, message and four
  // buttons.
  if (static_cast<int>(mItems.size()) < kMaxItems)
    mItems.push_back(std::move(item));
}

void CXDialogTemplate::Layout(const SDialogMetrics& metrics) {
  auto measure = metrics.measure ? metrics.measure : DefaultMeasure;
  const bool vista = mParams.vistaLook;
  int minButtonWidth = MulDiv(38, mBaseX, 4);
  int buttonHeight = MulDiv(12, mBaseY, 8);
  if (vista) {
    minButtonWidth += MulDiv(6, mBaseX, 4);
    buttonHeight += MulDiv(1, mBaseY, 8);
  }
  const bool hasIcon = (mType & 0xF0) != 0;
  int limit = vista ? metrics.screenWidth / 2 - 10 : metrics.screenWidth / 2 + 80;
  if (hasIcon)
    limit -= metrics.iconWidth + 16;
  int textWidth = 0, textHeight = 0;
  measure(mText, limit, textWidth, textHeight);
  int lineWidth = 0, lineHeight = 0;
  // The height of a single line, used below to tell whether the message wrapped.
  measure("X", 0, lineWidth, lineHeight);

  int left = 16, right = textWidth + 28;
  int top = vista ? 32 : 16, bottom = textHeight + (vista ? 61 : 29);
  int width = right + (vista ? 16 : 0);
  int iconBottom = 0;
  if (hasIcon) {
    const int m = vista ? 24 : 8;
    CXDialogItem icon;
    icon.style = kWsChild | kWsVisible | kSsIcon;
    icon.x = static_cast<std::int16_t>(ToUnitsX(m));
    icon.y = static_cast<std::int16_t>(ToUnitsY(m));
    icon.width = static_cast<std::int16_t>(ToUnitsX(metrics.iconWidth));
    icon.height = static_cast<std::int16_t>(ToUnitsY(metrics.iconHeight));
    icon.id = 1000;
    AddItem(icon);
    iconBottom = m + metrics.iconHeight;
    left += m + metrics.iconWidth;
    right += m + metrics.iconWidth;
    width = right + (vista ? 24 : 8);
    // A message of several lines starts level with the icon, at 24 instead of 32. Bottom is moved
    // first, since it needs the old top; the height stays the same.
    if (vista && textHeight > lineHeight) {
      bottom -= top - m;
      top = m;
    }
  }
  CXDialogItem message;
  message.style = kWsChild | kWsVisible | kSsLeft | kSsNoPrefix;
  message.x = static_cast<std::int16_t>(ToUnitsX(left));
  message.y = static_cast<std::int16_t>(ToUnitsY(top));
  message.width = static_cast<std::int16_t>(ToUnitsX(right - left));
  message.height = static_cast<std::int16_t>(ToUnitsY(bottom - top));
  message.id = 1001;
  message.caption = mText;
  AddItem(message);

  std::vector<std::string> captions = SplitCaptions(mParams.customButtons);
  std::vector<std::uint16_t> ids;
  if (captions.empty()) {
    captions.push_back("OK");
    ids.push_back(1);
    mOkOnly = true;
  } else {
    // Ids follow the position after blank captions are skipped: "Yes\n\nNo" gives 23 and 24.
    for (std::size_t i = 0; i < captions.size(); ++i)
      ids.push_back(static_cast<std::uint16_t>(23 + i));
  }
  std::vector<int> widths;
  int rowWidth = 0;
  for (const std::string& caption : captions) {
    int w = 0, h = 0;
    measure(caption, 0, w, h);
    widths.push_back(std::max(minButtonWidth, w + 20));
    rowWidth += widths.back();
  }
  rowWidth += 6 * static_cast<int>(captions.size() - 1);
  // The row goes below the icon or the message, whichever ends lower. With default metrics, the
  // vista look, an icon and the text "Hello", the bottoms are 56 and 77, so the row starts at 91;
  // the box is 143 wide and its 88 wide OK button sits at x 39.
  const int rowTop = std::max(iconBottom, bottom) + (hasIcon || vista ? 14 : 5);
  // Widens the box when the buttons need more room than the message, with 16 pixels left on each
  // side.
  width = std::max(width, rowWidth + 32);
  int x = vista ? width - 16 - rowWidth : (width - rowWidth) / 2;
  for (std::size_t i = 0; i < captions.size(); ++i) {
    CXDialogItem button;
    button.classAtom = CXDialogItem::kButtonClass;
    button.style = kWsChild | kWsVisible | kWsTabStop | (i == 0 ? kBsDefPushButton : kBsPushButton);
    button.x = static_cast<std::int16_t>(ToUnitsX(x));
    button.y = static_cast<std::int16_t>(ToUnitsY(rowTop));
    button.width = static_cast<std::int16_t>(ToUnitsX(widths[i]));
    button.height = static_cast<std::int16_t>(ToUnitsY(buttonHeight));
    button.id = ids[i];
    button.caption = captions[i];
    AddItem(button);
    x += widths[i] + 6;
  }
  // The conversion truncates: 143 pixels at a base unit of 8 become 71 units.
  mWidth = ToUnitsX(width);
  mHeight = ToUnitsY(rowTop + buttonHeight + 12);
}

// The pointers refer into mItems, so they must not outlive this object.
std::vector<const CXDialogItem*> CXDialogTemplate::GetButtons() const {
  std::vector<const CXDialogItem*> buttons;
  for (const CXDialogItem& item : mItems)
    if (item.classAtom == CXDialogItem::kButtonClass)
      buttons.push_back(&item);
  return buttons;
}

void CXDialogTemplate::OnCommand(int id) {
  // Escape on an OK-only box counts as OK. With custom buttons it gives -1, the same result as the
  // auto-close.
  if (id == kCancelId)
    mResult = mOkOnly ? 1 : -1;
  else
    mResult = id;
  mDone = true;
}

void CXDialogTemplate::OnAutoClose() {
  mResult = -1;
  mDone = true;
}

std::string CXDialogTemplate::GetCopyText() const {
  const std::string rule = "---------------------------\r\n";
  std::string text = rule + mCaption + "\r\n" + rule + mText + "\r\n" + rule;
  for (const CXDialogItem* button : GetButtons()) {
    for (char c : button->caption)
      if (c != '&')
        text += c;
    text += "   ";
  }
  text += "\r\n" + rule;
  return text;
}

} // namespace Wicker::System
