// A skin model with scripts, parsed by the model factory with the script
// engine every top-level model receives: the three script stages run in
// order and the skin's action moves its parameters through the scripts.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "TempFolder.h"

#include "Wicker/AppEngine/CSkinModel.h"
#include "Wicker/AppEngine/CSkinModelFactory.h"
#include "Wicker/AppEngine/CSkinParser.h"
#include "Wicker/DataModel/CaptureTypes.h"
#include "Wicker/DataModel/Objects/CAction.h"

#include "../AppEngine/SkinModelFactoryTestSupport.h"

namespace Wicker::AppEngine {
namespace {

using Testing::CFactoryLog;

// LMX_SCRIPT_FIXTURES is a macro set outside this source. The test adds "/scripted.model" itself
// and also passes the bare folder to the parser as its root.
const std::string kFixtures = LMX_SCRIPT_FIXTURES;

TEST(SkinScripts, TheModelCompilesItsScriptsAndAScriptActionMovesItsParameters) {
  // The log comes first because the parser, the model and the factory all take its address. Locals
  // are destroyed in reverse order, so it outlives them.
  CFactoryLog log;
  CSkinParser parser(&log);
  parser.SetRootFolder(kFixtures.c_str());
  CSkinModel model(nullptr, nullptr, nullptr, &log);
  CSkinModelFactory factory(&log, &parser, &model, nullptr);
  ASSERT_TRUE(factory.ParseModel((kFixtures + "/scripted.model").c_str(), false)) << log.Lines(0);
  EXPECT_EQ(log.Count(0), 0) << log.Lines(0);
  const std::string stages = log.Lines(2);
  const auto prepare = stages.find("Pre-Compiling Script Model...\n");
  const auto attach = stages.find("Building Script Model...\n");
  const auto build = stages.find("Compiling Scripts...\n");
  // Checking the last stage alone is enough. find gives npos, the largest value of its type, for a
  // missing text, so once build is a real position the two comparisons below can hold only if
  // attach and prepare were found as well.
  ASSERT_NE(build, std::string::npos) << stages;
  EXPECT_LT(prepare, attach);
  EXPECT_LT(attach, build);

  // Looks the object up by id on each call, so every expectation below reads the parameter as it
  // is after both runs of the action.
  const auto param = [&](const char* id) {
    return Runtime::GetInterface<DataModel::IConstCaptureParam>(model.GetObjects().FindObject(id));
  };
  auto* press = Runtime::GetInterface<DataModel::Objects::IConstAction>(model.GetObjects().FindObject("press"));
  ASSERT_NE(press, nullptr);
  ASSERT_NE(param("gain"), nullptr);
  press->Execute();
  press->Execute();
  EXPECT_DOUBLE_EQ(param("gain")->GetValue(), 1.0);
  EXPECT_DOUBLE_EQ(param("echo")->GetValue(), 2.0);
  EXPECT_DOUBLE_EQ(param("dsp.mix")->GetValue(), 2.0);
  EXPECT_DOUBLE_EQ(param("dsp.width")->GetValue(), 0.0);
  EXPECT_EQ(log.Count(0), 0) << log.Lines(0);
  model.DisconnectAll();
}

// A skin without a SCRIPT element: its action scripts still reach files in
// the skin's folder and in the plug-in's user documents folder, and still
// nothing outside them (no "..", no link leading out, no write elsewhere).
TEST(SkinScripts, ActionsOfASkinWithoutAScriptSectionReachOnlyTheSkinsFolders) {
  namespace fs = std::filesystem;
  lmx::test::TempFolder temp{"skin-script-files"};
  // The three folders are siblings, which is what lets "../outside/secret.txt" lead from the
  // skin's folder to a file that really exists. A refusal then can't be mistaken for a missing
  // file.
  const fs::path skin = temp.subdir("skin"), documents = temp.subdir("documents"), outside = temp.subdir("outside");
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before a script opens it.
  std::ofstream(skin / "data.txt") << "inside";
  std::ofstream(outside / "secret.txt") << "secret";
  // One link leads to a file and the other to a folder. The "link" case reads through the first,
  // and the "through" case tries to create a new file behind the second.
  fs::create_symlink(outside / "secret.txt", skin / "secret-link.txt");
  fs::create_directory_symlink(outside, skin / "out");
  struct SCase {
    const char* id;
    std::string script;
    std::string refused; // the path the exception names; empty: the script finishes
  };
  const std::string out = outside.string();
  // A refusal is expected to name the path as joined and not as resolved: "../outside/secret.txt"
  // appears with the skin's folder and "/../" still in it, and the links appear under their own
  // names. Every refused script sets done after its open call, while the two permitted ones set it
  // only if the open succeeded.
  const SCase cases[] = {
      {"read", "file f; if (f.open(\"data.txt\", \"r\") >= 0) { if (f.readString(6) == \"inside\") done = 1; }", ""},
      {"note",
       "file f; if (f.open(\"" + documents.string() + "/notes.txt\", \"w\") >= 0) { f.writeString(\"x\"); done = 1; }",
       ""},
      {"up", "file f; f.open(\"../outside/secret.txt\", \"r\"); done = 1;", skin.string() + "/../outside/secret.txt"},
      {"link", "file f; f.open(\"secret-link.txt\", \"r\"); done = 1;", skin.string() + "/secret-link.txt"},
      {"through", "file f; f.open(\"out/made.txt\", \"w\"); done = 1;", skin.string() + "/out/made.txt"},
      {"write", "file f; f.open(\"" + out + "/made.txt\", \"w\"); done = 1;", out + "/made.txt"},
  };
  // Each case becomes one action in a single model. The attributes are quoted with apostrophes, so
  // the scripts may hold double quotes but no apostrophe.
  std::string model = "<MODEL><PARAM id='done' min='0' max='1' default='0'/>";
  for (const SCase& c : cases)
    model += std::string("<ACTION id='") + c.id + "' type='Script' requires='done' script='" + c.script + "'/>";
  model += "</MODEL>";
  std::ofstream(skin / "files.model") << model;

  CFactoryLog log;
  CSkinParser parser(&log);
  parser.SetRootFolder(skin.c_str());
  CSkinModel target(nullptr, nullptr, nullptr, &log);
  CSkinModelFactory factory(&log, &parser, &target, nullptr);
  // The define is set before parsing, so the documents folder is known by the time the model and
  // its actions are built.
  factory.SetDefine("PLUGIN_USER_DOCUMENTS_PATH", documents.c_str());
  ASSERT_TRUE(factory.ParseModel((skin / "files.model").c_str(), false)) << log.Lines(0);
  auto* done = Runtime::GetInterface<DataModel::ICaptureParam>(target.GetObjects().FindObject("done"));
  ASSERT_NE(done, nullptr);
  const std::string kOutside = "File access outside the skin's folders: ";
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.id);
    // Both the parameter and the log are reset, since the cases share one model and a leftover 1
    // or an earlier message would decide the next case.
    done->SetValue(0.0);
    log.entries.clear();
    auto* action = Runtime::GetInterface<DataModel::Objects::IConstAction>(target.GetObjects().FindObject(c.id));
    ASSERT_NE(action, nullptr);
    action->Execute();
    std::string all;
    for (const CFactoryLog::SEntry& e : log.entries)
      all += e.text + "\n";
    if (c.refused.empty()) {
      EXPECT_DOUBLE_EQ(done->GetValue(), 1.0) << all;
      EXPECT_EQ(all.find(kOutside), std::string::npos) << all;
    } else {
      // A plain error code from open would let the script run on to "done = 1". A value still at 0
      // therefore shows that the script was ended at the open call.
      EXPECT_DOUBLE_EQ(done->GetValue(), 0.0) << "stopped at the refusal";
      EXPECT_NE(all.find(kOutside + c.refused), std::string::npos) << all;
    }
  }
  // The disk is checked as well as the log. "through" and "write" both aim at the same made.txt,
  // one by way of the link and one by its full path, so one check covers both.
  EXPECT_TRUE(fs::exists(documents / "notes.txt"));
  EXPECT_FALSE(fs::exists(outside / "made.txt"));
  target.DisconnectAll();
}

} // namespace
} // namespace Wicker::AppEngine
