#pragma once
// What a view colour table asks when no static palette is bound: a colour
// record by name at a gradient position, and the record for unknown names.
// The editor's dynamic palette implements it, so the view layer reaches the
// colour scheme without depending on it. The records stay owned by the
// source and valid until its next "dynamic-palette-updated".
//
// Threads: the thread that prepares the tables (the UI thread).
#include "Core/CTextString.h"
#include "Graphics/CColor.h"

namespace nrv {

class CViewColorSource {
public:
    virtual ~CViewColorSource() = default;
    /// Never a null: a name the source lacks gets its fallback record.
    virtual const CColor& findViewColor(const CTextString& name, double position) = 0;
    virtual const CColor& defaultViewColor() = 0;
};

} // namespace nrv
