// Clipboard text from other programs, any bytes as UTF-8: the 16-bit text
// has no zero and no lone surrogate half, and its UTF-8 reads back the same.
#include "UI/Window/CSystemClipboard.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const nrv::CTextString text = nrv::CSystemClipboard::fromUtf8(data, size);
    for (std::uint32_t i = 0; i < text.length(); ++i) {
        const std::uint32_t u = text.at(i);
        if (u == 0 || u > 0xFFFF)
            std::abort();
        if (u >= 0xDC00 && u <= 0xDFFF)
            std::abort(); // a low half is always taken with its high one
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (i + 1 >= text.length() || text.at(i + 1) < 0xDC00 || text.at(i + 1) > 0xDFFF)
                std::abort();
            ++i;
        }
    }
    const std::string utf8 = nrv::CSystemClipboard::toUtf8(text);
    const nrv::CTextString again =
        nrv::CSystemClipboard::fromUtf8(reinterpret_cast<const std::uint8_t*>(utf8.data()), utf8.size());
    if (!(again == text))
        std::abort();
    return 0;
}
