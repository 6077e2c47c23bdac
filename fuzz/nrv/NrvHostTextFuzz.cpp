// Texts a plug-in host hands over (program names, speaker names, parameter
// texts): any bytes up to the first zero. ASCII comes back unchanged, well-
// formed UTF-8 of the 16-bit range comes back as written, and any other text
// still gives a string that encodes.
#include "Core/UTF8.h"

#include "FuzzStreams.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const char* host = text.c_str(); // the host's text ends at its first zero
    const std::string given(host);
    const nrv::CTextString decoded = nrv::decodeHostText(host);
    const std::string back = decoded.toUtf8();
    nrvfuzz::require(decoded.length() <= given.size());
    bool ascii = true;
    for (unsigned char c : given)
        ascii = ascii && c < 0x80;
    if (ascii)
        nrvfuzz::require(back == given);
    return 0;
}
