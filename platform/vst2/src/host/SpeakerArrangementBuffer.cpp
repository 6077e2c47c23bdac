/*
 * Builds a VstSpeakerArrangement for a chosen channel count in one zeroed block, then sets its
 * count, type and speakers.
 */
#include "platform/vst2/host/SpeakerArrangementBuffer.h"

namespace platform::vst2::host {
namespace {

std::size_t bytesFor(VstInt32 channels) {
  std::size_t size = sizeof(VstSpeakerArrangement);
  // The struct itself covers 8 speakers: 2 channels need no extra room, 10 channels add two
  // VstSpeakerProperties.
  if (channels > 8) size += static_cast<std::size_t>(channels - 8) * sizeof(VstSpeakerProperties);
  return size;
}

}  // namespace

SpeakerArrangementBuffer::SpeakerArrangementBuffer(VstInt32 channels) {
  if (channels < 0) channels = 0;
  mStorage.reset(new unsigned char[bytesFor(channels)]());
  mRecord = reinterpret_cast<VstSpeakerArrangement*>(mStorage.get());
  mRecord->numChannels = channels;
  mRecord->type = channels == 0   ? kSpeakerArrEmpty
                  : channels == 1 ? kSpeakerArrMono
                  : channels == 2 ? kSpeakerArrStereo
                                  : kSpeakerArrUserDefined;
  // Addressed from the start of the block, as the index may run past the array declared in the
  // struct.
  auto* speakers = reinterpret_cast<VstSpeakerProperties*>(mStorage.get() +
                                                            offsetof(VstSpeakerArrangement, speakers));
  for (VstInt32 i = 0; i < channels; ++i) speakers[i].type = kSpeakerUndefined;
}

}  // namespace platform::vst2::host
