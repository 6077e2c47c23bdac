#pragma once
// A named, ordered list of presets (program order), and the record of it.
#include "Audio/Params/CAudioPreset.h"

namespace nrv {

class CAudioPresetBank : public CCheckedObject {
public:
    /// Most presets a bank record may declare (host programs are far fewer).
    static constexpr std::int32_t kMaxPresets = 65536;

    CAudioPresetBank() = default;
    CAudioPresetBank(const CAudioPresetBank&) = delete;
    CAudioPresetBank& operator=(const CAudioPresetBank&) = delete;
    ~CAudioPresetBank() { resize(0); }

    /// Name string, u32 preset count, the preset records.
    CError* save(COutputStream& stream) const;
    /// Reads a bank record; a count beyond the data or kMaxPresets is refused
    /// before any preset is made.
    CError* load(CInputStream& stream);
    /// Reads an "abnk" compressed block from an embedded resource.
    CError* loadResource(const CTextString& resourceName);
    /// Writes the bank as an "abnk" block to a file through a temporary file
    /// in the same folder renamed over it, so a failure never leaves a
    /// damaged or half-written file in place of the user's saved bank.
    CError* saveFile(const CTextString& path) const;
    /// Reads a ".cbf" file (one "abnk" block); with an error nothing of this
    /// bank changes.
    CError* loadFile(const CTextString& path);
    /// The file reader over any stream: one "abnk" block holding exactly one
    /// record, nothing after either. With an error nothing changes.
    CError* loadFileData(CInputStream& stream);

    void assign(const CAudioPresetBank& other);
    /// Appends empty presets or deletes from the last.
    void resize(std::int32_t count);
    CAudioPreset* addPreset();
    std::int32_t count() const { return std::int32_t(presets.size()); }
    CAudioPreset* preset(std::int32_t index) const
    {
        return index >= 0 && index < count() ? presets[std::uint32_t(index)] : nullptr;
    }

    CTextString name;

private:
    CSmallArray<CAudioPreset*, 8> presets;
};

} // namespace nrv
