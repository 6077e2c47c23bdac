/*
 * Owns one palette, freed on replacement or destruction; setting the palette already held leaves
 * it alive.
 */
#include "Other/CPaletteObject.h"

namespace nrv {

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
    if (palette == mPalette)
        return;
    delete mPalette;
    mPalette = palette;
}

} // namespace nrv
