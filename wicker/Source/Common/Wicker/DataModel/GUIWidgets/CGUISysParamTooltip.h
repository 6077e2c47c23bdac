#pragma once
// A native tooltip showing a parameter's value text; it only reads the
// parameter, so a read-only one shows as well.

#include <string>

#include "Wicker/Core/THolder.h"
#include "Wicker/DataModel/Controls/CParamTextViewer.h"
#include "Wicker/GUI/Widgets/CTooltipBase.h"

namespace Wicker::DataModel::GUIWidgets {

/// The viewer's text as a tip shows it: "{text_value} {unit}" of a parameter
/// without a unit ends in a blank, which a tip leaves out (as the controls'
/// texts do).
class CParamTooltipText : public virtual Core::TIConstValue<const char*> {
public:
  explicit CParamTooltipText(IConstCaptureParam* param) : mViewer(param) {}
  Controls::CParamTextViewer& GetViewer() { return mViewer; }
  /// Valid until the next read.
  const char* GetValue() const override {
    mText = mViewer.GetValue();
    if (!mText.empty() && mText.back() == ' ')
      mText.pop_back();
    return mText.c_str();
  }
  Core::IEventProvider* GetValueChangedEvent() override { return mViewer.GetValueChangedEvent(); }

private:
  Controls::CParamTextViewer mViewer;
  mutable std::string mText;
};

class CGUISysParamTooltip : public Core::THolder<CParamTooltipText>, public GUI::Widgets::CTooltipBase {
public:
  /// param may be null (connected later through GetViewer); tipStyle 1 is
  /// a balloon.
  explicit CGUISysParamTooltip(IConstCaptureParam* param = nullptr, int tipStyle = 0)
      : THolder(param), CTooltipBase(&GetHeld(), tipStyle) {}
  Controls::CParamTextViewer& GetViewer() { return GetHeld().GetViewer(); }
};

} // namespace Wicker::DataModel::GUIWidgets
