#pragma once
// One entry of a filter-generator array: the generator named by "fltgen"
// (not owned) offered under "index" (0 when absent or not a number).
// Lives in the definition tree; initialised before its parent array.
#include "Audio/Filters/CAudioFilterGen.h"

namespace nrv {

class CAudioFilterGenArrayItem : public CObject {
public:
    static CObject* create() { return new CAudioFilterGenArrayItem; }

    /// Base init, then: the parent must be a CAudioFilterGenArray; "fltgen"
    /// must name a CAudioFilterGen; "index" is read.
    CError* init() override;

    CAudioFilterGen* generator() const { return mGenerator; }
    std::int32_t index() const { return mIndex; }

private:
    CAudioFilterGen* mGenerator = nullptr;
    std::int32_t mIndex = 0;
};

} // namespace nrv
