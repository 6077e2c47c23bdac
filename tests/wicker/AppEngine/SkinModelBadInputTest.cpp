// The hostile model files: each one answers as the table says, logs its
// messages, never crashes or leaks, and leaves the factory able to build a
// good file afterwards.

#include "SkinModelFactoryTestSupport.h"
#include "Wicker/AppEngine/CAppEngineTimer.h"
#include "Wicker/AppEngine/SkinLimits.h"

using namespace Wicker;
using namespace Wicker::AppEngine;
using namespace Wicker::AppEngine::Testing;

namespace {

// Used both as the allowed folder and as the start of each path, so the two always agree.
const std::string kHostile = std::string(LMX_MODEL_FIXTURES) + "/hostile";

// One run of one file. The errors listed are those that must appear; others may be logged too
// without failing the case.
struct SCase {
  const char* file;
  bool preParse;
  bool result;
  std::vector<const char*> errors; // each among the level-0 messages
};

TEST(SkinModelBadInput, TheHostileFiles) {
  // Shared by both modes: these elements are reported in the same words whether or not a pre-parse
  // comes first.
  const std::vector<const char*> kMissing = {"Cannot create parameter, id field is empty.",
                                             "Cannot create string, id field is empty.",
                                             "PARAM_LINK: invalid link, missing to attribute.",
                                             "PARAM_CONNECTION: invalid connection, missing id2 attribute.",
                                             "Cannot create \"foreach\" collection, collection_id field is empty.",
                                             "Cannot create param, id field is empty."};
  const std::vector<const char*> kWrongKind = {"c: Unknown read only parameter identifier (wrong object type).",
                                               "p: Unknown read only string identifier (wrong object type)."};
  // Each file runs with and without the pre-parse, since the answer may differ. "duplicate" fails
  // only without it, because the pre-parse finds that nothing needs the objects and the clash
  // never arises.
  const SCase cases[] = {
      {"duplicate", false, false, {"'gain' : this object identifier already exists, use another identifier."}},
      // Nothing refers to either: neither is built.
      {"duplicate", true, true, {}},
      {"wrongkind", false, false, kWrongKind},
      {"wrongkind", true, false, kWrongKind},
      {"formulas",
       false,
       false,
       {"Cannot create param, invalid formula.", "Cannot create curve, invalid formula.",
        "Cannot create curve for link, invalid formula."}},
      // The pre-parse reports the formulas and the build never runs.
      {"formulas",
       true,
       false,
       {"x: cannot create object (invalid formula)", "y: cannot create object (invalid formula)"}},
      {"unknown", false, false, {"Nope: unkown action type", "Format: unkown function"}},
      {"unknown", true, false, {"Nope: unkown action type"}},
      {"missing", false, false, kMissing},
      {"missing", true, false, kMissing},
      {"counts", false, true, {}},
      {"counts", true, true, {}},
      {"refresh", false, true, {}},
      {"refresh", true, true, {}},
      {"openurl", false, true, {}},
      {"openurl", true, true, {}},
  };
  for (const SCase& c : cases) {
    {
      const bool preParse = c.preParse;
      // Declared before the fixture that receives it, so it is still there when the fixture is
      // destroyed.
      CTimerRecorder timers;
      // Fresh for each case, so messages and timers of one file cannot satisfy the checks of
      // another.
      SFactoryFixture f(nullptr, &timers);
      // The parser reads only from folders it was given, so without this the case would fail on
      // opening the file and not on its content.
      f.parser.AddAllowedFolder(kHostile.c_str());
      const std::string path = kHostile + "/" + c.file + ".model";
      EXPECT_EQ(f.factory->ParseModel(path.c_str(), preParse), c.result) << c.file << "\n" << f.log.Lines(0);
      for (const char* error : c.errors)
        EXPECT_TRUE(f.log.Has(error, 0)) << c.file << " lacks: " << error << "\n" << f.log.Lines(0);
      if (!c.result) {
        // The closing message comes after the specific errors, so it must be the last entry.
        EXPECT_EQ(f.log.entries.back().text, "Fatal error: model parsing failed") << c.file;
      }
      // Timers never run faster than their floor, whatever the file says.
      for (const auto& [command, period] : timers.periods)
        EXPECT_GE(period, CAppEngineTimer::kMinPeriodMs) << c.file;
      // The factory goes on with a good file.
      EXPECT_TRUE(f.Parse("<MODEL><PARAM id='after' max='1' default='1'/></MODEL>")) << c.file;
      EXPECT_TRUE(f.Has("after")) << c.file;
    }
  }
}

TEST(SkinModelBadInput, ASelfIncludingFileStopsTheParseAndEmptiesTheModel) {
  for (bool preParse : {false, true}) {
    SFactoryFixture f;
    f.parser.AddAllowedFolder(kHostile.c_str());
    // Something built before the file: a stopped parse leaves nothing.
    ASSERT_TRUE(f.Parse("<MODEL><PARAM id='earlier'/></MODEL>"));
    // Removes the first parse's messages, so the last two entries read below belong to the file
    // that includes itself.
    f.log.entries.clear();
    EXPECT_FALSE(f.factory->ParseModel((kHostile + "/self.model").c_str(), preParse));
    // Needed before reading the entry at size() - 2, which would wrap around with fewer than two
    // entries.
    ASSERT_GE(f.log.entries.size(), 2u);
    const auto& last = f.log.entries.back();
    const auto& before = f.log.entries[f.log.entries.size() - 2];
    EXPECT_EQ(last.text, "Fatal error: model parsing failed");
    // The reason is logged just before the closing message.
    EXPECT_NE(before.text.find(SkinLimits::kIncludesItself), std::string::npos) << before.text;
    // The parse stops before the linking stage, so no queued connection is tried on a half-built
    // model.
    EXPECT_FALSE(f.log.Has("Linking objects..."));
    EXPECT_FALSE(f.model.IsEnabled());
    EXPECT_EQ(ListModel(f.model), "");
    EXPECT_TRUE(f.Parse("<MODEL><PARAM id='good' max='1' default='0.5'/></MODEL>"));
    // The failed parse left the model disabled; a good one switches it on again.
    EXPECT_TRUE(f.model.IsEnabled());
    EXPECT_EQ(f.Get<DataModel::IConstCaptureParam>("good")->GetValue(), 0.5);
  }
}

TEST(SkinModelBadInput, AStoppedSubModelParseLeavesItsParentAlone) {
  CFactoryLog parentLog;
  // Declared before the fixture built on it, so the parent outlives its sub-model.
  CSkinModel parent(nullptr, nullptr, nullptr, &parentLog);
  parent.AddParam("kept", new DataModel::Objects::CCaptureParam, nullptr, true);
  SFactoryFixture f(&parent);
  f.parser.AddAllowedFolder(kHostile.c_str());
  EXPECT_FALSE(f.factory->ParseModel((kHostile + "/self.model").c_str(), false));
  // Emptying after a stopped parse is limited to the model being built; the parent keeps its own
  // objects.
  EXPECT_NE(parent.GetObjects().FindObject("kept"), nullptr);
}

TEST(SkinModelBadInput, FilesAreReadOnlyInsideTheFoldersAndUnderTheLimit) {
  SFactoryFixture f;
  char* text = nullptr;
  // This folder was never allowed, so the load fails at opening and the output pointer stays null.
  EXPECT_FALSE(f.factory->LoadFileContent("/etc/passwd", text));
  EXPECT_EQ(text, nullptr);
  EXPECT_TRUE(f.log.Has("Failed to open file '/etc/passwd'", 0));
  // One byte over the limit. This file does open, so the refusal comes with the other message,
  // "Failed to load".
  const std::string big = f.Write("big.as", std::string(SkinLimits::kMaxFileSize + 1, 'x'));
  EXPECT_FALSE(f.factory->LoadFileContent(big.c_str(), text));
  EXPECT_EQ(text, nullptr);
  EXPECT_TRUE(f.log.Has("Failed to load file '" + big + "'", 0));
  const std::string empty = f.Write("empty.as", "");
  // An empty file counts as loaded but gives no buffer, so a caller has to expect null even when
  // the answer is true.
  EXPECT_TRUE(f.factory->LoadFileContent(empty.c_str(), text));
  EXPECT_EQ(text, nullptr);
  const std::string small = f.Write("small.as", "abc");
  // On success the text ends with a null character and belongs to the caller, who frees it with
  // delete[].
  ASSERT_TRUE(f.factory->LoadFileContent(small.c_str(), text));
  EXPECT_STREQ(text, "abc");
  delete[] text;
}

} // namespace
