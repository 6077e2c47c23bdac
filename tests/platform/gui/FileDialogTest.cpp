// The drawn file and folder dialogs on the memory back end, walked through a
// temporary folder tree by injected keys and clicks.
#include "DialogsTestSupport.h"

#include <TempFolder.h>
#include <platform/gui/Keys.h>
#include <platform/gui/controls/Button.h>
#include <platform/gui/controls/DropList.h>
#include <platform/gui/controls/Edit.h>
#include <platform/gui/controls/ScrollBars.h>
#include <platform/gui/dialogs/FolderDialog.h>
#include <platform/gui/dialogs/MessageBox.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::gui::test {
namespace {

using namespace platform::gui::dialogs;

// root/{alpha/inner.txt, Beta/, .hidden/, notes.txt, song.wav, Song2.WAV, .dot.txt, bad\xFF.txt, odd\nname.txt}
class Tree {
public:
  // The folders come first because std::ofstream does not create them, and alpha/inner.txt needs
  // its folder. Two names hold bytes that are awkward on purpose: one that is not UTF-8 and a line
  // break.
  Tree() : mTemp("dialogs") {
    mRoot = mTemp.path();
    ::mkdir((mRoot + "/alpha").c_str(), 0700);
    ::mkdir((mRoot + "/Beta").c_str(), 0700);
    ::mkdir((mRoot + "/.hidden").c_str(), 0700);
    for (const char* f :
         {"alpha/inner.txt", "notes.txt", "song.wav", "Song2.WAV", ".dot.txt", "bad\xFF.txt", "odd\nname.txt"})
      std::ofstream(mRoot + "/" + f) << "x";
  }
  const std::string& root() const { return mRoot; }
  std::string at(const std::string& name) const { return mRoot + "/" + name; }

private:
  lmx::test::TempFolder mTemp;
  std::string mRoot;
};

// One dialog open on the bench; closed() and choice() read how it ended.
class FileDialogs : public ::testing::Test {
protected:
  // Clears the last outcome first, so a test can open one dialog after another. The callback gets
  // no value on cancel, so mClosed is needed to tell a cancelled dialog from one that is still
  // open.
  void open(FileRequest r) {
    mClosed = false;
    mChoice.reset();
    mDialog = FileDialog::open(b.ui(), r, [this](std::optional<FileChoice> c) {
      mClosed = true;
      mChoice = std::move(c);
    });
    ASSERT_TRUE(mDialog);
    b.ui().pumpUntilIdle();
  }
  // Wraps the one chosen folder in a FileChoice, so that paths() and mChoice read the same for
  // both kinds of dialog.
  void openFolder(FolderRequest r) {
    mClosed = false;
    mChoice.reset();
    mDialog = FolderDialog::open(b.ui(), r, [this](std::optional<std::string> f) {
      mClosed = true;
      if (f)
        mChoice = FileChoice{{*f}, 0};
    });
    ASSERT_TRUE(mDialog);
    b.ui().pumpUntilIdle();
  }
  FileDialog& d() { return *mDialog; }
  Window& root() { return *mDialog->window(); }
  // Types into whatever has the focus. A test that moved the focus elsewhere must return it to the
  // name edit first.
  void enter(const std::string& text) {
    b.type(root(), text);
    b.key(root(), vk::kReturn, '\r');
  }
  // Names in the order shown, with a slash after each folder, so one comparison checks order, kind
  // and filtering.
  std::vector<std::string> shown() const {
    std::vector<std::string> out;
    for (const FolderEntry* e : mDialog->shownEntries())
      out.push_back(e->name + (e->isFolder ? "/" : ""));
    return out;
  }
  // Empty both while the dialog is open and after a cancel; look at mClosed to tell which.
  std::vector<std::string> paths() const { return mChoice ? mChoice->paths : std::vector<std::string>{}; }
  // Cancels here and not in a destructor: the callback writes to mClosed and mChoice through this,
  // and both still exist at this point.
  void TearDown() override {
    if (mDialog)
      mDialog->cancel();
  }

  DialogBench b;
  Tree t;
  std::shared_ptr<FileDialog> mDialog;
  bool mClosed = false;
  std::optional<FileChoice> mChoice;
};

FileRequest openIn(const std::string& folder) {
  FileRequest r;
  r.initialFolder = folder;
  return r;
}

TEST_F(FileDialogs, ListsFoldersFirstSortedWithoutHiddenEntries) {
  open(openIn(t.root()));
  EXPECT_EQ(d().folder(), t.root());
  // Seven of the nine entries; the two whose names start with a dot are left out. Case does not
  // count in the order, and song.wav precedes Song2.WAV because '.' sorts before '2'.
  EXPECT_EQ(shown(), (std::vector<std::string>{"alpha/", "Beta/", "bad\xFF.txt", "notes.txt", "odd\nname.txt",
                                               "song.wav", "Song2.WAV"}));
}

TEST_F(FileDialogs, ATypedNameAndEnterGiveItsPath) {
  open(openIn(t.root()));
  enter("notes.txt");
  ASSERT_TRUE(mClosed);
  EXPECT_EQ(paths(), (std::vector<std::string>{t.at("notes.txt")}));
}

TEST_F(FileDialogs, AFolderNameAndEnterEnterItAndBackspaceAndUpGoBack) {
  open(openIn(t.root()));
  // Entering a folder does not end the dialog. It also empties the name edit, which the Backspace
  // below depends on.
  enter("alpha");
  EXPECT_FALSE(mClosed);
  EXPECT_EQ(d().folder(), t.at("alpha"));
  EXPECT_EQ(shown(), (std::vector<std::string>{"inner.txt"}));
  EXPECT_EQ(d().nameEdit()->text(), "");
  b.key(root(), vk::kBack, 8); // in the empty name edit
  EXPECT_EQ(d().folder(), t.root());
  b.click(d().upButton()->window());
  EXPECT_EQ(d().folder(), parentFolder(t.root()));
  // Up chose the folder it came from.
  ASSERT_FALSE(d().selection().empty());
  EXPECT_EQ(d().shownEntries()[d().selection().front()]->name, lastPart(t.root()));
  // Back follows the folders visited, not the tree: the last one before Up was the root of the
  // test tree.
  b.click(d().backButton()->window());
  EXPECT_EQ(d().folder(), t.root());
  // A path typed in full goes there too; the result is byte for byte.
  enter(t.at("alpha") + "/inner.txt");
  EXPECT_EQ(paths(), (std::vector<std::string>{t.at("alpha/inner.txt")}));
}

TEST_F(FileDialogs, CancelAndEscapeGiveNone) {
  open(openIn(t.root()));
  b.click(d().cancelButton()->window());
  EXPECT_TRUE(mClosed);
  EXPECT_FALSE(mChoice);
  open(openIn(t.root()));
  // Escape must discard a name already typed and not return it.
  b.type(root(), "notes");
  b.key(root(), vk::kEscape, 27);
  EXPECT_TRUE(mClosed);
  EXPECT_FALSE(mChoice);
}

TEST_F(FileDialogs, FiltersAreSortedWhenAskedAndApplied) {
  FileRequest r = openIn(t.root());
  r.filters = {{"Wave files", {"*.wav"}}, {"All files", {}}, {"Text and wave", {"*.txt; *.wav"}}};
  r.sortFilters = true;
  // Counts in the request's order, where 0 is "Wave files"; sorted by label that filter moves to
  // position 2.
  r.filterIndex = 0;
  open(r);
  EXPECT_EQ(d().filterLabels(), (std::vector<std::string>{"All files", "Text and wave", "Wave files"}));
  EXPECT_EQ(d().filterList()->currentSelection(), 2);
  // The pattern ignores case, so Song2.WAV passes, and it applies to files alone: the folders
  // stay.
  EXPECT_EQ(shown(), (std::vector<std::string>{"alpha/", "Beta/", "song.wav", "Song2.WAV"}));
  // Up in the closed filter list picks the filter above: "Text and wave".
  d().filterList()->window().setFocus();
  // From position 2 to 1. One filter entry may hold several patterns split by a semicolon, with a
  // blank after it.
  b.key(root(), vk::kUp);
  EXPECT_EQ(shown(), (std::vector<std::string>{"alpha/", "Beta/", "bad\xFF.txt", "notes.txt", "odd\nname.txt",
                                               "song.wav", "Song2.WAV"}));
  // enter() would otherwise type into the filter list, which has the focus.
  d().nameEdit()->window().setFocus();
  enter("song.wav");
  ASSERT_TRUE(mChoice);
  // "Text and wave" stands at 1 in the sorted list but at 2 in the request, and the caller gets
  // the latter.
  EXPECT_EQ(mChoice->filterIndex, 2); // in the request's order
}

TEST_F(FileDialogs, UnsortedFiltersKeepTheirOrderAndEmptyPatternsLetAllThrough) {
  FileRequest r = openIn(t.root());
  r.filters = {{"Zed", {""}}, {"Alpha", {"*.nothing"}}};
  open(r);
  EXPECT_EQ(d().filterLabels(), (std::vector<std::string>{"Zed", "Alpha"}));
  // The same seven entries as with no filter at all.
  EXPECT_EQ(shown().size(), 7u);
}

TEST_F(FileDialogs, SaveAsksBeforeReplacingAndNoKeepsTheDialogOpen) {
  FileRequest r = openIn(t.root());
  r.kind = FileDialogKind::Save;
  open(r);
  enter("notes.txt");
  ASSERT_NE(d().question(), nullptr);
  EXPECT_FALSE(root().isEnabled()); // the question holds the dialog
  Window& q = *d().question()->window();
  b.key(q, vk::kReturn, '\r'); // the default answer is No
  EXPECT_FALSE(mClosed);
  EXPECT_EQ(d().question(), nullptr);
  EXPECT_TRUE(root().isEnabled());
  // Enter alone is enough to ask again, as answering No kept the typed name.
  b.key(root(), vk::kReturn, '\r'); // the name is still there
  ASSERT_NE(d().question(), nullptr);
  // A second question with a window of its own; the reference to the first must not be used any
  // more.
  Window& again = *d().question()->window();
  // Left moves from No to the button that accepts, and Enter then presses it.
  b.key(again, vk::kLeft);
  b.key(again, vk::kReturn, '\r');
  ASSERT_TRUE(mClosed);
  EXPECT_EQ(paths(), (std::vector<std::string>{t.at("notes.txt")}));
}

TEST_F(FileDialogs, SaveAddsTheDefaultExtensionOnlyWhereItMay) {
  struct Case {
    std::string extension, typed, expected;
  } cases[] = {{"txt", "new", "new.txt"},
               {".txt", "new", "new.txt"},
               {"txt", "new.dat", "new.dat"},
               {"a/b", "new", "new"},
               {"", "new", "new"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extension + " " + c.typed);
    FileRequest r = openIn(t.root());
    r.kind = FileDialogKind::Save;
    r.defaultExtension = c.extension;
    open(r);
    enter(c.typed);
    EXPECT_EQ(paths(), (std::vector<std::string>{t.at(c.expected)}));
  }
}

TEST_F(FileDialogs, OpenRefusesAMissingNameWhenItMustExist) {
  open(openIn(t.root()));
  enter("missing.txt");
  EXPECT_FALSE(mClosed);
  EXPECT_EQ(d().status(), "missing.txt does not exist.");
  // The refusal left the dialog open, so it is closed before the next one takes its place in
  // mDialog.
  mDialog->cancel();
  FileRequest r = openIn(t.root());
  r.mustExist = false;
  open(r);
  // The same name is accepted now, and its path is returned although no such file exists.
  enter("missing.txt");
  EXPECT_EQ(paths(), (std::vector<std::string>{t.at("missing.txt")}));
}

TEST_F(FileDialogs, ListKeysAndClicksChooseFilesAndOddNamesComeBackByteForByte) {
  open(openIn(t.root()));
  b.key(root(), vk::kDown); // from the name edit into the list
  // The first Down moves into the list and chooses row 0; two more reach row 2, the first file
  // after the two folders.
  EXPECT_EQ(d().selection(), (std::vector<std::size_t>{0}));
  b.key(root(), vk::kDown);
  b.key(root(), vk::kDown);
  EXPECT_EQ(d().nameEdit()->text(), "bad\xFF.txt");
  b.key(root(), vk::kReturn, '\r');
  EXPECT_EQ(paths(), (std::vector<std::string>{t.at("bad\xFF.txt")}));
  open(openIn(t.root()));
  // Row 4 is the name with the line break, after two folders and two files.
  const Rect row = d().rowRect(4);
  b.clickAt(*d().listWindow(), row.left + 40, row.top + 5);
  // The second click is sent as a double click, which accepts the file. The path holds the real
  // line break; displayName() below is for showing names and writes it as a backslash and 'n'.
  b.clickAt(*d().listWindow(), row.left + 40, row.top + 5, 0, true);
  EXPECT_EQ(paths(), (std::vector<std::string>{t.at("odd\nname.txt")}));
  EXPECT_EQ(displayName("odd\nname\xFF.txt"), "odd\\nname\\xff.txt");
}

TEST_F(FileDialogs, MultiSelectGivesEveryFileChosenWithControl) {
  FileRequest r = openIn(t.root());
  r.multiSelect = true;
  open(r);
  // Rows 3 and 5 are notes.txt and song.wav.
  for (std::size_t row : {3u, 5u})
    b.clickAt(*d().listWindow(), 40, d().rowRect(row).top + 5, mods::kControl);
  // With the name edit empty the answer can come from nowhere but the list.
  d().nameEdit()->setText("");
  b.click(d().okButton()->window());
  // The file clicked last comes first.
  EXPECT_EQ(paths(), (std::vector<std::string>{t.at("song.wav"), t.at("notes.txt")}));
}

TEST_F(FileDialogs, UnreadableAndOverlongFoldersShowEmptyAndStayUsable) {
  const std::string locked = t.at("locked");
  ::mkdir(locked.c_str(), 0000);
  open(openIn(t.root()));
  // An absolute path longer than the system accepts: a slash and then PATH_MAX + 10 letters.
  d().enterFolder(std::string(PATH_MAX + 10, 'x').insert(0, "/"));
  EXPECT_TRUE(shown().empty());
  EXPECT_EQ(d().status(), "This folder cannot be read.");
  // The unreadable folder counts as visited, so one step back returns to the one before it.
  d().goBack();
  EXPECT_EQ(d().folder(), t.root());
  d().nameEdit()->setText(std::string(PATH_MAX * 2, 'y'));
  b.key(root(), vk::kReturn, '\r');
  // An overlong name must be turned down like a missing one, with the dialog still open.
  EXPECT_FALSE(mClosed);
  if (::geteuid() != 0) { // root reads any folder
    d().enterFolder(locked);
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(d().status(), "This folder cannot be read.");
    // A way out must remain even though the list is empty.
    enter("..");
    EXPECT_EQ(d().folder(), t.root());
  }
  ::chmod(locked.c_str(), 0700);
}

TEST_F(FileDialogs, AMissingInitialFolderOpensAtHome) {
  const char* old = std::getenv("HOME");
  // Copied at once, because the setenv() below may invalidate the pointer that getenv() returned.
  const std::string saved = old ? old : "";
  ::setenv("HOME", t.at("alpha").c_str(), 1);
  open(openIn(t.at("no/such/folder")));
  EXPECT_EQ(d().folder(), t.at("alpha"));
  mDialog->cancel();
  ::setenv("HOME", saved.c_str(), 1);
}

TEST_F(FileDialogs, TheInitialFileNameStandsInTheEditAndItsFolderWins) {
  FileRequest r = openIn(t.root());
  // A full path here is split: its folder overrides initialFolder and the last part goes into the
  // name edit.
  r.initialFile = t.at("alpha") + "/inner.txt";
  open(r);
  EXPECT_EQ(d().folder(), t.at("alpha"));
  EXPECT_EQ(d().nameEdit()->text(), "inner.txt");
}

TEST_F(FileDialogs, ADeepFolderShowsItsStartAndItsOwnNameCutInTheMiddle) {
  std::string deep = t.root();
  // Created level by level, since mkdir() makes one folder at a time and needs its parent to
  // exist.
  for (const char* part : {"Documents", "Lanternmix plug-in settings", "Fennick Audio", "Fennick's Viriro 4",
                           "Some long folder of the user's own", "Presets"}) {
    deep += std::string("/") + part;
    ::mkdir(deep.c_str(), 0700);
  }
  FileRequest r = openIn(deep);
  r.kind = FileDialogKind::Save;
  open(r);
  ASSERT_EQ(d().folder(), deep);
  // The line as drawn, shortened to fit. It must keep the beginning of the path and the folder's
  // own name, with "..." for the part left out between them.
  const std::string line = d().shownFolder();
  EXPECT_LT(line.size(), deep.size()) << line;
  EXPECT_EQ(line.substr(0, 5), deep.substr(0, 5)) << line;
  EXPECT_NE(line.find("..."), std::string::npos) << line;
  EXPECT_EQ(line.substr(line.size() - 8), "/Presets") << line;
  // A short one shows whole.
  d().enterFolder("/");
  EXPECT_EQ(d().shownFolder(), "/");
}

TEST_F(FileDialogs, TheFolderDialogPreselectsChoosesAndCancels) {
  FolderRequest r;
  r.initialFolder = t.at("alpha") + "/";
  openFolder(r);
  // The dialog opens on the parent with the initial folder chosen in it, at row 0. The slash at
  // the end must not turn its name into an empty one.
  EXPECT_EQ(d().folder(), t.root());
  EXPECT_EQ(shown(), (std::vector<std::string>{"alpha/", "Beta/"}));
  ASSERT_EQ(d().selection(), (std::vector<std::size_t>{0}));
  b.click(d().okButton()->window());
  EXPECT_EQ(paths(), (std::vector<std::string>{t.at("alpha")}));

  openFolder(r);
  // Moves from the preselected row 0 to row 1.
  b.key(root(), vk::kDown);         // Beta
  b.key(root(), vk::kReturn, '\r'); // enters it
  EXPECT_EQ(d().folder(), t.at("Beta"));
  EXPECT_FALSE(mClosed);
  // Entering Beta left nothing chosen, so OK returns the open folder itself, where the first case
  // returned the chosen row.
  b.click(d().okButton()->window()); // nothing chosen in the list: the folder shown
  EXPECT_EQ(paths(), (std::vector<std::string>{t.at("Beta")}));

  openFolder(r);
  b.click(d().cancelButton()->window());
  EXPECT_TRUE(mClosed);
  EXPECT_FALSE(mChoice);
}

TEST_F(FileDialogs, ALongListScrollsByWheelKeysAndItsBar) {
  lmx::test::TempFolder many("many");
  // Numbers from 1000 to 1299 all have four digits, so sorting by name is also sorting by number
  // and the last row is 299.
  for (int i = 0; i < 300; ++i)
    std::ofstream(many.file("f" + std::to_string(1000 + i))) << "x";
  open(openIn(many.path()));
  ASSERT_EQ(shown().size(), 300u);
  controls::ScrollBar* bar = d().listScrollBars()->bar(controls::ScrollBarSide::Vertical);
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->isScrollable());
  // The position is given in the root window's coordinates, 50 pixels inside the list, so that the
  // wheel reaches the list and not the name edit.
  InputEvent wheel = pointer(InputKind::Wheel, d().listWindow()->rootX() + 50, d().listWindow()->rootY() + 50);
  wheel.delta = -2 * kWheelDelta; // two notches towards the user: six rows down
  b.scene().input(root(), wheel, b.now() + 700);
  EXPECT_EQ(d().topRow(), 6u);
  // The bar counts in rows, so its position equals the top row.
  EXPECT_EQ(bar->info().pos, 6);
  // End in the name edit would just move the caret there.
  d().listWindow()->setFocus();
  b.key(root(), vk::kEnd);
  EXPECT_EQ(d().selection(), (std::vector<std::size_t>{299}));
  // rowRect() is empty for a row that is scrolled out of view.
  const std::size_t rows = d().rowRect(299).isEmpty() ? 0 : 1;
  EXPECT_EQ(rows, 1u); // the last row is in view
  EXPECT_EQ(std::size_t(bar->info().pos), d().topRow());
  // A click on the bar's upper page area scrolls back a page.
  const std::size_t before = d().topRow();
  const Rect thumb = bar->thumbRect();
  // Three pixels above the thumb. The list stands at its end, so there is room between the thumb
  // and the bar's upper arrow.
  b.clickAt(bar->window(), thumb.left + 2, thumb.top - 3);
  EXPECT_LT(d().topRow(), before);
  EXPECT_EQ(std::size_t(bar->info().pos), d().topRow());
}

TEST_F(FileDialogs, ThePathHelpersResolveAsTheDialogsNeed) {
  struct Case {
    // "/a/./b/../c" loses "." and then "b" together with "..", and ".." at the root stays at the
    // root. parentFolder() and lastPart() get the raw input too, so they must cope with a closing
    // slash themselves. A bare name has an empty parent.
    std::string in, normal, parent, last;
  } cases[] = {{"/a/b/", "/a/b", "/a", "b"}, {"/", "/", "/", "/"},      {"/a/./b/../c", "/a/c", "/a", "c"},
               {"/../x", "/x", "/", "x"},    {"a//b", "a/b", "a", "b"}, {"name", "name", "", "name"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(normalPath(c.in), c.normal);
    EXPECT_EQ(parentFolder(c.in), c.parent);
    EXPECT_EQ(lastPart(c.in), c.last);
  }
  // An absolute second part replaces the first, and joining to the root adds no second slash.
  EXPECT_EQ(joinPath("/a", "/b"), "/b");
  EXPECT_EQ(joinPath("/", "b"), "/b");
}

} // namespace
} // namespace platform::gui::test
