#pragma once
// The laid-out form of a text: paragraphs of lines of runs. A run is one
// drawn glyph or inline image; its x is not stored (users sum the advances,
// plus a justified line's extra after every space run, from the line's x).
#include "Core/CSmallArray.h"
#include "Core/CTextString.h"

#include <cstdint>
#include <vector>

namespace nrv {

class CImage;

// Fields ordered for size: runs are the bulk of a laid-out text.
struct CTextRun {
    const CImage* image = nullptr; ///< a glyph or an inline image; not owned
    double advance = 0.0;
    double yOffset = 0.0;        ///< below the line's top, before baselineShift
    std::int32_t colorIndex = 0; ///< 0 text colour, 1 inside C1, 2 inside C2
    std::int32_t linkIndex = -1; ///< into the paragraph's links, -1 none
    std::int32_t charIndex = 0;  ///< in the text as laid out
    std::int16_t fontSlot = -1;  ///< the style slot of a glyph, -1 for images
    std::uint8_t isUnlinked = 1; ///< 0 only for an inline image with a link
    std::uint8_t isGlyph = 1;
    std::uint8_t isRule = 0; ///< on a line holding a rule image
    std::uint8_t isSpace = 0;
};

struct CTextLine {
    CSmallArray<CTextRun, 1> runs;
    double height = 0.0;
    CTextLine* next = nullptr; ///< over the whole text, across paragraphs
    CTextLine* prev = nullptr;
    std::int32_t startIndex = 0; ///< first character, in the text as laid out
    std::int32_t paragraphIndex = 0;
    double x = 0.0;
    double y = 0.0;
    double baselineShift = 0.0;
    double width = 0.0;
    double justifyExtra = 0.0;
};

class CTextParagraph {
public:
    CTextParagraph() = default;
    ~CTextParagraph() { clearLayout(); }
    CTextParagraph(const CTextParagraph&) = delete;
    CTextParagraph& operator=(const CTextParagraph&) = delete;

    /// Frees the lines and the link texts.
    void clearLayout()
    {
        for (CTextLine* line : lines)
            delete line;
        lines.reset();
        for (CTextString* link : links)
            delete link;
        links.reset();
    }
    /// Hands the laid-out lines to spare (a new layout reuses them and the
    /// room of their runs) and drops the links, as clearLayout does.
    void releaseLines(std::vector<CTextLine*>& spare)
    {
        for (CTextLine* line : lines)
            spare.push_back(line);
        lines.reset();
        for (CTextString* link : links)
            delete link;
        links.reset();
    }
    std::int32_t length() const { return std::int32_t(text.length()); }

    CSmallArray<CTextString*, 1> links; ///< owned
    double height = 0.0;
    bool isDisabled = false;          ///< the text began with "[N/A]"
    CSmallArray<CTextLine*, 3> lines; ///< owned
    double startY = 0.0;              ///< the y reached before the paragraph's spacing
    CTextString text;                 ///< as stored: mark-up included, "[N/A]" removed
};

} // namespace nrv
