#pragma once
// The settings dialogs' working copies of MIDI assignments and their way
// back: the editor never edits the live assignments while a dialog is open.

#include "Wicker/Audio/Plugin/CMIDICCSetting.h"

#include <algorithm>
#include <vector>

namespace Wicker::Audio::Plugin {

/// An editable copy of every assignment of source, in its order (the
/// setting's copy constructor: fields and construction default).
template <class TSetting> std::vector<CMIDICCSetting> MakeEditableMIDICCSettings(const std::vector<TSetting>& source) {
  std::vector<CMIDICCSetting> copy;
  copy.reserve(source.size());
  for (const TSetting& setting : source)
    copy.emplace_back(setting);
  return copy;
}

/// Every property of the first min(source, destination) assignments, one
/// change event per destination setting that differed; no resize.
template <class TFrom, class TTo>
void CopyMIDICCSettings(const std::vector<TFrom>& source, std::vector<TTo>& destination) {
  const std::size_t n = std::min(source.size(), destination.size());
  for (std::size_t i = 0; i < n; ++i)
    destination[i].CopyFields(source[i]);
}

} // namespace Wicker::Audio::Plugin
