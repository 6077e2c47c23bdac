// A skin widget under a private X server: the fixture skin opens inside a
// test host window and paints there (kept as
// <build>/screenshots/skin-widget.png), and 500 loads and unloads of a skin
// with a nested skin and a window of its own leave the heap flat within
// 1 MB and no thread or X window behind; the graphs fixture (a curve on its
// grid with scales) kept as skin-graphs.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include <platform/gui/UiThread.h>
#include <platform/gui/x11/X11Backend.h>

#include "ProcessThreads.h"
#include "detail/CViriroEngine.h"
#include "Wicker/AppEngine/CGUISkinWidget.h"
#include "Wicker/DataModel/Objects/CParamInfo.h"
#include "Wicker/GUI/SkinWidgets/CCurveFeed.h"
#include "Wicker/GUI/CWidgetAdapter.h"
#include "Wicker/GUI/CWindow.h"
#include "SkinX11TestSupport.h"
#include "X11DataTestSupport.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's count of live heap bytes.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

// Last: Xlib's macros would clash with the toolkit's names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace Wicker::AppEngine {
namespace {

const std::string kFixtures = std::string(LMX_SKIN_UI_FIXTURES) + "/widget/";

/// The memory the process keeps: its live heap, from the sanitizer's
/// count or from glibc's over every arena. Not the resident size: the
/// sanitizer's quarantine holds freed blocks, and glibc keeps the pages of
/// freed blocks that share them with live ones (450 rounds of windows, fonts
/// and threads left 5.4 MB more resident while the live heap grew 0.55 MB).
long KeptKb() {
#if defined(__SANITIZE_ADDRESS__)
  return static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
#else
  const struct mallinfo2 heap = mallinfo2();
  return static_cast<long>((heap.uordblks + heap.hblkhd) / 1024);
#endif
}

/// Every window under the screen's root, as another client sees them.
int CountWindows(Display* display, Window window) {
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (XQueryTree(display, window, &root, &parent, &children, &count) == 0)
    return 0;
  int all = static_cast<int>(count);
  for (unsigned i = 0; i < count; ++i)
    all += CountWindows(display, children[i]);
  if (children != nullptr)
    XFree(children);
  return all;
}

using Testing::SX11Scene;

TEST(SkinWidgetX11, TheFixtureSkinOpensAndPaintsInsideTheHostWindow) {
  SX11Scene s;
  ASSERT_TRUE(s.Start("skin-widget-x11"));
  ASSERT_TRUE(s.MakeHost(170, 80));
  bool loaded = false;
  bool opened = false;
  ASSERT_TRUE(s.On([&] {
    loaded = s.widget->LoadSkin((kFixtures + "panel.xml").c_str(), 1.0);
    opened = s.widget->IsOpened();
    s.backend->sync();
  }));
  EXPECT_TRUE(loaded);
  EXPECT_TRUE(opened);
  const unsigned long native = s.Native();
  ASSERT_NE(native, 0u);
  ASSERT_TRUE(Testing::WaitMapped(s.peer, native));
  XWindowAttributes attributes{};
  ASSERT_NE(XGetWindowAttributes(s.peer, native, &attributes), 0);
  const platform::gui::SharedImage shot =
      Testing::GrabWindow(s.peer, native, attributes.width, attributes.height,
                          [](const platform::gui::SharedImage& i) { return Testing::RgbAt(i, 40, 30) == 0xD02020u; });
  ASSERT_FALSE(shot.isEmpty());
  EXPECT_EQ(Testing::RgbAt(shot, 10 + 30, 10 + 20), 0xD02020u) << "the first panel";
  EXPECT_EQ(Testing::RgbAt(shot, 80 + 30, 10 + 20), 0x2040D0u) << "the second panel";
  EXPECT_TRUE(Testing::SaveScreenshot(shot, "skin-widget.png"));
}

TEST(SkinWidgetX11, AZoomedSkinSizesItsHostAndDrawsAtTheZoom) {
  // The panel fixture (150 x 60 units) loaded at zoom 2: the host window
  // takes 300 x 120 pixels once, and each panel is drawn twice as large.
  SX11Scene s;
  ASSERT_TRUE(s.Start("skin-widget-zoom"));
  ASSERT_TRUE(s.MakeHost(170, 80));
  bool loaded = false;
  ASSERT_TRUE(s.On([&] {
    loaded = s.widget->LoadSkin((kFixtures + "panel.xml").c_str(), 2.0);
    s.backend->sync();
  }));
  ASSERT_TRUE(loaded);
  const unsigned long native = s.Native();
  ASSERT_NE(native, 0u);
  ASSERT_TRUE(Testing::WaitMapped(s.peer, native, 300, 120)) << "the host takes the zoomed size";
  const platform::gui::SharedImage shot =
      Testing::GrabWindow(s.peer, native, 300, 120, [](const platform::gui::SharedImage& i) {
        return Testing::RgbAt(i, 2 * (80 + 30), 2 * (10 + 20)) == 0x2040D0u;
      });
  ASSERT_FALSE(shot.isEmpty());
  const struct {
    int x, y;
    std::uint32_t rgb;
    const char* what;
  } pixels[] = {
      {2 * (10 + 2), 2 * (10 + 2), 0xD02020u, "the first panel's top left"},
      {2 * (10 + 58), 2 * (10 + 38), 0xD02020u, "the first panel's bottom right"},
      {2 * (80 + 2), 2 * (10 + 2), 0x2040D0u, "the second panel's top left"},
      {2 * (80 + 58), 2 * (10 + 38), 0x2040D0u, "the second panel's bottom right"},
  };
  for (const auto& p : pixels)
    EXPECT_EQ(Testing::RgbAt(shot, p.x, p.y), p.rgb) << p.what;
  EXPECT_NE(Testing::RgbAt(shot, 2 * 5, 2 * 5), 0xD02020u) << "the margin";
  EXPECT_TRUE(Testing::SaveScreenshot(shot, "skin-widget-zoom-2.png"));
  // Stays at that size: nothing resizes it back and forth.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  XWindowAttributes attributes{};
  ASSERT_NE(XGetWindowAttributes(s.peer, native, &attributes), 0);
  EXPECT_EQ(attributes.width, 300);
  EXPECT_EQ(attributes.height, 120);
}

TEST(SkinWidgetX11, TheElementsFixtureDrawsItsLayoutAndItsWindows) {
  // Rows, a column and a table on the skin's background, a window with a
  // coloured content, a plain window and a window showing a nested skin:
  // the whole screen
  // is kept as <build>/screenshots/skin-elements.png.
  SX11Scene s;
  ASSERT_TRUE(s.Start("skin-elements-x11"));
  ASSERT_TRUE(s.MakeHost(200, 100));
  bool loaded = false;
  ASSERT_TRUE(s.On([&] {
    loaded = s.widget->LoadSkin((std::string(LMX_SKIN_UI_FIXTURES) + "/../elements/windows.xml").c_str(), 1.0);
    s.backend->sync();
  }));
  ASSERT_TRUE(loaded);
  const Window root = DefaultRootWindow(s.peer);
  XWindowAttributes screen{};
  ASSERT_NE(XGetWindowAttributes(s.peer, root, &screen), 0);
  const int width = std::min(screen.width, 400);
  const int height = std::min(screen.height, 220);
  // Until the nested skin's window has painted its own background.
  const auto nestedDrawn = [&](const platform::gui::SharedImage& image) {
    for (int y = 0; y < height; ++y)
      for (int x = 200; x < width; ++x)
        if (Testing::RgbAt(image, x, y) == 0x806020u)
          return true;
    return false;
  };
  const platform::gui::SharedImage shot =
      Testing::GrabWindow(s.peer, root, width, height, [&](const platform::gui::SharedImage& image) {
        s.On([&] { s.ui->pumpUntilIdle(); });
        return nestedDrawn(image);
      });
  ASSERT_FALSE(shot.isEmpty());
  EXPECT_TRUE(nestedDrawn(shot)) << "the nested skin in its window";
  int background = 0;
  int tools = 0;
  int plain = 0;
  int plainNested = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::uint32_t pixel = Testing::RgbAt(shot, x, y);
      background += pixel == 0x202830u ? 1 : 0;
      tools += pixel == 0x305070u ? 1 : 0;
      // The plain window at 20, 130: 100 x 40.
      const bool inPlain = x >= 20 && x < 120 && y >= 130 && y < 170;
      plain += inPlain && pixel == 0xF0F0F0u ? 1 : 0;
      plainNested += inPlain && pixel == 0xC08040u ? 1 : 0;
    }
  EXPECT_GT(background, 0) << "the skin's background";
  EXPECT_GT(tools, 0) << "the tools window's coloured content";
  // Its empty content lets the window's background show around the
  // nested skin of 30 x 16.
  EXPECT_EQ(plainNested, 30 * 16) << "the nested skin in the plain window";
  EXPECT_EQ(plain, 100 * 40 - 30 * 16) << "the plain window's background";
  EXPECT_TRUE(Testing::SaveScreenshot(shot, "skin-elements.png"));
}

TEST(SkinWidgetX11, FiveHundredLoadsAndUnloadsLeaveNothingBehind) {
  SX11Scene s;
  ASSERT_TRUE(s.Start("skin-widget-cycles"));
  ASSERT_TRUE(s.MakeHost(200, 100));
  const std::string path = kFixtures + "cycle.xml";
  int failures = 0;
  // One round: load (opening the skin, its nested skin and its window),
  // then unload; every other round with the threaded refresh, so its
  // thread starts and stops too.
  const auto rounds = [&](int from, int to) {
    return s.On([&] {
      for (int i = from; i < to; ++i) {
        s.widget->SetRefreshPriority(i % 2);
        if (!s.widget->LoadSkin(path.c_str(), 1.0) || !s.widget->IsOpened())
          ++failures;
        s.ui->pumpUntilIdle();
        s.widget->UnloadSkin();
        GUI::CWidgetAdapter::CollectGone();
      }
      s.backend->sync();
    });
  };
  ASSERT_TRUE(rounds(0, 50)); // caches and pools reach their size
  XSync(s.peer, False);
  const int windowsBefore = CountWindows(s.peer, DefaultRootWindow(s.peer));
  const std::size_t threadsBefore = lmx::test::threadNames().size();
  const long keptBefore = KeptKb();
  ASSERT_TRUE(rounds(50, 500));
  XSync(s.peer, False);
  const long keptAfter = KeptKb();
  EXPECT_EQ(failures, 0);
  ::testing::Test::RecordProperty("kept_kb_growth", std::to_string(keptAfter - keptBefore));
  ::testing::Test::RecordProperty("x_windows", std::to_string(windowsBefore));
  EXPECT_LT(keptAfter - keptBefore, 1024) << "kB kept over 450 rounds";
  EXPECT_EQ(CountWindows(s.peer, DefaultRootWindow(s.peer)), windowsBefore) << "X windows left";
  // A joined thread can stay listed for a moment.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (lmx::test::threadNames().size() != threadsBefore && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(lmx::test::threadNames().size(), threadsBefore) << "threads left";
}

/// An audio thread of wrenfold's: its engine's oscillator table, as the
/// delay it modulates (20 ms + 50 % of 20 ms), published to a curve feed
/// every millisecond until stopped.
struct SModulationFeed {
  DataModel::GUIWidgets::CCurveFeed feed{257};
  std::atomic<bool> stop{false};
  std::thread audio;
  SModulationFeed() {
    audio = std::thread([this] {
      PluginsFilters::detail::CViriroEngine engine;
      const Audio::DSP::Algorithm::CCircularAudioBuffer& table = engine.GetCurrentOscillator().GetTable();
      while (!stop.load()) {
        float* t = feed.GetWriteTable();
        for (int i = 0; i < feed.GetPoints(); ++i) {
          const int k = (i * table.GetSize() / (feed.GetPoints() - 1)) & table.GetMask();
          t[i] = 20.0f * (1.0f + 0.5f * table.GetSamples()[k]);
        }
        feed.Publish();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    });
  }
  ~SModulationFeed() {
    stop = true;
    audio.join();
  }
};

TEST(SkinWidgetX11, TheGraphsFixtureDrawsTheModulationCurveOnItsGridWithScales) {
  // wrenfold's delay modulation, fed from an audio thread, on a curve grid
  // with its two scales: kept as <build>/screenshots/skin-graphs.png.
  SModulationFeed modulation; // outlives the scene's model, which reads it
  SX11Scene s;
  ASSERT_TRUE(s.Start("skin-graphs-x11"));
  ASSERT_TRUE(s.MakeHost(380, 230));
  bool loaded = false;
  ASSERT_TRUE(s.On([&] {
    s.widget->SetModelPublisher([&](CSkinModel& model) {
      EXPECT_NE(model.GetTimerProvider(), nullptr);
      auto* curve = new DataModel::GUIWidgets::CFedCurve(modulation.feed, model.GetTimerProvider(), 50);
      const DataModel::Objects::CParamInfo x(DataModel::Objects::kParamTypeReal, 0, 1, 0);
      const DataModel::Objects::CParamInfo y(DataModel::Objects::kParamTypeReal, 0, 30, 20);
      curve->GetEditableInfo().SetXInfo(&x);
      curve->GetEditableInfo().SetYInfo(&y);
      model.AddCurve("modulation", static_cast<DataModel::ICaptureCurve*>(curve), nullptr, true);
    });
    loaded = s.widget->LoadSkin((kFixtures + "graphs.xml").c_str(), 1.0);
    s.backend->sync();
  }));
  ASSERT_TRUE(loaded);
  const unsigned long native = s.Native();
  ASSERT_NE(native, 0u);
  ASSERT_TRUE(Testing::WaitMapped(s.peer, native));
  XWindowAttributes attributes{};
  ASSERT_NE(XGetWindowAttributes(s.peer, native, &attributes), 0);
  const int width = attributes.width, height = attributes.height;
  // The curve's yellow, also where antialiasing blends it.
  auto yellow = [](unsigned long p) {
    const int r = int((p >> 16) & 255), g = int((p >> 8) & 255), b = int(p & 255);
    return r > 120 && r >= g && g > b + 40;
  };
  // The grid's horizontal origin line (the average delay, 20 ms) spans the
  // graph: its ends give the graph's columns.
  struct SFound {
    int originRow = -1, left = -1, right = -1;
    // The first and last column of the curve's top and bottom rows.
    int crestX = -1, crestEnd = -1, crestY = 100000, troughX = -1, troughEnd = -1, troughY = -1;
  };
  auto find = [&](const platform::gui::SharedImage& image) {
    SFound f;
    int best = 0;
    for (int y = 0; y < height; ++y) {
      // The row with the most origin-coloured pixels: the vertical origin
      // line (x default 0) has one in every row.
      int count = 0, first = -1, last = -1;
      for (int x = 0; x < width; ++x) {
        const std::uint32_t p = Testing::RgbAt(image, x, y);
        if (p == 0xA0A0B4u) {
          ++count;
          first = first < 0 ? x : first;
          last = x;
        }
        if (yellow(p) && y < f.crestY) {
          f.crestY = y;
          f.crestX = f.crestEnd = x;
        } else if (yellow(p) && y == f.crestY) {
          f.crestEnd = x;
        }
        if (yellow(p) && y > f.troughY) {
          f.troughY = y;
          f.troughX = f.troughEnd = x;
        } else if (yellow(p) && y == f.troughY) {
          f.troughEnd = x;
        }
      }
      if (count > best) {
        best = count;
        f.originRow = y;
        f.left = first;
        f.right = last;
      }
    }
    return f;
  };
  SFound f;
  // Until the first table fed reached the graph: the crest above the origin
  // line.
  const platform::gui::SharedImage shot =
      Testing::GrabWindow(s.peer, native, width, height, [&](const platform::gui::SharedImage& image) {
        f = find(image);
        return f.originRow >= 0 && f.crestY < f.originRow - 40;
      });
  ASSERT_FALSE(shot.isEmpty());
  ASSERT_GE(f.originRow, 0) << "the grid's origin line";
  EXPECT_GE(f.right - f.left, 290) << "the origin line crosses the 300-pixel graph";
  // 20 + 10 sin(2 pi x) over 0..30 ms on 160 rows: the crest 53 rows above
  // the origin, a quarter across; the trough 53 below, three quarters.
  const double span = f.right - f.left;
  EXPECT_NEAR((f.crestX + f.crestEnd) / 2.0 - f.left, 0.25 * span, 6) << "the crest a quarter across";
  EXPECT_NEAR((f.troughX + f.troughEnd) / 2.0 - f.left, 0.75 * span, 6) << "the trough three quarters across";
  EXPECT_NEAR(f.originRow - f.crestY, 53, 3);
  EXPECT_NEAR(f.troughY - f.originRow, 53, 3);
  EXPECT_TRUE(Testing::SaveScreenshot(shot, "skin-graphs.png"));
}

} // namespace
} // namespace Wicker::AppEngine
