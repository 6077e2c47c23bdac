// nrv_make_imagesets <out folder> <preview folder> <set name>…
// Draws each named standard set, writes it with the framework's image-set
// writer to <out folder>/<name>.is, reads the written block back and checks
// that it parses to its last byte with every image and group it was given,
// then draws <preview folder>/nrv-imageset-<name>.png from what was read.
#include "ImageSetPreview.h"
#include "StandardSets.h"

#include "Core/CMemoryReader.h"
#include "Core/CWriteSeqBuffer.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace {

int fail(const std::string& text)
{
    std::fprintf(stderr, "nrv_make_imagesets: %s\n", text.c_str());
    return 1;
}

std::string messages(nrv::CError* error)
{
    nrv::CTextString text;
    nrv::errorToText(error, text, true);
    return text.toUtf8();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4)
        return fail("usage: nrv_make_imagesets <out folder> <preview folder> <set name>...");
    for (int arg = 3; arg < argc; ++arg) {
        const nrvgfx::SetProgram* program = nullptr;
        for (const auto& each : nrvgfx::standardSets())
            if (std::strcmp(each.name, argv[arg]) == 0)
                program = &each;
        if (!program)
            return fail(std::string("unknown set ") + argv[arg]);

        nrv::CImageSet set;
        program->build(set);
        nrv::CWriteSeqBuffer out(1 << 16);
        if (nrv::CError* error = set.write(out))
            return fail(std::string(program->name) + ": " + messages(error));
        nrv::CByteArray bytes;
        out.detachData(bytes);

        nrv::CImageSet back;
        nrv::CMemoryReaderStatic reader(bytes.data(), std::int32_t(bytes.size()));
        if (nrv::CError* error = back.read(reader))
            return fail(std::string(program->name) + " read back: " + messages(error));
        if (reader.position() != reader.size())
            return fail(std::string(program->name) + ": the block does not end after its last image");
        if (back.slotCount() != set.slotCount() || back.groups().size() != set.groups().size())
            return fail(std::string(program->name) + ": images or groups differ after reading");
        for (std::uint32_t k = 0; k < set.slotCount(); ++k)
            if ((set.image(k) == nullptr) != (back.image(k) == nullptr) ||
                (set.image(k) && set.image(k)->layerCount() != back.image(k)->layerCount()))
                return fail(std::string(program->name) + ": image " + std::to_string(k) + " differs after reading");

        const std::string path = std::string(argv[1]) + "/" + program->name + ".is";
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!file.good())
            return fail("cannot write " + path);
        const std::string preview = std::string(argv[2]) + "/nrv-imageset-" + program->name + ".png";
        if (!nrvgfx::writeImageSetPreview(back, preview))
            return fail("cannot write " + preview);
        std::printf("%s: %u slots, %d pages, %u bytes\n", program->name, back.slotCount(),
                    back.texture() ? back.texture()->pageCount() : 0, bytes.size());
    }
    // The logo's lettering went through fontconfig; hand back its caches.
    cairo_debug_reset_static_data();
    FcFini();
    return 0;
}
