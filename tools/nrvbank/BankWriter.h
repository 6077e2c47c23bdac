#pragma once
// What the build-time bank generators share: encoding one preset entry (a
// stored parameter data set under its full definition name) and writing a
// bank or list record as a compressed block file. Host tools only; errors
// go to stderr and come back as false.
#include "Audio/Params/CAudioPresetBank.h"
#include "Core/CSmallArray.h"

#include <cstdint>
#include <string>
#include <vector>

namespace nrv::bankwriter {

/// Prints the error's text to stderr and deletes it; false for no error.
bool fail(CError* error);

/// Adds the entry `relative` (the name below the registry's hierarchy) to the
/// preset: the definition name `full`, then the data set whose groups hold
/// `groups` (group 0 also sets the format). With `text`, group 0 is instead
/// that one string (groups[0] is ignored).
bool addEntry(CAudioPreset& preset, const std::string& relative, const std::string& full,
              const std::vector<std::vector<double>>& groups, const char* text = nullptr);

/// Writes bytes as one compressed block with the given id (fourCC) to path.
bool writeBlock(const std::string& path, const CByteArray& bytes, std::uint32_t id);

/// Writes the bank as the compressed "abnk" block of a factory bank file.
bool writeBank(const std::string& path, const CAudioPresetBank& bank);

} // namespace nrv::bankwriter
