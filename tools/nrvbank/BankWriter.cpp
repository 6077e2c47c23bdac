/*
 * Encodes parameter data as preset entries and writes finished banks to disk as compressed blocks.
 * An entry is assembled in memory, from changes applied group by group to a storage that is saved
 * behind the definition name, and its bytes are then handed to the preset. A bank is serialised
 * the same way and goes through the block writer. Later steps run only while no error is pending,
 * and one helper turns the first error into a message and a boolean.
 */
#include "BankWriter.h"

#include "Audio/Params/CAudioParamStorage.h"
#include "Core/CFileWriter.h"
#include "Core/CWriteSeqBuffer.h"

#include <cstdio>

namespace nrv::bankwriter {

bool fail(CError* error)
{
    if (!error)
        return false;
    CTextString text;
    errorToText(error, text, true);
    std::fprintf(stderr, "%s", text.toUtf8().c_str());
    return true;
}

bool addEntry(CAudioPreset& preset, const std::string& relative, const std::string& full,
              const std::vector<std::vector<double>>& groups, const char* text)
{
    CAudioParamStorage storage;
    CAudioParamData data;
    std::vector<double> stringIndex;
    // With a text the loop runs once even when `groups` is empty, as group 0 is then made from the
    // string.
    for (std::size_t g = 0; g < groups.size() || (g == 0 && text); ++g) {
        CAudioParamChange change;
        // The first change sets the format and group 0 at once.
        change.group = g == 0 ? CAudioParamChange::kFormatGroup : std::int32_t(g);
        const std::vector<double>* values = g < groups.size() ? &groups[g] : nullptr;
        if (g == 0 && text) {
            change.format.dataType = CAudioParamFormat::kString;
            // The string goes into the data's pool and the group holds its index as a double. Both
            // objects outlive the change that points to them.
            stringIndex = {double(data.addString(CTextString(text)))};
            change.data = &data;
            values = &stringIndex;
        }
        change.count = std::int32_t(values->size());
        change.values = values->data();
        if (!storage.apply(change)) {
            std::fprintf(stderr, "cannot store %s\n", full.c_str());
            return false;
        }
    }
    CWriteSeqBuffer block;
    CError* error = block.writeString(CTextString(full.c_str()));
    if (!error)
        error = storage.save(block, -1);
    if (fail(error))
        return false;
    CByteArray bytes;
    block.detachData(bytes);
    preset.setEntry(CTextString(relative.c_str()), bytes.data(), std::int32_t(bytes.size()));
    return true;
}

bool writeBlock(const std::string& path, const CByteArray& bytes, std::uint32_t id)
{
    CFileWriter out;
    CError* error = out.open(CTextString(path.c_str()), false);
    if (!error)
        error = out.writeCompressedData(bytes, id);
    // An error from closing also makes the result false.
    if (!error)
        error = out.close();
    return !fail(error);
}

bool writeBank(const std::string& path, const CAudioPresetBank& bank)
{
    CWriteSeqBuffer record;
    if (fail(bank.save(record)))
        return false;
    CByteArray bytes;
    record.detachData(bytes);
    return writeBlock(path, bytes, fourCC("abnk"));
}

} // namespace nrv::bankwriter
