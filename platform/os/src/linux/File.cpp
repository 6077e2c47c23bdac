/*
 * Wraps Linux file descriptors and path calls so that failures come back as errno values and 0
 * means success. A File owns one descriptor, with -1 for none; open() and openStandard() close the
 * previous one first, and moving hands it over. Reads and writes repeat after EINTR, while close()
 * does not. readRegularFile() builds on File to load a whole file under a size limit, and the path
 * functions below need no open file.
 */
#include <platform/os/File.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <utility>

namespace platform::os {

static_assert(File::kNotRegularFile == EINVAL);

File::~File() { close(); }

File::File(File&& other) noexcept : mFd(std::exchange(other.mFd, -1)) {}

File& File::operator=(File&& other) noexcept
{
    // Without this test a self-move would close the descriptor it is meant to keep.
    if (this != &other) {
        close();
        mFd = std::exchange(other.mFd, -1);
    }
    return *this;
}

int File::open(const std::string& path, Mode mode) noexcept
{
    close();
    int flags = O_CLOEXEC;
    switch (mode) {
    case Mode::Read:
        flags |= O_RDONLY;
        break;
    case Mode::ReadRegular:
        // O_NONBLOCK keeps the open from waiting for a writer when the path is a FIFO, and
        // O_NOCTTY keeps a terminal from becoming the controlling one. The type can only be
        // checked after the open, on the descriptor itself, so the path cannot change in between.
        flags |= O_RDONLY | O_NONBLOCK | O_NOCTTY;
        break;
    case Mode::Rewrite:
        flags |= O_WRONLY | O_CREAT | O_TRUNC;
        break;
    case Mode::Append:
        flags |= O_WRONLY | O_CREAT;
        break;
    }
    mFd = ::open(path.c_str(), flags, 0644);
    if (mFd < 0)
        return errno;
    if (mode == Mode::ReadRegular) {
        struct stat info;
        if (::fstat(mFd, &info) != 0) {
            // Saved first, because close() may overwrite errno.
            const int error = errno;
            close();
            return error;
        }
        if (!S_ISREG(info.st_mode)) {
            close();
            return kNotRegularFile;
        }
        // Reads of a regular file never wait anyway; cleared so that the
        // descriptor behaves as any other.
        ::fcntl(mFd, F_SETFL, ::fcntl(mFd, F_GETFL) & ~O_NONBLOCK);
    }
    return 0;
}

int readRegularFile(const std::string& path, std::uint64_t maxBytes, std::string& out)
{
    out.clear();
    File file;
    if (const int error = file.open(path, File::Mode::ReadRegular))
        return error;
    std::uint64_t size = 0;
    if (const int error = file.getSize(size))
        return error;
    // Refuses an oversized file before any memory is reserved for it.
    if (size > maxBytes)
        return EFBIG;
    out.reserve(std::size_t(size));
    char buffer[65536];
    // Reads to the end of the file rather than to the reported size, which is only a hint: files
    // in /proc report 0 yet have content, and a file may grow meanwhile.
    for (;;) {
        std::size_t done = 0;
        if (const int error = file.readSome(buffer, sizeof buffer, done)) {
            out.clear();
            return error;
        }
        if (done == 0)
            return 0;
        // With maxBytes 100, a file reported as 90 bytes that now delivers 120 ends here with
        // EFBIG and an empty result, not a cut one.
        if (out.size() + done > maxBytes) {
            out.clear();
            return EFBIG;
        }
        out.append(buffer, done);
    }
}

int File::openStandard(Standard stream) noexcept
{
    close();
    const int fd = stream == Standard::Input ? STDIN_FILENO : stream == Standard::Output ? STDOUT_FILENO : STDERR_FILENO;
    // Above the standard numbers, so a later open() can never land on 0-2.
    mFd = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
    return mFd < 0 ? errno : 0;
}

int File::close() noexcept
{
    if (mFd < 0)
        return 0;
    // The member is cleared before the call, so even a failed close leaves this object empty and a
    // second close() returns 0.
    const int fd = std::exchange(mFd, -1);
    // Not retried on EINTR: on Linux the descriptor is gone either way.
    return ::close(fd) == 0 ? 0 : errno;
}

// One successful read, which may deliver fewer bytes than asked. Success with done at 0 means the
// end of the file when count is not 0.
int File::readSome(void* buffer, std::size_t count, std::size_t& done) noexcept
{
    done = 0;
    for (;;) {
        const ssize_t n = ::read(mFd, buffer, count);
        if (n >= 0) {
            done = std::size_t(n);
            return 0;
        }
        if (errno != EINTR)
            return errno;
    }
}

// Continues after short writes: if 10 bytes are asked and 4 are taken, the next call starts at
// byte 4 with 6 left. On an error, done still tells how many bytes went out.
int File::writeAll(const void* buffer, std::size_t count, std::size_t& done) noexcept
{
    done = 0;
    while (done < count) {
        const ssize_t n = ::write(mFd, static_cast<const char*>(buffer) + done, count - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        // No progress and no errno; trying again could loop forever.
        if (n == 0)
            return EIO;
        done += std::size_t(n);
    }
    return 0;
}

int File::seek(std::int64_t offset, From from, std::uint64_t& position) noexcept
{
    const int whence = from == From::Start ? SEEK_SET : from == From::Current ? SEEK_CUR : SEEK_END;
    const off_t at = ::lseek(mFd, off_t(offset), whence);
    if (at < 0)
        return errno;
    // Set only on success; after an error the caller's value is unchanged.
    position = std::uint64_t(at);
    return 0;
}

int File::getSize(std::uint64_t& size) const noexcept
{
    struct stat info;
    if (::fstat(mFd, &info) != 0)
        return errno;
    size = std::uint64_t(info.st_size);
    return 0;
}

int File::sync() noexcept { return ::fsync(mFd) == 0 ? 0 : errno; }

namespace {
// Must run directly after the stat call, since it reads that call's errno. A path that does not
// exist is an answer, not an error: the result is 0 with exists false. info is read only when
// result is 0, as it is not filled otherwise.
int fillStatus(int result, const struct stat& info, FileStatus& status) noexcept
{
    status = FileStatus{};
    if (result != 0)
        return errno == ENOENT || errno == ENOTDIR ? 0 : errno;
    status.exists = true;
    status.isDirectory = S_ISDIR(info.st_mode);
    status.isRegular = S_ISREG(info.st_mode);
    status.size = std::uint64_t(info.st_size);
    return 0;
}
} // namespace

int statPath(const std::string& path, FileStatus& status) noexcept
{
    struct stat info;
    const int result = ::stat(path.c_str(), &info);
    return fillStatus(result, info, status);
}

// Describes a symbolic link itself, where statPath() follows it to its target; a dangling link
// therefore exists here but not there.
int statLinkPath(const std::string& path, FileStatus& status) noexcept
{
    struct stat info;
    const int result = ::lstat(path.c_str(), &info);
    return fillStatus(result, info, status);
}

int renamePath(const std::string& from, const std::string& to) noexcept
{
    // An existing file at the target is replaced in one step.
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int removeFile(const std::string& path) noexcept { return ::unlink(path.c_str()) == 0 ? 0 : errno; }

int makeDirectory(const std::string& path) noexcept { return ::mkdir(path.c_str(), 0755) == 0 ? 0 : errno; }

int freeSpace(const std::string& folder, std::uint64_t& bytes) noexcept
{
    struct statvfs fs {};
    if (::statvfs(folder.c_str(), &fs) != 0)
        return errno;
    // f_bavail: the blocks left to users without the reserve root keeps.
    bytes = static_cast<std::uint64_t>(fs.f_bavail) * fs.f_frsize;
    return 0;
}

} // namespace platform::os
