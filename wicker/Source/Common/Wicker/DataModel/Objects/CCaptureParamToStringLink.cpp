/*
 * Formats the source's value with the converter and writes the text to the target string. The
 * converter needs the source's description, so RefreshTextInfo hands it over whenever the source
 * or that description changes. A change of the converter's own settings arrives through its event
 * and leads to Update.
 */
#include "Wicker/DataModel/Objects/CCaptureParamToStringLink.h"

namespace Wicker::DataModel::Objects {

CCaptureParamToStringLink::CCaptureParamToStringLink(IConstCaptureParam* source, ICaptureString* target)
    : TBaseCaptureObjectLink(nullptr, target), mConverterListener(this, &CCaptureParamToStringLink::OnTextSettingsChanged),
      mSourceInfoListener(this, &CCaptureParamToStringLink::RefreshTextInfo) {
  // Registered before the source is set, so a change raised by the steps below is already heard.
  mConverter.GetEventProvider()->AddListener(&mConverterListener);
  // Set here rather than in the base, so that this class's hooks see it.
  if (source != nullptr)
    SetSource(source);
  else
    RefreshTextInfo();
}

CCaptureParamToStringLink::~CCaptureParamToStringLink() {
  // The listeners are declared after the converter and so destroyed before it; it must not keep a
  // pointer to one.
  mConverter.GetEventProvider()->RemoveListener(&mConverterListener);
  if (GetSource() != nullptr)
    GetSource()->GetInfo()->GetEventProvider()->RemoveListener(&mSourceInfoListener);
}

void CCaptureParamToStringLink::Update() {
  if (GetSource() == nullptr || GetTarget() == nullptr)
    return;
  // The converter hands back a new[] buffer that belongs to this method, so it is freed after the
  // target has been given the text.
  char* text = nullptr;
  mConverter.ValueToText(GetSource()->GetValue(), &text);
  GetTarget()->SetValue(text);
  delete[] text;
}

void CCaptureParamToStringLink::BeforeSourceChange() {
  if (GetSource() != nullptr)
    GetSource()->GetInfo()->GetEventProvider()->RemoveListener(&mSourceInfoListener);
  RefreshTextInfo();
}

void CCaptureParamToStringLink::AfterSourceChange() {
  if (GetSource() != nullptr)
    GetSource()->GetInfo()->GetEventProvider()->AddListener(&mSourceInfoListener);
  RefreshTextInfo();
}

void CCaptureParamToStringLink::OnTextSettingsChanged() {
  if (!IsTriggerOnModify())
    Update();
}

void CCaptureParamToStringLink::RefreshTextInfo() {
  // Without a source the converter gets a default-built description, so it does not stay tied to
  // the one of a source that has gone.
  if (GetSource() != nullptr) {
    mConverter.SetInfo(GetSource()->GetInfo());
  } else {
    const CParamInfo fallback;
    mConverter.SetInfo(&fallback);
  }
}

} // namespace Wicker::DataModel::Objects
