#pragma once
// The object tags of the audio side that every nrv plug-in shares (parameter
// model, interface, process engine, collectors, core helpers), and the
// builder that merges them with a product's own rows into the one creator
// table the application object walks at start-up.
#include "Core/CApplication.h"

#include <cstdint>

namespace nrv {

/// The shared rows in ascending byte order of the tag (no terminating row).
const CCreatorTableEntry* sharedAudioCreatorRows(std::uint32_t& count);

/// A creator table: the shared rows and the product's rows, sorted by the
/// tag's bytes, closed by an entry without creator. A tag present in both
/// stays twice, so the application's start-up reports the duplicate.
class CCreatorTable : public CCheckedObject {
public:
    CCreatorTable(const CCreatorTableEntry* productRows, std::uint32_t productCount);
    /// As above, leaving out the shared rows whose tags `omitted` names: a
    /// product whose definition data has no use for some framework classes
    /// keeps them out of its table. A name no shared row has is ignored.
    CCreatorTable(const CCreatorTableEntry* productRows, std::uint32_t productCount, const char* const* omitted,
                  std::uint32_t omittedCount);
    ~CCreatorTable();
    CCreatorTable(const CCreatorTable&) = delete;
    CCreatorTable& operator=(const CCreatorTable&) = delete;
    const CCreatorTableEntry* entries() const { return mEntries; }
    /// Rows before the terminating row.
    std::uint32_t count() const { return mCount; }

private:
    CCreatorTableEntry* mEntries = nullptr;
    std::uint32_t mCount = 0;
};

} // namespace nrv
