#pragma once
// The response curves as the MIDI settings show them. A curve list's item k
// always stands for curve code k; only the names differ by direction: an
// output is the inverse mapping of an input, so what is "Fast" for a
// controller driving a parameter is "Slow" for a parameter sent as one.

namespace Wicker::Audio::Plugin {

inline constexpr int kMIDICurveCount = 13;

/// The name of item (= code) k of the curve list of an input (output false)
/// or output control: inputs "Fast 5" … "Linear" … "Slow 5", outputs the
/// same names from "Slow 5" to "Fast 5". Null outside 0 .. 12.
const char* MIDICurveItemName(bool output, int item);

/// The item (= code) of a shown name in the list of that direction; -1 for
/// a name the list does not have.
int MIDICurveItemOfName(bool output, const char* name);

/// A stored curve code held to 0 .. 12 (unknown codes: "Linear", 6).
int ValidMIDICurveCode(int code);

} // namespace Wicker::Audio::Plugin
