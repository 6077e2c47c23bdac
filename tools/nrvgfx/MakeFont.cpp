// nrv_make_font <face.ttf> <font name> <out.fnt> <preview.png>
// Renders one of the seven nrv fonts, writes it with the framework's font
// writer, reads the written block back and checks it (189 glyphs on one
// page of one byte per pixel, 8711 slots, the metrics, the block's end),
// then draws the preview from what was read.
#include "FontPreview.h"
#include "FontRasterizer.h"
#include "GlyphCodes.h"

#include "Core/CMemoryReader.h"
#include "Core/CWriteSeqBuffer.h"

#include <cstdio>
#include <fstream>

namespace {

// Returns the exit code 1, so that main can report a problem and leave in one statement.
int fail(const std::string& text)
{
    std::fprintf(stderr, "nrv_make_font: %s\n", text.c_str());
    return 1;
}

std::string firstMessage(nrv::CError* error)
{
    nrv::CTextString text;
    nrv::errorToText(error, text, true);
    return text.toUtf8();
}

// The checks a delivered font must pass; empty when it does.
std::string checkFont(nrv::CFont& font, const nrvgfx::FontDescription& description)
{
    // The comparison is exact, with no tolerance: the metrics have to come through writing and
    // reading unchanged.
    if (font.ascent != description.ascent || font.descent != description.descent ||
        font.metric3 != description.metric3 || font.height != description.height)
        return "metrics differ after reading";
    if (font.slotCount() != nrvgfx::kFontSlotCount)
        return "image array of " + std::to_string(font.slotCount()) + " slots";
    std::size_t glyphs = 0;
    // Walks all slots instead of the code list, so an image at an unexpected code also enters the
    // count.
    for (std::uint32_t k = 0; k < font.slotCount(); ++k)
        if (const nrv::CImage* image = font.image(k)) {
            ++glyphs;
            if (image->layerCount() != 1 || image->layer(0).data.textureIndex != 0)
                return "glyph " + std::to_string(k) + " is not on page 0";
        }
    if (glyphs != nrvgfx::kFontGlyphCount)
        return std::to_string(glyphs) + " glyphs";
    // The order matters: the texture is tested before its page count, and page 0 is looked at only
    // once there is exactly one page.
    if (!font.texture() || font.texture()->pageCount() != 1 || font.getTexture(0)->bytesPerPixel != 1)
        return "not one page of one byte per pixel";
    return {};
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5)
        return fail("usage: nrv_make_font <face.ttf> <font name> <out.fnt> <preview.png>");
    const nrvgfx::FontDescription* description = nrvgfx::findFontDescription(argv[2]);
    if (!description)
        return fail(std::string("unknown font ") + argv[2]);

    nrv::CFont font;
    nrvgfx::RasterizedFont rendered;
    if (!nrvgfx::rasterizeFont(*description, argv[1], font, rendered))
        return fail(rendered.error);
    nrv::CWriteSeqBuffer out(1 << 16);
    // A non-null error means failure, here and when reading back.
    if (nrv::CError* error = font.write(out))
        return fail("writing: " + firstMessage(error));
    nrv::CByteArray bytes;
    out.detachData(bytes);

    // A second font is filled from the bytes alone, so the checks and the preview show what a
    // reader of the file gets, not what the rasterizer left in memory.
    nrv::CFont back;
    nrv::CMemoryReaderStatic reader(bytes.data(), std::int32_t(bytes.size()));
    if (nrv::CError* error = back.read(reader))
        return fail("reading back: " + firstMessage(error));
    // Bytes left over after a successful read mean that writer and reader disagree about the
    // block's length.
    if (reader.position() != reader.size())
        return fail("the block does not end after the metrics");
    if (const std::string problem = checkFont(back, *description); !problem.empty())
        return fail(problem);

    // The output is opened only after the checks have passed, so a font that fails them does not
    // overwrite an earlier file.
    std::ofstream file(argv[3], std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!file.good())
        return fail(std::string("cannot write ") + argv[3]);
    // By now the font file has been written; a preview that fails still ends the run with an
    // error.
    if (!nrvgfx::writeFontPreview(back, argv[4]))
        return fail(std::string("cannot write ") + argv[4]);
    // checkFont has established that there is exactly one page, so page 0 can be used without a
    // null test.
    const nrv::CImageTextureItem* page = back.getTexture(0);
    std::printf("%s: %.2f px/em, page %d x %d, %u bytes\n", description->name, rendered.pixelSize, page->width,
                page->height, bytes.size());
    return 0;
}
