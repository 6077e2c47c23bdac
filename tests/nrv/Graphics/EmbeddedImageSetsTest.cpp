// The generated image sets as the modules embed them: every set loads from
// its resource and parses to its last byte, and the groups the editors name
// are there.
#include "Core/CMemoryReader.h"
#include "Core/CResourceTable.h"
#include "Graphics/NrvGraphicsResources.h"
#include "NrvTestSupport.h"
#include "Graphics/CImageSet.h"

#include <gtest/gtest.h>

using namespace nrv;

namespace {

const char* const kSets[] = {"autoscroll",  "button",    "buttonab", "checkbox", "colorpicker",  "csurface",
                             "editbox",     "frame",     "framex1",  "framex2",  "groupcaption", "instancename",
                             "multichange", "popup",     "popup2",   "ruler",    "scroller",     "shadow",
                             "shadowhard",  "statusbar", "texture",  "norvane",  "panel"};

std::string resourceName(const char* set)
{
    return std::string("../../../Gfx/Imagesets/") + set + ".is";
}

// The modules register the generated data at start-up; so does this program.
struct Registered : ::testing::Environment {
    void SetUp() override { nrvgfx::registerGraphicsResources(); }
};
[[maybe_unused]] ::testing::Environment* const kRegistered = ::testing::AddGlobalTestEnvironment(new Registered());

} // namespace

TEST(EmbeddedImageSets, EverySetParsesToItsLastByteAndIsDrawable)
{
    for (const char* name : kSets) {
        SCOPED_TRACE(name);
        CResourceTable::Resource resource;
        ASSERT_TRUE(CResourceTable::instance().find(CTextString(resourceName(name).c_str()), resource));
        CImageSet set;
        CMemoryReaderStatic reader(resource.data, resource.size);
        ASSERT_EQ(nrvtest::message(set.read(reader)), "");
        EXPECT_EQ(reader.position(), resource.size);
        ASSERT_NE(set.texture(), nullptr);
        EXPECT_GE(set.texture()->pageCount(), 1);
        std::uint32_t images = 0;
        for (std::uint32_t k = 0; k < set.slotCount(); ++k) {
            const CImage* image = set.image(k);
            if (!image)
                continue;
            ++images;
            ASSERT_GE(image->layerCount(), 1u);
            for (std::uint32_t i = 0; i < image->layerCount(); ++i) {
                const CImageLayerData& data = image->layer(i).data;
                EXPECT_EQ(data.density, 2.0);
                EXPECT_NE(set.getTexture(data.textureIndex), nullptr);
                EXPECT_GE(image->layer(i).colorSlot, 0);
                EXPECT_LE(image->layer(i).colorSlot, 2);
            }
        }
        EXPECT_GE(images, 1u);
        // Each group names images that exist.
        for (auto* g = set.groups().first(); g; g = set.groups().next(g)) {
            EXPECT_LE(g->value.first, g->value.last) << g->key.toUtf8();
            for (std::int32_t k = g->value.first; k <= g->value.last; ++k)
                EXPECT_NE(set.image(std::uint32_t(k)), nullptr) << g->key.toUtf8() << " " << k;
        }
    }
}

TEST(EmbeddedImageSets, TheNamedGroupsOfTheEditorsExist)
{
    struct Case {
        const char* set;
        const char* group;
        std::int32_t first, last;
    };
    const Case cases[] = {
        {"checkbox", "", 1, 1},       {"checkbox", "Active", 2, 2}, {"checkbox", "Pushed", 2, 2},
        {"checkbox", "Tick", 3, 3},   {"button", "", 1, 8},         {"button", "Active", 21, 28},
        {"button", "HR", 30, 30},     {"button", "Arrow", 32, 32},  {"button", "GlyphClose", 31, 31},
        {"button", "Color", 35, 35},  {"scroller", "VBase", 1, 8},  {"scroller", "HBar", 31, 33},
        {"scroller", "VBar", 21, 23}, {"frame", "", 1, 8},          {"shadow", "", 1, 8},
        {"colorpicker", "Hue", 1, 1}, {"norvane", "Small", 2, 2},   {"texture", "", 1, 1},
        {"panel", "Tile", 1, 1},      {"norvane", "Large", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.set) + "#" + c.group);
        CImageSet set;
        ASSERT_EQ(nrvtest::message(set.loadResource(CTextString(resourceName(c.set).c_str()))), "");
        const CImageSet::Range* range = set.findGroup(c.group);
        ASSERT_NE(range, nullptr);
        EXPECT_EQ(range->first, c.first);
        EXPECT_EQ(range->last, c.last);
    }
    // The check box: three images, one page of two bytes per pixel.
    CImageSet checkbox;
    ASSERT_EQ(nrvtest::message(checkbox.loadResource(CTextString(resourceName("checkbox").c_str()))), "");
    EXPECT_EQ(checkbox.groups().size(), 4u);
    EXPECT_EQ(checkbox.texture()->pageCount(), 1);
    EXPECT_EQ(checkbox.getTexture(0)->bytesPerPixel, 2);
    // Frame families carry the ninth piece, the centre, after their group.
    CImageSet frame;
    ASSERT_EQ(nrvtest::message(frame.loadResource(CTextString(resourceName("frame").c_str()))), "");
    EXPECT_NE(frame.image(9), nullptr);
}

// The scroll bar draws its thumb from three images of its range: 0 the
// middle, tiled along the bar, 1 the end cap, 2 the start cap. Each is as
// thick as the thumb across the bar; the middle tiles without a seam.
TEST(EmbeddedImageSets, TheScrollBarThumbsAreThreePiecesAlongTheirBar)
{
    CImageSet set;
    ASSERT_EQ(nrvtest::message(set.loadResource(CTextString(resourceName("scroller").c_str()))), "");
    for (const bool vertical : {true, false}) {
        SCOPED_TRACE(vertical ? "VBar" : "HBar");
        const CImageSet::Range* range = set.findGroup(CTextString(vertical ? "VBar" : "HBar"));
        ASSERT_NE(range, nullptr);
        ASSERT_EQ(range->last - range->first, 2);
        std::int32_t across[3] = {0, 0, 0}, along[3] = {0, 0, 0};
        for (std::int32_t i = 0; i < 3; ++i) {
            const CImage* image = set.image(std::uint32_t(range->first + i));
            ASSERT_NE(image, nullptr);
            ASSERT_GE(image->layerCount(), 1u);
            const auto& data = image->layer(0).data;
            across[i] = vertical ? data.width : data.height;
            along[i] = vertical ? data.height : data.width;
        }
        EXPECT_GT(across[0], 0);
        EXPECT_EQ(across[1], across[0]);
        EXPECT_EQ(across[2], across[0]);
        // Caps round off the thumb: each as long as half its thickness.
        EXPECT_EQ(along[1], across[0] / 2);
        EXPECT_EQ(along[2], across[0] / 2);
        EXPECT_GT(along[0], 0);
    }
}

// The glyphs of the button set that the framework's mark-up shows with a
// link ("[IMG=is.button#Color:Panel]", the rule "HR" in "Action", the
// list-item circle, the hint's mouse) draw in the linked palette colour
// itself: each of their layers has colour number 0, which names no suffix,
// so the colour editor's swatch of "Panel" is the colour "Panel" and not a
// colour "Panel[2]" no palette has.
TEST(EmbeddedImageSets, TheLinkedGlyphsDrawInTheirLinksOwnColour)
{
    CImageSet set;
    ASSERT_EQ(nrvtest::message(set.loadResource(CTextString(resourceName("button").c_str()))), "");
    for (const char* glyph : {"Color", "HR", "DynListCircle", "IconLMBD", "IconCMD"}) {
        SCOPED_TRACE(glyph);
        const CImageSet::Range* range = set.findGroup(CTextString(glyph));
        ASSERT_NE(range, nullptr);
        const CImage* image = set.image(std::uint32_t(range->first));
        ASSERT_NE(image, nullptr);
        ASSERT_GE(image->layerCount(), 1u);
        for (std::uint32_t i = 0; i < image->layerCount(); ++i)
            EXPECT_EQ(image->layer(i).colorSlot, 0) << "layer " << i;
    }
}
