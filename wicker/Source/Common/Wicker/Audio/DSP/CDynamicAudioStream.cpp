/*
 * Holds one channel's samples in a growable buffer together with a silent flag, and drops the flag
 * whenever writable samples are handed out.
 */
#include "Wicker/Audio/DSP/CDynamicAudioStream.h"

#include <cstring>

namespace Wicker::Audio::DSP {

CDynamicAudioStream& CDynamicAudioStream::operator=(const CDynamicAudioStream& other) {
  if (this != &other) {
    mBuffer = other.mBuffer;
    mSilent = other.mSilent;
  }
  return *this;
}

float* CDynamicAudioStream::GetSamples() {
  mSilent = false;
  return mBuffer.GetBuffer();
}

const float* CDynamicAudioStream::GetConstSamples() const { return mBuffer.GetBuffer(); }

std::int32_t CDynamicAudioStream::GetLength() const { return mBuffer.GetSize(); }

void CDynamicAudioStream::SetSilent(bool silent) {
  // An unchanged flag returns before the clear, so repeating SetSilent(false) on a stream with
  // audio leaves its samples alone; SetSize relies on this when it grows.
  if (silent == mSilent)
    return;
  mSilent = silent;
  Clear();
}

void CDynamicAudioStream::SetSize(std::int32_t length, bool force) {
  if (length > mBuffer.GetSize())
    SetSilent(false);
  mBuffer.Resize(length, force);
}

void CDynamicAudioStream::Clear() {
  if (mBuffer.GetBuffer() != nullptr && mBuffer.GetSize() > 0)
    std::memset(mBuffer.GetBuffer(), 0, sizeof(float) * static_cast<std::size_t>(mBuffer.GetSize()));
}

} // namespace Wicker::Audio::DSP
