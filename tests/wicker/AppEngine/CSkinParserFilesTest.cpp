/*
 * Runs CSkinParser on real files in a temporary folder to fix how it finds, opens and refuses
 * them. The fixture tests write files under root, parse them or set the root folder, and then
 * compare the recorder's element events, the log or the returned paths. Relative names count from
 * the root folder, and a file opens only if it really lies in the root, an allowed or the
 * companion folder. A parser remembers whether a file exists, so tests that create a file after a
 * lookup go on with a fresh parser. The last test maps paths as plain text, without files.
 */
#include "Wicker/AppEngine/CSkinParser.h"
#include "Wicker/AppEngine/SkinPaths.h"

#include <gtest/gtest.h>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>
#include <unistd.h>

#include "SkinParserTestSupport.h"
#include "TempFolder.h"
#include "TestFiles.h"

using namespace Wicker;
using namespace Wicker::AppEngine;
using lmx::test::TempFolder;
using lmx::test::writeFile;
using skintest::CEventRecorder;
using skintest::CRecordingLog;

namespace {
struct FilesFixture : ::testing::Test {
  // The order of the members matters: the folder has to exist before root is made inside it, the
  // log before the parser that is given its address, and the parser before the recorder that takes
  // it.
  TempFolder folder{"skinfiles"};
  std::string root = folder.subdir("skin");
  CRecordingLog log;
  CSkinParser parser{&log};
  CEventRecorder recorder{parser, {"SKIN", "A", "B"}, {"v", "f", "d"}};
  FilesFixture() {
    parser.SetRootElementName("SKIN");
    folder.subdir("skin/sub");
  }
  // A failed ASSERT_TRUE leaves only this helper: the test is marked as failed but carries on
  // after the call.
  void Write(const std::string& name, const std::string& text) { ASSERT_TRUE(writeFile(root + "/" + name, text)); }
};
} // namespace

TEST_F(FilesFixture, IncludesResolveFromTheRootFolderWithFileAndDirVariables) {
  Write("root.xml", "<SKIN><INCLUDE file='sub/a.xml'/><A f='$_FILE_$' d='$_DIR_$'/></SKIN>");
  // This file lies in sub itself and still has to write "sub/b.xml", because names resolve from
  // the root folder and not from the folder of the including file.
  Write("sub/a.xml", "<B f='$_FILE_$' d='$_DIR_$'><INCLUDE file='sub/b.xml'/></B>");
  Write("sub/b.xml", "<A v='b'/>");
  EXPECT_TRUE(parser.ParseFile((root + "/root.xml").c_str())) << log.Lines();
  // SKIN, B, the A of b.xml and the A of root.xml, each with a start and an end. Index 1 is B,
  // index 2 the inner A and index 5 the outer one.
  ASSERT_EQ(8u, recorder.events.size());
  EXPECT_EQ("B f=" + root + "/sub/a.xml d=" + root + "/sub/", recorder.events[1]);
  EXPECT_EQ("A v=b", recorder.events[2]);
  // After the include has been read, both variables are back to the values of the including file.
  EXPECT_EQ("A f=" + root + "/root.xml d=" + root + "/", recorder.events[5]);
}

TEST_F(FilesFixture, IncludeOnceReadsOnceAndIncludeReadsAgain) {
  // The second INCLUDE_ONCE spells the same file as "sub/../sub/a.xml" and is still skipped, so
  // spellings are reduced to one path before they are compared. The plain INCLUDE reads the file
  // regardless, which gives two A elements in all.
  Write("root.xml", "<SKIN><INCLUDE_ONCE file='sub/a.xml'/><INCLUDE_ONCE file='sub/../sub/a.xml'/>"
                    "<INCLUDE file='sub/a.xml'/></SKIN>");
  Write("sub/a.xml", "<A/>");
  EXPECT_TRUE(parser.ParseFile((root + "/root.xml").c_str())) << log.Lines();
  EXPECT_EQ("SKIN,A,/A,A,/A,/SKIN", recorder.Joined());
}

TEST_F(FilesFixture, MissingIncludeAndFolderAreOneErrorEachTheRestRead) {
  // Three ways to fail: a missing file, a folder, and no file attribute at all. The last one has
  // an empty name, so its message begins with the colon.
  Write("root.xml", "<SKIN><INCLUDE file='none.xml'/><INCLUDE file='sub'/><INCLUDE/><A/></SKIN>");
  EXPECT_FALSE(parser.ParseFile((root + "/root.xml").c_str()));
  ASSERT_EQ(3u, log.messages.size()) << log.Lines();
  EXPECT_EQ(root + "/none.xml: file does not exist", log.messages[0].text);
  EXPECT_EQ(root + "/sub: file does not exist", log.messages[1].text);
  EXPECT_EQ(": file does not exist", log.messages[2].text);
  EXPECT_EQ("SKIN,A,/A,/SKIN", recorder.Joined());
}

TEST_F(FilesFixture, IncludedFileTopedByTheRootNameIsRefused) {
  Write("root.xml", "<SKIN><INCLUDE file='sub/top.xml'/></SKIN>");
  Write("sub/top.xml", "<SKIN><A/></SKIN>");
  EXPECT_FALSE(parser.ParseFile((root + "/root.xml").c_str()));
  // Included content counts as lying inside the root element, so an included file cannot bring a
  // root of its own.
  EXPECT_EQ("Invalid file: 'SKIN' is reserved for root element", log.messages.at(0).text);
}

TEST_F(FilesFixture, ErrorsNameTheFileRelativeToTheRoot) {
  Write("root.xml", "<SKIN>\n<INCLUDE file='sub/bad.xml'/>\n<A/></SKIN>");
  Write("sub/bad.xml", "<A>\n<B>\n</A>");
  EXPECT_FALSE(parser.ParseFile((root + "/root.xml").c_str()));
  ASSERT_GE(log.messages.size(), 1u);
  // Searching backwards from position 0 can only match at the start, so this tests the beginning
  // of the message.
  EXPECT_EQ(0u, log.messages[0].text.rfind("Fatal error line 3: ", 0)) << log.Lines();
  EXPECT_NE(std::string::npos, log.messages[0].text.find(" (sub/bad.xml)")) << log.Lines();
  // A and B of the broken file were started before the error and get no end events. The A of
  // root.xml is still read afterwards.
  EXPECT_EQ("SKIN,A,B,A,/A,/SKIN", recorder.Joined());
}

TEST_F(FilesFixture, OnlyTheRootAndAllowedFoldersOpen) {
  const std::string outside = folder.subdir("outside");
  ASSERT_TRUE(writeFile(outside + "/x.xml", "<B/>"));
  // The link itself lies in the root folder while its target does not. It is refused like the
  // other two, so the folder check has to use the real location of the file.
  ASSERT_EQ(0, symlink((outside + "/x.xml").c_str(), (root + "/link.xml").c_str()));
  Write("root.xml", "<SKIN><INCLUDE file='../outside/x.xml'/><INCLUDE file='" + outside +
                        "/x.xml'/><INCLUDE file='link.xml'/><A/></SKIN>");
  EXPECT_FALSE(parser.ParseFile((root + "/root.xml").c_str()));
  EXPECT_EQ(3, log.Count(0)) << log.Lines();
  // The message shows the path with ".." already resolved: skin/../outside becomes outside.
  EXPECT_EQ(folder.path() + "/outside/x.xml: file does not exist", log.messages.at(0).text);
  EXPECT_EQ("SKIN,A,/A,/SKIN", recorder.Joined());

  // The cache keeps existence; the folders are checked on every test.
  recorder.events.clear();
  log.messages.clear();
  parser.AddAllowedFolder(outside.c_str());
  EXPECT_TRUE(parser.ParseFile((root + "/root.xml").c_str())) << log.Lines();
  // With the outside folder allowed, all three includes give their B, the linked one too.
  EXPECT_EQ("SKIN,B,/B,B,/B,B,/B,A,/A,/SKIN", recorder.Joined());
}

TEST_F(FilesFixture, ExistenceIsCachedForTheParsersLife) {
  parser.SetRootFolder(root.c_str());
  const std::string late = root + "/late.png";
  // This first question stores the answer "missing", which is why the same parser still says so
  // after the file has been written.
  EXPECT_FALSE(parser.IsExistingFile(late.c_str()));
  Write("late.png", "x");
  EXPECT_FALSE(parser.IsExistingFile(late.c_str()));
  CSkinParser fresh(nullptr);
  fresh.SetRootFolder(root.c_str());
  EXPECT_TRUE(fresh.IsExistingFile(late.c_str()));
  // A folder is not a file, an empty name finds nothing, and a bare relative name is not completed
  // from the root folder here.
  EXPECT_FALSE(fresh.IsExistingFile((root + "/sub").c_str()));
  EXPECT_FALSE(fresh.IsExistingFile(""));
  EXPECT_FALSE(fresh.IsExistingFile("late.png"));
}

TEST_F(FilesFixture, FileLookupSerialMovesWithEveryChangeOfWhatLookupsSee) {
  std::uint64_t last = parser.GetFileLookupSerial();
  // Compares the serial with the last one seen and then takes the new one as the base, so each
  // call tells about the time since the call before.
  auto moved = [&] {
    const std::uint64_t now = parser.GetFileLookupSerial();
    const bool changed = now != last;
    last = now;
    return changed;
  };
  parser.SetRootFolder(root.c_str());
  EXPECT_TRUE(moved());
  parser.AddAllowedFolder(folder.subdir("allowed").c_str());
  EXPECT_TRUE(moved());
  // A relative folder is not taken, so nothing changes.
  parser.AddAllowedFolder("relative/folder");
  EXPECT_FALSE(moved());
  // Asking about a file leaves the serial alone, even when the answer is no.
  EXPECT_FALSE(parser.IsExistingFile((root + "/none.png").c_str()));
  EXPECT_FALSE(moved());
  Write("skin.xml", "<SKIN/>");
  EXPECT_TRUE(parser.ParseFile((root + "/skin.xml").c_str()));
  EXPECT_TRUE(moved());
  // A parse from text moves the serial as well, although no file is opened.
  EXPECT_TRUE(parser.ParseString("<SKIN/>"));
  EXPECT_TRUE(moved());
}

TEST_F(FilesFixture, FindFileAttributeInItsThreeCases) {
  Write("knob.png", "x");
  parser.SetRootFolder((root + "/").c_str());
  auto find = [&](const Containers::CNamedAttributes& a) {
    // The caller owns the returned array, so it goes into a unique_ptr; null means that no file
    // was found.
    std::unique_ptr<char[]> path(parser.FindFileAttribute(a, {"image", "_hover"}));
    return path ? std::string(path.get()) : std::string("null");
  };
  Containers::CNamedAttributes attributes;
  attributes.SetAttribute("image", "knob.png");
  // There is no "image_hover" attribute and no knob_hover.png yet, so the plain "image" file is
  // the answer.
  EXPECT_EQ(root + "/knob.png", find(attributes));
  Write("knob_hover.png", "x");
  // The first parser has already looked for knob_hover.png in vain and would keep that answer.
  CSkinParser fresh(nullptr);
  fresh.SetRootFolder((root + "/").c_str());
  // The suffix goes in front of the extension: knob.png with "_hover" becomes knob_hover.png.
  std::unique_ptr<char[]> split(fresh.FindFileAttribute(attributes, {"image", "_hover"}));
  EXPECT_STREQ((root + "/knob_hover.png").c_str(), split.get());
  attributes.SetAttribute("image_hover", "given.png");
  // An attribute with the full joined name wins, and its path is returned although given.png does
  // not exist.
  EXPECT_EQ(root + "/given.png", find(attributes));
  Containers::CNamedAttributes none;
  none.SetAttribute("image", "missing.png");
  // Neither missing_hover.png nor missing.png exists, so nothing is returned.
  EXPECT_EQ("null", find(none));
}

TEST_F(FilesFixture, FileAttributeSuffixesAndMasks) {
  Write("knob.png", "x");
  Write("knob_mouse_mask.png", "x");
  parser.SetRootFolder(root.c_str());
  Containers::CNamedAttributes attributes;
  attributes.SetAttribute("image", "knob.png");
  // The suffixes are joined in order before the extension: knob, "_mouse", "_mask", ".png".
  std::unique_ptr<char[]> mask(parser.FindFileAttributeWithSuffix(attributes, {"image"}, {"_mouse", "_mask"}));
  EXPECT_STREQ((root + "/knob_mouse_mask.png").c_str(), mask.get());
  // No knob_pushed.png exists. The last argument is the suffix for the path returned in that case;
  // when it is null, as in the final check, the result is null.
  std::unique_ptr<char[]> fallback(parser.GetFileAttribute(attributes, "image", "_pushed", "_pushed"));
  EXPECT_STREQ((root + "/knob_pushed.png").c_str(), fallback.get());
  std::unique_ptr<char[]> plain(parser.GetFileAttribute(attributes, "image", nullptr, nullptr));
  EXPECT_STREQ((root + "/knob.png").c_str(), plain.get());
  EXPECT_EQ(nullptr, parser.GetFileAttribute(attributes, "image", "_pushed", nullptr));
}

// A skin copied out of its folder (a factory skin into the user's skins
// folder) with the original's folder as its companion: what the copy
// carries comes from beside it, what it does not from the same place beside
// the original, a picture's split companion and an include too; a file
// neither has stays the copy's own (missing) path.
TEST_F(FilesFixture, ACopiedSkinFindsWhatItDoesNotCarryBesideItsOriginal) {
  const std::string factory = folder.path() + "/data/Skins";
  for (const char* sub : {"/data/Skins/art", "/data/Generic", "/skin/art"})
    std::filesystem::create_directories(folder.path() + sub);
  ASSERT_TRUE(writeFile(factory + "/art/knob.png", "x"));
  ASSERT_TRUE(writeFile(factory + "/art/knob_hover.png", "x"));
  ASSERT_TRUE(writeFile(factory + "/art/lamp.png", "x"));
  ASSERT_TRUE(writeFile(factory + "/part.xml", "<B v='original'/>"));
  ASSERT_TRUE(writeFile(folder.path() + "/data/Generic/generic.xml", "<A/>"));
  // The lamp exists in both folders, which lets the case below show that the copy's own file goes
  // first.
  Write("art/lamp.png", "own");
  Write("copy.xml", "<SKIN><INCLUDE file='part.xml'/><A/></SKIN>");
  // Has to be set before the parse, since part.xml is missing beside copy.xml and is needed during
  // it.
  parser.SetCompanionFolder(factory.c_str());
  EXPECT_TRUE(parser.ParseFile((root + "/copy.xml").c_str())) << log.Lines();
  EXPECT_EQ("SKIN,B v=original,/B,A,/A,/SKIN", recorder.Joined()) << "the include read beside the original";
  // The file attributes of the build pass, against the copy's folder.
  parser.SetRootFolder(root.c_str());

  auto find = [&](const char* value, std::vector<const char*> parts) {
    Containers::CNamedAttributes attributes;
    attributes.SetAttribute("image", value);
    std::unique_ptr<char[]> path(parser.FindFileAttribute(attributes, parts));
    return path ? std::string(path.get()) : std::string("null");
  };
  const struct {
    const char* value;
    std::vector<const char*> parts;
    std::string expected;
  } cases[] = {
      {"art/knob.png", {"image"}, factory + "/art/knob.png"},
      {"art/knob.png", {"image", "_hover"}, factory + "/art/knob_hover.png"},
      {"art/lamp.png", {"image"}, root + "/art/lamp.png"},
      {"art/none.png", {"image"}, root + "/art/none.png"},
  };
  // The last case has a single part, so the attribute is named in full and its path is returned
  // even though the file is in neither folder.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(c.expected, find(c.value, c.parts));
  }
  // The companion folder is where the parser may read, not beyond it.
  const std::string outside = root + "/../data/Generic/generic.xml";
  EXPECT_EQ(outside, parser.LocateFile(outside));
}

TEST(SkinPaths, SamePlaceUnderAnotherFolder) {
  // The position of path relative to folder is applied to companion. "/u/Generic Editor/g.xml" is
  // one level up from "/u/Skins", so it lands in "/d/Generic Editor". In the third case ".." is
  // resolved first, giving "/u/Skins/Generic/g.xml", a neighbour of Mine, which becomes
  // "/d/Generic/g.xml". A relative path or an empty companion gives an empty result.
  const struct {
    const char *path, *folder, *companion, *expected;
  } cases[] = {
      {"/u/Skins/art/k.png", "/u/Skins", "/d/Skins", "/d/Skins/art/k.png"},
      {"/u/Generic Editor/g.xml", "/u/Skins", "/d/Skins", "/d/Generic Editor/g.xml"},
      {"/u/Skins/Mine/../Generic/g.xml", "/u/Skins/Mine", "/d/Skins", "/d/Generic/g.xml"},
      {"/u/Skins/x.png", "/u/Skins/", "/d/Skins/", "/d/Skins/x.png"},
      {"relative.png", "/u/Skins", "/d/Skins", ""},
      {"/u/Skins/x.png", "/u/Skins", "", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.expected, SkinPaths::SamePlaceUnder(c.path, c.folder, c.companion)) << c.path;
}
