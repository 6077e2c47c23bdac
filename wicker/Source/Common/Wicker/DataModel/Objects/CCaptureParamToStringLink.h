#pragma once

#include "Wicker/DataModel/CaptureTypes.h"
#include "Wicker/DataModel/Objects/CParamDataToText.h"
#include "Wicker/DataModel/TBaseCaptureObjectLink.h"

namespace Wicker::DataModel::Objects {

/// Writes a parameter's value as display text ("{text_value} {unit}" by
/// default) into a string object. Besides source changes, a change of the
/// converter's settings or of the source's description rewrites the text at
/// once (also while disabled or paused) unless trigger on modify is set.
class CCaptureParamToStringLink : public TBaseCaptureObjectLink<IConstCaptureParam, ICaptureString> {
public:
  explicit CCaptureParamToStringLink(IConstCaptureParam* source = nullptr, ICaptureString* target = nullptr);
  ~CCaptureParamToStringLink() override;

  CParamDataToText& GetConverter() { return mConverter; }

protected:
  void Update() override;
  void BeforeSourceChange() override;
  void AfterSourceChange() override;

private:
  void OnTextSettingsChanged();
  void RefreshTextInfo();

  CParamDataToText mConverter;
  Core::TCommand<CCaptureParamToStringLink> mConverterListener;
  Core::TCommand<CCaptureParamToStringLink> mSourceInfoListener;
};

} // namespace Wicker::DataModel::Objects
