// The layout on a generated font as the modules embed it: advances, line
// height and glyph offsets follow the font's own metrics and glyph records.
#include "Core/CResourceTable.h"
#include "Graphics/NrvGraphicsResources.h"
#include "NrvTestSupport.h"
#include "Graphics/CFont.h"
#include "UI/Text/CTextWrapper.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace nrv;

// Loads two embedded fonts in turn, lays out one sample line with each and works out the same line
// again from the glyph records. The loop walks the stored text, skips the tags, counts runs in k
// and adds up the pen, so that each run and then the line's width and height can be compared. The
// graphics resources are registered first, because the fonts are then loaded by resource path.
TEST(TextGeneratedFont, LayoutFollowsTheFontsMetricsAndAdvances)
{
    nrvgfx::registerGraphicsResources();
    for (const char* name : {"../../../Gfx/Fonts/base.fnt", "../../../Gfx/Fonts/small.fnt"}) {
        SCOPED_TRACE(name);
        CFont font;
        ASSERT_EQ(nrvtest::message(font.loadResource(CTextString(name))), "");
        // Just slot 3, the regular one, holds a font, so the bold word has to fall back to it; the
        // loop expects this font's glyph for every character.
        const CFont* fonts[CTextWrapper::kFontSlots] = {nullptr, nullptr, nullptr, &font, nullptr};
        CTextWrapper text(nullptr);
        text.setFonts(fonts);
        text.setAvailableWidth(2000);
        text.setAlignment(CTextWrapper::kLeft);
        const char* sample = "Hello, [B]wide[/B] world \xE9";
        text.addParagraph(CTextString(sample));
        text.updateLayout();
        const CTextLine& line = *text.paragraph(0).lines[0];
        const CTextString stored = text.paragraphText(0);
        double pen = 0;
        std::uint32_t k = 0;
        for (std::uint32_t i = 0; i < stored.length(); ++i) {
            const std::uint32_t c = stored.at(i);
            if (c == '[') { // the two style tags of the sample
                // Moves i onto the closing bracket and the loop's ++i steps past it; k stays put
                // because a tag makes no run.
                i = std::uint32_t(stored.indexOf(']', int(i)));
                continue;
            }
            ASSERT_LT(k, line.runs.size());
            const CImageLayerData& glyph = font.image(c)->layer(0).data;
            const double raw = glyph.advance * glyph.inverseDensity;
            const double advance = i + 1 == stored.length() ? std::round(raw) : std::floor(raw);
            EXPECT_EQ(line.runs[k].image, font.image(c));
            EXPECT_DOUBLE_EQ(line.runs[k].advance, advance);
            EXPECT_DOUBLE_EQ(line.runs[k].yOffset, std::round(font.ascent * 0.9998));
            pen += advance;
            ++k;
        }
        EXPECT_EQ(k, line.runs.size());
        EXPECT_DOUBLE_EQ(line.width, pen);
        EXPECT_DOUBLE_EQ(line.height, std::ceil(font.ascent * 0.9998 + font.descent));
    }
}
