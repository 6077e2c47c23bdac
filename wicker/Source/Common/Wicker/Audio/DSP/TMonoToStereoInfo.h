#pragma once

#include "Wicker/Audio/DSP/TDescriptionCollection.h"
#include "Wicker/Core/CCharString.h"

#include <string>

namespace Wicker::Audio::DSP {

/// The output descriptions of a stereo filter built from a mono filter's:
/// sources 0..first-1, then first..last with " (L)" appended to the names,
/// the same again with " (R)", then last+1..n-1 (last -1: the last one).
/// Each entry is the source record copied whole with only the name changed.
template <class C, class I> class TMonoToStereoInfo : public TDescriptionCollection<C, I> {
public:
  TMonoToStereoInfo() = default;
  explicit TMonoToStereoInfo(const Containers::IConstVector<I>& source, int first = 0, int last = -1) {
    Build(source, first, last);
  }

  void Build(const Containers::IConstVector<I>& source, int first = 0, int last = -1) {
    const int n = source.GetCount();
    const int l = last == -1 ? n - 1 : last;
    TDescriptionCollection<C, I> fresh;
    for (int i = 0; i < first && i < n; ++i)
      fresh.Add(C(&source.GetItem(i)));
    for (const char* suffix : {" (L)", " (R)"})
      for (int i = first; i <= l && i < n; ++i) {
        C copy(&source.GetItem(i));
        copy.SetName((std::string(source.GetItem(i).GetName()) + suffix).c_str());
        fresh.Add(copy);
      }
    for (int i = l + 1; i < n; ++i)
      fresh.Add(C(&source.GetItem(i)));
    TDescriptionCollection<C, I>::operator=(fresh);
  }
};

} // namespace Wicker::Audio::DSP
