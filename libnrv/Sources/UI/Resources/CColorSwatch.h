#pragma once
// A non-visual object of the definition data (tag "ui:color-swatch") that
// collects numbered colours from its children, so that other objects can
// ask for a colour by its number. A child is an entry when its "is-color"
// is present and true; it gives "index" (0 when absent or no integer) and
// "color" (the colour text, kept as written; its parsing is the consumer's).
// The colours are collected once, when the children exist.
#include "Core/CObject.h"

namespace nrv {

class CColorSwatch : public CObject {
public:
    static CObject* create();

    /// The object's own child initialisation, then the entries in child
    /// order; a later child of the same index replaces the earlier colour.
    CError* initChilds() override;

    /// The colour text of an index, or null when the swatch has none.
    const CTextString* findColor(std::int32_t index) const;

    CSortedMap<std::int32_t, CTextString> colors;
};

} // namespace nrv
