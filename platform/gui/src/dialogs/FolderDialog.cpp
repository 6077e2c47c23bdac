/*
 * Offers the file dialog's folder mode as a pick of one path, either through a callback or by
 * blocking in a nested loop.
 */
#include <platform/gui/dialogs/FolderDialog.h>

namespace platform::gui::dialogs {

std::shared_ptr<FileDialog> FolderDialog::open(UiThread& thread, const FolderRequest& request, Done done) {
  return FileDialog::openFolder(thread, request, [done = std::move(done)](std::optional<FileChoice> c) {
    if (!done)
      return;
    if (c && !c->paths.empty())
      done(c->paths.front());
    else
      done(std::nullopt);
  });
}

std::optional<std::string> FolderDialog::run(UiThread& thread, const FolderRequest& request) {
  std::optional<std::string> result;
  bool closed = false;
  // The callback writes to locals of this frame by reference, so it must not run after this
  // function has returned.
  std::shared_ptr<FileDialog> d = open(thread, request, [&](std::optional<std::string> f) {
    result = std::move(f);
    closed = true;
  });
  if (!d)
    return std::nullopt;
  if (!thread.runNested([&] { return closed; }) && !closed)
    d->cancel();
  return result;
}

} // namespace platform::gui::dialogs
