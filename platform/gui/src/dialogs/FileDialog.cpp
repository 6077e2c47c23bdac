/*
 * Draws and runs the open, save and choose-folder dialogs on the library's own windows. open() or
 * openFolder() make a shared object, build() creates its windows and enters the first folder, and
 * input then reaches handle(), listHandle() and dialogKey() until acceptTyped() or
 * acceptSelection() settles on a path or cancel() gives up. These ends meet in finish(), which
 * tears down and calls the callback at most once. Rows are indirect: mSelection holds rows of
 * mShown, and mShown holds indices into mListing.entries, so a new listing or filter must go
 * through refresh().
 */
#include <platform/gui/dialogs/FileDialog.h>

#include "../controls/Canvas.h"
#include "DialogFrame.h"

#include <platform/gui/Keys.h>
#include <platform/gui/controls/Button.h>
#include <platform/gui/controls/DropList.h>
#include <platform/gui/controls/Edit.h>
#include <platform/gui/controls/ScrollBars.h>
#include <platform/gui/dialogs/MessageBox.h>

#include <algorithm>

namespace platform::gui::dialogs {
namespace {

constexpr std::int32_t kWidth = 560;
// Below the caption strip, when the dialog draws one.
constexpr std::int32_t kHeightBelowCaption = 400;
constexpr std::int32_t kMargin = 10;
constexpr std::int32_t kButtonWidth = 75;
constexpr std::int32_t kButtonHeight = 23;
constexpr std::int32_t kListTop = 42;
constexpr std::int32_t kListBottom = 300;
constexpr std::int32_t kNameRow = 310;
constexpr std::int32_t kFilterRow = 342;
constexpr std::int32_t kFieldLeft = 95;

enum ControlId : std::uint32_t { kIdUp = 10, kIdBack, kIdOk, kIdCancel, kIdName, kIdFilter };

// Splits "*.a;*.b" patterns and drops blanks around them.
std::vector<std::string> patternsOf(const FileFilter& f) {
  std::vector<std::string> out;
  for (const std::string& p : f.patterns) {
    std::size_t start = 0;
    while (start <= p.size()) {
      std::size_t end = p.find(';', start);
      if (end == std::string::npos)
        end = p.size();
      std::string part = p.substr(start, end - start);
      // For a part of blanks alone the first erase takes everything, and npos + 1 is 0 for the
      // second, so it ends up empty and is dropped. "*.wav; *.aif;" gives "*.wav" and "*.aif".
      part.erase(0, part.find_first_not_of(' '));
      part.erase(part.find_last_not_of(' ') + 1);
      if (!part.empty())
        out.push_back(part);
      start = end + 1;
    }
  }
  return out;
}

bool hasExtension(const std::string& path) {
  const std::string name = lastPart(path);
  const std::size_t dot = name.rfind('.');
  // "take.wav" has one; ".take" and "take." do not, as the dot must have characters on both sides.
  return dot != std::string::npos && dot > 0 && dot + 1 < name.size();
}

} // namespace

std::shared_ptr<FileDialog> FileDialog::open(UiThread& thread, const FileRequest& request, Done done) {
  std::shared_ptr<FileDialog> d(new FileDialog());
  // Must be set before build(), which takes the references for the window procedures from it.
  d->mSelf = d;
  d->mMode = request.kind == FileDialogKind::Save ? Mode::Save : Mode::Open;
  d->mRequest = request;
  d->mDone = std::move(done);
  std::string title = request.title;
  if (title.empty())
    title = d->mMode == Mode::Save ? "Save As" : "Open";
  if (!d->build(thread, request.owner, title)) {
    // A dialog that was never open reports nothing: the callback is dropped, and finish() just
    // clears away whatever build() had made.
    d->mDone = nullptr;
    d->finish(std::nullopt);
    return nullptr;
  }
  return d;
}

std::shared_ptr<FileDialog> FileDialog::openFolder(UiThread& thread, const FolderRequest& request, Done done) {
  std::shared_ptr<FileDialog> d(new FileDialog());
  d->mSelf = d;
  d->mMode = Mode::Folder;
  // Folder mode takes just the start and the owner; the chosen folder comes back as the single
  // path of a FileChoice.
  d->mRequest.initialFolder = request.initialFolder;
  d->mRequest.owner = request.owner;
  d->mDone = std::move(done);
  if (!d->build(thread, request.owner, request.title.empty() ? "Choose Folder" : request.title)) {
    d->mDone = nullptr;
    d->finish(std::nullopt);
    return nullptr;
  }
  return d;
}

std::optional<FileChoice> FileDialog::run(UiThread& thread, const FileRequest& request) {
  std::optional<FileChoice> result;
  bool closed = false;
  std::shared_ptr<FileDialog> d = open(thread, request, [&](std::optional<FileChoice> c) {
    result = std::move(c);
    closed = true;
  });
  if (!d)
    return std::nullopt;
  // The callback writes to locals of this function, so a loop that ends early must cancel the
  // dialog before they go out of scope.
  if (!thread.runNested([&] { return closed; }) && !closed)
    d->cancel();
  return result;
}

FileDialog::~FileDialog() = default;

bool FileDialog::isOpen() const {
  return !mFinished && mRoot && mRoot->isAlive();
}

bool FileDialog::build(UiThread& thread, WindowHandle owner, const std::string& title) {
  mTitle = title;
  // Filters, shown sorted by label when asked; indices stay the request's.
  for (int i = 0; i < static_cast<int>(mRequest.filters.size()); ++i)
    mFilterOrder.push_back(i);
  // mFilterOrder maps a shown position to the request's index: labels "WAV", "AIFF" sorted by name
  // give {1, 0}. Equal labels keep the request's order.
  if (mRequest.sortFilters)
    std::stable_sort(mFilterOrder.begin(), mFilterOrder.end(), [&](int a, int b) {
      return nameBefore(mRequest.filters[std::size_t(a)].label, mRequest.filters[std::size_t(b)].label);
    });

  // Where to start: the initial file's folder when it names one, else the
  // initial folder, else home.
  std::string start = normalPath(mRequest.initialFolder);
  std::string name;
  if (!mRequest.initialFile.empty() && mMode != Mode::Folder) {
    const std::string path = normalPath(joinPath(start.empty() ? std::string() : start, mRequest.initialFile));
    // A file given with a path moves the start: folder "/music" and file "takes/one.wav" start in
    // "/music/takes" with "one.wav" in the edit, if that folder exists. Otherwise the text goes
    // into the edit as given.
    if (mRequest.initialFile.find('/') != std::string::npos && isFolder(parentFolder(path))) {
      start = parentFolder(path);
      name = lastPart(path);
    } else {
      name = mRequest.initialFile;
    }
  }
  std::string preselect;
  // A folder is chosen from its parent's list, so "/music/takes" opens "/music" with "takes"
  // selected. The root has no parent and is entered itself.
  if (mMode == Mode::Folder && isFolder(start) && start != "/") {
    preselect = lastPart(start);
    start = parentFolder(start);
  }
  if (start.empty() || !isFolder(start))
    start = homeFolder();

  // Comes before the dialog's windows: the hold records the window with the focus, which creating
  // and focusing them would change.
  mHold = std::make_unique<detail::ModalHold>(thread, owner);
  mCaption = detail::captionHeight(thread);
  // The root's procedure holds a strong reference, which keeps the dialog alive while the window
  // exists even if the caller drops its pointer. The closures below use weak ones.
  mRoot = detail::makeDialogRoot(thread, kClassName, owner, mTitle, kWidth, kHeightBelowCaption + mCaption,
                                 [keep = mSelf.lock()](Window& w, const Msg& m) { return keep->handle(w, m); });
  if (!mRoot)
    return false;
  const std::int32_t w = mRoot->clientRect().width();
  const std::int32_t h = mRoot->clientRect().height();
  const auto place = [&](const Rect& r, std::uint32_t id, std::string text) {
    return controls::ControlPlace{mRoot, r, id, ws::kVisible, std::move(text)};
  };
  mUp = controls::Button::create(place(Rect::ofSize(kMargin, mCaption + kMargin, 60, kButtonHeight), kIdUp, "Up"),
                                 controls::ButtonKind::Push);
  mBack = controls::Button::create(
      place(Rect::ofSize(kMargin + 66, mCaption + kMargin, 60, kButtonHeight), kIdBack, "Back"),
      controls::ButtonKind::Push);
  ClassRegistry::add({kListClassName, cs::kDblClks, controls::syscolor::kWindow});
  CreateParams lp;
  lp.className = kListClassName;
  lp.style = ws::kVisible | ws::kChild;
  lp.parent = mRoot;
  // The upper limits fit a client area shorter than asked for: at height 360 without a caption the
  // list ends at 260 and the name row starts at 270, still 10 pixels apart.
  lp.bounds = Rect{kMargin, mCaption + kListTop, w - kMargin, std::min(mCaption + kListBottom, h - 100)};
  lp.proc = [self = mSelf](Window& lw, const Msg& m) -> std::int64_t {
    auto d = self.lock();
    return d ? d->listHandle(lw, m) : lw.defaultProc(m);
  };
  mList = Window::create(thread, lp);
  if (mList)
    mBars = std::make_unique<controls::ScrollBars>(*mList, false, true);
  const std::int32_t nameRow = std::min(mCaption + kNameRow, h - 90);
  mEdit = controls::Edit::create(
      place(Rect{kFieldLeft, nameRow, w - kMargin - kButtonWidth - 10, nameRow + kButtonHeight}, kIdName, name));
  mOk = controls::Button::create(place(Rect::ofSize(w - kMargin - kButtonWidth, nameRow, kButtonWidth, kButtonHeight),
                                       kIdOk,
                                       mMode == Mode::Save   ? "Save"
                                       : mMode == Mode::Open ? "Open"
                                                             : "Choose"),
                                 controls::ButtonKind::DefaultPush);
  const std::int32_t filterRow = nameRow + (kFilterRow - kNameRow);
  mCancel = controls::Button::create(
      place(Rect::ofSize(w - kMargin - kButtonWidth, filterRow, kButtonWidth, kButtonHeight), kIdCancel, "Cancel"),
      controls::ButtonKind::Push);
  if (mMode != Mode::Folder) {
    mFilter = controls::DropList::create(
        place(Rect{kFieldLeft, filterRow, w - kMargin - kButtonWidth - 10, filterRow + kButtonHeight}, kIdFilter, {}));
    if (!mFilter)
      return false;
    for (int index : mFilterOrder)
      mFilter->addString(mRequest.filters[std::size_t(index)].label);
    // An index out of range counts as 0. It is the request's index, so the loop looks up the row
    // at which sorting put it.
    int first = mRequest.filterIndex >= 0 && mRequest.filterIndex < int(mFilterOrder.size()) ? mRequest.filterIndex : 0;
    for (std::size_t i = 0; i < mFilterOrder.size(); ++i)
      if (mFilterOrder[i] == first)
        mFilter->setCurrentSelection(int(i));
  }
  if (!mUp || !mBack || !mList || !mEdit || !mOk || !mCancel)
    return false;
  std::weak_ptr<FileDialog> self = mSelf;
  // The keys go to the dialog before the control handles them; a true result consumes them. If the
  // dialog is gone, the control gets the key.
  const auto hook = [self](bool fromEdit) {
    return [self, fromEdit](const Msg& m) {
      auto d = self.lock();
      return d && d->dialogKey(m, fromEdit);
    };
  };
  mEdit->setPreTranslate(hook(true));
  for (controls::Button* b : {mUp, mBack, mOk, mCancel})
    b->setPreTranslate(hook(false));
  // Runs once the controls exist, since it fills the list and sets the Up and Back buttons. The
  // first folder has no predecessor to remember.
  enterFolder(start, false);
  if (!preselect.empty()) {
    const std::vector<const FolderEntry*> shown = shownEntries();
    for (std::size_t i = 0; i < shown.size(); ++i)
      if (shown[i]->name == preselect) {
        select(i, 0);
        break;
      }
  }
  if (mMode == Mode::Folder)
    mList->setFocus();
  else
    focusEdit();
  return true;
}

void FileDialog::focusEdit() {
  if (mEdit && mEdit->isAlive()) {
    mEdit->window().setFocus();
    // Selecting the whole text lets the next typed character replace it.
    mEdit->setSelection(0, std::string::npos);
  }
}

void FileDialog::finish(std::optional<FileChoice> choice) {
  if (mFinished)
    return;
  // Set first, because destroying the root sends kDestroy to handle(), which would otherwise
  // finish again.
  mFinished = true;
  // Destroying the root may release the procedure's reference, perhaps the last one; this one
  // keeps the members usable until the end.
  std::shared_ptr<FileDialog> keep = mSelf.lock();
  if (mQuestion) {
    std::shared_ptr<MessageBox> q = std::move(mQuestion);
    q->close(answer::kNo);
  }
  mBars.reset();
  mEdit = nullptr;
  mFilter = nullptr;
  mOk = mCancel = mUp = mBack = nullptr;
  mList = nullptr;
  if (mRoot && mRoot->isAlive())
    mRoot->destroy();
  // Enables the owner and gives the focus back before the callback runs, so the callback may use
  // the owner or open another dialog.
  mHold.reset();
  Done done = std::move(mDone);
  mDone = nullptr;
  if (done)
    done(std::move(choice));
}

void FileDialog::cancel() {
  finish(std::nullopt);
}

// The pointers lead into mListing and go stale with the next enterFolder().
std::vector<const FolderEntry*> FileDialog::shownEntries() const {
  std::vector<const FolderEntry*> out;
  out.reserve(mShown.size());
  for (std::size_t i : mShown)
    out.push_back(&mListing.entries[i]);
  return out;
}

std::string FileDialog::shownFolder() const {
  const std::string name = displayName(mListing.folder);
  if (!mRoot)
    return name;
  const Rect all = mRoot->clientRect();
  // At a client width of 560 the text gets 560 - 10 - 148 = 402 pixels, from the right of the Back
  // button to the margin.
  return detail::elideMiddle(detail::dialogFont(), name, double(all.right - kMargin - (kMargin + 138)));
}

std::vector<std::string> FileDialog::filterLabels() const {
  std::vector<std::string> out;
  for (int index : mFilterOrder)
    out.push_back(mRequest.filters[std::size_t(index)].label);
  return out;
}

int FileDialog::currentFilter() const {
  if (!mFilter || mFilterOrder.empty())
    return 0;
  // The drop list knows shown positions, while callers and the request use the original indices,
  // so the selection is translated through mFilterOrder.
  const int shown = mFilter->currentSelection();
  return shown >= 0 && shown < int(mFilterOrder.size()) ? mFilterOrder[std::size_t(shown)] : mFilterOrder.front();
}

void FileDialog::refresh() {
  mShown.clear();
  mShown.reserve(mListing.entries.size());
  // Patterns are split once per refresh, not per entry.
  std::vector<std::string> patterns;
  if (mMode != Mode::Folder && !mRequest.filters.empty())
    patterns = patternsOf(mRequest.filters[std::size_t(currentFilter())]);
  for (std::size_t i = 0; i < mListing.entries.size(); ++i) {
    const FolderEntry& e = mListing.entries[i];
    // Folders pass whatever the patterns say, so one can still navigate; outside folder mode,
    // files without patterns to meet pass too.
    bool shown = e.isFolder;
    if (!shown && mMode != Mode::Folder)
      shown = patterns.empty() || std::any_of(patterns.begin(), patterns.end(),
                                              [&](const std::string& p) { return matchesPattern(p, e.name); });
    if (shown)
      mShown.push_back(i);
  }
  // Rows have new meanings now, so the old selection and scroll position cannot stay.
  mSelection.clear();
  mTop = 0;
  syncScrollBar();
  if (mList)
    mList->invalidate();
  if (mRoot)
    mRoot->invalidate();
}

void FileDialog::enterFolder(const std::string& path, bool remember) {
  const std::string folder = normalPath(path);
  // The folder being left is still in mListing here, so this must precede the new listing.
  // Reloading the same folder adds nothing.
  if (remember && !mListing.folder.empty() && folder != mListing.folder)
    mHistory.push_back(mListing.folder);
  ListingOptions options;
  options.foldersOnly = mMode == Mode::Folder;
  // refresh() must follow before rows are used: until then mShown holds indices into the old
  // entries.
  mListing = listFolder(folder, options);
  setStatus(mListing.failed      ? "This folder cannot be read."
            : mListing.truncated ? "Only the first " + std::to_string(mListing.entries.size()) + " entries are shown."
                                 : "");
  refresh();
  if (mBack)
    mBack->window().enable(!mHistory.empty());
  if (mUp)
    mUp->window().enable(mListing.folder != "/");
}

void FileDialog::goUp() {
  if (mListing.folder != "/" && !mListing.folder.empty()) {
    // Taken before the listing changes; the folder just left is then selected in its parent.
    const std::string child = lastPart(mListing.folder);
    enterFolder(parentFolder(mListing.folder));
    const std::vector<const FolderEntry*> shown = shownEntries();
    for (std::size_t i = 0; i < shown.size(); ++i)
      if (shown[i]->name == child) {
        select(i, 0);
        break;
      }
  }
}

void FileDialog::goBack() {
  if (mHistory.empty())
    return;
  const std::string previous = mHistory.back();
  mHistory.pop_back();
  // Going back does not remember the folder left, so repeated steps go further back and do not
  // alternate between two folders.
  enterFolder(previous, false);
}

void FileDialog::setStatus(std::string text) {
  if (text != mStatus) {
    mStatus = std::move(text);
    if (mRoot)
      mRoot->invalidate();
  }
}

void FileDialog::choose(const std::string& path) {
  FileChoice c;
  c.paths.push_back(path);
  c.filterIndex = currentFilter();
  finish(std::move(c));
}

void FileDialog::acceptTyped() {
  // While the overwrite question is open, a second Enter must not settle the dialog.
  if (mFinished || mQuestion)
    return;
  const std::string typed = mEdit ? mEdit->text() : std::string();
  if (typed.empty()) {
    acceptSelection(false);
    return;
  }
  const std::string path = normalPath(joinPath(mListing.folder, typed));
  // A typed folder is entered in each mode, also when choosing one. The edit is then empty, so a
  // second confirmation chooses the folder now shown.
  if (isFolder(path)) {
    enterFolder(path);
    if (mEdit)
      mEdit->setText("");
    return;
  }
  // A trailing slash asks for a folder, so the text is refused here rather than taken as a file
  // name.
  if (typed.back() == '/') {
    setStatus("There is no folder " + displayName(typed) + ".");
    return;
  }
  if (mMode == Mode::Folder) {
    setStatus("There is no folder " + displayName(typed) + ".");
    return;
  }
  if (mMode == Mode::Open) {
    if (mRequest.mustExist && !exists(path)) {
      setStatus(displayName(lastPart(path)) + " does not exist.");
      return;
    }
    choose(path);
    return;
  }
  std::string target = path;
  std::string ext = mRequest.defaultExtension;
  if (!ext.empty() && ext.front() == '.')
    ext.erase(0, 1);
  // "song" with "wav" or ".wav" becomes "song.wav", while "song.mp3" stays. An extension with a
  // slash or a null character is ignored, as it would change the path beyond its name.
  if (!ext.empty() && ext.find('/') == std::string::npos && ext.find('\0') == std::string::npos &&
      !hasExtension(target))
    target += "." + ext;
  if (!isFolder(parentFolder(target))) {
    setStatus("The folder " + displayName(parentFolder(target)) + " does not exist.");
    return;
  }
  // Checked again because the extension changed the name: "take" may be new while "take.wav" is a
  // folder.
  if (isFolder(target)) {
    enterFolder(target);
    return;
  }
  if (mRequest.overwritePrompt && exists(target)) {
    MessageRequest q;
    q.caption = mTitle;
    q.text = displayName(lastPart(target)) + " already exists.\nDo you want to replace it?";
    q.icon = MessageIcon::Warning;
    q.buttons = MessageButtons::YesNo;
    q.defaultButton = 1; // No: replacing is the answer that loses data
    q.owner = mRoot->handle();
    // The target is kept for the answer, which arrives after this function has returned; the
    // dialog stays open meanwhile.
    mPending = target;
    // A weak reference, since the dialog owns the question and a strong one back could keep both
    // alive in a cycle.
    std::weak_ptr<FileDialog> self = mSelf;
    mQuestion = MessageBox::open(mRoot->thread(), q, [self](int a) {
      auto d = self.lock();
      if (!d || d->mFinished)
        return;
      // Cleared first, so that acceptTyped() works again and finish() does not close a question
      // that is already answered.
      d->mQuestion.reset();
      if (a == answer::kYes)
        d->choose(d->mPending);
      else
        d->focusEdit();
    });
    // Without an answer the file is not replaced, and the dialog stays open.
    if (!mQuestion)
      setStatus("The question could not be shown.");
    return;
  }
  choose(target);
}

void FileDialog::acceptSelection(bool enterFolders) {
  const std::vector<const FolderEntry*> shown = shownEntries();
  if (mSelection.empty()) {
    if (mMode == Mode::Folder)
      choose(mListing.folder);
    return;
  }
  const FolderEntry& first = *shown[mSelection.front()];
  // When choosing a folder, the Choose button takes the selected one, while Enter or a double
  // click in the list goes into it.
  if (first.isFolder && (mMode != Mode::Folder || enterFolders)) {
    enterFolder(joinPath(mListing.folder, first.name));
    return;
  }
  if (mMode == Mode::Folder) {
    choose(joinPath(mListing.folder, first.name));
    return;
  }
  // Goes through the edit so that a listed file gets the same extension and overwrite checks as a
  // typed name.
  if (mMode == Mode::Save) {
    if (mEdit)
      mEdit->setText(first.name);
    acceptTyped();
    return;
  }
  FileChoice c;
  // Folders in a multiple selection are left out. The first entry is a file here, so at least one
  // path remains; paths follow mSelection, with the latest click first.
  for (std::size_t row : mSelection)
    if (!shown[row]->isFolder)
      c.paths.push_back(joinPath(mListing.folder, shown[row]->name));
  c.filterIndex = currentFilter();
  finish(std::move(c));
}

std::size_t FileDialog::visibleRows() const {
  if (!mList)
    return 1;
  const Rect area = mBars ? mBars->clientArea() : mList->clientRect();
  // Counts whole rows: an area 4.5 rows high gives 4. The minimum of 1 keeps paging and scrolling
  // moving in a tiny list.
  return static_cast<std::size_t>(std::max(1, area.height() / kRowHeight));
}

void FileDialog::setTop(long long top) {
  const std::size_t rows = visibleRows();
  // With 100 entries and 12 visible rows the last top is 88. The signed type lets callers pass
  // values below 0 or past the end.
  const long long last = mShown.size() > rows ? static_cast<long long>(mShown.size() - rows) : 0;
  const auto clamped = static_cast<std::size_t>(std::clamp<long long>(top, 0, last));
  if (clamped != mTop) {
    mTop = clamped;
    if (mList)
      mList->invalidate();
  }
  syncScrollBar();
}

void FileDialog::syncScrollBar() {
  if (!mBars)
    return;
  controls::ScrollInfo info;
  info.mask = controls::sif::kRange | controls::sif::kPage | controls::sif::kPos;
  info.min = 0;
  // The range is inclusive as in Win32, so 100 entries give a maximum of 99.
  info.max = mShown.empty() ? 0 : static_cast<std::int32_t>(std::min<std::size_t>(mShown.size() - 1, 0x7FFFFFFE));
  info.page = static_cast<std::uint32_t>(visibleRows());
  info.pos = static_cast<std::int32_t>(mTop);
  mBars->setInfo(controls::ScrollBarSide::Vertical, info);
}

Rect FileDialog::rowRect(std::size_t row) const {
  if (!mList || row < mTop || row >= mTop + visibleRows() || row >= mShown.size())
    return {};
  const auto y = static_cast<std::int32_t>((row - mTop) * kRowHeight);
  const Rect area = mBars ? mBars->clientArea() : mList->clientRect();
  return Rect{area.left, y, area.right, y + kRowHeight};
}

// Scrolls as little as needed: row 20 with top 5 and 12 visible rows gives 20 + 1 - 12 = 9, so it
// becomes the last row in view.
void FileDialog::scrollTo(std::size_t row) {
  const std::size_t rows = visibleRows();
  if (row < mTop)
    setTop(static_cast<long long>(row));
  else if (row >= mTop + rows)
    setTop(static_cast<long long>(row + 1 - rows));
}

// mSelection keeps an order: its front is the row last acted on, used as the caret by the keys,
// and its back is the anchor of a Shift range.
void FileDialog::select(std::size_t row, std::uint32_t modifiers) {
  if (row >= mShown.size())
    return;
  const bool several = mRequest.multiSelect && mMode == Mode::Open;
  if (several && (modifiers & mods::kControl)) {
    auto at = std::find(mSelection.begin(), mSelection.end(), row);
    if (at != mSelection.end())
      mSelection.erase(at);
    else
      mSelection.insert(mSelection.begin(), row);
  } else if (several && (modifiers & mods::kShift) && !mSelection.empty()) {
    const std::size_t anchor = mSelection.back();
    mSelection.clear();
    mSelection.push_back(row);
    for (std::size_t r = std::min(anchor, row); r <= std::max(anchor, row); ++r)
      if (r != row)
        mSelection.push_back(r);
    // Puts the anchor back last: anchor 2 and row 5 build {5, 2, 3, 4}, which becomes {5, 4, 3,
    // 2}.
    std::swap(mSelection.back(), *std::find(mSelection.begin(), mSelection.end(), anchor));
  } else {
    mSelection.assign(1, row);
  }
  scrollTo(row);
  const FolderEntry& e = mListing.entries[mShown[row]];
  if (mEdit && !e.isFolder && mSelection.size() == 1)
    mEdit->setText(e.name);
  if (mList)
    mList->invalidate();
}

bool FileDialog::dialogKey(const Msg& m, bool fromEdit) {
  if (mFinished)
    return true;
  // Key presses handled below also produce characters; taking Enter, Escape (27), Tab and, outside
  // the edit, Backspace (8) here keeps them from the control.
  if (m.id == msg::kChar)
    return m.wParam == '\r' || m.wParam == 27 || m.wParam == '\t' || (!fromEdit && m.wParam == 8);
  if (m.id != msg::kKeyDown)
    return false;
  switch (m.wParam) {
  case vk::kReturn:
    // Enter in the list goes into the folder chosen there, as a double click.
    if (!fromEdit && mList && mList->thread().tree().focus() == mList && !mSelection.empty())
      acceptSelection(true);
    else
      acceptTyped();
    return true;
  case vk::kEscape:
    cancel();
    return true;
  case vk::kTab:
    if (fromEdit && mList)
      mList->setFocus();
    else
      focusEdit();
    return true;
  case vk::kBack:
    // In the edit, Backspace goes up a folder once there is no text left to delete.
    if (fromEdit && mEdit && !mEdit->text().empty())
      return false;
    goUp();
    return true;
  case vk::kDown:
  case vk::kUp:
    if (fromEdit && mList && !mShown.empty()) {
      mList->setFocus();
      // The first arrow press just moves to the list, onto the current row or row 0; it takes no
      // step.
      select(mSelection.empty() ? 0 : mSelection.front(), 0);
      return true;
    }
    return false;
  default:
    return false;
  }
}

std::int64_t FileDialog::handle(Window& w, const Msg& m) {
  switch (m.id) {
  case msg::kPaint:
    paint(w);
    return 0;
  case msg::kKeyDown:
  case msg::kChar:
    if (dialogKey(m, false))
      return 0;
    break;
  case msg::kCommand: {
    const std::uint32_t id = controls::commandId(m.wParam);
    const std::uint32_t code = controls::commandCode(m.wParam);
    if (id == kIdFilter && code == controls::cbn::kSelChange) {
      refresh();
      return 0;
    }
    if (code != controls::bn::kClicked)
      return 0;
    // The buttons give the keyboard back to the name edit.
    switch (id) {
    case kIdUp:
      goUp();
      break;
    case kIdBack:
      goBack();
      break;
    case kIdOk:
      acceptTyped();
      break;
    case kIdCancel:
      cancel();
      return 0;
    default:
      return 0;
    }
    if (!mFinished)
      focusEdit();
    return 0;
  }
  case msg::kClose:
    cancel();
    return 0;
  case msg::kDestroy:
    if (!mFinished) {
      // The window is going away by other means; forgetting it keeps finish() from destroying it a
      // second time, and the callback still hears of the cancel.
      mRoot = nullptr;
      finish(std::nullopt);
    }
    return 0;
  default:
    break;
  }
  return w.defaultProc(m);
}

std::int64_t FileDialog::listHandle(Window& w, const Msg& m) {
  switch (m.id) {
  case msg::kPaint:
    paintList(w);
    return 0;
  case msg::kSetFocus:
  case msg::kKillFocus:
    w.invalidate();
    return 0;
  case msg::kLButtonDown:
  case msg::kLButtonDblClk: {
    w.setFocus();
    const int y = lParamY(m.lParam);
    const std::size_t row = mTop + static_cast<std::size_t>(std::max(0, y) / kRowHeight);
    if (row >= mShown.size())
      return 0;
    std::uint32_t modifiers = 0;
    if (m.wParam & mk::kControl)
      modifiers |= mods::kControl;
    if (m.wParam & mk::kShift)
      modifiers |= mods::kShift;
    if (m.id == msg::kLButtonDblClk) {
      // A double click acts on its own row alone, whatever was selected.
      mSelection.assign(1, row);
      acceptSelection(true);
    } else {
      select(row, modifiers);
    }
    return 0;
  }
  case msg::kMouseWheel:
    // Three rows per full wheel notch, up for a positive delta; the integer division comes first,
    // so less than a notch moves nothing.
    setTop(static_cast<long long>(mTop) - wheelDelta(m.wParam) / kWheelDelta * 3);
    return 0;
  case msg::kVScroll: {
    const auto top = static_cast<long long>(mTop);
    const auto page = static_cast<long long>(visibleRows());
    switch (m.wParam & 0xFFFF) {
    case controls::sb::kLineUp:
      setTop(top - 1);
      break;
    case controls::sb::kLineDown:
      setTop(top + 1);
      break;
    case controls::sb::kPageUp:
      setTop(top - page);
      break;
    case controls::sb::kPageDown:
      setTop(top + page);
      break;
    case controls::sb::kThumbTrack:
    case controls::sb::kThumbPosition:
      // The bar's own record: the 16 bits of wParam cannot hold 100 000 rows.
      if (mBars)
        setTop(mBars->info(controls::ScrollBarSide::Vertical).trackPos);
      break;
    case controls::sb::kTop:
      setTop(0);
      break;
    case controls::sb::kBottom:
      setTop(static_cast<long long>(mShown.size()));
      break;
    default:
      break;
    }
    return 0;
  }
  case msg::kSize:
    if (mBars)
      mBars->layout();
    syncScrollBar();
    return w.defaultProc(m);
  case msg::kKeyDown: {
    if (dialogKey(m, false))
      return 0;
    if (mShown.empty())
      return 0;
    const std::size_t caret = mSelection.empty() ? 0 : mSelection.front();
    const std::size_t page = visibleRows();
    const std::size_t last = mShown.size() - 1;
    std::size_t to = caret;
    switch (m.wParam) {
    case vk::kUp:
      to = mSelection.empty() ? 0 : (caret > 0 ? caret - 1 : 0);
      break;
    case vk::kDown:
      to = mSelection.empty() ? 0 : std::min(caret + 1, last);
      break;
    case vk::kPrior:
      to = caret > page ? caret - page : 0;
      break;
    case vk::kNext:
      // With the caret at 3, a page of 12 and 10 entries, this gives 9, the last row.
      to = std::min(caret + page, last);
      break;
    case vk::kHome:
      to = 0;
      break;
    case vk::kEnd:
      to = last;
      break;
    default:
      return w.defaultProc(m);
    }
    select(to, 0);
    return 0;
  }
  case msg::kChar:
    // Characters the dialog does not take are dropped: the list types nothing.
    dialogKey(m, false);
    return 0;
  default:
    return w.defaultProc(m);
  }
}

void FileDialog::paint(Window& w) {
  controls::Canvas c(w);
  if (!c.isValid())
    return;
  const Rect all = w.clientRect();
  c.fill(all, controls::syscolor::kBtnFace);
  detail::paintCaption(c, all, mTitle, mCaption);
  const Font& font = detail::dialogFont();
  // Read from the edit itself, since build() may have moved the row up in a low window.
  const std::int32_t nameRow = mEdit ? mEdit->window().bounds().top : mCaption + kNameRow;
  // A deep folder keeps its start and its own name, cut in the middle.
  c.text(font, shownFolder(), kMargin + 138,
         Rect{kMargin + 138, mCaption + kMargin, all.right - kMargin, mCaption + kMargin + kButtonHeight},
         controls::syscolor::kWindowText);
  c.text(font, mMode == Mode::Folder ? "Folder:" : "File name:", kMargin,
         Rect{kMargin, nameRow, kFieldLeft - 4, nameRow + kButtonHeight}, controls::syscolor::kWindowText);
  if (mMode != Mode::Folder) {
    const std::int32_t filterRow = nameRow + (kFilterRow - kNameRow);
    c.text(font, "Type:", kMargin, Rect{kMargin, filterRow, kFieldLeft - 4, filterRow + kButtonHeight},
           controls::syscolor::kWindowText);
  }
  if (!mStatus.empty()) {
    const std::int32_t y = all.bottom - kMargin - 18;
    c.text(font, mStatus, kMargin, Rect{kMargin, y, all.right - kMargin, y + 18}, 0xFFB00020u);
  }
}

void FileDialog::paintList(Window& w) {
  controls::Canvas c(w);
  if (!c.isValid())
    return;
  const Rect all = mBars ? mBars->clientArea() : w.clientRect();
  c.fill(w.clientRect(), controls::syscolor::kWindow);
  const Font& font = detail::dialogFont();
  const bool focused = w.thread().tree().focus() == &w;
  // Only the rows in view are formed and drawn: a folder of many entries
  // costs no more to paint than a small one.
  for (std::size_t row = mTop; row < mShown.size() && row < mTop + visibleRows(); ++row) {
    const Rect r = rowRect(row);
    const FolderEntry& e = mListing.entries[mShown[row]];
    const bool selected = std::find(mSelection.begin(), mSelection.end(), row) != mSelection.end();
    if (selected)
      c.fill(Rect{r.left + 1, r.top, r.right - 1, r.bottom},
             focused ? controls::syscolor::kHighlight : controls::syscolor::kScrollBar);
    const std::uint32_t ink =
        selected && focused ? controls::syscolor::kHighlightText : controls::syscolor::kWindowText;
    // A folder's mark: a small tab-topped box.
    const Rect mark = Rect::ofSize(r.left + 6, r.top + 4, 14, 10);
    if (e.isFolder) {
      c.fill(Rect::ofSize(mark.left, mark.top - 1, 6, 2), 0xFFE0A030u);
      c.fill(mark, 0xFFE0A030u);
    } else {
      c.frame(Rect::ofSize(mark.left + 2, mark.top - 2, 10, 13),
              selected && focused ? ink : controls::syscolor::kBtnShadow);
    }
    c.text(font, displayName(e.name), r.left + 26, Rect{r.left + 26, r.top, r.right - 2, r.bottom}, ink);
  }
  // Drawn after the rows so that they do not cover it.
  c.frame(w.clientRect(), controls::syscolor::kWindowFrame);
  if (mShown.empty() && mListing.failed)
    c.centredText(font, "(cannot be read)", Rect{0, 0, all.right, kRowHeight * 2}, controls::syscolor::kGrayText);
}

} // namespace platform::gui::dialogs
