/*
 * Translates between the framework's plain values and a VST3 controller's normalised ones, and
 * keeps a normalised copy in atomics shared by the list and its parameters. A set by the framework
 * goes through SetValue to the slot, then the controller, then the listeners. An edit by the
 * plug-in enters at OnParameterChanged, which fills the same slot and notifies without calling the
 * controller. Both paths bump the shared store counter after the value. ReleaseController cuts the
 * link, after which the parameters answer 0 and ignore sets.
 */
#include "Wicker/Hosting/VST3/CVST3HostParamAdapter.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "Wicker/Hosting/ParamValueHelpers.h"
#include "platform/vst3/Utf16.h"

namespace Wicker::Audio::VST3Host {

using namespace platform::vst3;

int ParamTypeOfStepCount(std::int32_t stepCount) {
  if (stepCount == 1)
    return DataModel::Objects::kParamTypeBoolean;
  if (stepCount >= 2)
    return DataModel::Objects::kParamTypeInteger;
  return DataModel::Objects::kParamTypeReal;
}

double CVST3PositionMapper::ValueToPosition(double value) const {
  // Fetched from the owner at each call instead of being kept here, so the mapper stops using the
  // controller as soon as the owner forgets it. The owner itself must outlive the mapper and its
  // clones.
  IEditController* controller = mOwner->GetController();
  return controller ? controller->plainParamToNormalized(mOwner->GetId(), value) : 0.0;
}

double CVST3PositionMapper::PositionToValue(double position) const {
  IEditController* controller = mOwner->GetController();
  return controller ? controller->normalizedParamToPlain(mOwner->GetId(), position) : 0.0;
}

// mComment copies mName after the move into it, which works because mName is declared before
// mComment.
CVST3ParamInfoAdapter::CVST3ParamInfoAdapter(const CVST3HostParamAdapter* owner, std::string name, std::string unit)
    : mOwner(owner), mName(std::move(name)), mComment(mName), mUnit(std::move(unit)), mMapper(owner) {}

int CVST3ParamInfoAdapter::GetType() const {
  return ParamTypeOfStepCount(mOwner->GetStepCount());
}

// The range is whatever the controller makes of 0 and 1: if it maps them to -60 and 12, those are
// the minimum and maximum. Nothing sorts the two ends.
double CVST3ParamInfoAdapter::GetMin() const {
  IEditController* controller = mOwner->GetController();
  return controller ? controller->normalizedParamToPlain(mOwner->GetId(), 0.0) : 0.0;
}

double CVST3ParamInfoAdapter::GetDefault() const {
  IEditController* controller = mOwner->GetController();
  return controller ? controller->normalizedParamToPlain(mOwner->GetId(), mOwner->GetDefaultNormalized()) : 0.0;
}

double CVST3ParamInfoAdapter::GetMax() const {
  IEditController* controller = mOwner->GetController();
  return controller ? controller->normalizedParamToPlain(mOwner->GetId(), 1.0) : 0.0;
}

char* CVST3ParamInfoAdapter::ValueToText(double value, char** text) const {
  char* out = nullptr;
  if (IEditController* controller = mOwner->GetController()) {
    String128 shown = {};
    const ParamID id = mOwner->GetId();
    if (controller->getParamStringByValue(id, controller->plainParamToNormalized(id, value), shown) == kResultOk) {
      // The controller may leave the record unterminated: read 128 units at most.
      const std::string utf8 = utf16ToUtf8(shown, 128);
      // The caller takes over this array. The same pointer leaves through text and as the result,
      // so it is to be freed once.
      out = new char[utf8.size() + 1];
      std::memcpy(out, utf8.c_str(), utf8.size() + 1);
    } else {
      Audio::Plugin::FormatParamValue(value, &out, GetType());
    }
  }
  if (text)
    *text = out;
  return out;
}

bool CVST3ParamInfoAdapter::TextToValue(const char* text, double* value) const {
  IEditController* controller = mOwner->GetController();
  if (!controller || !text || !value)
    return false;
  // A named, writable string, because getParamValueByString takes a non-const pointer.
  std::u16string utf16 = utf8ToUtf16(text);
  ParamValue normalized = 0.0;
  if (controller->getParamValueByString(mOwner->GetId(), utf16.data(), normalized) != kResultOk)
    return false;
  *value = controller->normalizedParamToPlain(mOwner->GetId(), normalized);
  return true;
}

CVST3HostParamAdapter::CVST3HostParamAdapter(IEditController* controller, std::int32_t index, const ParameterInfo& info,
                                             std::atomic<double>* valueSlot, std::atomic<std::uint32_t>* stores)
    : mIndex(index), mInfoRecord(info), mController(controller), mValueSlot(valueSlot), mStores(stores) {
  // The description keeps a pointer to this parameter and reads id, step count and default from
  // mInfoRecord later, so the record is a copy that outlasts the caller's.
  mInfo = std::make_unique<CVST3ParamInfoAdapter>(this, utf16ToUtf8(info.title, 128), utf16ToUtf8(info.units, 128));
}

double CVST3HostParamAdapter::GetValue() const {
  if (!mController)
    return 0.0;
  // Asks the controller, not the slot: a value recorded by OnParameterChanged shows here once the
  // controller itself reports it.
  return mController->normalizedParamToPlain(GetId(), mController->getParamNormalized(GetId()));
}

void CVST3HostParamAdapter::SetValue(double value) {
  if (!mController)
    return;
  // Compared after normalising, so two plain values that the controller maps to the same position
  // count as no change.
  const double normalized = mController->plainParamToNormalized(GetId(), value);
  if (normalized == mController->getParamNormalized(GetId()))
    return;
  // Stored before the controller is called, so that a correction it reports from inside the call
  // wins. If 0.52 is set and the controller reports 0.5 back, the slot ends at 0.5.
  StoreValue(normalized);
  // An edit the controller reports back from inside this call records its
  // value but stays silent: this set notifies once, below.
  mGuard.fetch_add(1);
  mController->setParamNormalized(GetId(), normalized);
  mGuard.fetch_sub(1);
  NotifyChanged();
}

void CVST3HostParamAdapter::SetPlainValue(double value) {
  if (!mController)
    return;
  const double normalized = mController->plainParamToNormalized(GetId(), value);
  StoreValue(normalized);
  // The guard silences edits reported back during the call, and no notification follows, so
  // listeners hear nothing of this set.
  mGuard.fetch_add(1);
  mController->setParamNormalized(GetId(), normalized);
  mGuard.fetch_sub(1);
}

// Callers check mController first; it is cleared together with the slot, so the slot is valid
// here.
void CVST3HostParamAdapter::StoreValue(double normalized) {
  mValueSlot->store(normalized);
  mStores->fetch_add(1, std::memory_order_release);
}

void CVST3HostParamAdapter::NotifyChanged() {
  // fetch_add gives the count before the increment: 0 notifies, while 1 or more means a set or
  // another notification is under way. A listener that sets the value again from its callback
  // therefore does not recurse.
  if (mGuard.fetch_add(1) == 0)
    mValueChanged.Notify();
  mGuard.fetch_sub(1);
}

void CVST3HostParamAdapter::BeginCapture() {
  // Test and change are one atomic step, so two threads beginning together still give one event.
  if (mCapturing.exchange(1) == 0)
    mBeginCapture.Notify();
}

void CVST3HostParamAdapter::EndCapture() {
  if (mCapturing.exchange(0) == 1)
    mEndCapture.Notify();
}

// No release here: the parameter merely borrows the list's reference.
void CVST3HostParamAdapter::ReleaseController() {
  mController = nullptr;
  mValueSlot = nullptr;
}

CVST3HostParamsAdapter::CVST3HostParamsAdapter(IEditController* controller) : mController(controller) {
  if (!mController)
    return;
  mController->addRef();
  // A negative count becomes 0 before it is cast to an unsigned size.
  const std::int32_t count = std::max<std::int32_t>(0, mController->getParameterCount());
  mValues = std::make_unique<std::atomic<double>[]>(static_cast<std::size_t>(count));
  mIds.assign(static_cast<std::size_t>(count), -1);
  std::vector<ParameterInfo> infos(static_cast<std::size_t>(count));
  int lastAutomatable = -1;
  for (std::int32_t i = 0; i < count; ++i) {
    ParameterInfo& info = infos[static_cast<std::size_t>(i)];
    std::memset(&info, 0, sizeof info);
    mValues[static_cast<std::size_t>(i)].store(0.0);
    if (mController->getParameterInfo(i, info) != kResultOk)
      continue;
    if ((info.flags & ParameterInfo::kCanAutomate) != 0) {
      lastAutomatable = i;
      mAutomatableIds[info.id] = i;
    }
    // If two indices report the same id, the later one replaces the earlier in the map.
    mAllIds[info.id] = i;
    mIds[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(info.id);
    mValues[static_cast<std::size_t>(i)].store(mController->getParamNormalized(info.id));
  }
  // The records read above serve the parameters too: one getParameterInfo
  // per index, so a parameter whose reading failed is a zeroed record.
  mParams.reserve(static_cast<std::size_t>(lastAutomatable + 1));
  // With six parameters of which 0 and 3 can be automated, this makes four objects, so vector and
  // controller indices agree. The slots they point to stay put, since mValues is never
  // reallocated.
  for (int i = 0; i <= lastAutomatable; ++i)
    mParams.push_back(std::make_unique<CVST3HostParamAdapter>(mController, i, infos[static_cast<std::size_t>(i)],
                                                              &mValues[static_cast<std::size_t>(i)], &mStores));
}

CVST3HostParamsAdapter::~CVST3HostParamsAdapter() {
  ReleaseController();
}

int CVST3HostParamsAdapter::FindAutomatableIndex(ParamID id) const {
  const auto found = mAutomatableIds.find(id);
  return found == mAutomatableIds.end() ? -1 : found->second;
}

void CVST3HostParamsAdapter::OnParameterChanged(ParamID id, double value) {
  const auto known = mAllIds.find(id);
  if (known != mAllIds.end()) {
    mValues[static_cast<std::size_t>(known->second)].store(value);
    mStores.fetch_add(1, std::memory_order_release);
  }
  const int index = FindAutomatableIndex(id);
  // The index is within mParams, which reaches up to the last automatable parameter.
  if (index >= 0)
    mParams[static_cast<std::size_t>(index)]->NotifyChanged();
}

void CVST3HostParamsAdapter::ReleaseController() {
  // The parameters drop their pointers before the reference behind them is given up. The exchange
  // makes a second call harmless, as when the destructor follows an explicit release.
  for (auto& param : mParams)
    param->ReleaseController();
  if (IEditController* controller = std::exchange(mController, nullptr))
    controller->release();
}

} // namespace Wicker::Audio::VST3Host
