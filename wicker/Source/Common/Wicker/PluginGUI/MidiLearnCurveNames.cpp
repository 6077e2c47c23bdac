/*
 * Maps curve codes to display names and back for both directions from one table, which is read
 * backwards for outputs.
 */
#include "Wicker/PluginGUI/MidiLearnCurveNames.h"

#include <cstring>

namespace Wicker::Audio::Plugin {
namespace {

constexpr const char* kNames[kMIDICurveCount] = {"Fast 5", "Fast 4", "Fast 3", "Fast 2", "Fast 1", "Fast",  "Linear",
                                                 "Slow",   "Slow 1", "Slow 2", "Slow 3", "Slow 4", "Slow 5"};

} // namespace

const char* MIDICurveItemName(bool output, int item) {
  if (item < 0 || item >= kMIDICurveCount)
    return nullptr;
  // Output item 0 reads index 12, "Slow 5", and item 12 reads index 0, "Fast 5"; item 6 is
  // "Linear" either way.
  return kNames[output ? kMIDICurveCount - 1 - item : item];
}

int MIDICurveItemOfName(bool output, const char* name) {
  if (name == nullptr)
    return -1;
  for (int item = 0; item < kMIDICurveCount; ++item)
    if (std::strcmp(MIDICurveItemName(output, item), name) == 0)
      return item;
  return -1;
}

int ValidMIDICurveCode(int code) {
  return code >= 0 && code < kMIDICurveCount ? code : 6;
}

} // namespace Wicker::Audio::Plugin
