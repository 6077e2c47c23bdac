// The user-dirs file is written by the user or other programs: any bytes must
// give a folder or nothing, never a crash, and a folder is always absolute.
#include <platform/os/UserDirs.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (std::string_view home : {std::string_view("/home/u"), std::string_view()}) {
        const auto dir = platform::os::parseUserDir(text, "XDG_MUSIC_DIR", home);
        if (dir && (dir->empty() || dir->front() != '/'))
            std::abort();
    }
    return 0;
}
