#pragma once
// One entry of a ruler's step list and the readers of the ruler's two texts
// from definition data: "ruler-stepping" (blank-separated entries of two or
// three "/"-separated steps, each absolute or a percentage of the range) and
// "hairline-lengths" (exactly four blank-separated lengths).
//
// Threads: any; pure functions.
#include "Core/CTextString.h"

#include <cstdint>
#include <vector>

namespace nrv {

/// The fine (minor), labelled (middle) and coarse (major) step of one entry.
/// A part written with "%" keeps its fraction of the range in the ratio and
/// 0 in the step until the scale resolves it against the range.
struct CRulerStep {
    bool isMinorRelative = false;
    bool isMiddleRelative = false;
    bool isMajorRelative = false;
    double minorStep = 0.0;
    double middleStep = 0.0;
    double majorStep = 0.0;
    double minorRatio = 0.0;
    double middleRatio = 0.0;
    double majorRatio = 0.0;
};

/// Parses a step list into steps (emptied first). "a/b" stands for "a/a/b";
/// empty pieces are dropped ("1//3" is "1/3"); a part that is not a number
/// reads as 0. Any entry of other than two or three parts fails the whole
/// text and leaves steps empty. The empty text succeeds with no entries.
bool parseRulerStepping(const CTextString& text, std::vector<CRulerStep>& steps);

/// Parses "hairline-lengths": exactly four blank-separated numbers, each
/// rounded half away from zero (numbers that do not parse read as 0). False,
/// with lengths untouched, for any other count.
bool parseHairlineLengths(const CTextString& text, std::int32_t (&lengths)[4]);

} // namespace nrv
