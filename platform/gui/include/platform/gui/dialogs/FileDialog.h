// The drawn file dialog, to open or to save: the current folder's list
// (folders first, sorted, hidden entries left out, only the files the
// chosen filter lets through), a name edit where a name or a path is typed
// and Enter goes (a folder is entered, a file chosen), Up and Back buttons,
// the filter list, OK and Cancel. Backspace in an empty name edit (or in
// the list) goes up. Open refuses a missing name when the request says the
// file must exist; save adds the default extension and asks before it
// replaces an existing file ("No" keeps the dialog open). A folder that
// cannot be read shows empty and the dialog stays usable.
//
// The folder mode (FolderDialog.h) shows folders only and chooses one.
#pragma once

#include <platform/gui/UiThread.h>
#include <platform/gui/dialogs/DialogService.h>
#include <platform/gui/dialogs/FolderListing.h>

#include <functional>
#include <memory>

namespace platform::gui::controls {
class Button;
class DropList;
class Edit;
class ScrollBars;
} // namespace platform::gui::controls

namespace platform::gui::dialogs {

class MessageBox;
namespace detail {
class ModalHold;
}

/// UI thread only.
class FileDialog {
public:
  static constexpr const char* kClassName = "LmxFileDialog";
  static constexpr const char* kListClassName = "LmxFileList";
  static constexpr std::int32_t kRowHeight = 18;
  using Done = std::function<void(std::optional<FileChoice>)>;

  /// Opens the dialog and returns at once; done runs once (after the
  /// dialog's windows are gone) with the choice, or none when cancelled.
  /// nullptr (done not called) when the windows cannot be made.
  static std::shared_ptr<FileDialog> open(UiThread& thread, const FileRequest& request, Done done);
  /// Opens it and runs a nested loop until it closes; none also when the
  /// loops are asked to end or the windows cannot be made.
  static std::optional<FileChoice> run(UiThread& thread, const FileRequest& request);

  /// The folder form (FolderDialog): folders only; a choice has one path.
  static std::shared_ptr<FileDialog> openFolder(UiThread& thread, const FolderRequest& request, Done done);

  ~FileDialog();
  /// Cancels (nothing when already closed); an open question goes first.
  void cancel();
  bool isOpen() const;
  Window* window() const { return mRoot; }
  Window* listWindow() const { return mList; }
  controls::Edit* nameEdit() const { return mEdit; }
  controls::DropList* filterList() const { return mFilter; }
  controls::Button* okButton() const { return mOk; }
  controls::Button* cancelButton() const { return mCancel; }
  controls::Button* upButton() const { return mUp; }
  controls::Button* backButton() const { return mBack; }
  /// The overwrite question while it is open.
  MessageBox* question() const { return mQuestion.get(); }

  const std::string& folder() const { return mListing.folder; }
  /// The folder as the line above the list shows it: cut in its middle
  /// ("/home/.../Presets") when it is wider than the line.
  std::string shownFolder() const;
  /// The entries shown, in order.
  std::vector<const FolderEntry*> shownEntries() const;
  /// Selected rows of shownEntries() (the first is the caret row); empty for none.
  const std::vector<std::size_t>& selection() const { return mSelection; }
  std::size_t topRow() const { return mTop; }
  /// The refusal shown under the buttons ("" when none).
  const std::string& status() const { return mStatus; }
  /// Filter labels as the list shows them.
  std::vector<std::string> filterLabels() const;
  /// The list's scroll bar (nullptr when it could not be made).
  controls::ScrollBars* listScrollBars() const { return mBars.get(); }
  /// The list row's rectangle in the list window (empty when out of view).
  Rect rowRect(std::size_t row) const;

  /// What the Up and Back buttons and Enter do (tests may call them).
  void goUp();
  void goBack();
  void enterFolder(const std::string& path, bool remember = true);
  /// Enter in the name edit.
  void acceptTyped();

private:
  enum class Mode { Open, Save, Folder };
  FileDialog() = default;
  bool build(UiThread& thread, WindowHandle owner, const std::string& title);
  void finish(std::optional<FileChoice> choice);
  void refresh();
  void choose(const std::string& path);
  void acceptSelection(bool enterFolders);
  void setStatus(std::string text);
  void select(std::size_t row, std::uint32_t modifiers);
  void scrollTo(std::size_t row);
  void setTop(long long top);
  void syncScrollBar();
  std::size_t visibleRows() const;
  bool dialogKey(const Msg& m, bool fromEdit);
  std::int64_t handle(Window& w, const Msg& m);
  std::int64_t listHandle(Window& w, const Msg& m);
  void paint(Window& w);
  void paintList(Window& w);
  int currentFilter() const;
  void focusEdit();

  Mode mMode = Mode::Open;
  std::int32_t mCaption = 0; ///< the caption strip's height (none under a window manager)
  FileRequest mRequest;
  std::vector<int> mFilterOrder; // shown position -> request index
  FolderListing mListing;
  std::vector<std::size_t> mShown; // rows -> mListing.entries
  std::vector<std::size_t> mSelection;
  std::size_t mTop = 0;
  std::vector<std::string> mHistory;
  std::string mStatus;
  std::string mTitle;
  std::string mPending; // the path the overwrite question is about
  Window* mRoot = nullptr;
  Window* mList = nullptr;
  controls::Edit* mEdit = nullptr;
  controls::DropList* mFilter = nullptr;
  controls::Button* mOk = nullptr;
  controls::Button* mCancel = nullptr;
  controls::Button* mUp = nullptr;
  controls::Button* mBack = nullptr;
  std::unique_ptr<controls::ScrollBars> mBars; // the list's vertical bar
  std::shared_ptr<MessageBox> mQuestion;
  std::unique_ptr<detail::ModalHold> mHold;
  Done mDone;
  std::weak_ptr<FileDialog> mSelf;
  bool mFinished = false;
};

} // namespace platform::gui::dialogs
