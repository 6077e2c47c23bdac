#pragma once
// A native child widget that shows one line of text in the window-text
// colour on the window colour: the prompts of small dialogs.

#include "Wicker/DataModel/CCaptureText.h"
#include "Wicker/GUI/Widgets/CPanelWidget.h"
#include "Wicker/Graphics/CTextDrawer.h"

namespace Wicker::GUI::Widgets {

class CTextWidget : public CPanelWidget {
public:
  CTextWidget();
  ~CTextWidget() override;
  /// Null gives the empty text.
  void SetText(const char* text) { mText.SetValue(text); }
  const char* GetText() const { return mText.GetValue(); }
  Graphics::I2DGraphics* GetGraphics() override { return &mDrawer; }

private:
  void OnTextChanged() { InvalidateAll(); }

  DataModel::CCaptureText mText;
  Graphics::CTextDrawer mDrawer;
  Core::TCommand<CTextWidget> mTextListener;
};

} // namespace Wicker::GUI::Widgets
