// The colour picker's read-out over arbitrary typed text: a tone that parses
// gives hue, saturation and value within 0 … 1, and six hexadecimal digits
// come back as the same lowercase text through the strip and the square.
#include "Core/CColorRamp.h"
#include "UI/Controls/CColorPicker.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 64)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (text.find('\0') != std::string::npos)
        return 0;
    nrv::CColorPicker::Hsv hsv;
    if (!nrv::CColorPicker::hsvOfTone(nrv::CTextString(text.c_str()), hsv))
        return 0;
    for (double v : {hsv.h, hsv.s, hsv.v})
        if (!(v >= 0 && v <= 1))
            std::abort();
    bool sixDigits = text.size() == 6;
    for (char c : text)
        sixDigits = sixDigits && std::isxdigit(static_cast<unsigned char>(c));
    if (!sixDigits)
        return 0;
    const double h = nrv::CColorPicker::hueOfStrip((1 - hsv.h) * 256, 1);
    double s = 0, v = 0;
    nrv::CColorPicker::svOfSquare(hsv.s * 256, (1 - hsv.v) * 256, 1, s, v);
    double rgb[3];
    nrv::hueToRgb(h, rgb[0], rgb[1], rgb[2]);
    std::string lower;
    for (char c : text)
        lower.push_back(char(std::tolower(static_cast<unsigned char>(c))));
    if (nrv::CColorPicker::toneText(rgb, s, v) != lower)
        std::abort();
    return 0;
}
