/*
 * Keeps a text in step with the value of a followed parameter. Both viewer events lead to Update,
 * which converts the value, compares the result with the stored text and notifies on a difference.
 */
#include "Wicker/DataModel/Controls/CParamTextViewer.h"

namespace Wicker::DataModel::Controls {

CParamTextViewer::CParamTextViewer(IConstCaptureParam* param)
    : mViewer(param), mValueListener(this, &CParamTextViewer::Update),
      mChangedListener(this, &CParamTextViewer::Update) {
  mViewer.GetValueChangedEvent()->AddListener(&mValueListener);
  // A new parameter, description, template or number setting.
  mViewer.GetChangedEvent()->AddListener(&mChangedListener);
  Update();
}

CParamTextViewer::~CParamTextViewer() {
  mViewer.GetChangedEvent()->RemoveListener(&mChangedListener);
  mViewer.GetValueChangedEvent()->RemoveListener(&mValueListener);
}

void CParamTextViewer::Connect(IConstCaptureParam* param) {
  mViewer.Connect(param);
}

bool CParamTextViewer::IsCapturing() const {
  const IConstCaptureParam* param = mViewer.GetParam();
  return param != nullptr && param->IsCapturing();
}

void CParamTextViewer::Update() {
  if (mViewer.GetParam() == nullptr)
    return; // disconnected: the last text stays
  char* text = nullptr;
  mViewer.GetTextConverter().ValueToText(mViewer.GetParam()->GetValue(), &text);
  // The array is freed on the next line, so its characters are copied first; a null result counts
  // as empty text.
  const std::string shown = text != nullptr ? text : "";
  delete[] text;
  if (shown == mText)
    return;
  // Stored before the event, so a listener that calls GetValue reads the new text.
  mText = shown;
  mTextChanged.Notify();
}

} // namespace Wicker::DataModel::Controls
