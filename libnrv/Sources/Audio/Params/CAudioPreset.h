#pragma once
// A named set of saved parameter values: "registry id:display name" and,
// per parameter name relative to the registry's hierarchy, the value block
// the parameter wrote. The one record format of presets in banks,
// application data, messages and host chunks. Not thread-safe.
#include "Core/CError.h"
#include "Core/CInputStream.h"
#include "Core/COutputStream.h"
#include "Core/CSmallArray.h"
#include "Core/CSortedMap.h"
#include "Core/CTextString.h"

namespace nrv {

class CAudioPreset : public CCheckedObject {
public:
    CAudioPreset() = default;
    CAudioPreset(const CAudioPreset&) = delete;
    CAudioPreset& operator=(const CAudioPreset&) = delete;
    ~CAudioPreset() { clear(); }

    /// Name string, u32 entry count, then per entry in name order: name
    /// string, u32 size, the bytes.
    CError* save(COutputStream& stream) const;
    /// Clears, then reads a record. Counts beyond what a positioned stream
    /// holds are refused; a failed load keeps what was read (callers discard it).
    CError* load(CInputStream& stream);
    /// Reads an "aprs" compressed block from an embedded resource.
    CError* loadResource(const CTextString& resourceName);
    /// Writes the preset as a ".cpf" file (one "aprs" block) through a
    /// temporary file renamed over path: a failed save keeps the old file.
    CError* saveFile(const CTextString& path) const;
    /// Reads a ".cpf" file; with an error nothing of this preset changes.
    CError* loadFile(const CTextString& path);
    /// The file reader over any stream: one "aprs" block holding exactly one
    /// record, nothing after either. With an error nothing changes.
    CError* loadFileData(CInputStream& stream);
    void clear();
    void assign(const CAudioPreset& other);

    /// Whether the text before the first ":" of the name is exactly the id.
    bool isCompatible(const CTextString& registryId) const;
    /// Replaces (or adds) an entry's block by a copy of the bytes.
    void setEntry(const CTextString& entry, const void* bytes, std::int32_t size);
    /// The entry's block, or null.
    const CByteArray* findEntry(const CTextString& entry) const;
    std::uint32_t entryCount() const { return values.size(); }
    template <typename F>
    void forEach(F&& f) const
    {
        values.forEachEntry([&f](const auto& e) { f(e.key, *e.value); });
    }

    CTextString name;

private:
    CSortedMap<CTextString, CByteArray*> values;
};

} // namespace nrv
