// Any text as a paragraph of mark-up, under the layout options the first
// bytes choose: the laid-out lines keep their order, links and indexes.
#include "TextFuzz.h"
#include "TextTestFonts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    static const nrvtest::MonoFonts fonts;
    nrv::CTextWrapper text(nullptr);
    fonts.install(text);
    text.setImageLookup(nrvtest::TestImages::lookup);
    text.setAvailableWidth(double(data[0]) * 2);
    text.setWrapped(data[1] & 1);
    text.setAlignment((data[1] >> 1) & 3);
    text.setTopAligned(data[1] & 8);
    text.isPassword = data[1] & 16;
    text.setLineSpacing(double(std::int8_t(data[2])) * 0.25);
    text.setParagraphSpacing(double(data[3] & 15));
    text.setAvailableHeight(100);
    text.maxParagraphLength = data[3] >> 4;
    text.activePrefix = nrv::CTextString("> ");
    // Paragraphs split at NUL bytes; the second is the active one.
    std::size_t from = 4;
    for (std::size_t i = 4; i <= size; ++i)
        if (i == size || data[i] == 0) {
            text.addParagraph(nrvfuzz::decodeText(data + from, i - from));
            from = i + 1;
        }
    text.setActiveParagraph(1);
    nrvfuzz::checkLayout(text);
    // Editing one paragraph relays out only that one, to the same result.
    text.setParagraphText(0, nrvfuzz::decodeText(data + 4, size - 4));
    nrvfuzz::checkLayout(text);
    return 0;
}
