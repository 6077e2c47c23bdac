/*
 * Keeps each request in a process-wide map under an id, and that id alone links the steps:
 * createDialog stores and posts, handleEvent shows, sendResult reports, closeDialog frees. Each
 * later step copies the entry under the lock and then works without it, because the dialog and the
 * listeners may run code that comes back here. An entry stays pending until its result has been
 * delivered, so a dialog on screen still counts towards kMaxPending. The remembered folder is read
 * in createDialog and written in sendResult, both through folderStore, so one key names the same
 * item each time.
 */
#include "UI/Window/CFileDialog.h"

#include "Core/CCriticalSection.h"
#include "Core/CDebugLog.h"
#include "Core/CMemoryReader.h"
#include "Core/CNotifyServer.h"
#include "Core/CSharedAttribute.h"
#include "Core/CSortedMap.h"
#include "Core/CWriteSeqBuffer.h"
#include "Core/UTF8.h"
#include "UI/Views/CView.h"
#include "UI/Window/CWindowRenderer.h"

#include <platform/gui/UiThread.h>
#include <platform/gui/Window.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace nrv {

namespace {
constexpr const char* kSourcePath = "libnrv/Sources/UI/CFileDialog";

struct Entry {
    CFileDialogRequest request;
    CTextString senderName;
    std::int32_t serverId = 0;
    /// The requester's window: the dialog stands over it and holds it.
    platform::gui::WindowHandle owner = 0;
};

// The map owns its entries through raw pointers, so whatever removes one must delete it too, as
// closeDialog does. The lock guards both the map and nextId.
struct State {
    CCriticalSection lock;
    CSortedMap<std::int32_t, Entry*> pending;
    std::int32_t nextId = 1;
    ~State()
    {
        // Requests still waiting when the static object is destroyed are freed here, since the map
        // holds only pointers.
        for (auto* e = pending.first(); e; e = pending.next(e))
            delete e->value;
    }
};

State& state()
{
    static State s;
    return s;
}

// Not owned: nothing here deletes it, so the store must stay alive for as long as it is set.
CAppData* gStoreOverride = nullptr;

/// A copy of the pending entry, or false when the id is not pending.
bool entryOf(std::int32_t id, Entry& out)
{
    State& s = state();
    CCriticalSectionLock hold(s.lock);
    auto* e = s.pending.find(id);
    if (!e)
        return false;
    // A full copy, not the pointer: the entry may be closed as soon as the lock is released, while
    // the caller still uses its data.
    out = *e->value;
    return true;
}

int lastIndex(const CTextString& text, std::uint32_t code)
{
    // The signed index matters: an empty text starts at -1 and skips the loop, where an unsigned
    // one would wrap around.
    for (int i = int(text.length()) - 1; i >= 0; --i)
        if (text.at(std::uint32_t(i)) == code)
            return i;
    return -1;
}

CTextString slashes(const CTextString& text)
{
    CTextString out;
    for (std::uint32_t i = 0; i < text.length(); ++i) {
        const std::uint32_t c = text.at(i);
        if (c == '\\')
            out.appendNarrow("/");
        else
            out.append(text.mid(int(i), 1));
    }
    return out;
}

/// The file name and extension of a chosen name, the default extension
/// added to a name without one.
void nameAndExtension(CTextString& fileName, CTextString& extension, const CTextString& defaultExtension)
{
    // Only the last dot counts: "a.b.wav" gives "wav". "kick" with the default "wav" becomes
    // "kick.wav" with the extension "wav", while an empty name stays empty.
    const int dot = lastIndex(fileName, '.');
    extension = dot < 0 ? CTextString() : fileName.mid(dot + 1);
    if (!fileName.empty() && extension.empty() && !defaultExtension.empty()) {
        extension = defaultExtension;
        fileName.appendNarrow(".");
        fileName.append(defaultExtension);
    }
}

std::string utf8(const CTextString& text)
{
    return text.toUtf8();
}

/// Paths from the platform are UTF-8 throughout.
CTextString fromUtf8(const std::string& bytes)
{
    CTextString out;
    const auto* cursor = reinterpret_cast<const std::uint8_t*>(bytes.data());
    std::int32_t remaining = std::int32_t(bytes.size());
    // The loop ends only because each decode moves the cursor on and lowers the remaining count. A
    // zero code stops it early and keeps the text decoded so far.
    while (remaining > 0) {
        const std::uint32_t code = decodeUTF8Char(cursor, remaining);
        if (code == 0)
            break;
        appendDecodedChar(out, code);
    }
    return out;
}
} // namespace

void CFileDialog::setStoreOverride(CAppData* store)
{
    gStoreOverride = store;
}

CAppData* CFileDialog::folderStore(const CTextString& key, CTextString& item)
{
    if (key.empty())
        return nullptr;
    // "/last" gives the global store with the item "last", and "last" the local store with the
    // same item name. A lone "/" leaves no item name and so counts as no key.
    const bool global = key.at(0) == '/';
    item = global ? key.mid(1) : key;
    if (item.empty())
        return nullptr;
    // Checked after the item is worked out, so the override sees the same item names as the real
    // stores, but no longer tells global from local.
    if (gStoreOverride)
        return gStoreOverride;
    return global ? &appDataGlobal() : &appDataLocal();
}

CTextString CFileDialog::blankForbidden(const CTextString& name)
{
    static const char kForbidden[] = "|\\/*\"><?";
    CTextString out;
    for (std::uint32_t i = 0; i < name.length(); ++i) {
        const std::uint32_t c = name.at(i);
        // The test for 0 is needed because strchr also finds the terminator of kForbidden and
        // would report a match. Codes from 128 up are never looked up and pass through unchanged.
        if (c < 128 && c != 0 && std::strchr(kForbidden, int(c)))
            out.appendNarrow(" ");
        else
            out.append(name.mid(int(i), 1));
    }
    return out;
}

CFileDialogRequest CFileDialog::adjusted(const CFileDialogRequest& request)
{
    CFileDialogRequest copy = request;
    // Must come before the default extension is picked below, which takes the front filter: with
    // "wav" and "aif" given in that order, the default becomes "aif".
    std::sort(copy.filters.begin(), copy.filters.end(),
              [](const auto& a, const auto& b) { return a.first.compare(b.first) < 0; });
    // Only a name to save under is cleaned; an open request keeps its proposed name as given.
    if (copy.mode == CFileDialogRequest::kSave)
        copy.fileName = blankForbidden(copy.fileName);
    if (copy.defaultExtension.empty() && !copy.filters.empty())
        copy.defaultExtension = copy.filters.front().first;
    return copy;
}

platform::gui::dialogs::FileRequest CFileDialog::platformRequest(const CFileDialogRequest& request)
{
    using namespace platform::gui::dialogs;
    FileRequest out;
    out.kind = request.mode == CFileDialogRequest::kSave ? FileDialogKind::Save : FileDialogKind::Open;
    if (!(request.folder == CTextString(".")))
        out.initialFolder = utf8(slashes(request.folder));
    out.initialFile = utf8(request.fileName);
    std::vector<std::pair<CTextString, CTextString>> filters = request.filters;
    // Sorted here as well, on a copy, so the order holds for a request that has not been through
    // adjusted.
    std::sort(filters.begin(), filters.end(),
              [](const auto& a, const auto& b) { return a.first.compare(b.first) < 0; });
    // A joint filter is worth an entry only with two or more: "aif" and "wav" give three entries,
    // first both patterns together, then one for each. A single filter stands alone, and none
    // leaves the list empty.
    if (filters.size() >= 2) {
        FileFilter all;
        all.label = "All supported files";
        for (const auto& [ext, description] : filters)
            all.patterns.push_back("*." + utf8(ext));
        out.filters.push_back(all);
    }
    for (const auto& [ext, description] : filters) {
        FileFilter one;
        one.label = utf8(description) + " (*." + utf8(ext) + ")";
        one.patterns.push_back("*." + utf8(ext));
        out.filters.push_back(one);
    }
    out.defaultExtension = utf8(request.defaultExtension);
    // Multi-select is passed on only for opening; a save request with the flag set still asks for
    // one file.
    out.multiSelect = request.mode == CFileDialogRequest::kOpen && request.multiSelect;
    out.mustExist = true;
    out.overwritePrompt = true;
    return out;
}

CError* CFileDialog::createDialog(CObject& requester, CFileDialogRequest request)
{
    platform::gui::UiThread* ui = platform::gui::UiThread::current();
    if (!ui)
        return NRV_NEW_ERROR(CTextString("@nrvstr_CFileDialog_createDialog_NoThread No user-interface thread."));
    Entry entry;
    entry.request = adjusted(request);
    entry.senderName = requester.getFullName();
    entry.serverId = requester.getNotifyServerId();
    // A stale handle is harmless: the platform looks the owner up when the
    // dialog opens and centres on the screen without it.
    if (const auto* view = dynamic_cast<const CView*>(&requester))
        if (auto* renderer = dynamic_cast<CWindowRenderer*>(view->findWindow()))
            if (platform::gui::Window* window = renderer->window())
                entry.owner = window->handle();
    CTextString item;
    // A remembered folder replaces the one in the request; with nothing stored the request's own
    // folder stays. This runs before the entry is registered, so a read error can return without
    // anything to undo.
    if (CAppData* store = folderStore(entry.request.folderItem, item)) {
        CByteArray bytes;
        store->readData(item, bytes, blockId("adat"), false);
        if (!bytes.empty()) {
            CMemoryReader in(bytes);
            CTextString folder;
            NRV_RETURN_IF_ERROR(in.readString(folder));
            entry.request.folder = folder;
        }
    }
    State& s = state();
    std::int32_t id = 0;
    {
        // The check, the id and the insertion share one hold of the lock, so two callers cannot
        // take the same id or both fill the last place. The block ends before the post, which
        // therefore runs unlocked.
        CCriticalSectionLock hold(s.lock);
        if (std::int32_t(s.pending.size()) >= kMaxPending)
            return NRV_NEW_ERROR(CTextString("@nrvstr_CFileDialog_createDialog_TooMany Too many file dialogs are "
                                             "waiting."));
        id = s.nextId;
        // After the largest 32-bit value the ids start again at 1, which avoids signed overflow
        // and keeps them positive.
        s.nextId = s.nextId == 0x7FFFFFFF ? 1 : s.nextId + 1;
        s.pending.obtain(id)->value = new Entry(entry);
    }
    // The showing waits for the loop: the asking handler returns first.
    if (!ui->post([id] {
            // Only the id is captured: if the request is closed before the loop gets here,
            // handleEvent finds nothing and returns. No caller is left to take an error, so it is
            // logged and deleted on the spot.
            if (CError* error = handleEvent(id)) {
                logError(error);
                delete error;
            }
        })) {
        // Nothing will ever show this request now, so it is taken out again; otherwise it would
        // hold one of the kMaxPending places for good.
        closeDialog(id);
        return NRV_NEW_ERROR(CTextString("@nrvstr_CFileDialog_createDialog_Post Unable to post the file dialog."));
    }
    return nullptr;
}

CError* CFileDialog::handleEvent(std::int32_t id)
{
    Entry entry;
    if (!entryOf(id, entry))
        return nullptr;
    using namespace platform::gui::dialogs;
    CTextStringArray paths;
    const CFileDialogRequest& r = entry.request;
    if (r.mode == CFileDialogRequest::kOpen || r.mode == CFileDialogRequest::kSave) {
        FileRequest asked = platformRequest(r);
        asked.owner = entry.owner;
        // No choice leaves paths empty; sendResult then raises no event and just closes the
        // request.
        if (std::optional<FileChoice> choice = dialogService().chooseFile(asked))
            for (const std::string& p : choice->paths)
                paths.add(fromUtf8(p));
    } else if (r.mode == CFileDialogRequest::kFolder) {
        FolderRequest folder;
        folder.owner = entry.owner;
        if (!(r.folder == CTextString(".")))
            folder.initialFolder = utf8(slashes(r.folder));
        if (std::optional<std::string> chosen = dialogService().chooseFolder(folder))
            paths.add(fromUtf8(*chosen));
    } else {
        // createDialog does not check the mode, so a bad one first surfaces here. The entry has to
        // be closed by hand, as this way out skips sendResult.
        closeDialog(id);
        return NRV_NEW_ERROR(CTextString("@nrvstr_CFileDialog_handleEvent_InvalidMode Invalid file dialog mode."));
    }
    sendResult(id, paths);
    return nullptr;
}

void CFileDialog::resultArgs(const CFileDialogRequest& request, const CTextStringArray& paths, CAttrMap& args)
{
    // The caller's arguments go in first, so a result value of the same name, such as "path",
    // overwrites them. At least one path is required, as paths[0] is read unchecked; sendResult
    // sees to that.
    for (const auto& [name, value] : request.eventArgs)
        args.obtain(name)->value.setText(value);
    CTextString path = slashes(paths[0]);
    if (paths.count() == 1) {
        CTextString fileName, extension;
        if (request.mode != CFileDialogRequest::kFolder) {
            // "C:\a\b.wav" arrives here as "C:/a/b.wav" and splits into the path "C:/a/" and the
            // name "b.wav". A folder choice skips the split: its path stays whole, and name and
            // extension are reported empty.
            const int slash = lastIndex(path, '/');
            if (slash < 0) {
                fileName = path;
                path = CTextString();
            } else {
                fileName = path.mid(slash + 1);
                path = path.mid(0, slash + 1);
            }
            nameAndExtension(fileName, extension, request.defaultExtension);
        }
        if (request.multiSelect) {
            args.obtain(CTextString("filecount"))->value.setInteger(1);
            args.obtain(CTextString("filename1"))->value.setText(fileName);
            args.obtain(CTextString("extension1"))->value.setText(extension);
        } else {
            args.obtain(CTextString("filename"))->value.setText(fileName);
            args.obtain(CTextString("extension"))->value.setText(extension);
        }
    } else {
        // With several paths the first is the folder and the rest are names in it. "/x", "a.wav",
        // "", "b" with the default "wav" give the path "/x/", filename1 "a.wav", filename2 "b.wav"
        // and a filecount of 2: empty names are skipped and use up no number.
        path.appendNarrow("/");
        std::int32_t n = 0;
        for (std::uint32_t i = 1; i < paths.count(); ++i) {
            if (paths[i].empty())
                continue;
            CTextString fileName = paths[i], extension;
            nameAndExtension(fileName, extension, request.defaultExtension);
            ++n;
            const CTextString number = CTextString::fromInteger(n, 0, 10);
            CTextString nameKey("filename"), extKey("extension");
            nameKey.append(number);
            extKey.append(number);
            args.obtain(nameKey)->value.setText(fileName);
            args.obtain(extKey)->value.setText(extension);
        }
        args.obtain(CTextString("filecount"))->value.setInteger(n);
    }
    args.obtain(CTextString("path"))->value.setText(path);
}

void CFileDialog::sendResult(std::int32_t id, const CTextStringArray& paths)
{
    Entry entry;
    if (!entryOf(id, entry))
        return;
    if (paths.count() > 0 && !paths[0].empty()) {
        CAttrMap args;
        resultArgs(entry.request, paths, args);
        CTextString item;
        // Stored before the event is raised, so a listener that at once asks for another dialog
        // with the same key starts in the new folder. A failure to write the string is only
        // logged, and the result is still delivered.
        if (CAppData* store = folderStore(entry.request.folderItem, item)) {
            CWriteSeqBuffer out;
            if (CError* error = out.writeString(getMapText(args, "path"))) {
                logError(error);
                delete error;
            } else {
                CByteArray bytes;
                out.detachData(bytes);
                store->writeData(item, bytes, &state(), blockId("adat"));
            }
        }
        // Through the requester's bridge: its listeners run from the loop,
        // not under the registry lock notifyById holds.
        CError* error = nullptr;
        CNotifyServer::notifyById(entry.serverId, entry.senderName, entry.request.resultEvent, args, &error);
        if (error) {
            logError(error);
            delete error;
        }
    }
    // Reached with or without a path, so a cancelled request gives up its place too.
    closeDialog(id);
}

void CFileDialog::closeDialog(std::int32_t id)
{
    State& s = state();
    CCriticalSectionLock hold(s.lock);
    // An id that is unknown or already closed is ignored, so closing twice does no harm.
    if (auto* e = s.pending.find(id)) {
        delete e->value;
        s.pending.erase(id);
    }
}

std::int32_t CFileDialog::pendingCount()
{
    State& s = state();
    CCriticalSectionLock hold(s.lock);
    return std::int32_t(s.pending.size());
}

} // namespace nrv
