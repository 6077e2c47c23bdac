#pragma once
// A parameter the editor publishes to its skin over a getter and an
// optional setter of the editor's own state ("gui.zoom",
// "current_preset.modified"), with its own description.

#include "Wicker/Core/CEventProvider.h"
#include "Wicker/Core/TCommand.h"
#include "Wicker/DataModel/CaptureTypes.h"
#include "Wicker/DataModel/Objects/CParamInfo.h"

#include <functional>

namespace Wicker::Audio::Plugin {

/// Window's thread, as the skin model that owns it. Its value-changed event
/// fires after a write through it that changed the value, and after the
/// event it follows (which must outlive it).
class CEditorParam : public virtual DataModel::ICaptureParam {
public:
  /// Without a setter writes do nothing.
  CEditorParam(const DataModel::Objects::CParamInfo& info, std::function<double()> get,
               std::function<void(double)> set = {});
  ~CEditorParam() override;
  CEditorParam(const CEditorParam&) = delete;
  CEditorParam& operator=(const CEditorParam&) = delete;

  void Follow(Core::IEventProvider* event);

  double GetValue() const override { return mGet(); }
  void SetValue(double value) override;
  Core::IEventProvider* GetValueChangedEvent() override { return &mChanged; }
  Core::IEventProvider* GetBeginCaptureEvent() override { return &mBegin; }
  Core::IEventProvider* GetEndCaptureEvent() override { return &mEnd; }
  bool IsCapturing() const override { return mCapturing; }
  void BeginCapture() override;
  void EndCapture() override;
  const DataModel::Objects::IConstParamInfo* GetInfo() const override { return &mInfo; }

private:
  DataModel::Objects::CParamInfo mInfo;
  std::function<double()> mGet;
  std::function<void(double)> mSet;
  Core::CEventProvider mChanged, mBegin, mEnd;
  bool mCapturing = false;
  Core::IEventProvider* mFollowed = nullptr;
  Core::TCommand<Core::CEventProvider> mForward{&mChanged, &Core::CEventProvider::Notify};
};

} // namespace Wicker::Audio::Plugin
