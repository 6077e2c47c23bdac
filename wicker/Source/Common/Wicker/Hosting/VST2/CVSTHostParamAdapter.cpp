/*
 * Presents a hosted plug-in's parameters as capture objects and turns their values into text and
 * back. Changes made here go to the plug-in and then to the host callback; the Notify methods are
 * the way back, firing the events that listeners hear. Each parameter owns its description, which
 * points back to it for the effect and index.
 */
#include "Wicker/Hosting/VST2/CVSTHostParamAdapter.h"

#include <cstring>

#include "Wicker/Hosting/ParamValueHelpers.h"

namespace Wicker::Audio::VSTHost {
namespace {

// Names, labels and display texts: far more than the interface's 8-byte
// fields, since real plug-ins write longer names ("Dry Level").
constexpr std::size_t kParamTextBuffer = 256;

} // namespace

std::string ReadVSTText(AEffect* effect, VstInt32 opcode, VstInt32 index, std::size_t size) {
  if (!effect || size == 0)
    return {};
  std::vector<char> buffer(size, '\0');
  effect->dispatcher(effect, opcode, index, 0, buffer.data(), 0.0f);
  buffer[size - 1] = '\0';
  return std::string(buffer.data(), std::strlen(buffer.data()));
}

CVSTParamInfoAdapter::CVSTParamInfoAdapter(const CVSTHostParamAdapter* owner, bool read)
    : mOwner(owner), mMapper(DataModel::Objects::kParamTypeReal, 0.0, 1.0) {
  if (read && owner->GetEffect()) {
    mName = ReadVSTText(owner->GetEffect(), effGetParamName, owner->GetIndex(), kParamTextBuffer);
    mUnit = ReadVSTText(owner->GetEffect(), effGetParamLabel, owner->GetIndex(), kParamTextBuffer);
  }
}

// The value is narrowed to a float before comparing: 0.1 as a double differs from the plug-in's
// 0.1f widened (about 0.1000000015), but equals it after the round trip. The result comes back
// both ways as one allocation, which the caller must release once.
char* CVSTParamInfoAdapter::ValueToText(double value, char** text) const {
  char* out = nullptr;
  if (AEffect* effect = mOwner->GetEffect()) {
    // The plug-in can only show its current value; any other value is shown
    // as the normalised number.
    if (static_cast<double>(static_cast<float>(value)) == mOwner->GetValue()) {
      const std::string shown = ReadVSTText(effect, effGetParamDisplay, mOwner->GetIndex(), kParamTextBuffer);
      if (!shown.empty()) {
        out = new char[shown.size() + 1];
        std::memcpy(out, shown.c_str(), shown.size() + 1);
      }
    }
    if (!out)
      Audio::Plugin::FormatParamValue(value, &out, DataModel::Objects::kParamTypeReal);
  }
  if (text)
    *text = out;
  return out;
}

bool CVSTParamInfoAdapter::TextToValue(const char* text, double* value) const {
  return Audio::Plugin::ParseParamValueText(text, value, DataModel::Objects::kParamTypeReal);
}

DataModel::Objects::IParamValueToText* CVSTParamInfoAdapter::Clone() const {
  // Skips asking the plug-in for its texts. The copy holds a plain pointer to the parameter and
  // must not outlive it.
  return new CVSTParamInfoAdapter(mOwner, false);
}

CVSTHostParamAdapter::CVSTHostParamAdapter(AEffect* effect, int index, audioMasterCallback host)
    : mEffect(effect), mIndex(index), mHost(host) {
  // Needs mEffect and mIndex already set, because the description reads both through this pointer
  // while it is built.
  mInfo = std::make_unique<CVSTParamInfoAdapter>(this, true);
}

double CVSTHostParamAdapter::GetValue() const {
  return static_cast<double>(mEffect->getParameter(mEffect, mIndex));
}

void CVSTHostParamAdapter::SetValue(double value) {
  const float v = static_cast<float>(value);
  // A listener that writes the same value back stops here instead of announcing it again.
  if (mEffect->getParameter(mEffect, mIndex) == v)
    return;
  mEffect->setParameter(mEffect, mIndex, v);
  // Announced like a change made in the plug-in's editor.
  mHost(mEffect, audioMasterAutomate, mIndex, 0, nullptr, v);
}

void CVSTHostParamAdapter::BeginCapture() {
  if (mCapturing)
    return;
  // Set before the host is told, so a listener reached by that call already sees IsCapturing as
  // true.
  mCapturing = true;
  mHost(mEffect, audioMasterBeginEdit, mIndex, 0, nullptr, 0.0f);
}

void CVSTHostParamAdapter::EndCapture() {
  if (!mCapturing)
    return;
  mCapturing = false;
  mHost(mEffect, audioMasterEndEdit, mIndex, 0, nullptr, 0.0f);
}

void CVSTHostParamAdapter::NotifyAutomated() {
  mValueChanged.Notify();
}

void CVSTHostParamAdapter::NotifyBeginEdit() {
  // A gesture begun in the plug-in's editor shares the flag, so a BeginCapture during it sends
  // nothing.
  mCapturing = true;
  mBeginCapture.Notify();
}

void CVSTHostParamAdapter::NotifyEndEdit() {
  mCapturing = false;
  mEndCapture.Notify();
}

CVSTHostParamsAdapter::CVSTHostParamsAdapter(AEffect* effect, audioMasterCallback host) {
  // A null effect gives an empty list.
  const int count = effect && effect->numParams > 0 ? effect->numParams : 0;
  mParams.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i)
    mParams.push_back(std::make_unique<CVSTHostParamAdapter>(effect, i, host));
}

} // namespace Wicker::Audio::VSTHost
