#include "UI/Ruler/CRulerStep.h"

#include "Core/NumberText.h"

#include <cmath>
#include <limits>
#include <string>

namespace nrv {

namespace {

/// Pieces of text between runs of separator; empty pieces dropped.
std::vector<std::string> splitPieces(const std::string& text, char separator)
{
    std::vector<std::string> pieces;
    std::string piece;
    for (char c : text) {
        const bool isSeparator = separator == ' ' ? (c == ' ' || c == '\t' || c == '\r' || c == '\n') : c == separator;
        if (isSeparator) {
            if (!piece.empty())
                pieces.push_back(piece);
            piece.clear();
        } else {
            piece += c;
        }
    }
    if (!piece.empty())
        pieces.push_back(piece);
    return pieces;
}

double readNumber(const std::string& text)
{
    bool ok = false;
    const double value = parseReal(CTextString(text.c_str()), &ok);
    // A number the reader accepts but that is not finite would poison every
    // position computed from it; it counts as unreadable.
    return ok && std::isfinite(value) ? value : 0.0;
}

void readPart(const std::string& part, bool& isRelative, double& step, double& ratio)
{
    if (part.back() == '%') {
        isRelative = true;
        ratio = readNumber(part.substr(0, part.size() - 1)) / 100.0;
        step = 0.0;
    } else {
        isRelative = false;
        step = readNumber(part);
        ratio = 0.0;
    }
}

} // namespace

bool parseRulerStepping(const CTextString& text, std::vector<CRulerStep>& steps)
{
    steps.clear();
    for (const std::string& entryText : splitPieces(text.toUtf8(), ' ')) {
        std::vector<std::string> parts = splitPieces(entryText, '/');
        if (parts.size() == 2)
            parts.insert(parts.begin(), parts.front());
        if (parts.size() != 3) {
            steps.clear();
            return false;
        }
        CRulerStep entry;
        readPart(parts[0], entry.isMinorRelative, entry.minorStep, entry.minorRatio);
        readPart(parts[1], entry.isMiddleRelative, entry.middleStep, entry.middleRatio);
        readPart(parts[2], entry.isMajorRelative, entry.majorStep, entry.majorRatio);
        steps.push_back(entry);
    }
    return true;
}

bool parseHairlineLengths(const CTextString& text, std::int32_t (&lengths)[4])
{
    const std::vector<std::string> pieces = splitPieces(text.toUtf8(), ' ');
    if (pieces.size() != 4)
        return false;
    for (int i = 0; i < 4; ++i) {
        // Lengths are drawn as line extents: clamp to what fits in 16 bits so
        // that scaling by the UI factor cannot overflow.
        const double value = roundHalfAway(readNumber(pieces[std::size_t(i)]));
        lengths[i] = std::int32_t(std::fmax(-32767.0, std::fmin(32767.0, value)));
    }
    return true;
}

} // namespace nrv
