#pragma once

#include "Wicker/Audio/DSP/IAudioStream.h"
#include "Wicker/Containers/IConstVector.h"

namespace Wicker::Audio::DSP {

/// One stream seen as a collection of 1 (0 for a null stream).
class CAudioStreamToStreams : public virtual Containers::IVector<IAudioStream>,
                              public virtual Containers::IConstVector<IAudioStream> {
public:
  CAudioStreamToStreams(IAudioStream* stream, bool owns) : mStream(stream), mOwns(owns) {}
  CAudioStreamToStreams(const CAudioStreamToStreams&) = delete;
  CAudioStreamToStreams& operator=(const CAudioStreamToStreams&) = delete;
  ~CAudioStreamToStreams() override {
    if (mOwns)
      delete mStream;
  }
  int GetCount() const override { return mStream != nullptr ? 1 : 0; }
  /// The stream, whatever the index.
  IAudioStream& GetItem(int) override { return *mStream; }
  const IAudioStream& GetItem(int) const override { return *mStream; }

private:
  IAudioStream* mStream;
  bool mOwns;
};

} // namespace Wicker::Audio::DSP
