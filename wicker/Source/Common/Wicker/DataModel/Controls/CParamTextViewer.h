#pragma once
// A read-only parameter as a text: the text value the parameter text widget
// shows, kept up to date through the viewer's template converter.

#include "Wicker/Core/TIConnect.h"
#include "Wicker/DataModel/Controls/CBaseParamViewer.h"
#include "Wicker/DataModel/TCaptureInterfaces.h"

#include <string>

namespace Wicker::DataModel::Controls {

/// One thread, as its viewer. The template and number settings are those
/// of GetViewer().GetTextConverter() ("{text_value} {unit}", "%.1f", or
/// "%.0f" for a boolean, integer or two-state parameter given at
/// construction).
class CParamTextViewer : public virtual TIConstCaptureValue<const char*>,
                         public Core::TIConnect<IConstCaptureParam>,
                         public Core::IDisconnect {
public:
  explicit CParamTextViewer(IConstCaptureParam* param = nullptr);
  ~CParamTextViewer() override;
  CParamTextViewer(const CParamTextViewer&) = delete;
  CParamTextViewer& operator=(const CParamTextViewer&) = delete;

  /// Follows param; null stops following and keeps the last text.
  void Connect(IConstCaptureParam* param) override;
  void Disconnect() override { Connect(nullptr); }
  IConstCaptureParam* GetParam() const { return mViewer.GetParam(); }
  CParamViewer& GetViewer() { return mViewer; }

  /// The current text (as the template gives it; "" before any parameter).
  const char* GetValue() const override { return mText.c_str(); }
  /// Notified only when the text really changes.
  Core::IEventProvider* GetValueChangedEvent() override { return &mTextChanged; }
  /// The parameter's gestures, relayed; not capturing without a parameter.
  Core::IEventProvider* GetBeginCaptureEvent() override { return mViewer.GetParamCapture().GetBeginCaptureEvent(); }
  Core::IEventProvider* GetEndCaptureEvent() override { return mViewer.GetParamCapture().GetEndCaptureEvent(); }
  bool IsCapturing() const override;
  /// Recomputes the text; notifies when it changed.
  void Update();

private:
  CParamViewer mViewer;
  std::string mText;
  Core::CEventProvider mTextChanged;
  Core::TCommand<CParamTextViewer> mValueListener;
  Core::TCommand<CParamTextViewer> mChangedListener;
};

} // namespace Wicker::DataModel::Controls
