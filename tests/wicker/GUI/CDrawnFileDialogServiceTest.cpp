// The drawn file-dialog service: common-dialog records as platform requests
// (through the scripted platform service), the answers written back, and
// one dialog drawn and answered by keys on the memory back end.
#include "WidgetTestScene.h"

#include "Wicker/GUI/CDrawnMessageBoxService.h"
#include "Wicker/GUI/Dialogs/CDrawnFileDialogService.h"
#include "Wicker/GUI/Dialogs/CFileDialog.h"
#include "Wicker/GUI/Dialogs/CFolderSelectDialog.h"
#include "Wicker/System/CMessageBoxDeferral.h"
#include "Wicker/System/CScriptedMessageBoxService.h"

#include <TempFolder.h>
#include <gtest/gtest.h>

#include <platform/gui/Keys.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>

using namespace Wicker::GUI::Dialogs;
namespace pd = platform::gui::dialogs;
using namespace std::string_literals;

namespace {

// A record over a file-name buffer of the dialogs' size.
struct CRecord {
  // The record points into this object's own buffers, so a copied CRecord would still refer to the
  // first one's file and title.
  CRecord() {
    record.lStructSize = OPENFILENAMEA::kRecordSize;
    record.lpstrFile = file;
    record.nMaxFile = sizeof file;
    record.lpstrFileTitle = title;
    record.nMaxFileTitle = sizeof title;
  }
  // Does not check the length: text and its zero must fit the 64 bytes of file.
  void SetFile(const char* text) { std::strcpy(file, text); }
  OPENFILENAMEA record;
  char file[64] = {};
  char title[16] = {};
};

// One row of the table: the record's fields first, then the request they should turn into.
struct CRequestCase {
  const char* what;
  bool save;
  const char* file;
  const char* initialDir;
  std::uint32_t flags;
  std::uint32_t filterIndex;
  // The request expected.
  const char* folder;
  const char* name;
  int index;
  bool mustExist;
  bool overwritePrompt;
};

TEST(CDrawnFileDialogServiceTest, RecordsBecomeRequests) {
  // A name ending in "/." means a folder: it wins over the initial folder and leaves the name
  // empty, while "x." has no slash and stays a name. The record counts filters from 1 and the
  // request from 0, so 2 becomes 1, and 0 stays 0. Must-exist counts for opening and the overwrite
  // prompt for saving.
  const CRequestCase cases[] = {
      {"folder as name", false, "/home/user/presets/.", "/ignored", ofn::kFileMustExist, 2, "/home/user/presets", "", 1,
       true, false},
      {"root as name", false, "/.", nullptr, 0, 1, "/", "", 0, false, false},
      {"a path and a folder", false, "/a/b.preset", "/a/", ofn::kFileMustExist, 0, "/a/", "/a/b.preset", 0, true,
       false},
      {"a plain name", true, "take", "/music", ofn::kOverwritePrompt, 3, "/music", "take", 2, false, true},
      {"save ignores must-exist", true, "", nullptr, ofn::kFileMustExist, 1, "", "", 0, false, false},
      {"open ignores overwrite", false, "x.", nullptr, ofn::kOverwritePrompt, 1, "", "x.", 0, false, false},
  };
  for (const CRequestCase& c : cases) {
    SCOPED_TRACE(c.what);
    CRecord r;
    r.SetFile(c.file);
    r.record.lpstrInitialDir = c.initialDir;
    r.record.Flags = c.flags;
    r.record.nFilterIndex = c.filterIndex;
    r.record.hwndOwner = 77;
    const pd::FileRequest q = CDrawnFileDialogService::RequestOf(r.record, c.save);
    EXPECT_EQ(q.kind, c.save ? pd::FileDialogKind::Save : pd::FileDialogKind::Open);
    EXPECT_EQ(q.initialFolder, c.folder);
    EXPECT_EQ(q.initialFile, c.name);
    EXPECT_EQ(q.filterIndex, c.index);
    EXPECT_EQ(q.mustExist, c.mustExist);
    EXPECT_EQ(q.overwritePrompt, c.overwritePrompt);
    EXPECT_EQ(q.owner, 77u);
    EXPECT_TRUE(q.title.empty());
    EXPECT_TRUE(q.filters.empty());
  }
}

TEST(CDrawnFileDialogServiceTest, AFileBufferWithoutTerminatorIsReadToItsSizeOnly) {
  CRecord r;
  // The buffer holds 64 letters and no zero, so reading up to a terminator would run out of it.
  // The stated size of 10 has to end the name.
  std::memset(r.file, 'n', sizeof r.file);
  r.record.nMaxFile = 10;
  EXPECT_EQ(CDrawnFileDialogService::RequestOf(r.record, false).initialFile, std::string(10, 'n'));
}

TEST(CDrawnFileDialogServiceTest, TheDialogsRecordReachesThePlatformAndTheChoiceComesBack) {
  pd::ScriptedDialogService scripted;
  CDrawnFileDialogService drawn(&scripted);
  // The service is installed globally but lives on this stack, so the previous one has to be put
  // back before the test returns.
  IFileDialogService* previous = SetFileDialogService(&drawn);
  // Answers are used up in the order they are queued: the first Show gets a path, the second a
  // cancel.
  scripted.answerFile(pd::FileChoice{{"/music/take.preset"}, 1});
  scripted.answerFile(std::nullopt);

  CFileSaveDialog dialog;
  dialog.AddFilter("Presets (*.preset)", "*.preset");
  dialog.AddFilter("All", "");
  dialog.AddFilter("Banks", "*.bank;*.fxb");
  // Counted from 0 here and in the request, but from 1 in the record between them, where this
  // filter is number 3.
  dialog.SetFilterIndex(2);
  dialog.SetInitialDirectory("/music/");
  dialog.SetTitle("Save Preset");
  dialog.SetDefaultExtension("preset");
  char* path = nullptr;
  ASSERT_TRUE(dialog.Show(nullptr, path));
  EXPECT_STREQ(path, "/music/take.preset");
  // The path is an array that now belongs to the caller. A cancelled Show gives null, so there is
  // nothing to release after the second one.
  delete[] path;
  EXPECT_FALSE(dialog.Show(nullptr, path)); // cancelled
  EXPECT_EQ(path, nullptr);
  // A cancel is not an error.
  EXPECT_EQ(drawn.GetExtendedError(), 0u);
  SetFileDialogService(previous);

  const auto records = scripted.records();
  // The cancelled dialog reached the platform as well, so it is recorded too.
  ASSERT_EQ(records.size(), 2u);
  const pd::FileRequest& q = records[0].file;
  EXPECT_EQ(q.kind, pd::FileDialogKind::Save);
  EXPECT_EQ(q.title, "Save Preset");
  EXPECT_EQ(q.defaultExtension, "preset");
  EXPECT_EQ(q.initialFolder, "/music");
  EXPECT_TRUE(q.overwritePrompt);
  EXPECT_FALSE(q.mustExist);
  EXPECT_EQ(q.filterIndex, 2);
  ASSERT_EQ(q.filters.size(), 3u);
  EXPECT_EQ(q.filters[0].label, "Presets (*.preset)");
  EXPECT_EQ(q.filters[0].patterns, std::vector<std::string>{"*.preset"});
  EXPECT_TRUE(q.filters[1].patterns.empty()); // every file
  // Patterns joined by a semicolon arrive as one string and are not split on the way.
  EXPECT_EQ(q.filters[2].patterns, std::vector<std::string>{"*.bank;*.fxb"});
}

// A dialog asked while a load runs (a skin's script running a dialog
// action) would run its loop under the locks of the load's caller: it ends
// as cancelled without reaching the platform, and afterwards runs again.
TEST(CDrawnFileDialogServiceTest, ADialogAskedInsideALoadIsCancelledWithoutRunning) {
  pd::ScriptedDialogService scripted;
  CDrawnFileDialogService drawn(&scripted);
  IFileDialogService* previous = SetFileDialogService(&drawn);
  scripted.answerFile(pd::FileChoice{{"/music/take.preset"}, 1});
  CFileOpenDialog dialog;
  dialog.SetTitle("Open Preset");
  char* path = nullptr;
  CFolderSelectDialog folders(&scripted);
  char* folder = nullptr;
  {
    // Dialogs are refused for as long as this object lives; the end of the block lifts that.
    Wicker::System::CMessageBoxDeferral load;
    EXPECT_FALSE(dialog.Show(nullptr, path));
    EXPECT_EQ(path, nullptr);
    EXPECT_FALSE(folders.Run(nullptr, &folder));
    EXPECT_EQ(folder, nullptr);
  }
  EXPECT_TRUE(scripted.records().empty());
  // The refused calls did not use up the scripted answer, so it is still there for this one.
  ASSERT_TRUE(dialog.Show(nullptr, path));
  EXPECT_STREQ(path, "/music/take.preset");
  delete[] path;
  SetFileDialogService(previous);
  EXPECT_EQ(scripted.records().size(), 1u);
}

TEST(CDrawnFileDialogServiceTest, TheChosenPathIsWrittenAsTheSystemWritesItOrFailsWhenItDoesNotFit) {
  pd::ScriptedDialogService scripted;
  CDrawnFileDialogService drawn(&scripted);
  const std::string fits(63, 'f');
  scripted.answerFile(pd::FileChoice{{"/music/a.long.name"}, 2});
  scripted.answerFile(pd::FileChoice{{"/" + fits}, 0}); // 64 bytes with the zero: one too many
  scripted.answerFile(pd::FileChoice{{fits.substr(1)}, 0});
  scripted.answerFile(pd::FileChoice{{}, 0});

  CRecord r;
  ASSERT_EQ(drawn.GetOpenFileName(r.record), 1);
  EXPECT_STREQ(r.file, "/music/a.long.name");
  // "/music/" takes 7 bytes, so the name starts at 7. The extension is counted from the last dot:
  // "a.long." adds 7 more, which gives 14 and not the part after the first dot.
  EXPECT_EQ(r.record.nFileOffset, 7u);
  EXPECT_EQ(r.record.nFileExtension, 14u);
  EXPECT_STREQ(r.title, "a.long.name");
  // The platform's filter 2, counted from 0, goes back into the record as 3.
  EXPECT_EQ(r.record.nFilterIndex, 3u);

  // A slash and 63 letters fill all 64 bytes and leave no room for the terminating zero, so the
  // call fails instead of cutting the path.
  EXPECT_EQ(drawn.GetOpenFileName(r.record), 0);
  EXPECT_EQ(drawn.GetExtendedError(), kErrorBufferTooSmall);
  EXPECT_EQ(drawn.GetLastError(), 0u);

  ASSERT_EQ(drawn.GetSaveFileName(r.record), 1); // 62 bytes and the zero fit
  EXPECT_EQ(r.file, fits.substr(1));
  // The success also clears the error left by the call before it.
  EXPECT_EQ(drawn.GetExtendedError(), 0u);
  EXPECT_EQ(r.record.nFileOffset, 0u);
  EXPECT_EQ(r.record.nFileExtension, 62u); // no extension: at the zero
  EXPECT_EQ(std::strlen(r.title), 15u);    // the title cut to its buffer

  // An empty choice is treated like a cancel: the call fails, but with no error code.
  EXPECT_EQ(drawn.GetOpenFileName(r.record), 0); // a choice without a path
  EXPECT_EQ(drawn.GetExtendedError(), 0u);

  CRecord none;
  // With no buffer there is nowhere to put the path, which is reported in the same way as one that
  // is too small.
  none.record.lpstrFile = nullptr;
  scripted.answerFile(pd::FileChoice{{"/x"}, 0});
  EXPECT_EQ(drawn.GetOpenFileName(none.record), 0);
  EXPECT_EQ(drawn.GetExtendedError(), kErrorBufferTooSmall);
}

TEST(CDrawnFileDialogServiceTest, InstallingTheMessageBoxesInstallsTheFileDialogs) {
  // Both services are emptied first, so the one found after the installation can have come from
  // nowhere else. Both are put back at the end.
  IFileDialogService* previous = SetFileDialogService(nullptr);
  Wicker::System::IMessageBoxService* boxes = Wicker::System::SetMessageBoxService(nullptr);
  Wicker::System::InstallDrawnMessageBoxService();
  EXPECT_NE(dynamic_cast<CDrawnFileDialogService*>(&GetFileDialogService()), nullptr);
  SetFileDialogService(previous);
  Wicker::System::SetMessageBoxService(boxes);
}

TEST(CDrawnFileDialogServiceTest, TheDrawnSaveDialogRunsModallyAndATypedNameGetsTheDefaultExtension) {
  Wicker::Testing::CWidgetScene scene;
  // No other platform service may be set, or the dialog would be answered by that one and not
  // drawn.
  ASSERT_EQ(pd::setDialogService(nullptr), nullptr);
  lmx::test::TempFolder folder("drawnfile");
  std::ofstream(folder.file("old.preset")) << "x";
  CDrawnFileDialogService drawn;
  IFileDialogService* previous = SetFileDialogService(&drawn);
  platform::gui::MemoryBackend& backend = *scene.backend_;
  // Runs inside the dialog's nested loop: "take" and Enter to the newest root.
  scene.ui->post([&] {
    // This is queued before Show is called, because Show does not return until the dialog closes.
    // The dialog's root exists once its loop gets here.
    auto roots = backend.rootHandles();
    ASSERT_FALSE(roots.empty());
    // Relies on handles growing with each new root, so the largest belongs to the dialog.
    const platform::gui::WindowHandle dialogRoot = *std::max_element(roots.begin(), roots.end());
    std::uint32_t time = 100;
    // Sends a press and a release, 10 time units apart. The character travels with the press and
    // is cleared for the release, so a letter cannot be entered twice.
    auto key = [&](std::uint32_t vk, char32_t c) {
      platform::gui::InputEvent e;
      e.kind = platform::gui::InputKind::KeyDown;
      e.vk = vk;
      e.character = c;
      backend.inject(dialogRoot, e, time += 10);
      e.kind = platform::gui::InputKind::KeyUp;
      e.character = 0;
      backend.inject(dialogRoot, e, time += 10);
    };
    // Key codes of letters are their capitals, so 't' is sent with the code of 'T' while the
    // character stays small.
    for (char c : "take"s)
      key(static_cast<std::uint32_t>(c - 'a' + 'A'), static_cast<char32_t>(c));
    key(platform::gui::vk::kReturn, '\r');
  });
  CFileSaveDialog dialog;
  dialog.AddFilter("Presets", "*.preset");
  dialog.SetInitialDirectory(folder.path().c_str());
  dialog.SetDefaultExtension("preset");
  char* path = nullptr;
  ASSERT_TRUE(dialog.Show(nullptr, path));
  // "take" was typed without an extension, so the default one must have been added and the name
  // joined to the initial folder.
  EXPECT_EQ(std::string(path), folder.file("take.preset"));
  delete[] path;
  EXPECT_TRUE(backend.rootHandles().empty()); // the dialog is gone
  SetFileDialogService(previous);
}

} // namespace
