#pragma once
// The open file (the platform's file service) and name of a file stream,
// with position and size.
// Names are stored with every "\" turned into "/"; "stdin", "stdout" and
// "stderr" name the standard streams. Error codes in messages are errno
// values (ENOENT = 2 for a missing file). No buffering, no locking; one
// thread at a time. File I/O: never on an audio thread.
#include "Core/CPosStream.h"

#include <platform/os/File.h>

namespace nrv {

class CFileBase : public virtual CPosStream {
public:
    CFileBase() = default;
    /// Closes; a failure of that close is logged and dropped.
    ~CFileBase() override;
    CFileBase(const CFileBase&) = delete;
    CFileBase& operator=(const CFileBase&) = delete;

    CError* getPosition(std::uint64_t& position) override;
    CError* setPosition(std::uint64_t position) override;
    CError* getSize(std::uint64_t& size) override;
    /// Closes the file; closing a closed file succeeds.
    CError* close();

    bool isOpen() const { return mFile.isOpen(); }
    const CTextString& name() const { return mName; }

protected:
    /// Stores the name with "\" → "/".
    void storeName(const CTextString& name);
    /// The stored name as a UTF-8 path.
    std::string path() const { return mName.toUtf8(); }

    platform::os::File mFile;
    CTextString mName;
};

} // namespace nrv
