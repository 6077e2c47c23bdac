#pragma once
// Synthetic monospaced fonts for the text tests: five styles, every code
// 32 … 126 (and 0xE9) a glyph of a fixed advance, so expected positions are
// plain arithmetic; and a small image catalogue for inline images.
#include "Core/CTextString.h"
#include "Graphics/CFont.h"
#include "UI/Text/CTextWrapper.h"

#include <memory>

namespace nrvtest {

struct MonoFonts {
    /// Regular advance, and the bold styles' wider advance.
    static constexpr double kAdvance = 10.0;
    static constexpr double kBoldAdvance = 12.0;
    /// ascent × 0.9998 + descent rounds up to a 20 px line.
    static constexpr double kAscent = 16.0;
    static constexpr double kDescent = 4.0;
    static constexpr double kHeight = 12.0;

    explicit MonoFonts(double advance = kAdvance)
    {
        for (int s = 0; s < nrv::CTextWrapper::kFontSlots; ++s) {
            fonts[s] = std::make_unique<nrv::CFont>();
            nrv::CFont& font = *fonts[s];
            font.ascent = kAscent;
            font.descent = kDescent;
            font.height = kHeight;
            const bool bold = s == nrv::CTextWrapper::kBold || s == nrv::CTextWrapper::kBoldItalic;
            for (std::uint32_t c = 32; c <= 126; ++c)
                addGlyph(font, c, bold ? kBoldAdvance : advance);
            addGlyph(font, 0xE9, bold ? kBoldAdvance : advance);
        }
    }
    static void addGlyph(nrv::CFont& font, std::uint32_t code, double advance)
    {
        nrv::CImageLayer& layer = font.createImage(code).addLayer();
        layer.data.width = 8;
        layer.data.height = 14;
        layer.data.advance = advance;
    }
    void install(nrv::CTextWrapper& wrapper) const
    {
        const nrv::CFont* list[nrv::CTextWrapper::kFontSlots];
        for (int s = 0; s < nrv::CTextWrapper::kFontSlots; ++s)
            list[s] = fonts[s].get();
        wrapper.setFonts(list);
    }
    const nrv::CFont* font(int slot) const { return fonts[slot].get(); }

    std::unique_ptr<nrv::CFont> fonts[nrv::CTextWrapper::kFontSlots];
};

/// Inline images: the set "icons" ("star" 16 × 30 px, "dot" 6 × 6 px; the
/// first is "star") and the rule "is.button#HR" (200 × 4 px).
struct TestImages {
    static const nrv::CImage* lookup(const nrv::CTextString& set, const nrv::CTextString& name)
    {
        TestImages& images = instance();
        if (set == "icons")
            return name == "dot" ? images.dot.get() : images.star.get();
        if (set == "is.button")
            return images.rule.get();
        return nullptr;
    }
    static TestImages& instance()
    {
        static TestImages images;
        return images;
    }
    static std::unique_ptr<nrv::CImage> make(int width, int height)
    {
        auto image = std::make_unique<nrv::CImage>(nullptr);
        nrv::CImageLayer& layer = image->addLayer();
        layer.data.width = width;
        layer.data.height = height;
        return image;
    }
    std::unique_ptr<nrv::CImage> star = make(16, 30);
    std::unique_ptr<nrv::CImage> dot = make(6, 6);
    std::unique_ptr<nrv::CImage> rule = make(200, 4);
};

} // namespace nrvtest
