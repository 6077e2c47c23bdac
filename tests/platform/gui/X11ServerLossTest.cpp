// The X server goes away while an editor is open: the module's UI thread is
// marked dead, the process (the host) keeps running and every later call
// answers false. A program of its own, since it ends its private server.
#include "X11TestSupport.h"

#include <gtest/gtest.h>

namespace platform::gui::test {
namespace {

TEST(X11ServerLoss, TheUiThreadDiesAndTheHostLives) {
  auto* server = privateServer();
  ASSERT_TRUE(server);
  X11Ui x;
  probe::Scene s;
  // A top-level root: the test keeps no connection of its own that the loss
  // would also end.
  ASSERT_TRUE(x.run([&] { s = probe::buildScene(*x.ui(), RootKind::HiddenTopLevel, 0); }));
  ASSERT_TRUE(s.root);
  server->stop();
  EXPECT_TRUE(waitUntil([&] { return x.ui()->isDead(); }, std::chrono::milliseconds(10000)));
  EXPECT_FALSE(x.run([] {}));
  EXPECT_FALSE(x.ui()->post([] {}));
  // Stopping a dead thread returns, and the process is still here to say so.
  x.stop();
  SUCCEED();
}

} // namespace
} // namespace platform::gui::test
