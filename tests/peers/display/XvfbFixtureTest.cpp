#include "XvfbFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace lmx::peers {
namespace {

TEST(XvfbFixture, StartsAServerPointsDisplayAtItAndRestoresDisplay) {
  setenv("DISPLAY", ":4242", 1);
  std::string socket;
  {
    XvfbFixture server;
    std::string error;
    ASSERT_TRUE(server.start(error)) << error;
    ASSERT_TRUE(server.running());
    ASSERT_FALSE(server.display().empty());
    EXPECT_EQ(std::string(std::getenv("DISPLAY")), server.display());
    // The server listens on its socket once start() returns.
    socket = "/tmp/.X11-unix/X" + server.display().substr(1);
    EXPECT_TRUE(std::filesystem::exists(socket)) << socket;
    server.stop();
    EXPECT_FALSE(server.running());
    EXPECT_STREQ(std::getenv("DISPLAY"), ":4242");
    std::string again;
    ASSERT_TRUE(server.start(again)) << again;
  }
  // The destructor stops it too.
  EXPECT_STREQ(std::getenv("DISPLAY"), ":4242");
  unsetenv("DISPLAY");
}

}  // namespace
}  // namespace lmx::peers
