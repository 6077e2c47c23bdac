// The "Docs & Help" folder the build lays out beside the plug-in folder (the
// mixer's Help menu opens it): a text to read first that names every module,
// and one text per module that names each parameter the module shows a host,
// the module's programs and where its presets live.
#include "platform/vst2/host/Plugin.h"
#include "platform/vst2/host/RecordingHost.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

using platform::vst2::host::Plugin;
using platform::vst2::host::RecordingHost;
namespace fs = std::filesystem;

namespace {

std::string readText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Module {
  const char* name;
  std::string path;
  const char* presets; ///< a folder the text must name
};

TEST(PluginDocs, TheFolderLiesBesideThePluginFolder) {
  const fs::path docs(LMX_DOCS_DIR);
  EXPECT_EQ(docs.filename(), "Docs & Help");
  EXPECT_EQ(docs.parent_path(), fs::path(LMX_PLUGIN_DIR).parent_path());
  ASSERT_TRUE(fs::is_directory(docs));
  const std::string first = readText(docs / "Read me first.txt");
  for (const char* name : {"sorrelgeq", "Dunmerrow", "wrenfold"}) {
    EXPECT_NE(first.find(std::string(name) + ".so"), std::string::npos) << name;
    EXPECT_NE(first.find(std::string(name) + ".txt"), std::string::npos) << name;
  }
}

TEST(PluginDocs, EachModulesTextNamesItsParametersProgramsAndPresetFolders) {
  const Module modules[] = {
      {"sorrelgeq", SORRELGEQ_MODULE, "Norvane/Audio Plug-Ins/sorrelgeq/"},
      {"Dunmerrow", DUNMERROW_MODULE, "Norvane/Audio Plug-Ins/Dunmerrow/"},
      {"wrenfold", WRENFOLD_MODULE, "wrenfold data/"},
  };
  for (const Module& m : modules) {
    SCOPED_TRACE(m.name);
    const std::string text = readText(fs::path(LMX_DOCS_DIR) / (std::string(m.name) + ".txt"));
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.rfind(m.name, 0), 0u) << "the text starts with the module's name";
    EXPECT_NE(text.find(m.presets), std::string::npos);
    RecordingHost host;
    std::string error;
    auto plugin = Plugin::load(m.path, host, error);
    ASSERT_TRUE(plugin) << error;
    // A run of numbered parameters ("1EQ0 ... 1EQ15") counts for its members.
    for (int i = 0; i < plugin->numParams(); ++i) {
      std::string name = plugin->parameterName(i);
      const std::size_t digits = name.find_last_not_of("0123456789");
      const std::string stem = digits == std::string::npos ? name : name.substr(0, digits + 1);
      const bool named = text.find(name) != std::string::npos ||
                         (stem != name && text.find(stem + "0 ... " + stem) != std::string::npos);
      EXPECT_TRUE(named) << "parameter " << i << " \"" << name << "\"";
    }
    for (int i = 0; i < plugin->numPrograms(); ++i) {
      const std::string program = plugin->programNameIndexed(i);
      if (!program.empty()) {
        EXPECT_NE(text.find(program), std::string::npos) << "program " << i << " \"" << program << "\"";
      }
    }
  }
}

} // namespace
