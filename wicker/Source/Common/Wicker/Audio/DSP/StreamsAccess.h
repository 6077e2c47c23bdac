#pragma once

#include <typeinfo>

#include "Wicker/Audio/DSP/CAudioStreams.h"

namespace Wicker::Audio::DSP {

/// One block's access to a collection of streams, settled once: a
/// CAudioStreams (what hosts wrap their channel buffers in) is read straight
/// from its array, any other collection through its interfaces. Either way
/// every answer is the stream's own. Audio paths that look at each channel
/// of each block save the two virtual calls per stream and question.
class CStreamsAccess {
public:
  /// Reading only; a null collection has no streams.
  explicit CStreamsAccess(const Containers::IConstVector<IAudioStream>* streams)
      : mConst(streams), mPlain(PlainOf(streams)) {
    mCount = mPlain != nullptr ? mPlain->CAudioStreams::GetCount() : streams != nullptr ? streams->GetCount() : 0;
  }
  /// Reading and writing.
  explicit CStreamsAccess(Containers::IVector<IAudioStream>* streams)
      : CStreamsAccess(static_cast<const Containers::IConstVector<IAudioStream>*>(streams)) {
    mWritable = streams;
  }

  int GetCount() const { return mCount; }
  SConstStreamView GetView(int index) const {
    return mPlain != nullptr ? Plain(index).CAudioStream::GetConstView() : mConst->GetItem(index).GetConstView();
  }
  const IAudioStream& GetItem(int index) const {
    return mPlain != nullptr ? static_cast<const IAudioStream&>(Plain(index)) : mConst->GetItem(index);
  }
  /// Only for a collection given for writing.
  IAudioStream& GetItem(int index) {
    return mPlain != nullptr ? static_cast<IAudioStream&>(Plain(index)) : mWritable->GetItem(index);
  }
  /// The stream's GetSamples (clears its silent flag); only for a collection
  /// given for writing.
  float* GetSamples(int index) {
    return mPlain != nullptr ? Plain(index).CAudioStream::GetSamples() : mWritable->GetItem(index).GetSamples();
  }

private:
  static const CAudioStreams* PlainOf(const Containers::IConstVector<IAudioStream>* streams) {
    // The type's own record, compared by address: a copy of it in another
    // module only means the slower path.
    if (streams == nullptr || &typeid(*streams) != &typeid(CAudioStreams))
      return nullptr;
    // The most derived object is a CAudioStreams (no static downcast from a
    // virtual base).
    return static_cast<const CAudioStreams*>(dynamic_cast<const void*>(streams));
  }
  CAudioStream& Plain(int index) const { return mPlain->GetStreams()[index]; }

  const Containers::IConstVector<IAudioStream>* mConst;
  Containers::IVector<IAudioStream>* mWritable = nullptr;
  const CAudioStreams* mPlain;
  int mCount = 0;
};

} // namespace Wicker::Audio::DSP
