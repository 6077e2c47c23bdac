#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform::os {

/// One open file, owned: closed by the destructor (or close()). Move-only.
/// Calls return 0 or the system's error number (ENOENT = 2 for a missing
/// file, EBADF for a closed file); nothing throws. Blocking file I/O: never
/// on an audio thread. One thread at a time per object.
class File {
public:
    enum class Mode {
        Read, ///< an existing file, read only
        /// An existing regular file, read only. Opened without waiting (a
        /// FIFO without a writer would hold open() for ever), then checked:
        /// a folder, pipe, device or socket is refused with kNotRegularFile.
        /// Every reader of outside files (skins, pictures, fonts, presets)
        /// opens this way.
        ReadRegular,
        Rewrite, ///< write only, created when missing, emptied when present
        Append,  ///< write only, created when missing, kept; the position starts at 0
    };
    enum class Standard { Input, Output, Error };
    /// The error of Mode::ReadRegular for a path that is no regular file
    /// (EINVAL: the system has no number of its own for it).
    static constexpr int kNotRegularFile = 22;

    File() = default;
    ~File();
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    /// Closes the current file first (its close error is dropped). New
    /// files get the usual permissions (0644 less the umask). "/" paths.
    int open(const std::string& path, Mode mode) noexcept;
    /// A duplicate of a standard stream: closing it never closes the process's own.
    int openStandard(Standard stream) noexcept;
    /// Closing a closed file succeeds.
    int close() noexcept;
    bool isOpen() const noexcept { return mFd >= 0; }

    /// Up to count bytes in one read (retried when a signal interrupts it):
    /// done = bytes read, 0 at the end.
    int readSome(void* buffer, std::size_t count, std::size_t& done) noexcept;
    /// All count bytes, continuing after partial writes; done = bytes written
    /// (below count only with an error).
    int writeAll(const void* buffer, std::size_t count, std::size_t& done) noexcept;

    enum class From { Start, Current, End };
    /// Moves the position; position receives the new one. Past the end is allowed.
    int seek(std::int64_t offset, From from, std::uint64_t& position) noexcept;
    int getPosition(std::uint64_t& position) noexcept { return seek(0, From::Current, position); }
    int getSize(std::uint64_t& size) const noexcept;
    /// Hands the data to the device (fsync).
    int sync() noexcept;

private:
    friend class ReplacingFile;
    int mFd = -1;
};

/// The whole regular file at path into out (Mode::ReadRegular), at most
/// maxBytes: a larger file is EFBIG (27), checked while reading too as the
/// file may grow meanwhile. out is empty after any error.
int readRegularFile(const std::string& path, std::uint64_t maxBytes, std::string& out);

/// What stat tells of a path (links followed).
struct FileStatus {
    bool exists = false;
    bool isDirectory = false;
    bool isRegular = false; ///< a plain file (not a folder, device, pipe or socket)
    std::uint64_t size = 0;
};
/// 0 also for a missing path (status.exists false); errors for anything else.
int statPath(const std::string& path, FileStatus& status) noexcept;
/// statPath of the path itself: a symbolic link is reported as it is (exists,
/// neither a folder nor a regular file), not followed.
int statLinkPath(const std::string& path, FileStatus& status) noexcept;
/// Moves from over to in one step (same file system): readers see either the
/// old or the new file, whole.
int renamePath(const std::string& from, const std::string& to) noexcept;
/// Removes a file (not a folder); a missing file is ENOENT.
int removeFile(const std::string& path) noexcept;
/// Creates one folder (mode 0755 less the umask); an existing folder is EEXIST.
int makeDirectory(const std::string& path) noexcept;
/// The bytes an unprivileged user may still write on the file system that
/// holds the folder; a missing folder is ENOENT (bytes left as they were).
int freeSpace(const std::string& folder, std::uint64_t& bytes) noexcept;

/// A file written under a temporary name beside its target and renamed over
/// the target on commit, so a failed or abandoned save keeps the old file
/// whole and readers never see a half-written one. The temporary is
/// "<target>.tmp-<process id>" (one save of a target at a time per process)
/// and is removed unless committed, by abandon() or the destructor. The
/// data is not forced to the device (call file().sync() for that). One
/// thread at a time.
class ReplacingFile {
public:
    ReplacingFile() = default;
    ~ReplacingFile() { abandon(); }
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    /// Abandons any file in progress, then creates the temporary, open for writing.
    int begin(const std::string& target) noexcept;
    /// The temporary, open for writing, while a file is in progress.
    File& file() noexcept { return mFile; }
    const std::string& temporaryPath() const noexcept { return mTemporary; }
    const std::string& targetPath() const noexcept { return mTarget; }
    bool inProgress() const noexcept { return !mTemporary.empty(); }

    /// Closes the temporary and renames it over the target. On any error the temporary is removed and the target left
    /// as it was. Nothing in progress: EBADF.
    int commit() noexcept;
    /// Closes and removes the temporary; nothing when none is in progress.
    void abandon() noexcept;

private:
    File mFile;
    std::string mTarget;
    std::string mTemporary;
};

} // namespace platform::os
