#include "Graphics/CPaletteObject.h"

#include "Graphics/CColor.h"

namespace nrv {
namespace {

constexpr const char* kSourcePath = "libnrv/Sources/Other/CPaletteObject";

int hexDigit(std::uint32_t c)
{
    if (c >= '0' && c <= '9')
        return int(c - '0');
    if (c >= 'a' && c <= 'f')
        return int(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return int(c - 'A' + 10);
    return -1;
}

CError* badTone(const CObject* owner, const CTextString& text)
{
    return addError(nullptr, kSourcePath, __LINE__, owner->getFullName(),
                    CTextString("@nrvstr_CPaletteObject_initChilds_BadTone Invalid colour tone '%1' (six "
                                "hexadecimal digits RRGGBB expected)."),
                    text);
}

} // namespace

CObject* CPaletteObject::create()
{
    return new CPaletteObject();
}

CPaletteObject::~CPaletteObject()
{
    delete mPalette;
}

void CPaletteObject::setPalette(CPalette* palette)
{
    mTones.clear();
    if (palette == mPalette)
        return;
    delete mPalette;
    mPalette = palette;
}

bool CPaletteObject::parseTone(const CTextString& text, int& red, int& green, int& blue)
{
    if (text.length() != 6)
        return false;
    int v[6];
    for (std::uint32_t i = 0; i < 6; ++i)
        if ((v[i] = hexDigit(text.at(i))) < 0)
            return false;
    red = v[0] * 16 + v[1];
    green = v[2] * 16 + v[3];
    blue = v[4] * 16 + v[5];
    return true;
}

CError* CPaletteObject::initChilds()
{
    if (CError* error = CObject::initChilds())
        return passError(error, kSourcePath, __LINE__, getFullName());
    const CTextString toneName("tone"), opacityName("opacity"), defaultName("default-tone");
    bool any = hasAttr(defaultName);
    for (std::uint32_t i = 0; i < childCount() && !any; ++i)
        any = getChild(i)->hasAttr(toneName);
    if (!any)
        return nullptr;

    // Read aside, so a bad tone leaves the palette held before in place. The
    // ramps wait for the first palette() call: a module loads its shared
    // definitions whether an editor ever opens or not, and the ramps are
    // most of what the palette costs.
    std::vector<Tone> tones;
    Tone fallback{CTextString(), 0x45, 0x45, 0x45, 1.0};
    if (hasAttr(defaultName)) {
        const CTextString text = getAttrText(defaultName);
        if (!parseTone(text, fallback.red, fallback.green, fallback.blue))
            return badTone(this, text);
    }
    tones.push_back(fallback);
    for (std::uint32_t i = 0; i < childCount(); ++i) {
        const CObject* child = getChild(i);
        if (!child->hasAttr(toneName))
            continue;
        const CTextString text = child->getAttrText(toneName);
        Tone tone{child->getShortName(), 0, 0, 0, 1.0};
        if (!parseTone(text, tone.red, tone.green, tone.blue))
            return badTone(child, text);
        const double opacity = child->hasAttr(opacityName) ? child->getAttrDouble(opacityName) : 1.0;
        // A factor of the drawing's opacity: 0 … 1, and nothing for a NaN.
        tone.opacity = opacity >= 0 ? (opacity < 1 ? opacity : 1.0) : 0.0;
        tones.push_back(tone);
    }
    setPalette(nullptr);
    mTones = std::move(tones);
    return nullptr;
}

CPalette* CPaletteObject::palette() const
{
    if (mTones.empty())
        return mPalette;
    auto* palette = new CPalette;
    const Tone& fallback = mTones[0];
    buildLinearRamp(palette->defaultColor, fallback.red, fallback.green, fallback.blue);
    // In child order, as a tone given twice keeps the later one.
    for (std::size_t i = 1; i < mTones.size(); ++i) {
        const Tone& tone = mTones[i];
        CColor& color = palette->obtainColor(tone.name);
        buildLinearRamp(color, tone.red, tone.green, tone.blue);
        color.opacity = tone.opacity;
    }
    mTones.clear();
    mPalette = palette;
    return mPalette;
}

} // namespace nrv
