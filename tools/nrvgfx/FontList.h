#pragma once
// The seven bitmap fonts of the nrv editors: resource name, face and the
// four metrics in display units (ascent, descent, a third metric, height).
#include <cstddef>

namespace nrvgfx {

struct FontDescription {
    const char* name;
    bool bold;
    double ascent;
    double descent;
    double metric3;
    double height;
};

inline constexpr FontDescription kFontDescriptions[] = {
    {"base", false, 14.5, 3.25, 3.0, 10.5},         {"base_b", true, 14.5, 3.25, 3.0, 10.5},
    {"compact", false, 13.75, 3.375, 2.375, 10.5},  {"micro", false, 14.125, 3.0, 1.375, 11.5},
    {"micro-sm", false, 11.375, 2.375, 1.125, 9.0}, {"small", false, 9.375, 2.375, 1.25, 7.5},
    {"title", false, 16.625, 4.75, 3.5, 12.5},
};

/// Stored pixels per display unit of every delivered font.
constexpr double kFontDensity = 2.0;

inline const FontDescription* findFontDescription(const char* name)
{
    for (const FontDescription& description : kFontDescriptions) {
        const char* a = description.name;
        const char* b = name;
        while (*a && *a == *b)
            ++a, ++b;
        if (!*a && !*b)
            return &description;
    }
    return nullptr;
}

} // namespace nrvgfx
