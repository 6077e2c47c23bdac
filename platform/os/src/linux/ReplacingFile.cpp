#include <platform/os/File.h>

#include <cerrno>
#include <string>
#include <unistd.h>

namespace platform::os {

int ReplacingFile::begin(const std::string& target) noexcept
{
    abandon();
    if (target.empty())
        return ENOENT;
    // In the target's folder: a rename replaces in one step only within one
    // file system. The process id keeps two processes saving the same file
    // apart; a stale temporary of a dead process is simply overwritten.
    std::string name;
    std::string kept;
    try {
        name = target + ".tmp-" + std::to_string(::getpid());
        kept = target;
    } catch (...) {
        return ENOMEM;
    }
    if (const int error = mFile.open(name, File::Mode::Rewrite))
        return error;
    mTarget.swap(kept);
    mTemporary.swap(name);
    return 0;
}

int ReplacingFile::commit() noexcept
{
    if (!inProgress())
        return EBADF;
    int error = mFile.close();
    if (!error)
        error = renamePath(mTemporary, mTarget);
    if (error) {
        abandon();
        return error;
    }
    mTemporary.clear();
    mTarget.clear();
    return 0;
}

void ReplacingFile::abandon() noexcept
{
    mFile.close();
    if (!mTemporary.empty())
        removeFile(mTemporary);
    mTemporary.clear();
    mTarget.clear();
}

} // namespace platform::os
