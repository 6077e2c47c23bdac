#pragma once
// Comparison of a rendered area with a small PNG crop kept in the source
// tree, with the tolerance pictures need across cairo and pixman versions: a
// channel difference up to 8 counts as equal; the area fails when more than
// 0.1 % of its pixels differ or any 8x8 block has more than 25 % differing.
// A failure writes <name>.actual.png, <name>.expected.png and <name>.diff.png
// into $LMX_GOLDEN_OUT (else $TMPDIR/golden, else /tmp/golden).
// LMX_UPDATE_GOLDEN=1 rewrites the crop from the rendering instead, for a
// person to review before committing.
#include "platform/gui/PngWriter.h"
#include "platform/gui/Region.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace lmx::test {

/// Premultiplied ARGB32 pixels owned by the crop.
struct CropPixels {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint32_t> pixels; // width * height, rows top down

    platform::gui::PixelView view() const { return {pixels.data(), width, height, width * 4}; }
    std::uint32_t at(std::int32_t x, std::int32_t y) const { return pixels[std::size_t(y) * width + x]; }
};

struct CropComparison {
    bool sameSize = false;
    std::int64_t differing = 0;   ///< pixels with a channel off by more than 8
    double differingFraction = 0; ///< of all pixels
    double worstBlockFraction = 0;
    bool passes = false;
    std::vector<std::uint8_t> differs; ///< per pixel, 1 where it differs
};

constexpr std::size_t kMaxGoldenBytes = 10 * 1024;

/// The area of an image copied out; empty when the area leaves the image.
CropPixels cropOf(const platform::gui::PixelView& image, const platform::gui::Rect& area);
/// A PNG file read back premultiplied; empty when unreadable.
CropPixels readPngCrop(const std::string& path);
CropComparison compareCrops(const CropPixels& actual, const CropPixels& expected);

/// The whole check, as a gtest assertion: EXPECT_TRUE(matchesGoldenCrop(...)).
/// `goldenPath` names the crop in the source tree; its file name without
/// ".png" names the failure artefacts.
::testing::AssertionResult matchesGoldenCrop(const platform::gui::PixelView& image, const platform::gui::Rect& area,
                                             const std::string& goldenPath);

/// Where failure artefacts go.
std::string goldenOutputFolder();

} // namespace lmx::test
