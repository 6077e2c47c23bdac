/*
 * Creates a uniquely named folder under $TMPDIR, or /tmp when that is unset or empty, and deletes
 * it with the object.
 */
#include "TempFolder.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace lmx::test {

TempFolder::TempFolder(const std::string& prefix)
{
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/" + prefix + "-XXXXXX";
    std::filesystem::create_directories(std::filesystem::path(pattern).parent_path());
    // mkdtemp replaces the six X's in place, so pattern needs a writable buffer and holds the real
    // path afterwards.
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed for " + pattern);
    mPath = pattern;
}

TempFolder::~TempFolder()
{
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(mPath, ec);
}

std::string TempFolder::subdir(const std::string& name) const
{
    const std::string p = file(name);
    ::mkdir(p.c_str(), 0700);
    ::chmod(p.c_str(), 0700);
    return p;
}

std::size_t TempFolder::entryCount() const
{
    std::error_code ec;
    std::size_t n = 0;
    for (auto it = std::filesystem::directory_iterator(mPath, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec))
        ++n;
    return n;
}

std::string uniqueName(const std::string& prefix)
{
    // One counter serves all prefixes: in process 123, "a" then "b" give "a-123-0" and "b-123-1".
    static std::atomic<int> counter{0};
    return prefix + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

} // namespace lmx::test
