// Loading, opening, closing and unloading a real plug-in many times in one
// process leaves no thread, file descriptor or file mapping behind, counted
// from /proc/self.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "HostingFixtures.h"
#include "Wicker/Hosting/VST2/CVSTPluginAdapter.h"

namespace Wicker::Audio::VSTHost {
namespace {

using namespace lmx::hosting_test;

constexpr int kCycles = 200;

int entriesOf(const char* folder) {
  int n = 0;
  std::error_code error;
  for (auto it = std::filesystem::directory_iterator(folder, error);
       !error && it != std::filesystem::directory_iterator(); it.increment(error))
    ++n;
  return n;
}

// Mappings of files (the module, the libraries it pulled in); anonymous
// memory is the allocator's business.
int fileMappings(const std::string& only = {}) {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  int n = 0;
  while (std::getline(maps, line)) {
    const std::size_t slash = line.find(" /");
    if (slash == std::string::npos)
      continue;
    if (only.empty() || line.compare(slash + 1, std::string::npos, only) == 0)
      ++n;
  }
  return n;
}

struct Counts {
  int threads;
  int fds;
  int mappings;
  bool operator==(const Counts&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Counts& c) {
  return out << c.threads << " threads, " << c.fds << " descriptors, " << c.mappings << " file mappings";
}
Counts counts() {
  return {entriesOf("/proc/self/task"), entriesOf("/proc/self/fd"), fileMappings()};
}

void cycle(const std::string& path) {
  std::string reason;
  auto plugin = LoadVSTPlugin(path, 0, &reason);
  ASSERT_TRUE(plugin) << reason;
  Audio::Plugin::InitParams params;
  params.maxBlockSize = 512;
  params.inputs = plugin->GetEffect()->numInputs;
  params.outputs = plugin->GetEffect()->numOutputs;
  plugin->GetAudioProcessor().Init(48000.0, params);
  plugin->GetAudioProcessor().Stop();
}

class VSTLoadCycles : public ::testing::TestWithParam<const char*> {};

TEST_P(VSTLoadCycles, LeaveNothingBehind) {
  const std::string path = GetParam();
  LMX_REQUIRE_PEER(path);
  // The first loads fill process-wide caches (the loader's, libstdc++'s)
  // that stay by design.
  for (int i = 0; i < 3; ++i)
    cycle(path);
  const Counts before = counts();
  {
    auto plugin = LoadVSTPlugin(path, 0);
    ASSERT_TRUE(plugin);
    // While loaded the module is mapped: the count sees it.
    EXPECT_GT(fileMappings(path), 0);
  }
  EXPECT_EQ(fileMappings(path), 0);
  for (int i = 0; i < kCycles; ++i) {
    cycle(path);
    if (HasFatalFailure())
      return;
  }
  EXPECT_EQ(counts(), before);
  EXPECT_EQ(fileMappings(path), 0);
}

INSTANTIATE_TEST_SUITE_P(Peers, VSTLoadCycles,
                         ::testing::Values("/usr/lib/lxvst/DragonflyEarlyReflections-vst.so",
                                           "/usr/lib/vst/lsp-plugins/comp-delay-mono.so"),
                         [](const auto& info) { return info.index == 0 ? "Dragonfly" : "Lsp"; });

} // namespace
} // namespace Wicker::Audio::VSTHost
