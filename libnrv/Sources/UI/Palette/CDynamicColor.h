#pragma once
// One named colour of the skin (tag "ui:dynamic-color"), a child of its
// palette ("palette" names it): a base "tone" and optional "tone2"/"tone3"
// (six hexadecimal digits RRGGBB, anything else none) shaped by
// "brightness" (L* offset), "contrast" (0.5 linear) and "opacity" into
// "gradient-size" ramps, plus a hover ramp when "is-hoverable". The ramps
// live in the palette's data record of the colour's short name; a colour
// with "is-copy-parent-color" is an alias of its parent colour and has no
// record. It registers under its name and its hover name (name + "_Hover"
// when the name has no "_", else name + "Hover").
//
// The ramps are built by update, which the palette calls when it applies
// its parameter data and which any of the six attributes runs once the
// tree is built; unchanged values build nothing.
//
// Threads: the user-interface thread only; no lock.
#include "Core/CObject.h"
#include "UI/Palette/CDynamicColorData.h"

namespace nrv {

class CDynamicPalette;

class CDynamicColor : public CObject {
public:
    /// Leaves the palette's maps.
    ~CDynamicColor() override;
    CError* init() override;
    static constexpr int kDynamicColorHandlersLine = __LINE__;
    virtual CError* attrColorValue(CAttrValue* value);
    /// Rebuilds the ramps from the current attributes when they changed and
    /// tells the palette; a copy does nothing.
    CError* update();

    /// A tone text as RRGGBB bits; -1 when empty or not hexadecimal.
    static std::int32_t parseTone(const CTextString& text);
    static CTextString hoverNameOf(const CTextString& name);
    /// The first colour up the parents that is not a copy (this one when it
    /// is none); null when a copy's parent is no colour.
    CDynamicColor* original();

    CDynamicColorData* data = nullptr;
    CTextString name;
    CTextString hoverName;
    CDynamicPalette* palette = nullptr;
    bool isInitialised = false;
    bool isCopy = false;
    bool isSeen = false;
    // The values of the definitions, which the palette restores.
    double defBrightness = 0, defContrast = 0, defOpacity = 0;
    std::int32_t defTone = -1, defTone2 = -1, defTone3 = -1;

    static CObject* create() { return new CDynamicColor; }
    static void registerClass(CClassRecord& record);
};

} // namespace nrv
