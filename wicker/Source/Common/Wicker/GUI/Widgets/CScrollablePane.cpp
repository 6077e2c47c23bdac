/*
 * Scrolls one content widget by shifting its position against a pair of drawn scroll bars. Scroll
 * messages, keys and the wheel are turned into a wanted position, and all of them end in ScrollTo,
 * which limits it, sets the bar and moves the content by the difference. ApplyRanges feeds the
 * bars from two sources: the cached content size, refreshed through the size-changed listener, and
 * the pane's client area, which changes on a resize or when the bars are rebuilt. Without a window
 * there are no bars, and scrolling does nothing.
 */
#include "Wicker/GUI/Widgets/CScrollablePane.h"

#include <platform/gui/Keys.h>

#include <algorithm>

namespace Wicker::GUI::Widgets {

namespace msg = platform::gui::msg;
namespace controls = platform::gui::controls;
namespace vk = platform::gui::vk;
using controls::ScrollBarSide;

CScrollablePane::CScrollablePane() : mContentResized(this, &CScrollablePane::OnContentResized) {}

CScrollablePane::~CScrollablePane() {
  // Removing the content first unhooks the listener, which is a member of this object, and deletes
  // owned content while the pane is still whole.
  SetContent(nullptr, false);
  if (platform::gui::Window* window = GetLiveWindow()) {
    Detach();
    window->destroy();
  }
}

bool CScrollablePane::CreateNativeWindow(IWidget* parent) {
  auto* parentBase = dynamic_cast<CWidgetBase*>(parent);
  platform::gui::Window* parentWindow = parentBase != nullptr ? parentBase->GetLiveWindow() : nullptr;
  if (parentWindow == nullptr || !CreateChildWindow(parentWindow, true, false))
    return false;
  // Bars kept from an earlier window are dropped here; otherwise SetBars would try to destroy
  // their windows again.
  mBars.reset();
  if (mContent != nullptr && mContent->GetLiveWindow() == nullptr)
    mContent->CreateNativeWindow(this);
  SetBars(mHorizontal, mVertical);
  return GetLiveWindow() != nullptr;
}

// The choice is stored even without a window, and CreateNativeWindow applies it later. With a
// window, both bars are rebuilt, also when only one changes.
void CScrollablePane::SetBars(bool horizontal, bool vertical) {
  mHorizontal = horizontal;
  mVertical = vertical;
  platform::gui::Window* window = GetLiveWindow();
  if (window == nullptr)
    return;
  if (mBars != nullptr) {
    for (ScrollBarSide side : {ScrollBarSide::Horizontal, ScrollBarSide::Vertical})
      if (controls::ScrollBar* bar = mBars->bar(side))
        bar->window().destroy();
  }
  mBars = std::make_unique<controls::ScrollBars>(*window, horizontal, vertical);
  // Layout must precede ApplyRanges, because the page sizes come from the client area the bars
  // leave free.
  mBars->layout();
  ApplyRanges();
}

void CScrollablePane::ShowHorizontalScrollBar(bool show) {
  SetBars(show, mVertical);
}

void CScrollablePane::ShowVerticalScrollBar(bool show) {
  SetBars(mHorizontal, show);
}

platform::gui::Rect CScrollablePane::GetClientArea() const {
  if (mBars != nullptr)
    return mBars->clientArea();
  platform::gui::Window* window = GetLiveWindow();
  return window != nullptr ? window->clientRect() : platform::gui::Rect{};
}

controls::ScrollInfo CScrollablePane::GetScrollInfo(ScrollBarSide side) const {
  return mBars != nullptr ? mBars->info(side) : controls::ScrollInfo{};
}

void CScrollablePane::ApplyRanges() {
  if (mBars == nullptr)
    return;
  const platform::gui::Rect client = GetClientArea();
  controls::ScrollInfo info;
  // The position is left out of the mask, so only range and page are given. Content of 400 by 300
  // in a client area of 200 by 100 gives the vertical bar 0 to 300 with page 100, and the
  // horizontal one 0 to 400 with page 200.
  info.mask = controls::sif::kRange | controls::sif::kPage;
  info.min = 0;
  info.max = static_cast<std::int32_t>(mContentSize.GetHeight());
  // A negative height would turn into a huge page in the unsigned field, hence the floor of zero.
  info.page = static_cast<std::uint32_t>(std::max(client.height(), 0));
  mBars->setInfo(ScrollBarSide::Vertical, info);
  info.max = static_cast<std::int32_t>(mContentSize.GetWidth());
  info.page = static_cast<std::uint32_t>(std::max(client.width(), 0));
  mBars->setInfo(ScrollBarSide::Horizontal, info);
}

void CScrollablePane::SetContent(CWidget* content, bool owned) {
  if (mContent != nullptr)
    mContent->GetSizeChangedEvent()->RemoveListener(&mContentResized);
  CWidget* previous = mContent;
  const bool previousOwned = mOwned;
  // The new content is in place before the old one is deleted, so nothing running during that
  // deletion finds the dying widget in mContent. Passing the same widget again deletes nothing and
  // only updates its ownership.
  mContent = content;
  mOwned = owned;
  if (previous != nullptr && previousOwned && previous != content)
    delete previous;
  if (mContent != nullptr) {
    mContent->GetSizeChangedEvent()->AddListener(&mContentResized);
    mContent->SetParentWidget(this);
    mContent->SetPosition(Core::C2DPoint(0, 0));
  }
  UpdateScrollRanges();
}

void CScrollablePane::UpdateScrollRanges() {
  const Core::C2DSize size = mContent != nullptr ? mContent->GetSize() : Core::C2DSize(0, 0);
  // An unchanged size ends here. A resize of the pane therefore calls ApplyRanges directly, since
  // it alters the pages but not the content.
  if (size.GetWidth() == mContentSize.GetWidth() && size.GetHeight() == mContentSize.GetHeight())
    return;
  mContentSize = size;
  ApplyRanges();
}

void CScrollablePane::ScrollTo(ScrollBarSide side, std::int32_t position) {
  if (mBars == nullptr)
    return;
  const controls::ScrollInfo current = mBars->info(side);
  const std::int32_t old = current.pos;
  // The range runs to the content's size, which lets a bar go one pixel past
  // the content's end; the view stops where the content's last pixel shows.
  const std::int32_t last = std::max(current.min, current.max - static_cast<std::int32_t>(current.page));
  controls::ScrollInfo info;
  info.mask = controls::sif::kPos;
  // With content 500 high and a page of 200, last is 300: a request for 450 stops there, and
  // content at y 0 moves to -300. When the content is smaller than the page, last falls back to
  // the minimum and nothing scrolls.
  info.pos = std::clamp(position, current.min, last);
  const std::int32_t now = mBars->setInfo(side, info);
  if (now == old || mContent == nullptr)
    return;
  // What ScrollWindow does to the children: the content moves by old - new.
  const Core::C2DPoint at = mContent->GetPosition();
  if (side == ScrollBarSide::Vertical)
    mContent->SetPosition(Core::C2DPoint(at.GetX(), at.GetY() + (old - now)));
  else
    mContent->SetPosition(Core::C2DPoint(at.GetX() + (old - now), at.GetY()));
  if (platform::gui::Window* window = GetLiveWindow())
    window->update();
}

void CScrollablePane::ScrollVertically(int lines) {
  // Negative lines go towards the start. With a step of 10, three lines from position 40 ask for
  // 70, which ScrollTo then limits.
  if (lines != 0 && mBars != nullptr)
    ScrollTo(ScrollBarSide::Vertical, mBars->info(ScrollBarSide::Vertical).pos + lines * mVerticalStep);
}

void CScrollablePane::ScrollHorizontally(int lines) {
  if (lines != 0 && mBars != nullptr)
    ScrollTo(ScrollBarSide::Horizontal, mBars->info(ScrollBarSide::Horizontal).pos + lines * mHorizontalStep);
}

void CScrollablePane::OnScroll(ScrollBarSide side, std::uint64_t wParam) {
  if (mBars == nullptr)
    return;
  const controls::ScrollInfo info = mBars->info(side);
  const bool vertical = side == ScrollBarSide::Vertical;
  const int step = vertical ? mVerticalStep : mHorizontalStep;
  const auto page = static_cast<std::int32_t>(info.page);
  std::int32_t position = info.pos;
  // The scroll code sits in the low 16 bits of wParam.
  switch (wParam & 0xFFFFu) {
  case controls::sb::kLineUp:
    position -= step;
    break;
  case controls::sb::kLineDown:
    position += step;
    break;
  case controls::sb::kPageUp:
    position -= page;
    break;
  case controls::sb::kPageDown:
    position += page;
    break;
  case controls::sb::kThumbTrack:
    // The dragged position is taken from the bar's info, as the message itself has only 16 bits
    // for it.
    position = info.trackPos;
    break;
  case controls::sb::kTop:
    if (vertical)
      position = info.min;
    break;
  case controls::sb::kBottom:
    // The range's end lies beyond the last allowed position; ScrollTo cuts it back.
    if (vertical)
      position = info.max;
    break;
  default: // the thumb's release and the end of a scroll leave the position
    return;
  }
  ScrollTo(side, position);
}

bool CScrollablePane::AcceptsKey(std::uint32_t key) const {
  switch (key) {
  case vk::kLeft:
  case vk::kRight:
    return mHorizontal;
  case vk::kUp:
  case vk::kDown:
  case vk::kPrior:
  case vk::kNext:
    return mVertical;
  default:
    return false;
  }
}

void CScrollablePane::HandleNativeMessage(INativeEvent& event) {
  switch (event.GetMessageId()) {
  case msg::kVScroll:
    OnScroll(ScrollBarSide::Vertical, event.GetWParam());
    event.SetResult(0);
    return;
  case msg::kHScroll:
    OnScroll(ScrollBarSide::Horizontal, event.GetWParam());
    event.SetResult(0);
    return;
  case msg::kSize:
    CWidget::HandleNativeMessage(event);
    if (mBars != nullptr) {
      mBars->layout();
      ApplyRanges();
    }
    event.SetResult(0);
    return;
  case msg::kMouseWheel:
    if (mVertical) {
      // Turning the wheel forward gives a positive delta and must scroll up, hence the minus: 240
      // becomes -2 lines.
      ScrollVertically(-platform::gui::wheelDelta(event.GetWParam()) / 120);
      event.SetResult(0);
      return;
    }
    break;
  case msg::kKeyDown: {
    const auto key = static_cast<std::uint32_t>(event.GetWParam());
    if (!AcceptsKey(key))
      break;
    // The low word of lParam counts the key's repeats. Arrow keys scroll that many lines, at least
    // one, while the page keys move one page per message.
    const int repeat = std::max(1, static_cast<int>(event.GetLParam() & 0xFFFF));
    if (key == vk::kUp || key == vk::kDown)
      ScrollVertically(key == vk::kUp ? -repeat : repeat);
    else if (key == vk::kLeft || key == vk::kRight)
      ScrollHorizontally(key == vk::kLeft ? -repeat : repeat);
    else
      OnScroll(ScrollBarSide::Vertical, key == vk::kPrior ? controls::sb::kPageUp : controls::sb::kPageDown);
    event.SetResult(0);
    return;
  }
  default:
    break;
  }
  CWidget::HandleNativeMessage(event);
}

} // namespace Wicker::GUI::Widgets
