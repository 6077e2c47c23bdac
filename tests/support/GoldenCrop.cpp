/*
 * Brings a rendered area and a stored PNG into the same tightly packed 32-bit layout and judges
 * how far they differ, both overall and block by block. matchesGoldenCrop drives the steps: cropOf
 * cuts the rendering, then either the PNG is rewritten from it, or readPngCrop loads the PNG and
 * compareCrops decides. An empty crop signals an error between these steps, so a size of zero
 * never counts as a match. After a failed comparison the per-pixel map is reused to paint the
 * difference picture.
 */
#include "GoldenCrop.h"

#include <cairo.h>

#include <algorithm>
#include <cstdlib>
#include <sys/stat.h>

namespace lmx::test {

namespace {

constexpr int kChannelTolerance = 8;
constexpr double kMaxDifferingFraction = 0.001;
// Catches a small concentrated change that the overall share would dilute: 17 differing pixels in
// a 200x200 crop are only 0.04 %, but within one full block they are 17/64, or 26.6 %, and fail.
// 16 of 64 still pass.
constexpr double kMaxBlockFraction = 0.25;
constexpr int kBlock = 8;

bool channelsDiffer(std::uint32_t a, std::uint32_t b)
{
    // Alpha is compared like the colours. The bytes become signed ints before the subtraction so
    // that it can go negative: 0x30 against 0x39 gives -9, which differs, while 0x38 gives -8 and
    // does not.
    for (int shift = 0; shift < 32; shift += 8) {
        const int ca = int((a >> shift) & 0xFF);
        const int cb = int((b >> shift) & 0xFF);
        if (std::abs(ca - cb) > kChannelTolerance)
            return true;
    }
    return false;
}

std::string stem(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // Requiring more than four characters keeps a file called just ".png" from ending up with an
    // empty name; "a/knob.png" gives "knob".
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0)
        name.resize(name.size() - 4);
    return name;
}

// A file that cannot be examined counts as 0 bytes, so a missing golden passes the size limit and
// is reported later as unreadable.
std::size_t fileSize(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? std::size_t(st.st_size) : 0;
}

// Red where pixels differ, the expected picture faded to grey elsewhere.
CropPixels diffPicture(const CropPixels& actual, const CropPixels& expected, const CropComparison& c)
{
    CropPixels d;
    d.width = std::max(actual.width, expected.width);
    d.height = std::max(actual.height, expected.height);
    d.pixels.assign(std::size_t(d.width) * d.height, 0xFFFF00FFu); // magenta: outside one of the two
    // Only the overlap is visited, which keeps at() in range for both crops; the rest stays
    // magenta.
    for (std::int32_t y = 0; y < std::min(actual.height, expected.height); ++y) {
        for (std::int32_t x = 0; x < std::min(actual.width, expected.width); ++x) {
            // compareCrops fills the map only for equal sizes, so otherwise the overlap is
            // compared afresh here.
            const bool differs = c.sameSize ? c.differs[std::size_t(y) * actual.width + x] != 0
                                            : channelsDiffer(actual.at(x, y), expected.at(x, y));
            const std::uint32_t e = expected.at(x, y);
            // The average is squeezed into 191 to 254 (black gives 191, white 255 / 4 + 191 =
            // 254), so the picture stays pale behind the red.
            const std::uint32_t grey = (((e >> 16 & 0xFF) + (e >> 8 & 0xFF) + (e & 0xFF)) / 3) / 4 + 191;
            d.pixels[std::size_t(y) * d.width + x] = differs ? 0xFFFF0000u : 0xFF000000u | grey << 16 | grey << 8 | grey;
        }
    }
    return d;
}

} // namespace

std::string goldenOutputFolder()
{
    // A variable set to an empty string is treated as unset, here and for TMPDIR.
    if (const char* out = std::getenv("LMX_GOLDEN_OUT"); out && *out)
        return out;
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp && *tmp ? tmp : "/tmp") + "/golden";
}

CropPixels cropOf(const platform::gui::PixelView& image, const platform::gui::Rect& area)
{
    CropPixels c;
    // Right and bottom are exclusive, so an area may end exactly at the image's width or height.
    if (!image.isValid() || area.isEmpty() || area.left < 0 || area.top < 0 || area.right > image.width ||
        area.bottom > image.height)
        return c;
    c.width = area.width();
    c.height = area.height();
    c.pixels.resize(std::size_t(c.width) * c.height);
    for (std::int32_t y = 0; y < c.height; ++y) {
        // The stride is in bytes, so the row is located through a byte pointer before it is read
        // as pixels. The copy drops any row padding.
        const auto* row = reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const std::uint8_t*>(image.pixels) +
                                                                  std::ptrdiff_t(area.top + y) * image.strideBytes);
        std::copy(row + area.left, row + area.right, c.pixels.begin() + std::ptrdiff_t(y) * c.width);
    }
    return c;
}

CropPixels readPngCrop(const std::string& path)
{
    CropPixels c;
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
        // Cairo requires a flush before the pixel data is accessed directly.
        cairo_surface_flush(s);
        const cairo_format_t format = cairo_image_surface_get_format(s);
        // The loop below reads 32-bit pixels, so a surface of any other format leaves the crop
        // empty.
        if (format == CAIRO_FORMAT_ARGB32 || format == CAIRO_FORMAT_RGB24) {
            c.width = cairo_image_surface_get_width(s);
            c.height = cairo_image_surface_get_height(s);
            const int stride = cairo_image_surface_get_stride(s);
            const unsigned char* data = cairo_image_surface_get_data(s);
            c.pixels.resize(std::size_t(c.width) * c.height);
            for (std::int32_t y = 0; y < c.height; ++y) {
                const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::ptrdiff_t(y) * stride);
                // Cairo leaves the top byte of RGB24 undefined. It is set to opaque here because
                // channelsDiffer compares alpha too.
                for (std::int32_t x = 0; x < c.width; ++x)
                    c.pixels[std::size_t(y) * c.width + x] = format == CAIRO_FORMAT_RGB24 ? row[x] | 0xFF000000u : row[x];
            }
        }
    }
    // Cairo returns an error surface rather than null on failure, so this is reached and valid on
    // both paths.
    cairo_surface_destroy(s);
    return c;
}

CropComparison compareCrops(const CropPixels& actual, const CropPixels& expected)
{
    CropComparison c;
    // Requiring positive sizes makes two empty crops a mismatch and keeps the division by the
    // pixel count below from dividing by zero.
    c.sameSize = actual.width == expected.width && actual.height == expected.height && actual.width > 0 &&
                 actual.height > 0;
    if (!c.sameSize)
        return c;
    const std::int32_t w = actual.width, h = actual.height;
    c.differs.assign(std::size_t(w) * h, 0);
    for (std::size_t i = 0; i < c.differs.size(); ++i) {
        c.differs[i] = channelsDiffer(actual.pixels[i], expected.pixels[i]) ? 1 : 0;
        c.differing += c.differs[i];
    }
    c.differingFraction = double(c.differing) / double(c.differs.size());
    // Blocks at the right and bottom edges may be smaller; their share counts
    // against the pixels they have.
    for (std::int32_t by = 0; by < h; by += kBlock) {
        for (std::int32_t bx = 0; bx < w; bx += kBlock) {
            int n = 0, bad = 0;
            for (std::int32_t y = by; y < std::min(by + kBlock, h); ++y) {
                for (std::int32_t x = bx; x < std::min(bx + kBlock, w); ++x) {
                    ++n;
                    bad += c.differs[std::size_t(y) * w + x];
                }
            }
            // A crop 20 wide has a last column of blocks only 4 wide, so n is 32 there and 9 bad
            // pixels (28 %) already fail. n is at least 1, since every block starts inside the
            // crop.
            c.worstBlockFraction = std::max(c.worstBlockFraction, double(bad) / n);
        }
    }
    c.passes = c.differingFraction <= kMaxDifferingFraction && c.worstBlockFraction <= kMaxBlockFraction;
    return c;
}

::testing::AssertionResult matchesGoldenCrop(const platform::gui::PixelView& image, const platform::gui::Rect& area,
                                             const std::string& goldenPath)
{
    const CropPixels actual = cropOf(image, area);
    if (actual.pixels.empty())
        return ::testing::AssertionFailure() << "the area lies outside the " << image.width << "x" << image.height
                                             << " image";
    if (const char* update = std::getenv("LMX_UPDATE_GOLDEN"); update && std::string(update) == "1") {
        if (!platform::gui::writePngFile(actual.view(), goldenPath))
            return ::testing::AssertionFailure() << "cannot write " << goldenPath;
        // The PNG's length is known only once it is written, so a crop that is too large is
        // already on disk when this fails.
        if (fileSize(goldenPath) > kMaxGoldenBytes)
            return ::testing::AssertionFailure() << goldenPath << " was rewritten but has " << fileSize(goldenPath)
                                                 << " bytes (at most " << kMaxGoldenBytes << "): choose a smaller area";
        return ::testing::AssertionSuccess() << "rewrote " << goldenPath << " for review";
    }
    const std::size_t bytes = fileSize(goldenPath);
    if (bytes > kMaxGoldenBytes)
        return ::testing::AssertionFailure() << goldenPath << " has " << bytes << " bytes (at most " << kMaxGoldenBytes
                                             << ")";
    const CropPixels expected = readPngCrop(goldenPath);
    const CropComparison c = compareCrops(actual, expected);
    if (c.passes)
        return ::testing::AssertionSuccess();

    // mkdir creates only the last level, so the folder's parent has to exist. If the folder is
    // already there the call fails, and that result is ignored.
    const std::string folder = goldenOutputFolder();
    ::mkdir(folder.c_str(), 0700);
    const std::string base = folder + "/" + stem(goldenPath);
    platform::gui::writePngFile(actual.view(), base + ".actual.png");
    if (!expected.pixels.empty())
        platform::gui::writePngFile(expected.view(), base + ".expected.png");
    // A golden of another size still gets a difference picture; an unreadable one leaves only the
    // actual picture to write.
    if (!expected.pixels.empty())
        platform::gui::writePngFile(diffPicture(actual, expected, c).view(), base + ".diff.png");
    // The unreadable case is tested first because an empty crop also has sameSize false and would
    // otherwise be reported as a size mismatch.
    auto failure = ::testing::AssertionFailure();
    if (expected.pixels.empty())
        failure << "cannot read the golden crop " << goldenPath;
    else if (!c.sameSize)
        failure << "size " << actual.width << "x" << actual.height << " against the golden " << expected.width << "x"
                << expected.height;
    else
        failure << c.differing << " pixels differ (" << c.differingFraction * 100 << " %, at most 0.1 %), worst 8x8 block "
                << c.worstBlockFraction * 100 << " % (at most 25 %)";
    return failure << "; see " << base << ".{actual,expected,diff}.png, or rerun with LMX_UPDATE_GOLDEN=1 to rewrite "
                   << goldenPath;
}

} // namespace lmx::test
