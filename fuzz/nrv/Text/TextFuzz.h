#pragma once
// Shared pieces of the text fuzz targets: UTF-8 input to framework text, the
// layout invariants every laid-out text keeps, and a failing check.
#include "Core/UTF8.h"
#include "UI/Text/CTextWrapper.h"

#include <cstdio>
#include <cstdlib>

namespace nrvfuzz {

inline void require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "text fuzz check failed: %s\n", what);
        std::abort();
    }
}

/// Decodes UTF-8 as the clipboard and the window's key input deliver it.
inline nrv::CTextString decodeText(const std::uint8_t* data, std::size_t size)
{
    nrv::CTextString text;
    const std::uint8_t* cursor = data;
    auto remaining = std::int32_t(size);
    while (remaining > 0) {
        const std::int32_t before = remaining;
        const std::uint32_t code = nrv::decodeUTF8Char(cursor, remaining);
        if (remaining == before)
            break;
        if (code)
            nrv::appendDecodedChar(text, code);
    }
    return text;
}

/// Lines in order and linked, runs inside their text, links inside the
/// paragraph's list, the index answering every line's own top.
inline void checkLayout(nrv::CTextWrapper& text)
{
    text.updateLayout();
    const nrv::CTextLine* previous = nullptr;
    for (std::int32_t p = 0; p < text.paragraphCount(); ++p) {
        const nrv::CTextParagraph& paragraph = text.paragraph(p);
        const std::int32_t prefix = p == text.activeParagraph() ? std::int32_t(text.activePrefix.length()) : 0;
        const std::int32_t length = paragraph.length() + prefix;
        std::int32_t start = -1;
        for (const nrv::CTextLine* line : paragraph.lines) {
            require(line->paragraphIndex == p, "line numbered by its paragraph");
            require(line->prev == previous && (!previous || previous->next == line), "lines linked in order");
            require(line->startIndex > start && line->startIndex <= length, "line starts inside the text");
            start = line->startIndex;
            const nrv::CTextLine* found = text.findLine(line->y);
            require(found && found->y == line->y, "the index answers the line's top");
            for (const nrv::CTextRun& run : line->runs) {
                require(run.charIndex >= line->startIndex && run.charIndex < length, "run inside its text");
                require(run.linkIndex < std::int32_t(paragraph.links.size()), "link inside the list");
                require(run.advance >= 0, "advances never negative");
            }
            previous = line;
        }
    }
}

} // namespace nrvfuzz
