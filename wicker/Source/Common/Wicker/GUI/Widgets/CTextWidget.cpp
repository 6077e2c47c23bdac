/*
 * Builds a text panel whose drawer holds a pointer to the widget's own text value, so a new text
 * needs only a repaint, which the change listener asks for.
 */
#include "Wicker/GUI/Widgets/CTextWidget.h"

#include <platform/gui/controls/Control.h>

namespace Wicker::GUI::Widgets {

namespace {
Graphics::CByteColor Rgb(std::uint32_t argb) {
  return {static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 8), static_cast<std::uint8_t>(argb)};
}
} // namespace

CTextWidget::CTextWidget() : mText(""), mDrawer(&mText), mTextListener(this, &CTextWidget::OnTextChanged) {
  mDrawer.SetDrawFlag(false);
  mDrawer.SetBackgroundColor(Rgb(platform::gui::controls::syscolor::kBtnFace));
  mDrawer.SetColor(Rgb(platform::gui::controls::syscolor::kWindowText));
  mText.GetValueChangedEvent()->AddListener(&mTextListener);
}

CTextWidget::~CTextWidget() {
  // The listener goes first, so no text change can reach a widget half torn down.
  mText.GetValueChangedEvent()->RemoveListener(&mTextListener);
  if (platform::gui::Window* window = GetLiveWindow()) {
    Detach();
    window->destroy();
  }
}

} // namespace Wicker::GUI::Widgets
