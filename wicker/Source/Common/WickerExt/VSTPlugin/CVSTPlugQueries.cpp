// The answers of CVSTPlug to the host's questions: parameter and program
// texts, product strings, version, category, canDo, tail, pins and speaker
// arrangements.
#include "CVSTPlug.h"
#include "IEditorHostScale.h"
#include "platform/vst2/AEffEditor.h"

#include "Wicker/PluginInfo/CProcessInfo.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace WickerExt::VSTPlugin {

using Wicker::Audio::DSP::IIOConfiguration;

namespace {

// Longest parameter text, in characters without the terminating zero, so the parameter queries
// write at most 24 bytes into the host's buffer.
constexpr int kParamTextChars = 23;

/// At most limit characters and a terminating zero.
void CopyText(char* to, const char* from, int limit) {
  // A null target is ignored, which lets the queries pass the host's pointer on unchecked.
  // Otherwise the target must hold limit + 1 bytes.
  if (to == nullptr)
    return;
  // strnlen looks at no more than limit characters, so a longer text is cut and n is at most
  // limit. A null source counts as empty, and the n > 0 test then keeps memcpy away from the null
  // pointer.
  const std::size_t n = from != nullptr ? strnlen(from, static_cast<std::size_t>(limit)) : 0;
  if (n > 0)
    std::memcpy(to, from, n);
  to[n] = 0;
}

/// The leading decimal digits of a part as a number (saturating); 0 for none.
long long PartValue(const std::string& part) {
  long long v = 0;
  for (char c : part) {
    if (c < '0' || c > '9')
      break;
    // Capping at each digit keeps v * 10 within long long however many digits follow.
    v = std::min(v * 10 + (c - '0'), 1000000000LL);
  }
  return v;
}

} // namespace

// Adds up the parts with a falling weight: the first counts 1000, the next starts at 100, and each
// digit of a part, leading zeros included, moves the weight down one decimal place. "4.12.3" gives
// 4000, then 100 * 12 / 10 = 120, then 1 * 3, so 4123.
VstInt32 CVSTPlug::VersionTextToNumber(const char* text) {
  if (text == nullptr || *text == 0)
    return 0;
  std::vector<std::string> parts;
  std::string part;
  for (const char* c = text; *c != 0; ++c) {
    if (*c == '.') {
      parts.push_back(part);
      part.clear();
    } else {
      part += *c;
    }
  }
  // The last part has no dot after it and is added here, so parts[0] exists even for a text
  // without dots.
  parts.push_back(part);
  long long result = PartValue(parts[0]) * 1000;
  long long scale = 100;
  for (std::size_t i = 1; i < parts.size() && scale > 0; ++i) {
    const std::string& s = parts[i];
    // Leading zeros are lost in the numeric value, so they are counted separately. For "05" there
    // is 1 zero and v is 5, which makes p 10 and the contribution 100 * 5 / 10 = 50.
    const long long zeros = static_cast<long long>(std::find_if(s.begin(), s.end(), [](char c) { return c != '0'; }) - s.begin());
    const long long v = PartValue(s);
    long long digits = 1;
    for (long long t = v; t >= 10; t /= 10)
      ++digits;
    const long long e = digits + zeros - 1;
    // p is 10 to the power e. Its bound stops the multiplication before a very long part could
    // overflow it.
    long long p = 1;
    for (long long k = 0; k < e && p < 1000000000000LL; ++k)
      p *= 10;
    result += (scale * v) / p;
    // Once the weight reaches 0 the loop ends, since further parts could add nothing.
    scale = (scale / 10) / p;
  }
  return static_cast<VstInt32>(std::clamp(result, 0LL, 2147483647LL));
}

void CVSTPlug::getProgramName(char* name) { CopyText(name, "User Program", kVstMaxProgNameLen - 1); }

// There is a single program, so category and index are ignored and every request succeeds with the
// same name.
bool CVSTPlug::getProgramNameIndexed(VstInt32, VstInt32, char* text) {
  CopyText(text, "User Program", kVstMaxProgNameLen - 1);
  return true;
}

void CVSTPlug::getParameterName(VstInt32 index, char* text) {
  // c includes the bypass at index 0. With c = 5 and o = 2, indices 1 to 4 are inputs and 5 to 6
  // are outputs, which are looked up from 0 after subtracting c.
  const int c = mParams->GetCount(), o = mOutputs->GetCount();
  if (index == 0) {
    CopyText(text, "Bypass", kParamTextChars);
  } else if (index > 0 && index < c) {
    CopyText(text, mParams->At(index).GetInfo()->GetName(), kParamTextChars);
  } else if (index >= c && index < c + o) {
    // The prefix takes 4 of the 23 characters, leaving 19 for the output's own name.
    const std::string name = std::string("OUT:") + mOutputs->At(index - c).GetInfo().GetName();
    CopyText(text, name.c_str(), kParamTextChars);
  } else {
    CopyText(text, "Unknown", kParamTextChars);
  }
}

void CVSTPlug::getParameterLabel(VstInt32 index, char* label) {
  const int c = mParams->GetCount(), o = mOutputs->GetCount();
  const char* unit = "";
  if (index > 0 && index < c)
    unit = mParams->At(index).GetInfo()->GetUnit();
  else if (index >= c && index < c + o)
    unit = mOutputs->At(index - c).GetInfo().GetUnit();
  CopyText(label, unit, kParamTextChars);
}

void CVSTPlug::getParameterDisplay(VstInt32 index, char* text) {
  const int c = mParams->GetCount(), o = mOutputs->GetCount();
  if (index == 0) {
    CopyText(text, mBypassed.load() ? "On" : "Off", kParamTextChars);
    return;
  }
  const Wicker::DataModel::Objects::IConstParamInfo* info = nullptr;
  double value = 0.0;
  if (index > 0 && index < c) {
    info = mParams->At(index).GetInfo();
    value = mParams->At(index).GetValue();
  } else if (index >= c && index < c + o) {
    info = &mOutputs->At(index - c).GetInfo();
    value = mOutputs->At(index - c).GetValue();
  }
  // Reached with null info for an index outside both ranges. Such an index, like a parameter
  // without a text converter, shows an empty text.
  if (info == nullptr || info->GetValueToText() == nullptr) {
    CopyText(text, "", kParamTextChars);
    return;
  }
  // The converter hands back an array that this method owns and must release with delete[] after
  // copying. It starts null so that a converter that sets nothing gives an empty text.
  char* shown = nullptr;
  info->GetValueToText()->ValueToText(value, &shown);
  CopyText(text, shown != nullptr ? shown : "", kParamTextChars);
  delete[] shown;
}

bool CVSTPlug::getEffectName(char* name) {
  CopyText(name, GetProductInfo().GetShortName(), kVstMaxEffectNameLen - 1);
  return true;
}

bool CVSTPlug::getVendorString(char* text) {
  CopyText(text, GetProductInfo().GetCompany(), kVstMaxVendorStrLen - 1);
  return true;
}

bool CVSTPlug::getProductString(char* text) {
  CopyText(text, GetProductInfo().GetName(), kVstMaxProductStrLen - 1);
  return true;
}

VstInt32 CVSTPlug::getVendorVersion() {
  // Once per process, as the first instance's product says.
  static const VstInt32 version = VersionTextToNumber(GetProductInfo().GetVersion());
  return version;
}

// The match is exact, case included. Anything not listed gives 0, which in VST2 means "don't know"
// rather than the -1 of a definite no.
VstInt32 CVSTPlug::canDo(char* text) {
  if (text == nullptr)
    return 0;
  static const char* const kYes[] = {"sizeWindow",       "conformsToWindowRules", "sendVstEvents",
                                     "sendVstMidiEvent", "receiveVstEvents",      "receiveVstMidiEvent",
                                     "receiveVstTimeInfo", "bypass"};
  for (const char* yes : kYes)
    if (std::strcmp(text, yes) == 0)
      return 1;
  return 0;
}

VstIntPtr CVSTPlug::vendorSpecific(VstInt32 index, VstIntPtr value, void*, float opt) {
  if (!IsHostScaleRequest(index, value, opt))
    return 0;
  // The cast gives null both without an editor and for an editor that does not implement the
  // interface, so either case answers 0.
  auto* editor = dynamic_cast<IEditorHostScale*>(getEditor());
  return editor != nullptr && editor->SetHostScale(opt) ? 1 : 0;
}

VstPlugCategory CVSTPlug::getPlugCategory() {
  switch (GetProductInfo().GetCategory()) {
  case 0:
  case 6:
  case 7:
  case 10:
    return kPlugCategEffect;
  case 1:
    return kPlugCategSynth;
  case 3:
    return kPlugCategAnalysis;
  case 4:
  case 5:
    return kPlugCategMastering;
  case 8:
  case 9:
    return kPlugCategRoomFx;
  case 12:
    return kPlugCategGenerator;
  // Category values not listed above, such as 2 and 11, end here.
  default:
    return kPlugCategUnknown;
  }
}

VstInt32 CVSTPlug::getGetTailSize() {
  const VstInt32 tail = mTailSize.load();
  // VST2 reads a returned 0 as "no information" and 1 as "no tail", so a stored 0 must be reported
  // as 1. A stored -1 becomes 0, and other values pass unchanged.
  if (tail == 0)
    return 1;
  if (tail == -1)
    return 0;
  return tail;
}

bool CVSTPlug::PinProperties(bool input, VstInt32 index, VstPinProperties* properties) {
  if (properties == nullptr || index < 0 || Filter() == nullptr)
    return false;
  auto& current = const_cast<IIOConfiguration&>(Filter()->GetIOConfiguration());
  auto& main = const_cast<Wicker::Audio::DSP::CProcessInfo&>(Filter()->GetProcessInfo());
  const int currentCount = input ? current.GetInputs().GetCount() : current.GetOutputs().GetCount();
  // Channels of the current configuration are reported as active pins. Those that only the
  // filter's process info lists follow below with no flags, and an index beyond both gives false.
  if (index < currentCount) {
    properties->flags = kVstPinIsActive;
    const char* name =
        input ? current.GetInputs().GetItem(index).GetName() : current.GetOutputs().GetItem(index).GetName();
    CopyText(properties->label, name, kVstMaxLabelLen - 1);
    auto& buses = input ? current.GetInputBuses() : current.GetOutputBuses();
    for (int b = 0; b < buses.GetCount(); ++b) {
      const auto& bus = buses.GetItem(b);
      const int first = bus.GetFirstChannel(), count = bus.GetChannelCount();
      // Relies on the buses being ordered by first channel: once one starts after the pin, no
      // later one can contain it.
      if (first > index)
        break;
      // Only the first pin of a two-channel bus carries the stereo flag. For a bus on channels 2
      // and 3, pin 2 gets it and pin 3 does not.
      if (count == 2 && first == index)
        properties->flags |= kVstPinIsStereo;
      if (index >= first && index < first + count)
        properties->arrangementType = count == 1 ? kSpeakerArrMono : count == 2 ? kSpeakerArrStereo : kSpeakerArrUserDefined;
    }
    const VstInt32 accepted = input ? mInputArrangement : mOutputArrangement;
    const VstInt32 used = input ? mNumInputs : mNumOutputs;
    // An arrangement accepted from the host in setSpeakerArrangement replaces the type worked out
    // from the buses; -1 means there is none.
    if (accepted != -1) {
      properties->flags |= kVstPinUseSpeaker;
      properties->arrangementType = accepted;
    } else if (used > 1 && properties->arrangementType == kSpeakerArrUserDefined) {
      properties->flags |= kVstPinIsStereo;
    }
    return true;
  }
  const int defaultCount = input ? main.GetInputs().GetCount() : main.GetOutputs().GetCount();
  if (index < defaultCount) {
    properties->flags = 0;
    const char* name = input ? main.GetInputs().GetItem(index).GetName() : main.GetOutputs().GetItem(index).GetName();
    CopyText(properties->label, name, kVstMaxLabelLen - 1);
    return true;
  }
  return false;
}

bool CVSTPlug::getInputProperties(VstInt32 index, VstPinProperties* properties) {
  return PinProperties(true, index, properties);
}

bool CVSTPlug::getOutputProperties(VstInt32 index, VstPinProperties* properties) {
  return PinProperties(false, index, properties);
}

bool CVSTPlug::setSpeakerArrangement(VstSpeakerArrangement* input, VstSpeakerArrangement* output) {
  if (input == nullptr || output == nullptr)
    return false;
  mInputArrangement = input->type;
  mOutputArrangement = output->type;
  // The channel counts can't exceed what the effect declares. If the host offers 6 inputs to an
  // effect with 2, mNumInputs becomes 2, the input arrangement returns to -1 and the answer is
  // false. Offering fewer is accepted.
  mNumInputs = std::clamp(input->numChannels, 0, cEffect.numInputs);
  mNumOutputs = std::clamp(output->numChannels, 0, cEffect.numOutputs);
  bool ok = true;
  if (input->numChannels > mNumInputs) {
    mInputArrangement = -1;
    ok = false;
  }
  if (output->numChannels > mNumOutputs) {
    mOutputArrangement = -1;
    ok = false;
  }
  // The core is prepared with the clamped counts even when the answer is false, so it always
  // matches mNumInputs and mNumOutputs.
  PrepareCore(false, blockSize, mNumInputs, mNumOutputs);
  return ok;
}

} // namespace WickerExt::VSTPlugin
