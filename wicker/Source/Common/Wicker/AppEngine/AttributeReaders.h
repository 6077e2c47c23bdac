#pragma once

// Readers of element attributes shared by every handler. Words compare
// byte for byte; numbers are the leading number of the text, read in the
// "C" locale whatever locale the process or thread has; an absent or
// unreadable value gives the default. Any thread.

#include "Wicker/Containers/IConstNamedAttributes.h"

namespace Wicker::AppEngine {

/// Red, green, blue.
struct CRGBColor {
  unsigned char red = 0;
  unsigned char green = 0;
  unsigned char blue = 0;
  bool operator==(const CRGBColor& other) const {
    return red == other.red && green == other.green && blue == other.blue;
  }
};

bool AttributeEquals(const Containers::IConstNamedAttributes& attributes, const char* name, const char* text);
/// strtol base 10 ("0x10" gives 0).
int GetIntAttribute(const Containers::IConstNamedAttributes& attributes, const char* name, int defaultValue);
float GetFloatAttribute(const Containers::IConstNamedAttributes& attributes, const char* name, float defaultValue);
double GetDoubleAttribute(const Containers::IConstNamedAttributes& attributes, const char* name, double defaultValue);
/// Units as pixels and pixels as units, rounded half away from zero and held
/// to ±10⁹ (a skin's numbers are outside input: any double may come); NaN
/// and a scale that is not above 0 (for units) give 0.
int UnitsToPixels(double units, double scale);
int PixelsToUnits(int pixels, double scale);
/// "#RRGGBB"; a value without "#" gives the default.
CRGBColor GetColorAttribute(const Containers::IConstNamedAttributes& attributes, const char* name,
                            CRGBColor defaultValue);
/// The value as a normalised path, joined to the base folder unless it is
/// absolute; new[] (the caller delete[]s it), null when absent.
char* GetPathAttribute(const Containers::IConstNamedAttributes& attributes, const char* name, const char* baseFolder);
/// Copies the attributes whose names start with the prefix, without it
/// (an empty prefix copies all).
void CopyAttributesWithPrefix(const Containers::IConstNamedAttributes& attributes, Containers::INamedAttributes& target,
                              const char* prefix);

} // namespace Wicker::AppEngine
