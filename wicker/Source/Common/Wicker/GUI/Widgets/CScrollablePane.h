#pragma once
// A native child widget showing one content widget, larger than itself if
// need be, behind the platform's drawn scroll bars: the ranges follow the
// content's size and the pages the pane's client size; scroll bars, arrow
// and page keys and the wheel scroll it. Scrolling moves the content.

#include "Wicker/Core/TCommand.h"
#include "Wicker/GUI/CWidget.h"

#include <platform/gui/controls/ScrollBars.h>

#include <memory>

namespace Wicker::GUI::Widgets {

/// Window's thread only.
class CScrollablePane : public CWidget {
public:
  CScrollablePane();
  ~CScrollablePane() override;

  bool CreateNativeWindow(IWidget* parent) override;
  void HandleNativeMessage(INativeEvent& event) override;

  /// Replaces the content (null removes it; an owned previous one is deleted).
  void SetContent(CWidget* content, bool owned);
  CWidget* GetContent() const { return mContent; }
  /// They need the window.
  void ShowHorizontalScrollBar(bool show);
  void ShowVerticalScrollBar(bool show);
  void SetHorizontalStep(int pixels) { mHorizontalStep = pixels; }
  void SetVerticalStep(int pixels) { mVerticalStep = pixels; }
  void ScrollHorizontally(int lines);
  void ScrollVertically(int lines);
  /// Applies a changed content size to the bars.
  void UpdateScrollRanges();
  /// Left and right with a horizontal bar; up, down, page up and down with a vertical one.
  bool AcceptsKey(std::uint32_t vk) const;

  platform::gui::controls::ScrollInfo GetScrollInfo(platform::gui::controls::ScrollBarSide side) const;
  /// The client area left beside the bars.
  platform::gui::Rect GetClientArea() const;

private:
  void SetBars(bool horizontal, bool vertical);
  void ApplyRanges();
  /// Moves a bar to position (clamped by the bar) and the content with it.
  void ScrollTo(platform::gui::controls::ScrollBarSide side, std::int32_t position);
  void OnScroll(platform::gui::controls::ScrollBarSide side, std::uint64_t wParam);
  void OnContentResized() { UpdateScrollRanges(); }

  std::unique_ptr<platform::gui::controls::ScrollBars> mBars;
  bool mHorizontal = false;
  bool mVertical = false;
  Core::C2DSize mContentSize{0, 0};
  int mHorizontalStep = 1;
  int mVerticalStep = 1;
  CWidget* mContent = nullptr;
  bool mOwned = false;
  Core::TCommand<CScrollablePane> mContentResized;
};

} // namespace Wicker::GUI::Widgets
