// The URL opener's filter over arbitrary UTF-16 addresses: what goes out is
// empty or a web or mail address of printable ASCII without blanks.
#include "UI/Window/CURLOpener.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<char16_t> units(size / 2 + 1, u'\0');
    for (size_t i = 0; i + 1 < size; i += 2) {
        const char16_t u = char16_t(data[i] | data[i + 1] << 8);
        units[i / 2] = u ? u : u'a';
    }
    const std::string out = nrv::CURLOpener::safeUrl(nrv::CTextString(units.data()));
    if (out.empty())
        return 0;
    std::string lower;
    for (char c : out.substr(0, 8))
        lower += char(c >= 'A' && c <= 'Z' ? c + 32 : c);
    if (!(lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0 || lower.rfind("mailto:", 0) == 0))
        std::abort();
    for (unsigned char c : out)
        if (c <= ' ' || c >= 0x7F || c == '"' || c == '<' || c == '>' || c == '\\')
            std::abort();
    return 0;
}
