/*
 * Creates a uniquely named folder that lives as long as its object, and makes names that differ
 * per process and call.
 */
#include "TempDir.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace lmx::peer {

TempDir::TempDir(const std::string& prefix) {
    const char* base = std::getenv("TMPDIR");
    std::string tmpl = std::string(base && *base ? base : "/tmp") + "/" + prefix + "-XXXXXX";
    // mkdtemp replaces the X's in place, so tmpl holds the real path afterwards.
    if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed for " + tmpl);
    mPath = tmpl;
}

TempDir::~TempDir() {
    // With an error_code, a failed removal doesn't throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(mPath, ec);
}

std::string TempDir::subdir(const std::string& name) const {
    const std::string p = file(name);
    ::mkdir(p.c_str(), 0700);
    ::chmod(p.c_str(), 0700);
    return p;
}

std::string uniqueName(const std::string& prefix) {
    static std::atomic<int> counter{0};
    return prefix + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

}  // namespace lmx::peer
