// The build's wrenfold.so in the test host under a private X server, given a
// user skin without a SCRIPT element whose trigger scripts (run by a timer
// while the editor is open) use files: one reads a file beside the skin and
// switches the plug-in's bypass on when it says so; the others try to read
// a file out of the skin's folder by "..", through a link, and to write one
// outside, and would leave a file in the skin's folder if they could. The
// bypass reaches the host; nothing leaks and nothing is written outside.
#include "EditorTestHost.h"
#include "PrivateConfigFolder.h"
#include "TempFolder.h"

#include <platform/vst2/host/EditorHostWindow.h>
#include <platform/vst2/host/Plugin.h>
#include <platform/vst2/host/RecordingHost.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using platform::vst2::host::RecordingHost;
using namespace std::chrono_literals;

[[maybe_unused]] const std::string& kConfigFolder = lmx::test::usePrivateConfigFolder("wrenfold-script-files");

// The host's index of the plug-in's bypass ("dsp.input0" in the skin model).
constexpr int kBypass = 0;

/// The state with the editor on the skin at path (the default's own flag
/// turned off).
std::vector<std::uint8_t> Naming(const std::vector<std::uint8_t>& state, const std::string& path) {
  std::string text(state.begin(), state.end());
  const std::string flag = "useDefault=\"1\"";
  const std::size_t at = text.find(flag);
  if (at == std::string::npos)
    return {};
  text.replace(at, flag.size(), "useDefault=\"0\" skinFile=\"" + path + "\"");
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

/// A trigger of the 20 ms timer running script, which uses the model's ids.
std::string Trigger(const std::string& script, const char* ids = "") {
  return "<ACTION_TRIGGER event_id=\"tick.elapsed\" requires=\"" + std::string(ids) + "\" script='" + script + "'/>";
}

/// A script copying the first six characters of from (when it opens) into
/// leak beside the skin.
std::string Copying(const std::string& from, const std::string& leak) {
  return "file f; if (f.open(\"" + from + "\", \"r\") >= 0) { file g; if (g.open(\"" + leak +
         "\", \"w\") >= 0) { g.writeString(f.readString(6)); g.close(); } }";
}

TEST(WrenfoldSkinScriptFiles, ATriggerReadsTheSkinsOwnFolderAndNothingOutsideIt) {
  ASSERT_TRUE(lmx::test::privateServer());
  lmx::test::TempFolder temp("skin-script-files");
  const fs::path skin = temp.subdir("skin"), outside = temp.subdir("outside");
  std::ofstream(skin / "switch.txt") << "bypass";
  std::ofstream(outside / "secret.txt") << "secret";
  fs::create_symlink(outside / "secret.txt", skin / "secret-link.txt");
  const std::string made = (outside / "made.txt").string();
  const std::string model =
      "<TIMER id=\"tick\" refresh_time_ms=\"20\"/>" +
      Trigger("file f; if (f.open(\"switch.txt\", \"r\") >= 0) { if (f.readString(6) == \"bypass\") dsp.input0 = 1; }",
              "dsp.input0") +
      Trigger(Copying("../outside/secret.txt", "leaked-up.txt")) +
      Trigger(Copying("secret-link.txt", "leaked-link.txt")) +
      Trigger("file f; if (f.open(\"" + made + "\", \"w\") >= 0) { f.writeString(\"x\"); f.close(); }");
  const std::string path = (skin / "files.xml").string();
  std::ofstream(path) << "<SKIN id=\"files\">\n  <MODEL>" << model
                      << "</MODEL>\n  <ROW margin=\"10\">\n    <svg width=\"120\" height=\"80\"><rect width=\"120\" "
                         "height=\"80\" fill=\"#808080\"/></svg>\n  </ROW>\n</SKIN>\n";

  RecordingHost recorder;
  auto p = lmx::test::loadModule(WRENFOLD_MODULE, recorder);
  ASSERT_TRUE(p);
  ASSERT_EQ(p->getParameter(kBypass), 0.0f);
  const std::vector<std::uint8_t> state = Naming(p->getChunk(false), path);
  ASSERT_FALSE(state.empty());
  ASSERT_TRUE(p->setChunk(state, false));
  ERect rect{};
  ASSERT_TRUE(p->editorRect(rect));
  auto host = lmx::test::makeHost(std::max(rect.right - rect.left, 1), std::max(rect.bottom - rect.top, 1),
                                  "wrenfold with a skin whose scripts use files");
  ASSERT_TRUE(host);
  ASSERT_TRUE(p->openEditor(host->windowId()));
  const bool switched = lmx::test::waitFor(
      [&] {
        host->pump();
        return p->getParameter(kBypass) == 1.0f;
      },
      5s, 20ms);
  EXPECT_TRUE(switched) << "the trigger did not read the file beside the skin";
  // The other triggers have run as often meanwhile.
  for (int i = 0; i < 10; ++i) {
    host->pump();
    std::this_thread::sleep_for(20ms);
  }
  p->closeEditor();
  EXPECT_FALSE(fs::exists(skin / "leaked-up.txt")) << "read through \"..\"";
  EXPECT_FALSE(fs::exists(skin / "leaked-link.txt")) << "read through a link out";
  EXPECT_FALSE(fs::exists(made)) << "written outside";
}

} // namespace
