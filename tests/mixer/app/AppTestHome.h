#pragma once
// The private HOME of a test program (set by CTest), emptied at start so that
// every run is a first start.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace lmx::apptest {

inline std::string Home() { return LMX_TEST_HOME; }

/// Removes and recreates the private HOME; fails when HOME is not it.
inline void ResetHome() {
    const char* Env = std::getenv("HOME");
    ASSERT_TRUE(Env && std::string(Env) == LMX_TEST_HOME) << "HOME must be the test's private folder";
    std::filesystem::remove_all(LMX_TEST_HOME);
    std::filesystem::create_directories(std::string(LMX_TEST_HOME) + "/run");
    std::filesystem::permissions(std::string(LMX_TEST_HOME) + "/run", std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
}

}  // namespace lmx::apptest
