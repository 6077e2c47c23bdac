#pragma once
// The font object of the definition data (tag "font"): up to five styles of
// one bitmap font, each given by a child whose "is-font-style" is true, whose
// own name is the style ("bold", "bold-italic", "italic", "regular",
// "superscript") and whose "file" names the font resource. Styles the
// definition does not give stay empty. Built once, when the children are
// initialised.
#include "Core/CObject.h"
#include "Graphics/CFont.h"

namespace nrv {

class CFontObject : public CObject {
public:
    enum Style { kBold, kBoldItalic, kItalic, kRegular, kSuperscript, kStyleCount };

    static CObject* create();
    ~CFontObject() override;

    /// The object's own child initialisation, then the styles in child
    /// order: an unknown style name ends with an error (styles loaded before
    /// stay); a font that fails to load ends with its error and stays, empty,
    /// in its slot.
    CError* initChilds() override;

    /// A font built in memory takes the style's slot (owned from now on; the
    /// one there before is deleted). Out-of-range indices delete the font.
    void adoptStyle(std::int32_t index, CFont* font);

    /// The font of a style, or null.
    CFont* style(std::int32_t index) const
    {
        return index >= 0 && std::uint32_t(index) < mStyles.size() ? mStyles[std::uint32_t(index)] : nullptr;
    }
    std::uint32_t styleSlots() const { return mStyles.size(); }
    /// The index of a style name (exact, case-sensitive), or −1.
    static std::int32_t styleIndex(const CTextString& name);

private:
    CSmallArray<CFont*, 5> mStyles;
};

} // namespace nrv
