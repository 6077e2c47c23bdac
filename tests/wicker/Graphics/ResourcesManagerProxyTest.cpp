/*
 * Tests how proxies share pictures and cursors with one parent manager: who holds an entry, when
 * it goes away, and in which order the locks are taken. Two subclasses write a word to a common
 * list before they lock, which makes the order visible. The pictures are small PNG files written
 * to a temporary folder, because the managers load by path. Parents are declared before their
 * proxies, so they outlive them.
 */
#include "PngTestFiles.h"

#include "Wicker/GUI/CResourcesManager.h"

#include "TempFolder.h"

#include <png.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace Wicker::GUI {
namespace {

using Graphics::ISharedBitmap;

/// A parent that records the order in which the locks are taken.
class OrderedParent final : public Graphics::CGraphicResourcesManager {
public:
  // Borrowed from the test; null turns recording off.
  std::vector<std::string>* order = nullptr;
  void Lock() override {
    if (order != nullptr)
      order->push_back("parent");
    CGraphicResourcesManager::Lock();
  }
};

class OrderedProxy final : public Graphics::CGraphicResourcesManagerProxy {
public:
  using CGraphicResourcesManagerProxy::CGraphicResourcesManagerProxy;
  std::vector<std::string>* order = nullptr;
  // The word is written before the base class locks, so it marks the attempt, in the order the
  // calls are made. The list has no protection of its own and suits single-threaded tests.
  void Lock() override {
    if (order != nullptr)
      order->push_back("proxy");
    CGraphicResourcesManagerProxy::Lock();
  }
};

/// The proxy's lock (taken again as often as it likes, it is recursive)
/// comes first; no proxy lock follows the parent's.
bool ProxyThenParent(const std::vector<std::string>& order) {
  const auto parent = std::find(order.begin(), order.end(), "parent");
  return !order.empty() && order.front() == "proxy" && parent != order.end() &&
         std::find(parent, order.end(), "proxy") == order.end();
}

// The picture is 3 by 3 RGB, hence 27 bytes, all 120. The stream is a temporary, so the file is
// closed before the path is returned.
std::string WritePng(const lmx::test::TempFolder& folder, const char* name) {
  const auto bytes =
      Graphics::Testing::EncodePng({3, 3, PNG_COLOR_TYPE_RGB, 8, false, std::vector<std::uint8_t>(27, 120)});
  const std::string path = folder.file(name);
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return path;
}

TEST(ResourcesManagerProxyTest, ProxiesShareTheParentsPictureAndDropTheirOwn) {
  lmx::test::TempFolder folder;
  const std::string png = WritePng(folder, "a.png");
  OrderedParent parent;
  auto first = std::make_unique<OrderedProxy>(parent);
  auto second = std::make_unique<OrderedProxy>(parent);
  std::unique_ptr<ISharedBitmap> a(first->GetImage(png.c_str(), 1.0, nullptr));
  std::unique_ptr<ISharedBitmap> b(second->GetImage(png.c_str(), 1.0, nullptr));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->GetHandle(), b->GetHandle()) << "decoded once, in the parent";
  EXPECT_EQ(a->GetShareCount(), 2) << "the caller and the proxy's cache";
  // The caller's reference has to go first; with it gone, a budget of 0 lets the trim drop the
  // entry from the first proxy.
  a.reset();
  first->SetCacheBudget(0);
  first->TrimCache();
  EXPECT_EQ(first->GetEntryCount(), 0u);
  EXPECT_EQ(parent.GetEntryCount(), 1u) << "the second proxy still holds it";
  // Both the caller's reference and the second proxy must go before the parent's entry is
  // released.
  b.reset();
  second.reset();
  EXPECT_EQ(parent.GetEntryCount(), 0u) << "the last proxy's end released the parent's entry";
}

TEST(ResourcesManagerProxyTest, OwnLockBeforeTheParents) {
  lmx::test::TempFolder folder;
  const std::string png = WritePng(folder, "a.png");
  std::vector<std::string> order;
  OrderedParent parent;
  parent.order = &order;
  {
    // The inner scope ends the proxy while the parent and the list are still alive.
    OrderedProxy proxy(parent);
    proxy.order = &order;
    // The caller owns the returned object.
    delete proxy.GetImage(png.c_str(), 1.0, nullptr);
    EXPECT_TRUE(ProxyThenParent(order));
    // Cleared between operations so that each one is judged by its own locks.
    order.clear();
    proxy.PurgeCache(false);
    EXPECT_TRUE(ProxyThenParent(order));
    order.clear();
    proxy.TrimCache();
    EXPECT_TRUE(ProxyThenParent(order));
    order.clear();
  }
  parent.order = nullptr;
}

TEST(ResourcesManagerProxyTest, CursorsAreCachedByFileName) {
  lmx::test::TempFolder folder;
  const auto bytes = platform::gui::openHandCursorFile();
  const std::string path = folder.file("hand.cur");
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  CResourcesManager manager;
  std::unique_ptr<ICursor> first(manager.GetCursor(path.c_str()));
  std::unique_ptr<ICursor> second(manager.GetCursor(path.c_str()));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetHandle(), second->GetHandle());
  EXPECT_EQ(manager.GetCursorCount(), 1u);
  EXPECT_EQ(manager.GetCursor(folder.file("missing.cur").c_str()), nullptr);
  EXPECT_EQ(manager.GetCursor(""), nullptr);
  EXPECT_EQ(manager.GetCursorCount(), 1u) << "failures are not cached";
  // Empties the cache even though first and second still hold the cursor, so the proxy's request
  // below starts from an empty one.
  manager.ReleaseUnused();
  EXPECT_EQ(manager.GetCursorCount(), 0u);
  EXPECT_EQ(first->GetHandle()->image.pixels.width(), 32) << "handed-out cursors stay valid";
  CResourcesManagerProxy proxy(manager);
  std::unique_ptr<ICursor> third(proxy.GetCursor(path.c_str()));
  EXPECT_NE(third, nullptr);
}

TEST(ResourcesManagerProxyTest, ConcurrentProxiesOverOneParent) {
  lmx::test::TempFolder folder;
  const std::string png = WritePng(folder, "a.png");
  Graphics::CGraphicResourcesManager parent;
  std::atomic<int> hits{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      Graphics::CGraphicResourcesManagerProxy proxy(parent);
      for (int i = 0; i < 50; ++i) {
        // The scales cycle through 1, 2 and 3, so threads compete for the same pictures as well as
        // for different ones.
        std::unique_ptr<ISharedBitmap> image(proxy.GetImage(png.c_str(), 1.0 + (i % 3), nullptr));
        hits += image != nullptr ? 1 : 0;
        // Trims while the image is still held; the image is released at the end of the pass,
        // before the proxy ends.
        proxy.TrimCache();
      }
    });
  for (std::thread& t : threads)
    t.join();
  // 4 threads times 50 requests. The threads just count, and the check runs here after the joins.
  EXPECT_EQ(hits.load(), 200);
  parent.PurgeCache(false);
  EXPECT_EQ(parent.GetEntryCount(), 0u);
}

} // namespace
} // namespace Wicker::GUI
