#pragma once
// The shared object that holds one palette (tag "palette"); views find it as
// "pal." and the palette's name below the shared object. It may hold none.
//
// From the definition data it fills a palette of plain colours once its
// children exist: each child with a "tone" (six hexadecimal digits RRGGBB)
// is the colour named by the child's short name, shade i being i / 255 of
// the tone, at the child's "opacity" (1 when absent); "default-tone" on the
// object gives the colour of every name the palette lacks (grey 454545
// when absent). A palette object without such children and without
// "default-tone" holds no palette. The tones are read and checked with the
// children; the ramps are built by the first palette() call.
//
// Threads: the thread that owns the tree (the module's UI thread once an
// editor reads it); palette() builds on its first call and has no lock.
#include "Core/CObject.h"
#include "Graphics/CPalette.h"

#include <vector>

namespace nrv {

class CPaletteObject : public CObject {
public:
    static CObject* create();
    ~CPaletteObject() override;

    /// The object's own child initialisation, then the palette from the
    /// children. A tone that is not six hexadecimal digits is an error
    /// naming the child; the object then keeps the palette it held.
    CError* initChilds() override;

    /// The palette, or null; the first call after initChilds builds it.
    CPalette* palette() const;
    /// Takes the palette (null: none), deleting the one held before.
    void setPalette(CPalette* palette);

    /// Red, green and blue of a "RRGGBB" text (either case); false for any
    /// other text.
    static bool parseTone(const CTextString& text, int& red, int& green, int& blue);

private:
    /// A checked tone waiting for its ramp; the first is the default colour's.
    struct Tone {
        CTextString name;
        int red, green, blue;
        double opacity;
    };
    mutable CPalette* mPalette = nullptr;
    mutable std::vector<Tone> mTones; // empty: nothing waits
};

} // namespace nrv
