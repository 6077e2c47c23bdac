#pragma once
// An input file. "-" reads the standard input (named "stdin").
#include "Core/CFileBase.h"
#include "Core/CPosInputStream.h"

namespace nrv {

class CFileReader : public CPosInputStream, public CFileBase {
public:
    CFileReader() = default;

    /// Opens a file for reading (closing the current one first).
    CError* open(const CTextString& name);
    /// open for a file that may well be missing: false, and no error, when
    /// the file cannot be opened or the current one not closed.
    bool openIfPresent(const CTextString& name);
    /// Moves the position by count bytes, backwards for a negative count;
    /// moving past the end succeeds (the next read then fails).
    CError* skip(std::int32_t count) override;
    /// Reads exactly count bytes.
    CError* read(void* buffer, std::int32_t count) override;
    /// Reads up to count bytes; 0 at the end of the file.
    CError* readStreamed(void* buffer, std::int32_t& count) override;

    using CFileBase::getPosition;
    using CFileBase::getSize;
    using CFileBase::setPosition;

private:
    /// Stores the name and opens the file; the platform's error code.
    int openFile(const CTextString& name);
};

} // namespace nrv
