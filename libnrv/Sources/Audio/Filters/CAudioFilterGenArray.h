#pragma once
// A filter-generator array of the definition tree: its item children offer
// generators by index, so a module picks its generator by number. The table
// is built once at initChilds and read afterwards without a lock.
#include "Audio/Filters/CAudioFilterGenArrayItem.h"
#include "Core/CSmallArray.h"

namespace nrv {

class CAudioFilterGenArray : public CObject {
public:
    static CObject* create() { return new CAudioFilterGenArray; }

    /// Base initChilds, then every item child with an index of 0 or more
    /// takes its slot (a later item of the same index replaces an earlier one).
    CError* initChilds() override;

    /// The generator at index; null outside the table and for a slot no item claims.
    CAudioFilterGen* getGenerator(std::int32_t index) const;
    std::int32_t tableSize() const { return std::int32_t(mItems.size()); }

private:
    CSmallArray<CAudioFilterGenArrayItem*, 4> mItems;
};

} // namespace nrv
