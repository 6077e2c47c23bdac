#pragma once
// An output file. "-" writes the standard output ("stdout"), "-e" the
// standard error ("stderr"). A replacing open writes a temporary beside the
// file and renames it over the file on commit, so a failed save keeps the
// old file whole.
#include "Core/CFileBase.h"
#include "Core/CPosOutputStream.h"

namespace nrv {

class CFileWriter : public CPosOutputStream, public CFileBase {
public:
    CFileWriter() = default;

    /// Opens a file for writing: rewriting it (an existing file is emptied)
    /// or appending to it (created when missing).
    CError* open(const CTextString& name, bool append);
    /// Opens a temporary beside name for writing; commit() puts it in place
    /// of name. Closing or destroying the writer without commit() removes it.
    CError* openReplacing(const CTextString& name);
    /// After openReplacing: closes the temporary and renames it over the
    /// file; on an error the temporary is removed and the file left as it
    /// was. After open: the same as close().
    CError* commit();
    /// After openReplacing: removes the temporary. Closes in any case.
    void abandon();
    /// The temporary of a replacing open in progress, else empty.
    const std::string& temporaryPath() const;
    /// Writes count bytes.
    CError* write(const void* buffer, std::int32_t count) override;

    using CFileBase::getPosition;
    using CFileBase::getSize;
    using CFileBase::setPosition;

private:
    platform::os::ReplacingFile mReplacing;
};

} // namespace nrv
