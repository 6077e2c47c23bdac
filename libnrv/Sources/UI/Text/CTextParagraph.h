#pragma once
// The laid-out form of a text: paragraphs of lines of runs. A run is one
// drawn glyph or inline image; its x is not stored (users sum the advances,
// plus a justified line's extra after every space run, from the line's x).
#include "Core/CSmallArray.h"
#include "Core/CTextString.h"

#include <climits>
#include <cstdint>
#include <iterator>

namespace nrv {

class CImage;

/// One glyph or inline image as the draw code and the editor read it.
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

/// The runs of one line. What the runs of one style share (font slot,
/// colour, link, kind, rule mark and y offset) is stored once per span of
/// runs made by consecutive characters in that style, every inline image a
/// span of its own; per run only its image, whole-pixel advance and space
/// mark. The records of all lines of a paragraph lie in two arrays of the
/// paragraph, reserved for its text at once; a line's list names its share.
/// Run k reads back as a whole CTextRun by value: the layout writes a third
/// of the bytes a record per glyph took, and readers index as before.
class CTextRunList {
public:
    /// A run's advance that is no whole number of int32 range (NaN, huge):
    /// the run is the only one of its span, which holds the advance.
    static constexpr std::int32_t kAdvanceInSpan = INT32_MIN;

    struct Span {
        double yOffset = 0.0;
        double advance = 0.0; ///< of its run when that reads kAdvanceInSpan
        std::int32_t colorIndex = 0;
        std::int32_t linkIndex = -1;
        std::uint32_t first = 0;    ///< its first run, in the paragraph's array
        std::int32_t firstChar = 0; ///< charIndex of its first run; run first + j has firstChar + j
        std::int16_t fontSlot = -1;
        std::uint8_t isUnlinked = 1;
        std::uint8_t isGlyph = 1;
        std::uint8_t isRule = 0;
    };
    struct Glyph {
        const CImage* image;
        std::int32_t advance;    ///< whole pixels, or kAdvanceInSpan
        std::uint32_t span : 31; ///< in the paragraph's span array
        std::uint32_t isSpace : 1;
    };

    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = CTextRun;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = CTextRun;
        Iterator(const CTextRunList* list, std::uint32_t index) : mList(list), mIndex(index) {}
        CTextRun operator*() const { return (*mList)[mIndex]; }
        Iterator& operator++()
        {
            ++mIndex;
            return *this;
        }
        bool operator==(const Iterator& other) const { return mIndex == other.mIndex; }
        bool operator!=(const Iterator& other) const { return mIndex != other.mIndex; }

    private:
        const CTextRunList* mList;
        std::uint32_t mIndex;
    };

    std::uint32_t size() const { return mCount; }
    bool empty() const { return mCount == 0; }
    /// Run k (k < size()), assembled from its glyph and span.
    CTextRun operator[](std::uint32_t k) const
    {
        const std::uint32_t at = mFirst + k;
        const Glyph& g = mGlyphs[at];
        const Span& s = mSpans[g.span];
        CTextRun run;
        run.image = g.image;
        run.advance = g.advance == kAdvanceInSpan ? s.advance : double(g.advance);
        run.yOffset = s.yOffset;
        run.colorIndex = s.colorIndex;
        run.linkIndex = s.linkIndex;
        run.charIndex = s.firstChar + std::int32_t(at - s.first);
        run.fontSlot = s.fontSlot;
        run.isUnlinked = s.isUnlinked;
        run.isGlyph = s.isGlyph;
        run.isRule = s.isRule;
        run.isSpace = std::uint8_t(g.isSpace);
        return run;
    }
    Iterator begin() const { return Iterator(this, 0); }
    Iterator end() const { return Iterator(this, size()); }

    /// The spans of the line in order; span j covers the runs from
    /// spanStart(j) to spanStart(j + 1) (or size()).
    std::uint32_t spanCount() const { return mSpanCount; }
    const Span& span(std::uint32_t j) const { return mSpans[mFirstSpan + j]; }
    std::uint32_t spanStart(std::uint32_t j) const { return span(j).first - mFirst; }

    /// Names the line's share of its paragraph's arrays (the layout only).
    void assign(const Glyph* glyphs, std::uint32_t first, std::uint32_t count, const Span* spans,
                std::uint32_t firstSpan, std::uint32_t spanCount)
    {
        mGlyphs = glyphs;
        mFirst = first;
        mCount = count;
        mSpans = spans;
        mFirstSpan = firstSpan;
        mSpanCount = spanCount;
    }

    /// The arrays' addresses once the paragraph's layout is complete.
    void rebase(const Glyph* glyphs, const Span* spans)
    {
        mGlyphs = glyphs;
        mSpans = spans;
    }

private:
    const Glyph* mGlyphs = nullptr;
    const Span* mSpans = nullptr;
    std::uint32_t mFirst = 0;
    std::uint32_t mCount = 0;
    std::uint32_t mFirstSpan = 0;
    std::uint32_t mSpanCount = 0;
};

struct CTextLine {
    CTextRunList runs;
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
    ~CTextParagraph()
    {
        clearLines();
        clearLinks();
    }
    CTextParagraph(const CTextParagraph&) = delete;
    CTextParagraph& operator=(const CTextParagraph&) = delete;

    /// Frees the lines and the link texts.
    void clearLayout()
    {
        clearLines();
        clearLinks();
    }
    void clearLines()
    {
        for (CTextLine* line : lines)
            delete line;
        lines.reset();
    }
    void clearLinks()
    {
        for (CTextString* link : links)
            delete link;
        links.reset();
    }
    std::int32_t length() const { return std::int32_t(text.length()); }

    CSmallArray<CTextString*, 1> links; ///< owned
    /// The run records of all its lines (see CTextRunList).
    CSmallArray<CTextRunList::Glyph, 1> runGlyphs;
    CSmallArray<CTextRunList::Span, 1> runSpans;
    double height = 0.0;
    bool isDisabled = false;          ///< the text began with "[N/A]"
    CSmallArray<CTextLine*, 3> lines; ///< owned
    double startY = 0.0;              ///< the y reached before the paragraph's spacing
    CTextString text;                 ///< as stored: mark-up included, "[N/A]" removed
};

} // namespace nrv
