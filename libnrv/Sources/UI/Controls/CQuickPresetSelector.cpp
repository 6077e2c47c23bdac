/*
 * Ties a button's title, its popup rows and a preset file dialog to one parameter registry.
 * initChilds() joins the registry, then reads two stored bank lists whose first banks give the
 * rows; a store update reads them again. A popup choice and a step both end in onPopupResult(),
 * which activates the preset through the interface client. Saving takes two stages: a request with
 * an id goes out, and onPresetData() writes the file whose path waits under that id. The listener
 * id from the registry links all of this, and while it is -1 no preset is activated or requested.
 */
#include "UI/Controls/CQuickPresetSelector.h"
#include "Core/CHandlerThunk.h"

#include "Core/CDebugLog.h"
#include "Core/CMemoryReader.h"
#include "Core/CSharedAttribute.h"
#include "UI/Window/CFileDialog.h"
#include "UI/Params/CDynListPresets.h"
#include "UI/Params/CUIParam.h"

namespace nrv {

namespace {
// A handler's declaration: the anchor line plus its offset.
template <int Offset>
constexpr CHandlerSite kHandlerSite{"libnrv/Sources/UI/Controls/CQuickPresetSelector.h",
                                    CQuickPresetSelector::kQuickPresetSelectorHandlersLine + 1 + Offset};
constexpr const char* kSourcePath = "libnrv/Sources/UI/Controls/CQuickPresetSelector";

CAppData* gStoreOverride = nullptr;

std::uint64_t topicOf(const CTextString& name)
{
    return std::uint64_t(reinterpret_cast<std::uintptr_t>(&name));
}

// Ends an error where no caller can take it: it is logged, then freed. Null means success and does
// nothing.
void dropError(CError* error)
{
    if (error) {
        logError(error);
        delete error;
    }
}

// Matches the pattern from p against the text from t; both must be used up together, so a pattern
// without stars has to fit the whole text.
bool wildcardAt(const CTextString& text, std::uint32_t t, const CTextString& pattern, std::uint32_t p)
{
    while (p < pattern.length()) {
        const std::uint32_t c = pattern.at(p);
        if (c == '*') {
            // A star tries each run, the empty one first and the whole rest last, hence the <=.
            // For "Init 2" and "I*2", k starts at 1 and succeeds at 5, where "2" matches and the
            // text ends.
            for (std::uint32_t k = t; k <= text.length(); ++k)
                if (wildcardAt(text, k, pattern, p + 1))
                    return true;
            return false;
        }
        // The length test comes first, so at() is not asked for a character past the end. It also
        // makes "?" need a character to stand for.
        if (t >= text.length() || (c != '?' && c != text.at(t)))
            return false;
        ++t;
        ++p;
    }
    // Text left over is a mismatch, so an empty pattern matches only an empty text.
    return t == text.length();
}
} // namespace

void CQuickPresetSelectorListListener::onUpdate(const CUpdateRecord&)
{
    // Passes the change on as an event instead of reading the store here; registerHandlers() ties
    // that event to reloadLists().
    CAttrMap args;
    CObject::sendBridgedEvent(owner(), CTextString(), CTextString("shared-banks-update"), args);
}

void CQuickPresetSelector::setStoreOverride(CAppData* store)
{
    gStoreOverride = store;
}

bool CQuickPresetSelector::matchesWildcard(const CTextString& text, const CTextString& pattern)
{
    return wildcardAt(text, 0, pattern, 0);
}

void CQuickPresetSelector::registerHandlers(CClassRecord& record)
{
    CButton::registerHandlers(record);
    // The kHandlerSite numbers follow the order of declaration below the header's anchor line, not
    // the order of registration here, so 3 comes before 2. A declaration moved there needs its
    // number changed here.
    record.addAttrHandler(
        "forced-title",
        &attrHandlerThunk<CQuickPresetSelector, &CQuickPresetSelector::attrForcedTitle, kHandlerSite<0>>);
    // Both attributes decide the same title, so they share one handler and its site.
    record.addAttrHandler(
        "forced-title-filter",
        &attrHandlerThunk<CQuickPresetSelector, &CQuickPresetSelector::attrForcedTitle, kHandlerSite<0>>);
    record.addEvent("load-preset",
                    &plainHandlerThunk<CQuickPresetSelector, &CQuickPresetSelector::openLoadDialog, kHandlerSite<1>>);
    record.addArgEvent("perform-load-preset",
                       &argHandlerThunk<CQuickPresetSelector, &CQuickPresetSelector::loadPresetFile, kHandlerSite<3>>);
    record.addEvent("save-preset",
                    &plainHandlerThunk<CQuickPresetSelector, &CQuickPresetSelector::openSaveDialog, kHandlerSite<2>>);
    record.addArgEvent(
        "perform-save-preset",
        &argHandlerThunk<CQuickPresetSelector, &CQuickPresetSelector::requestPresetForSave, kHandlerSite<4>>);
    record.addEvent("shared-banks-update",
                    &plainHandlerThunk<CQuickPresetSelector, &CQuickPresetSelector::reloadLists, kHandlerSite<5>>);
}

CQuickPresetSelector::~CQuickPresetSelector()
{
    // Repeats what unlistenAll() does, for a selector destroyed without that call.
    mStoredListener.listen(nullptr, 0);
    mUserListener.listen(nullptr, 0);
    // The map holds plain pointers, so the paths of saves that got no answer are freed by hand.
    for (auto* e = mPendingSaves.first(); e; e = mPendingSaves.next(e))
        delete e->value;
}

CAppData& CQuickPresetSelector::store() const
{
    // The override wins over "is-global-data". Otherwise the choice rests on mIsGlobalData, which
    // init() has to read before initChilds() listens to the store and loads from it.
    if (gStoreOverride)
        return *gStoreOverride;
    return mIsGlobalData ? appDataGlobal() : appDataLocal();
}

CError* CQuickPresetSelector::init()
{
    // The slot must exist before the button's children register.
    mTitleSlot = registerUIParam(CTextString(".ui-param-title"), false);
    if (CError* error = CButton::init())
        return passError(error, kSourcePath, __LINE__, getFullName());
    mClient.init(this, CTextString(), CTextString(), nullptr, CTextString("interface-client"));
    mClient.isRequired = true;
    mIsGlobalData = getAttrBool(CTextString("is-global-data"));
    const CTextString me = getFullName();
    // The selector listens to itself: the dialog's result event, named in openDialog(), becomes
    // the "perform-" event whose handler does the work. The names in both places must agree.
    listenObject(me, CTextString("on-load-preset"), CTextString("perform-load-preset"));
    listenObject(me, CTextString("on-save-preset"), CTextString("perform-save-preset"));
    return nullptr;
}

CError* CQuickPresetSelector::initChilds()
{
    if (CError* error = CButton::initChilds())
        return passError(error, kSourcePath, __LINE__, getFullName());
    // Without a registry name or a client mListenerId stays -1: the lists still load and show, but
    // choosing a row does nothing.
    const CTextString registry = getAttrText(CTextString("param-registry"));
    if (!registry.empty())
        if (CAudioInterfaceClient* client = mClient.getChecked())
            mListenerId = client->listenRegistry(registry, this);
    mStoreName = getAttrText(CTextString("store-name"));
    mUserStoreName = getAttrText(CTextString("store-name-user"));
    if (!mStoreName.empty())
        mStoredListener.listen(&store(), topicOf(mStoreName));
    if (!mUserStoreName.empty())
        mUserListener.listen(&store(), topicOf(mUserStoreName));
    // A list that cannot be read costs only its rows: the error is logged and the control still
    // starts.
    dropError(loadList(mStoreName, false, true));
    dropError(loadList(mUserStoreName, true, true));
    // A success passed on must stay one: passError would make it an
    // error that has only locations.
    if (CError* error = updateTitle())
        return passError(error, kSourcePath, __LINE__, getFullName());
    return nullptr;
}

void CQuickPresetSelector::unlistenAll()
{
    mStoredListener.listen(nullptr, 0);
    mUserListener.listen(nullptr, 0);
    if (mListenerId != -1)
        if (CAudioInterfaceClient* client = mClient.resolve())
            client->unlistenRegistry(mListenerId);
    // Back to -1, so a second call does not give up the same id twice and later choices are
    // ignored.
    mListenerId = -1;
    CButton::unlistenAll();
}

CTextString CQuickPresetSelector::titleText()
{
    // Stays empty when the parameter is missing or not connected.
    CTextString text;
    if (CUIParam* param = getUIParam(mTitleSlot))
        if (param->getIsConnected())
            param->getText(0, text, -1);
    return text;
}

CError* CQuickPresetSelector::attrForcedTitle(CAttrValue*)
{
    // The value passed in is not needed, as updateTitle() reads both attributes afresh.
    return updateTitle();
}

CError* CQuickPresetSelector::updateTitle()
{
    const CTextString forced = getAttrText(CTextString("forced-title"));
    // With no title parameter the forced title is shown as it is, and the filter is not looked at.
    CTextString title = forced;
    if (getUIParam(mTitleSlot)) {
        title = titleText();
        // With "forced-title" set to "Presets" and the filter to "Init*", a parameter text of
        // "Init 1" shows "Presets" while "Bass" stays "Bass". An empty filter lets the forced
        // title replace only an empty text.
        if (!forced.empty() && matchesWildcard(title, getAttrText(CTextString("forced-title-filter"))))
            title = forced;
    }
    if (CError* error = setAttrText(CTextString("title"), title, true))
        return passError(error, kSourcePath, __LINE__, getFullName());
    return nullptr;
}

CError* CQuickPresetSelector::onUIParamChange(const Change& change)
{
    if (CError* error = CButton::onUIParamChange(change))
        return passError(error, kSourcePath, __LINE__, getFullName());
    // Changes of the button's other parameters do not touch the title.
    if (change.slot == mTitleSlot)
        return updateTitle();
    return nullptr;
}

CError* CQuickPresetSelector::loadList(const CTextString& name, bool user, bool reread)
{
    // An unnamed store, like one that gives no bytes below, leaves the banks and names as they
    // were.
    if (name.empty())
        return nullptr;
    CByteArray bytes;
    store().readData(name, bytes, blockId("alst"), reread);
    if (bytes.empty())
        return nullptr;
    Banks& banks = user ? mUserBanks : mStoredBanks;
    // The reader checks every count against the bytes left; the banks read
    // before a damaged one stay.
    CError* error = CDynListPresets::readBankList(bytes, banks);
    // A reading error does not return at once: the banks that were read still fill the names, and
    // the error is passed on at the end.
    if (!banks.empty()) {
        CTextStringArray& names = user ? mUserPresetNames : mPresetNames;
        names.clear();
        const CAudioPresetBank& first = *banks[0];
        // Name i belongs to preset i of the first bank. onPopupResult() uses a row's index on that
        // bank directly, so leaving out or sorting names here would activate the wrong preset.
        for (std::int32_t i = 0; i < first.count(); ++i)
            names.add(CDynListPresets::displayName(first.preset(i)->name));
        if (CError* notified = notify(CTextString("dynamic-list-updated"))) {
            // Only one error can be returned. The reading error is kept and the later one freed,
            // or it would leak.
            if (!error)
                error = notified;
            else
                delete notified;
        }
    }
    return error ? passError(error, kSourcePath, __LINE__, getFullName()) : nullptr;
}

CError* CQuickPresetSelector::reloadLists()
{
    dropError(loadList(mStoreName, false, false));
    dropError(loadList(mUserStoreName, true, false));
    return nullptr;
}

void CQuickPresetSelector::getItems(std::int32_t listId, CTextStringArray& items)
{
    if (listId != 0)
        return;
    for (std::uint32_t i = 0; i < mPresetNames.count(); ++i)
        items.add(mPresetNames[i]);
    if (mUserPresetNames.count() > 0) {
        // The separator takes up a row of its own, which getItemParams() has to count.
        items.add(CTextString(kSeparatorItem));
        for (std::uint32_t i = 0; i < mUserPresetNames.count(); ++i)
            items.add(mUserPresetNames[i]);
    }
}

CError* CQuickPresetSelector::getItemParams(std::int32_t listId, std::int32_t item, CAttrMap& args)
{
    args.clear();
    if (listId != 0 || item < 0)
        return nullptr;
    const std::int32_t stored = std::int32_t(mPresetNames.count());
    // With 3 stored names, rows 0 to 2 are stored, row 3 is the separator and row 4 is the first
    // user preset: 4 - 3 - 1 = 0.
    const bool user = item >= stored;
    setMapText(args, "selected-list", CTextString(user ? "preset-list-user" : "preset-list"));
    setMapText(args, "selected-index", CTextString::fromInteger(user ? item - stored - 1 : item, 0, 10));
    return nullptr;
}

CError* CQuickPresetSelector::onPopupResult(CAttrMap& args)
{
    if (CError* error = CButton::onPopupResult(args))
        return passError(error, kSourcePath, __LINE__, getFullName());
    if (!getUIParam(mTitleSlot))
        return NRV_NEW_ERROR(CTextString("@nrvstr_CQuickPresetSelector_onPopupResult_NoParam No 'title' parameter."));
    // A list name other than "preset-list-user", or none, means the stored banks.
    const Banks& banks = getMapText(args, "selected-list") == "preset-list-user" ? mUserBanks : mStoredBanks;
    if (mListenerId == -1 || banks.empty())
        return nullptr;
    bool ok = false;
    const std::int32_t index = getMapText(args, "selected-index").toInt(0, &ok);
    // An index that does not read as a number gives no preset, and the choice ends without an
    // error.
    const CAudioPreset* preset = ok ? banks[0]->preset(index) : nullptr;
    // The preset goes to the group the title shows; a title parameter that
    // has one value for every group leaves the choice to the current one.
    CUIParam* title = getUIParam(mTitleSlot);
    const CParamBridge* bridge = title->getIsConnected() ? title->getBridge() : nullptr;
    const std::int32_t group = bridge && bridge->isSingleGroup() ? -1 : title->getCurrentGroup();
    if (preset)
        if (CAudioInterfaceClient* client = mClient.getChecked())
            client->activatePreset(mListenerId, *preset, group);
    return nullptr;
}

CError* CQuickPresetSelector::selectAdjacentItem(std::int32_t step, bool combineChanges)
{
    if (!getUIParam(mTitleSlot))
        return NRV_NEW_ERROR(CTextString("@nrvstr_CQuickPresetSelector_selectNextItem_NoParam No 'title' "
                                         "parameter."));
    // The names are joined without a separator, so positions here differ from popup rows once the
    // user names begin.
    CTextStringArray joined = mPresetNames;
    for (std::uint32_t i = 0; i < mUserPresetNames.count(); ++i)
        joined.add(mUserPresetNames[i]);
    const std::int32_t n = std::int32_t(joined.count());
    const CTextString title = titleText();
    std::int32_t c = 0;
    // The place of the last step is kept while its name still equals the title. With names A, B,
    // B, C, a step from index 2 then reaches C; a search by name would find index 1 each time and
    // never get past the second B.
    if (mStepIndex >= 0 && mStepIndex < n && joined[std::uint32_t(mStepIndex)] == title) {
        c = mStepIndex;
    } else if (n > 0) {
        mStepIndex = 0;
        for (std::int32_t i = 0; i < n; ++i)
            if (joined[std::uint32_t(i)] == title) {
                c = i;
                break;
            }
    }
    // Going past either end lands on the opposite end, whatever the size of the step. With 5
    // names, 4 + 1 gives 0 and 0 - 1 gives 4.
    std::int32_t p = c + step;
    if (p < 0)
        p = n - 1;
    mStepIndex = p < n ? p : 0;
    const std::int32_t stored = std::int32_t(mPresetNames.count());
    CAttrMap args;
    setMapInteger(args, "index", mStepIndex);
    args.obtain(CTextString("combine-changes"))->value.setBoolean(combineChanges);
    const bool user = mStepIndex >= stored;
    setMapText(args, "selected-list", CTextString(user ? "preset-list-user" : "preset-list"));
    // No separator to take off here, unlike getItemParams(): with 3 stored names, position 3 is
    // user preset 0.
    setMapText(args, "selected-index", CTextString::fromInteger(user ? mStepIndex - stored : mStepIndex, 0, 10));
    // The arguments carry the same two "selected-" keys that getItemParams() writes and
    // onPopupResult() reads, so a step and a chosen row are handled alike.
    if (CError* error = runEvent(CTextString("popup-result"), args))
        return passError(error, kSourcePath, __LINE__, getFullName());
    return nullptr;
}

CError* CQuickPresetSelector::openDialog(bool save)
{
    CFileDialogRequest request;
    request.mode = save ? CFileDialogRequest::kSave : CFileDialogRequest::kOpen;
    request.filters.emplace_back(getAttrText(CTextString("preset-file-ext")),
                                 getAttrText(CTextString("preset-file-descr")));
    request.resultEvent = CTextString(save ? "on-save-preset" : "on-load-preset");
    request.folderItem = getAttrText(CTextString("preset-file-defpath"));
    // The proposed file name is the parameter's own text, not a forced title.
    if (save)
        request.fileName = titleText();
    if (CError* error = CFileDialog::createDialog(*this, request))
        return passError(error, kSourcePath, __LINE__, getFullName());
    return nullptr;
}

CError* CQuickPresetSelector::openLoadDialog()
{
    return openDialog(false);
}

CError* CQuickPresetSelector::openSaveDialog()
{
    return openDialog(true);
}

CError* CQuickPresetSelector::loadPresetFile(CAttrMap& args)
{
    const CTextString name = getMapText(args, "filename");
    if (name.empty())
        return nullptr;
    CTextString path = getMapText(args, "path");
    // Nothing is put between the two parts, so "path" has to end with its own separator.
    path.append(name);
    CAudioPreset preset;
    if (CError* error = preset.loadFile(path))
        return passError(error, kSourcePath, __LINE__, getFullName());
    CAudioInterfaceClient* client = mClient.getChecked();
    // The tests run from left to right, so the preset is sent only with a client and a registry. A
    // failure here is just logged, while a file that does not load returns its error above.
    if (!client || mListenerId == -1 || !client->activatePreset(mListenerId, preset, -1)) {
        logLine("Error loading preset", getFullName());
    }
    return nullptr;
}

CError* CQuickPresetSelector::requestPresetForSave(CAttrMap& args)
{
    const CTextString name = getMapText(args, "filename");
    if (name.empty())
        return nullptr;
    CAudioInterfaceClient* client = mClient.getChecked();
    if (!client || mListenerId == -1)
        return nullptr;
    // Makes room first: at most 15 entries stay, and the new one makes 16. Each path is freed
    // before its entry is erased, since the entry holds the only pointer to it.
    while (std::int32_t(mPendingSaves.size()) >= kMaxPendingSaves) {
        auto* oldest = mPendingSaves.first();
        delete oldest->value;
        mPendingSaves.erase(std::int32_t(oldest->key));
    }
    const std::int32_t id = mNextRequestId;
    // Ids run from 1 to 0x7FFFFFFF and then start at 1 again, which avoids a signed overflow.
    mNextRequestId = mNextRequestId == 0x7FFFFFFF ? 1 : mNextRequestId + 1;
    auto* path = new CTextString(getMapText(args, "path"));
    path->append(name);
    auto* entry = mPendingSaves.obtain(id);
    // A reused id could meet an entry that still waits, so its old path is freed before the new
    // one is set.
    delete entry->value;
    entry->value = path;
    // Sent last, so that an answer arriving during this call would already find its path.
    client->requestPreset(mListenerId, id, false, -1, -1);
    return nullptr;
}

CError* CQuickPresetSelector::onPresetData(std::int32_t requestId, const CAudioPreset& preset)
{
    // An id that is not in the map, such as one pushed out by newer saves, is ignored and writes
    // no file.
    auto* entry = mPendingSaves.find(requestId);
    if (!entry)
        return nullptr;
    // Written beside the file and renamed over it: a failed save keeps the
    // old file, and its entry waits (bounded) as the request stands.
    if (CError* error = preset.saveFile(*entry->value))
        return passError(error, kSourcePath, __LINE__, getFullName());
    // Reached only after a successful write.
    delete entry->value;
    mPendingSaves.erase(requestId);
    return nullptr;
}

} // namespace nrv
