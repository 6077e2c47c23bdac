#pragma once
// What makes one nrv plug-in module itself: its identity words (window-class
// base name, application-data folders), whether it uses the FFT kernels (the
// processor level is then chosen first at load), its creator table and its
// embedded resources. Each module defines one constant record and hands it to
// attachModule from its load-time entry.
#include "Core/CApplication.h"

namespace nrv {

struct CProductIdentity {
    /// "Norvane".
    const char* maker;
    /// "Sorrel GEQ", "Dunmerrow".
    const char* product;
    /// "VST2".
    const char* format;
    /// "Audio Plug-Ins".
    const char* familyFolder;
    /// Selects the FFT processor level before anything else (equalizer only).
    bool usesFft;
    /// Ascending byte order of the tag, closed by an entry without creator.
    const CCreatorTableEntry* creators;
    /// Closed by an entry without data; may be null.
    const CResourceTableEntry* resources;
};

/// "Norvane Sorrel GEQ VST2 ": maker, product and format, each followed by a blank.
CTextString windowClassBaseName(const CProductIdentity& identity);

} // namespace nrv
