// A ruler's "ruler-stepping" text, its label format and its
// "hairline-lengths" from arbitrary bytes: the input is three lines
// (stepping, format, lengths) after four bytes that pick the range, the
// ruler length and the layout. The step list is parsed and laid out on a
// scale; the layout must end, every label text must fit the format buffer
// plus the "k" suffix, and a failed parse must leave the step list empty.
// ASan sees bad accesses.
#include "UI/Ruler/CRulerScale.h"
#include "UI/Ruler/CRulerStep.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4 || size > 4096)
        return 0;
    const std::uint8_t pick[4] = {data[0], data[1], data[2], data[3]};
    std::string lines[3];
    std::size_t line = 0;
    for (std::size_t i = 4; i < size && line < 3; ++i) {
        if (data[i] == '\n')
            ++line;
        else if (data[i] != 0)
            lines[line] += char(data[i]);
    }
    std::vector<nrv::CRulerStep> steps;
    const bool parsed = nrv::parseRulerStepping(nrv::CTextString(lines[0].c_str()), steps);
    if (!parsed && !steps.empty())
        std::abort();
    std::int32_t lengths[4] = {};
    (void)nrv::parseHairlineLengths(nrv::CTextString(lines[2].c_str()), lengths);

    nrv::CRulerScale scale;
    scale.steps = steps;
    scale.labelFormat = nrv::CTextString(lines[1].c_str());
    scale.isLog = (pick[0] & 1) != 0;
    scale.isWaveform = (pick[0] & 2) != 0;
    scale.lineCount = (pick[0] & 4) != 0 ? pick[3] % 40 : 0;
    scale.minValue = (pick[0] & 8) != 0 ? 20.0 : -double(pick[1]);
    scale.maxValue = (pick[0] & 16) != 0 ? 20000.0 : double(pick[2]) / 4.0;
    scale.power = (pick[0] & 32) != 0 ? 2.0 : 1.0;
    scale.startPixel = 0.0;
    scale.endPixel = double(pick[3]) * 4.0;
    scale.windowStart = double(pick[1]);
    scale.windowEnd = double(pick[1]) + double(pick[2]);
    scale.labelSize = 10.0;
    scale.minStepPixels = 16.0;
    scale.build((pick[0] & 64) != 0);
    for (const nrv::CRulerLabel& label : scale.labels)
        if (label.text.length() > nrv::CRulerScale::kFormatBuffer)
            std::abort();
    return 0;
}
