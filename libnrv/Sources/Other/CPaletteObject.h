#pragma once
// The shared object that holds one palette; views find it as "pal." and the
// palette's name below the shared object. It may hold none.
#include "Core/CObject.h"
#include "Other/CPalette.h"

namespace nrv {

class CPaletteObject : public CObject {
public:
    static CObject* create();
    ~CPaletteObject() override;

    /// The palette, or null.
    CPalette* palette() const { return mPalette; }
    /// Takes the palette (null: none), deleting the one held before.
    void setPalette(CPalette* palette);

private:
    CPalette* mPalette = nullptr;
};

} // namespace nrv
