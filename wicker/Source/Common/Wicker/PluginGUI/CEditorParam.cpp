/*
 * Writes go through the setter into the editor's state, and listeners are notified only if the
 * getter then reads differently. Notifications from a followed event are passed on through the
 * same changed event.
 */
#include "Wicker/PluginGUI/CEditorParam.h"

namespace Wicker::Audio::Plugin {

CEditorParam::CEditorParam(const DataModel::Objects::CParamInfo& info, std::function<double()> get,
                           std::function<void(double)> set)
    : mInfo(info), mGet(std::move(get)), mSet(std::move(set)) {}

CEditorParam::~CEditorParam() {
  if (mFollowed != nullptr)
    mFollowed->RemoveListener(&mForward);
}

void CEditorParam::Follow(Core::IEventProvider* event) {
  if (mFollowed != nullptr)
    mFollowed->RemoveListener(&mForward);
  mFollowed = event;
  if (event != nullptr)
    event->AddListener(&mForward);
}

void CEditorParam::SetValue(double value) {
  // NaN never reaches the editor's state.
  if (!mSet || value != value)
    return;
  // The comparison uses the getter, not the written value: if the setter clamps 5 to a current 4,
  // nothing changed and nobody is notified.
  const double before = mGet();
  mSet(value);
  if (mGet() != before)
    mChanged.Notify();
}

void CEditorParam::BeginCapture() {
  if (mCapturing)
    return;
  mCapturing = true;
  mBegin.Notify();
}

void CEditorParam::EndCapture() {
  if (!mCapturing)
    return;
  mCapturing = false;
  mEnd.Notify();
}

} // namespace Wicker::Audio::Plugin
