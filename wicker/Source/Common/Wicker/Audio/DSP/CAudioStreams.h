#pragma once

#include "Wicker/Audio/DSP/CAudioStream.h"
#include "Wicker/Containers/IConstVector.h"

namespace Wicker::Audio::DSP {

/// A collection view over an array of CAudioStream (the host's channel
/// buffers wrapped per block). No range check: callers stay below GetCount.
class CAudioStreams : public virtual Containers::IVector<IAudioStream>,
                      public virtual Containers::IConstVector<IAudioStream> {
public:
  /// count is taken as 0 when the array is null; owns: the array is
  /// destroyed with array delete.
  CAudioStreams(std::int32_t count, CAudioStream* streams, bool owns)
      : mStreams(streams), mOwns(owns), mCount(streams != nullptr && count > 0 ? count : 0) {}
  CAudioStreams(const CAudioStreams&) = delete;
  CAudioStreams& operator=(const CAudioStreams&) = delete;
  ~CAudioStreams() override {
    if (mOwns)
      delete[] mStreams;
  }
  int GetCount() const override { return mCount; }
  IAudioStream& GetItem(int index) override { return mStreams[index]; }
  const IAudioStream& GetItem(int index) const override { return mStreams[index]; }
  /// The array itself (null when empty), for readers that look at every
  /// stream of every block without a call per stream.
  CAudioStream* GetStreams() const { return mStreams; }

private:
  CAudioStream* mStreams;
  bool mOwns;
  std::int32_t mCount;
};

} // namespace Wicker::Audio::DSP
