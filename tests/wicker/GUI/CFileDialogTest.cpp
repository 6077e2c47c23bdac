// The open and save dialogs' records, answers and error box, over the
// scripted dialog and message-box services.
#include "Wicker/GUI/Dialogs/CFileDialog.h"
#include "Wicker/GUI/Dialogs/CScriptedFileDialogService.h"
#include "Wicker/System/CScriptedMessageBoxService.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace Wicker::GUI::Dialogs;
using Wicker::System::CScriptedMessageBoxService;
using namespace std::string_literals;

// Routes file dialogs and message boxes to scripted services for each test, so nothing waits for a
// user. The service pointers are global, and TearDown clears them before the fixture members they
// point to are destroyed.
class CFileDialogTest : public ::testing::Test {
protected:
  void SetUp() override {
    SetFileDialogService(&dialogs);
    boxes.SetEchoUnanswered(false);
    Wicker::System::SetMessageBoxService(&boxes);
  }
  void TearDown() override {
    SetFileDialogService(nullptr);
    Wicker::System::SetMessageBoxService(nullptr);
  }
  /// Shows the dialog and gives the record the service saw.
  CScriptedFileDialogService::SRecord Run(CFileDialog& dialog, bool expected = false) {
    // A non-null marker that must not be read: it proves that a dialog without a result overwrites
    // the caller's pointer with null.
    char* path = reinterpret_cast<char*>(1);
    EXPECT_EQ(dialog.Show(nullptr, path), expected);
    if (!expected) {
      EXPECT_EQ(path, nullptr);
    }
    // The returned path is an array the caller owns, so it is copied before delete[]. Deleting
    // null does nothing.
    chosen = path != nullptr ? path : "";
    delete[] path;
    const auto records = dialogs.GetRecords();
    EXPECT_FALSE(records.empty());
    // EXPECT_FALSE does not stop the function, so the empty case is handled here to keep back()
    // off an empty list.
    return records.empty() ? CScriptedFileDialogService::SRecord{} : records.back();
  }

  CScriptedFileDialogService dialogs;
  CScriptedMessageBoxService boxes;
  std::string chosen;
};

TEST_F(CFileDialogTest, TheRecordOfADefaultOpenDialog) {
  CFileOpenDialog dialog;
  const auto r = Run(dialog);
  EXPECT_FALSE(r.save);
  EXPECT_EQ(r.structSize, 136u);
  EXPECT_EQ(r.maxFile, 520u);
  EXPECT_EQ(r.maxFileTitle, 520u);
  EXPECT_EQ(r.filterIndex, 1u); // index 0 goes in as 1
  EXPECT_EQ(r.filter, "");      // no filter block: all files
  EXPECT_EQ(r.file, "");
  EXPECT_FALSE(r.initialDir);
  EXPECT_FALSE(r.title);
  EXPECT_FALSE(r.defExt);
  EXPECT_EQ(r.flags, ofn::kHideReadOnly | ofn::kFileMustExist);
}

TEST_F(CFileDialogTest, SaveAsksBeforeOverwritingAndOpenNeedNotFindTheFile) {
  CFileSaveDialog save;
  save.SetDefaultExtension("preset");
  save.SetTitle("Save Preset");
  auto r = Run(save);
  EXPECT_TRUE(r.save);
  EXPECT_EQ(r.flags, ofn::kHideReadOnly | ofn::kFileMustExist | ofn::kOverwritePrompt);
  EXPECT_EQ(r.defExt, "preset");
  EXPECT_EQ(r.title, "Save Preset");
  // A null title removes the earlier one, and the next record carries no title at all.
  save.SetTitle(nullptr);
  EXPECT_FALSE(Run(save).title);

  CFileOpenDialog open;
  open.SetFileMustExist(false);
  EXPECT_EQ(Run(open).flags, ofn::kHideReadOnly);
}

TEST_F(CFileDialogTest, TheFilterBlockHoldsThePairsWithTheirZeros) {
  CFileOpenDialog dialog;
  dialog.AddFilter("Presets Files (*.preset)", "*.preset");
  // Each pair is label, zero, pattern, zero, and two more zeros close the block: 24 + 1 + 8 + 1 +
  // 2 = 36 characters. The s suffix is needed, since a plain literal would end at the first zero.
  EXPECT_EQ(Run(dialog).filter, "Presets Files (*.preset)\0*.preset\0\0\0"s);
  // A null pattern is kept as an empty string, so its terminating zero still appears in the block.
  dialog.AddFilter("All", nullptr);
  dialog.SetFilterIndex(1);
  const auto r = Run(dialog);
  EXPECT_EQ(r.filter, "Presets Files (*.preset)\0*.preset\0All\0\0\0\0"s);
  EXPECT_EQ(r.filter.size(), 2u + (24 + 8 + 2) + (3 + 0 + 2));
  // The setter counts from 0 and the record from 1, so index 1 is handed over as 2.
  EXPECT_EQ(r.filterIndex, 2u);
}

// One row of folder and name inputs, with null meaning that the value is not set, and the two
// results expected from them.
struct CFolderCase {
  const char* folder;
  const char* name;
  const char* stored; // the folder as kept
  const char* buffer; // the file-name buffer handed over
};

TEST_F(CFileDialogTest, InitialFolderAndNameRules) {
  // Stored folders use forward slashes, lose a trailing or doubled one, and have "." and ".."
  // resolved, so "x/.." vanishes in the second row. Without a name the buffer gets the folder plus
  // "/.", and a name that ends in a slash likewise gets a "." appended.
  const CFolderCase cases[] = {
      {"/home/user/presets/", nullptr, "/home/user/presets", "/home/user/presets/."},
      {"/home//user/./x/../presets", nullptr, "/home/user/presets", "/home/user/presets/."},
      {"\\home\\user\\", nullptr, "/home/user", "/home/user/."},
      {nullptr, "/home/user/a.preset", "", "/home/user/a.preset"},
      {nullptr, "/home/user/", "", "/home/user/."},
      {"/tmp", "/home/user/a.preset", "/tmp", "/home/user/a.preset"}, // the name wins
  };
  for (const CFolderCase& c : cases) {
    // Null is replaced by "-" because a std::string cannot be built from a null pointer.
    SCOPED_TRACE(std::string(c.folder ? c.folder : "-") + " " + (c.name ? c.name : "-"));
    CFileOpenDialog dialog;
    dialog.SetInitialDirectory(c.folder);
    dialog.SetFileName(c.name);
    EXPECT_STREQ(dialog.GetInitialDirectory().CStr(), c.stored);
    const auto r = Run(dialog);
    EXPECT_EQ(r.file, c.buffer);
    EXPECT_FALSE(r.initialDir); // the folder travels in the name
  }
}

TEST_F(CFileDialogTest, ADialogThatPassesTheFolderAsFolder) {
  // The base dialog (not folder-in-name) passes the folder pointer, and the
  // folder part of a full name.
  class CPlainDialog : public CFileDialog {
    int RunSystemDialog(OPENFILENAMEA& record) override { return GetFileDialogService().GetOpenFileName(record); }
  };
  CPlainDialog dialog;
  dialog.SetInitialDirectory("/home/user/");
  auto r = Run(dialog);
  EXPECT_EQ(r.initialDir, "/home/user");
  EXPECT_EQ(r.file, "");
  dialog.SetInitialDirectory(nullptr);
  dialog.SetFileName("/home/user/a.preset");
  r = Run(dialog);
  // The folder cut from a full name keeps its trailing slash, unlike one set through
  // SetInitialDirectory, and the file buffer still holds the whole path.
  EXPECT_EQ(r.initialDir, "/home/user/");
  EXPECT_EQ(r.file, "/home/user/a.preset");
}

TEST_F(CFileDialogTest, LongNamesAreCutToTheBuffer) {
  CFileOpenDialog dialog;
  const std::string longName = "/" + std::string(2000, 'n');
  dialog.SetFileName(longName.c_str());
  // The name has 2001 characters, while the buffer has 520 including the terminator, so 519
  // remain.
  EXPECT_EQ(Run(dialog).file, longName.substr(0, 519));
  dialog.SetFileName(nullptr);
  dialog.SetInitialDirectory(longName.c_str());
  // The folder written into the name buffer is cut to the same limit.
  EXPECT_EQ(Run(dialog).file.size(), 519u);
}

TEST_F(CFileDialogTest, AConfirmedPathComesBackAndCancelGivesNone) {
  CFileOpenDialog dialog;
  dialogs.AnswerPath("/home/user/a.preset");
  Run(dialog, true);
  EXPECT_EQ(chosen, "/home/user/a.preset");
  dialogs.AnswerCancel();
  Run(dialog, false);
  EXPECT_TRUE(boxes.GetRecords().empty()); // a cancel shows nothing
}

TEST_F(CFileDialogTest, ADialogErrorShowsTheErrorBox) {
  CFileOpenDialog dialog;
  dialog.SetFileName("/home/user/a.preset");
  // The box prints both codes in decimal, so 0x3002 appears as 12290.
  dialogs.AnswerError(0x3002, 87);
  Run(dialog, false);
  auto records = boxes.GetRecords();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].caption, "System File Dialog Error");
  EXPECT_EQ(records[0].text,
            "Failed to Open File Dialog. Error code:12290 / 87)\nFile:/home/user/a.preset\nDirectory:NULL");

  // A chosen path that does not fit the buffer is the same kind of failure.
  boxes.ClearRecords();
  dialogs.AnswerPath("/" + std::string(600, 'p'));
  Run(dialog, false);
  records = boxes.GetRecords();
  ASSERT_EQ(records.size(), 1u);
  // rfind with position 0 tests for a prefix only, so the rest of the text may vary. The
  // 601-character path exceeds the 520-character buffer.
  EXPECT_EQ(records[0].text.rfind("Failed to Open File Dialog. Error code:12291 / 0)\nFile:", 0), 0u);
}

} // namespace
