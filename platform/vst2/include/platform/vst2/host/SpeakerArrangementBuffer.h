// A speaker arrangement record a host hands to effSetSpeakerArrangement.
#pragma once

#include <memory>

#include "platform/vst2/Vst2Abi.h"

namespace platform::vst2::host {

/// type kSpeakerArrEmpty for 0 channels, kSpeakerArrMono for 1,
/// kSpeakerArrStereo for 2, kSpeakerArrUserDefined otherwise; every speaker
/// at azimuth, elevation and radius 0 with an empty name and type
/// kSpeakerUndefined. A record for more than 8 channels is longer by one
/// speaker per channel above 8. Negative counts are taken as 0.
class SpeakerArrangementBuffer {
 public:
  explicit SpeakerArrangementBuffer(VstInt32 channels);
  VstSpeakerArrangement* get() { return mRecord; }
  /// As a dispatcher value argument (effSetSpeakerArrangement's input).
  VstIntPtr asValue() { return reinterpret_cast<VstIntPtr>(mRecord); }

 private:
  std::unique_ptr<unsigned char[]> mStorage;
  VstSpeakerArrangement* mRecord;
};

}  // namespace platform::vst2::host
