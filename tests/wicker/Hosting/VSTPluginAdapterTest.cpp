// Loading VST2 plug-ins through the adapter: the description it builds, the
// refusals of broken modules, shell listing with the shell id answered only
// during the entry call, the category table and the default folders.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

#include "HostingFixtures.h"
#include "TempFolder.h"
#include "Wicker/Hosting/VST2/CVSTPluginAdapter.h"
#include "Wicker/Hosting/VST2/VSTEntryLock.h"
#include "Wicker/Hosting/VST2/VSTPluginFolders.h"
#include "Wicker/Hosting/VST2/VSTShellPlugins.h"

namespace Wicker::Audio::VSTHost {
namespace {

using lmx::hosting_test::linesStartingWith;
using lmx::hosting_test::Recorder;
using lmx::hosting_test::Shell;

TEST(VSTPluginAdapter, DescribesTheRecordingPlugin) {
  Recorder recorder;
  auto plugin = LoadVSTPlugin(recorder.path(), 0);
  ASSERT_TRUE(plugin);
  EXPECT_TRUE(plugin->IsReady());
  EXPECT_STREQ(plugin->GetProductInfo().GetName(), "Recording Plug-In");
  EXPECT_STREQ(plugin->GetProductInfo().GetCompany(), "Lanternmix Tests");
  EXPECT_STREQ(plugin->GetProductInfo().GetCopyright(), "Lanternmix Tests");
  EXPECT_STREQ(plugin->GetProductInfo().GetComment(), "Recorder");
  EXPECT_EQ(plugin->GetProductInfo().GetCategory(), Audio::Plugin::kHostedCategoryEffect);
  EXPECT_EQ(plugin->GetStateVersion(), 2);
  // The reserved field of the C record holds the adapter's address, which links the plug-in's
  // record back to the C++ object that owns it.
  EXPECT_EQ(plugin->GetEffect()->resvd1, reinterpret_cast<VstIntPtr>(plugin.get()));
  ASSERT_EQ(plugin->GetPresets().GetCount(), 2);
  EXPECT_STREQ(plugin->GetPresets().GetItem(1).GetName(), "Second");
  EXPECT_EQ(plugin->GetAudioProcessor().GetParams().GetCount(), 4);
  // Items are counted from 0 and channel names from 1, so index 1 is "Input 2".
  EXPECT_STREQ(plugin->GetAudioProcessor().GetProcessInfo().GetInputs().GetItem(1).GetName(), "Input 2");
  // The entry, then effOpen as the first dispatcher call, and no
  // effMainsChanged on release: only effClose.
  const auto calls = linesStartingWith(recorder.log(), "dispatch");
  ASSERT_FALSE(calls.empty());
  // A logged call reads opcode, index, value. Opcode 0 is effOpen and 1 is effClose, so "dispatch
  // 1 0 0" below is the close.
  EXPECT_EQ(calls.front(), "dispatch 0 0 0");
  // Drops the calls made while loading, so that the comparison after the release covers the
  // release alone.
  recorder.clear();
  plugin.reset();
  EXPECT_EQ(linesStartingWith(recorder.log(), "dispatch"), std::vector<std::string>{"dispatch 1 0 0"});
}

TEST(VSTPluginAdapter, PresetLoadSendsTheProgramOnlyWithinTheCount) {
  Recorder recorder;
  auto plugin = LoadVSTPlugin(recorder.path(), 0);
  ASSERT_TRUE(plugin);
  recorder.clear();
  EXPECT_TRUE(plugin->GetPresets().GetItem(1).Load());
  // Opcode 2 is effSetProgram and the last number is the program. The space that ends the prefix
  // matters: without it, opcodes 20 to 29 would match as well.
  EXPECT_EQ(linesStartingWith(recorder.log(), "dispatch 2 "), std::vector<std::string>{"dispatch 2 0 1"});
  // With two programs the valid indices are 0 and 1, so 2 is the first one beyond. The preset is
  // built directly because the adapter's own list has no such item.
  CVSTPreset beyond(plugin->GetEffect(), 2);
  recorder.clear();
  EXPECT_FALSE(beyond.Load());
  // The refusal comes from the host's side: Load returns false and the plug-in is not asked at
  // all.
  EXPECT_TRUE(linesStartingWith(recorder.log(), "dispatch 2 ").empty());
}

TEST(VSTPluginAdapter, RefusesBrokenModulesWithAReason) {
  Recorder recorder;
  struct Case {
    int misbehaviour;
    const char* reasonPart;
  };
  // A null function the host would call crashed it; 10^8 parameters had it
  // build objects for minutes until the address space ran out.
  for (const Case& c :
       {Case{1, "no VST2 plug-in"}, Case{2, "returned no plug-in"}, Case{5, "a function the host calls is missing"},
        Case{6, "a function the host calls is missing"}, Case{7, "a function the host calls is missing"},
        Case{8, "declaring -7 parameters"}, Case{9, "declaring 100000000 parameters (at most 65536 are hosted)"},
        Case{10, "declaring 100000000 programs (at most 65536 are hosted)"},
        Case{11, "declaring 65536 inputs and 65536 outputs (at most 1024 each are hosted)"}}) {
    // Adds the case number to any failure below, as all cases share the same lines.
    SCOPED_TRACE(c.misbehaviour);
    recorder.reset();
    recorder.misbehave(c.misbehaviour);
    // Declared inside the loop, so a text left by an earlier case cannot satisfy the search.
    std::string reason;
    EXPECT_FALSE(LoadVSTPlugin(recorder.path(), 0, &reason));
    // Only the telling part is searched for, which leaves the wording around it free. For the
    // counts, that part includes both the declared number and the limit, such as 100000000 against
    // 65536.
    EXPECT_NE(reason.find(c.reasonPart), std::string::npos) << reason;
    // A refused record is never called.
    EXPECT_TRUE(linesStartingWith(recorder.log(), "dispatch").empty());
  }
  std::string reason;
  // A library that exports neither entry.
  EXPECT_FALSE(LoadVSTPlugin(LMX_HOSTING_HELPER, 0, &reason));
  // This library opens without error, so the refusal comes from the lookup of the entries and not
  // from the system loader, unlike the path below that does not exist.
  EXPECT_NE(reason.find("exports neither"), std::string::npos) << reason;
  EXPECT_FALSE(LoadVSTPlugin("/nonexistent/Missing.so", 0, &reason));
  EXPECT_FALSE(reason.empty());
  EXPECT_EQ(GetVSTLoadErrorText("Missing"),
            "Could not load \"Missing\"\n\nPlease check that this is a compatible 64-bit VST plug-in.");
}

TEST(VSTPluginAdapter, ReadsUnterminatedTextsNoFurtherThanItsBuffers) {
  Recorder recorder;
  // Set before the load, because the adapter reads the texts and counts while it is being built.
  recorder.misbehave(3);
  auto plugin = LoadVSTPlugin(recorder.path(), 0);
  ASSERT_TRUE(plugin);
  // The plug-in filled its whole fields without a zero; the cleared, larger
  // buffers end them.
  EXPECT_EQ(std::string(plugin->GetProductInfo().GetName()), std::string(kVstMaxEffectNameLen, 'x'));
  // Comparing whole strings checks the length too: reading on past the field would give a longer
  // text, stopping early a shorter one.
  EXPECT_EQ(std::string(plugin->GetProductInfo().GetCompany()), std::string(kVstMaxVendorStrLen, 'x'));
  EXPECT_EQ(plugin->GetPresets().GetCount(), 0);
  EXPECT_EQ(plugin->GetAudioProcessor().GetParams().GetCount(), 0);
  EXPECT_EQ(plugin->GetAudioProcessor().GetProcessInfo().GetInputs().GetCount(), 0);
}

TEST(VSTPluginAdapter, APluginWithoutNameIsNamedAfterItsFile) {
  Recorder recorder;
  recorder.misbehave(4);
  auto plugin = LoadVSTPlugin(recorder.path(), 0);
  ASSERT_TRUE(plugin);
  EXPECT_STREQ(plugin->GetProductInfo().GetName(), "lmx_hosting_recorder");
  // Releases the instance first, so the listing below does its own load of the module and must
  // arrive at the same fallback name independently.
  plugin.reset();
  const auto list = EnumerateShellPlugins(recorder.path());
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].second, "lmx_hosting_recorder");
}

TEST(VSTPluginAdapter, ProductCategoryTable) {
  struct Case {
    VstIntPtr category;
    VstInt32 flags;
    int code;
  };
  // The synth flag outranks the category: Mastering gives 4 without it and 1 with it. A category
  // with no entry of its own, such as 99, falls to 14, while Unknown has its own code 13.
  const Case cases[] = {
      {kPlugCategUnknown, 0, 13},
      {kPlugCategEffect, 0, 0},
      {kPlugCategSynth, 0, 1},
      {kPlugCategAnalysis, 0, 3},
      {kPlugCategMastering, 0, 4},
      {kPlugCategSpacializer, 0, 14},
      {kPlugCategRoomFx, 0, 9},
      {kPlugCategRestoration, 0, 14},
      {kPlugCategShell, 0, 14},
      {kPlugCategGenerator, 0, 12},
      {99, 0, 14},
      {kPlugCategEffect, effFlagsIsSynth, 1},
      {kPlugCategMastering, effFlagsIsSynth, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ToProductCategory(c.category, c.flags), c.code) << c.category << " flags " << c.flags;
}

TEST(VSTPluginAdapter, FallbackNameIsTheFileNameWithoutExtension) {
  // Only the last extension goes, so the dot inside "My Plug.in.so" survives. A name without a dot
  // is returned as it is.
  EXPECT_EQ(VSTFallbackName("/usr/lib/vst/My Plug.in.so"), "My Plug.in");
  EXPECT_EQ(VSTFallbackName("Plain"), "Plain");
}

TEST(VSTShellPlugins, ListsTheThreeSubPluginsAndLoadsEachWithItsIdDuringTheEntryOnly) {
  Shell shell;
  const auto list = EnumerateShellPlugins(shell.path());
  ASSERT_EQ(list.size(), 3u);
  // The pairs are compared by position, so the order in which the shell names its sub-plug-ins has
  // to be kept.
  EXPECT_EQ(list[0], std::make_pair(vstFourCC('L', 'm', 'S', '1'), std::string("Shell Alpha")));
  EXPECT_EQ(list[1], std::make_pair(vstFourCC('L', 'm', 'S', '2'), std::string("Shell Beta")));
  EXPECT_EQ(list[2], std::make_pair(vstFourCC('L', 'm', 'S', '3'), std::string("Shell Gamma")));
  // The walk's own entry call saw id 0 and the unopened shell was closed.
  EXPECT_EQ(linesStartingWith(shell.log(), "entry"), std::vector<std::string>{"entry currentId 0"});
  for (const auto& [id, name] : list) {
    SCOPED_TRACE(name);
    // Leaves only this load's lines in the log, so exactly one entry call can be demanded below.
    shell.clear();
    auto plugin = LoadVSTPlugin(shell.path(), id);
    ASSERT_TRUE(plugin);
    EXPECT_STREQ(plugin->GetProductInfo().GetName(), name.c_str());
    EXPECT_EQ(plugin->GetEffect()->uniqueID, id);
    EXPECT_EQ(linesStartingWith(shell.log(), "entry"),
              std::vector<std::string>{"entry currentId " + std::to_string(id)});
    // effOpen runs after the entry call: the id is 0 again.
    EXPECT_EQ(linesStartingWith(shell.log(), "open"),
              std::vector<std::string>{"open " + std::to_string(id) + " currentId 0"});
    // The id must not remain set after a load, or the next plain load of a shell would pick a
    // sub-plug-in by accident.
    EXPECT_EQ(GetShellPluginID(), 0);
  }
}

TEST(VSTShellPlugins, AnOrdinaryPluginListsOnceAndIsOpenedAndClosedOnce) {
  Recorder recorder;
  const auto list = EnumerateShellPlugins(recorder.path());
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0], std::make_pair(0, std::string("Recording Plug-In")));
  EXPECT_EQ(linesStartingWith(recorder.log(), "dispatch 0 ").size(), 1u);
  // The space after the 1 keeps opcodes 10 and up, such as the sample rate call, out of the count.
  EXPECT_EQ(linesStartingWith(recorder.log(), "dispatch 1 ").size(), 1u);
  EXPECT_TRUE(EnumerateShellPlugins("/nonexistent/Missing.so").empty());
  // This is the misbehaviour refused above with "no VST2 plug-in"; when listing, the same refusal
  // shows as an empty list.
  recorder.misbehave(1);
  EXPECT_TRUE(EnumerateShellPlugins(recorder.path()).empty());
}

TEST(VSTShellPlugins, LoadsOnManyThreadsEachSeeTheirOwnShellId) {
  // The shell id is one value for the process: without the entry mutex two
  // loads running at once would see each other's id.
  Shell shell;
  const auto list = EnumerateShellPlugins(shell.path());
  ASSERT_EQ(list.size(), 3u);
  std::vector<std::thread> threads;
  // One counter per thread, and a thread writes only its own element, so the counters need no
  // lock. The main thread reads them after the joins.
  std::vector<int> wrong(list.size(), 0);
  for (std::size_t t = 0; t < list.size(); ++t)
    threads.emplace_back([&, t] {
      // Twenty loads on each of three threads make sixty in all, which gives entry calls plenty of
      // chances to overlap.
      for (int round = 0; round < 20; ++round) {
        auto plugin = LoadVSTPlugin(shell.path(), list[t].first);
        // A failed load counts as wrong too, and testing it first keeps the null pointer from
        // being dereferenced. Results are counted rather than asserted, because a fatal assertion
        // would leave only the thread's function.
        if (!plugin || plugin->GetEffect()->uniqueID != list[t].first)
          ++wrong[t];
      }
    });
  // The threads use the shell, the list and the counters by reference, so all of them must end
  // before anything is read or goes out of scope.
  for (auto& thread : threads)
    thread.join();
  EXPECT_EQ(wrong, std::vector<int>(list.size(), 0));
  EXPECT_TRUE(linesStartingWith(shell.log(), "entry saw").empty());
}

TEST(VSTPluginFolders, CandidatesFollowVSTPathThenTheHomeThenTheSystemFolders) {
  const char* oldPath = std::getenv("VST_PATH");
  // The text is copied because changing the variable may invalidate the pointer from getenv. After
  // that the pointer is used only to tell unset from set.
  const std::string saved = oldPath ? oldPath : "";
  // The doubled colon holds an empty element, which must be dropped: two folders are expected from
  // it, not three.
  setenv("VST_PATH", "/opt/a::/opt/b", 1);
  const char* home = std::getenv("HOME");
  ASSERT_TRUE(home);
  const std::string h = home;
  EXPECT_EQ(GetVSTPluginFolderCandidates(),
            (std::vector<std::string>{"/opt/a", "/opt/b", h + "/.vst", h + "/.lxvst", "/usr/local/lib/vst",
                                      "/usr/lib/vst", "/usr/local/lib/lxvst", "/usr/lib/lxvst"}));
  // The process shares its environment with the tests that run later, so the variable is put back,
  // and removed again if it was not set before.
  if (oldPath)
    setenv("VST_PATH", saved.c_str(), 1);
  else
    unsetenv("VST_PATH");
  // The default is the first candidate that exists (kept for the process).
  const std::string& folder = GetDefaultVSTPluginsFolder();
  // On a machine with none of the candidate folders the result is empty, which is valid; otherwise
  // it must name a real directory.
  if (!folder.empty()) {
    EXPECT_TRUE(std::filesystem::is_directory(folder));
  }
  EXPECT_STREQ(kVSTPluginFileExtension, "so");
}

} // namespace
} // namespace Wicker::Audio::VSTHost
