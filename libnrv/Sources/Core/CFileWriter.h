#pragma once
// An output file (POSIX). "-" writes the standard output ("stdout"), "-e"
// the standard error ("stderr").
#include "Core/CFileBase.h"
#include "Core/CPosOutputStream.h"

namespace nrv {

class CFileWriter : public CPosOutputStream, public CFileBase {
public:
    CFileWriter() = default;

    /// Opens a file for writing: rewriting it (an existing file is emptied)
    /// or appending to it (created when missing).
    CError* open(const CTextString& name, bool append);
    /// Writes count bytes.
    CError* write(const void* buffer, std::int32_t count) override;

    using CFileBase::getPosition;
    using CFileBase::getSize;
    using CFileBase::setPosition;
};

} // namespace nrv
