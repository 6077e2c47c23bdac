/*
 * Keeps a bank list, a preset list and their buttons in step with the stored user banks and the
 * program names reported by an audio registry. init() reads the attributes and initChilds() finds
 * the views, subscribes to them and loads the banks. From then on, selection changes, registry
 * updates and store changes all lead to onPresetUpdate(), which rebuilds both lists from the
 * shared state and then sets the buttons. Edits reach the store through saveSharedBanks(), which
 * reads the stored banks back when a write fails. unlistenAll() remembers the selection before it
 * lets go of the subscriptions.
 */
#include "UI/Presets/CPresetManager.h"
#include "Core/CHandlerThunk.h"

#include "Audio/Params/CAudioParamRegistry.h"
#include "Core/CDebugLog.h"
#include "Core/CMemoryReader.h"
#include "Core/CSharedAttribute.h"
#include "Core/CWriteSeqBuffer.h"
#include "UI/Params/CDynListPresets.h"
#include "UI/Params/CParamGroupSelector.h"
#include "UI/Text/CTextView.h"

namespace nrv {

namespace {
// A handler's declaration: the anchor line plus its offset.
template <int Offset> constexpr CHandlerSite kHandlerSite{"libnrv/Sources/UI/Presets/CPresetManager.h",
                                                          CPresetManager::kPresetManagerHandlersLine + 1 + Offset};
constexpr const char* kSourcePath = "libnrv/Sources/UI/CPresetManager";
/// "[N/A]" marks an item that cannot be selected; "(n/a) " tells why.
constexpr const char* kNotAvailable = "[N/A](n/a) ";

// Replaces both the shared and the local store for all managers while set. It is not owned here,
// so it must outlive its use or be reset to null.
CAppData* gStoreOverride = nullptr;
CPresetManager::FileDialogOpener gFileDialogOpener = nullptr;

std::uint64_t topicOf(const CTextString& name)
{
    return std::uint64_t(reinterpret_cast<std::uintptr_t>(&name));
}

// Takes ownership: logs the error and frees it. It is for callers that cannot return an error or
// should carry on after one; null is accepted.
void dropError(CError* error)
{
    if (error) {
        logError(error);
        delete error;
    }
}

// Child names of the buttons. findButtons() in initChilds() stores them at consecutive indexes
// from kBankAdd and kPresetAdd, so their order must agree with those indexes and with the table in
// updateButtonStates().
const char* const kBankButtons[] = {"add", "delete", "load", "save"};
const char* const kPresetButtons[] = {"add", "delete", "replace", "load", "save", "activate", "set-default"};
} // namespace

void CPresetManagerListListener::onUpdate(const CUpdateRecord&)
{
    // The store may be written on any thread: the reload runs on the manager's.
    CAttrMap args;
    // The event is registered below and ends in onSharedBanksUpdate(), which reads the banks
    // again.
    CObject::sendBridgedEvent(owner(), CTextString(), CTextString("shared-banks-update"), args);
}

void CPresetManager::setFileDialogOpener(FileDialogOpener opener)
{
    gFileDialogOpener = opener;
}

CPresetManager::FileDialogOpener CPresetManager::fileDialogOpener()
{
    return gFileDialogOpener;
}

// Passing null goes back to the application's own data.
void CPresetManager::setStoreOverride(CAppData* store)
{
    gStoreOverride = store;
}

CObject* CPresetManager::create()
{
    return new CPresetManager;
}

// The number in kHandlerSite is a line offset in the header, so a line inserted among the handler
// declarations shifts the numbers after it. The numbers are not a plain count:
// "preset-set-default" has 18 and "preset-update" has 20.
void CPresetManager::registerHandlers(CClassRecord& record)
{
    CFrame::registerHandlers(record);
    record.addArgEvent("bank-add", &argHandlerThunk<CPresetManager, &CPresetManager::onBankAdd, kHandlerSite<0>>);
    record.addEvent("bank-can-rename",
                    &plainHandlerThunk<CPresetManager, &CPresetManager::onBankCanRename, kHandlerSite<1>>);
    record.addEvent("bank-delete", &plainHandlerThunk<CPresetManager, &CPresetManager::onBankDelete, kHandlerSite<2>>);
    record.addEvent("bank-load", &plainHandlerThunk<CPresetManager, &CPresetManager::onBankLoad, kHandlerSite<3>>);
    record.addEvent("bank-rename", &plainHandlerThunk<CPresetManager, &CPresetManager::onBankRename, kHandlerSite<4>>);
    record.addEvent("bank-save", &plainHandlerThunk<CPresetManager, &CPresetManager::onBankSave, kHandlerSite<5>>);
    record.addArgEvent("perform-bank-load",
                       &argHandlerThunk<CPresetManager, &CPresetManager::onPerformBankLoad, kHandlerSite<6>>);
    record.addArgEvent("perform-bank-save",
                       &argHandlerThunk<CPresetManager, &CPresetManager::onPerformBankSave, kHandlerSite<7>>);
    record.addArgEvent("perform-preset-load",
                       &argHandlerThunk<CPresetManager, &CPresetManager::onPerformPresetLoad, kHandlerSite<8>>);
    record.addArgEvent("perform-preset-save",
                       &argHandlerThunk<CPresetManager, &CPresetManager::onPerformPresetSave, kHandlerSite<9>>);
    record.addEvent("preset-activate",
                    &plainHandlerThunk<CPresetManager, &CPresetManager::onPresetActivate, kHandlerSite<10>>);
    record.addArgEvent("preset-add", &argHandlerThunk<CPresetManager, &CPresetManager::onPresetAdd, kHandlerSite<11>>);
    record.addEvent("preset-can-rename",
                    &plainHandlerThunk<CPresetManager, &CPresetManager::onPresetCanRename, kHandlerSite<12>>);
    record.addEvent("preset-delete",
                    &plainHandlerThunk<CPresetManager, &CPresetManager::onPresetDelete, kHandlerSite<13>>);
    record.addEvent("preset-load", &plainHandlerThunk<CPresetManager, &CPresetManager::onPresetLoad, kHandlerSite<14>>);
    record.addArgEvent("preset-rename",
                       &argHandlerThunk<CPresetManager, &CPresetManager::onPresetRename, kHandlerSite<15>>);
    record.addEvent("preset-replace",
                    &plainHandlerThunk<CPresetManager, &CPresetManager::onPresetReplace, kHandlerSite<16>>);
    record.addEvent("preset-save", &plainHandlerThunk<CPresetManager, &CPresetManager::onPresetSave, kHandlerSite<17>>);
    record.addEvent("preset-set-default",
                    &plainHandlerThunk<CPresetManager, &CPresetManager::onPresetSetDefault, kHandlerSite<18>>);
    record.addEvent("preset-update",
                    &plainHandlerThunk<CPresetManager, &CPresetManager::onPresetUpdate, kHandlerSite<20>>);
    record.addEvent("shared-banks-update",
                    &plainHandlerThunk<CPresetManager, &CPresetManager::onSharedBanksUpdate, kHandlerSite<21>>);
}

CPresetManager::CPresetManager() = default;

CPresetManager::~CPresetManager()
{
    // Stops store notifications before the members go, also when unlistenAll() has not run.
    mListListener.listen(nullptr, 0);
    // The requests are held as raw pointers owned by the manager, so each value is deleted before
    // clear() drops the entries.
    for (auto* e = mRequests.first(); e; e = mRequests.next(e))
        delete e->value;
    mRequests.clear();
}

// Adds the source path, line and view name to an error on its way up. restoreSelection() and
// raise() hand over their result without a check, so a null error has to come back as null.
CError* CPresetManager::located(CError* error, int line) const
{
    return passError(error, kSourcePath, line, getFullName());
}

// Depends on mIsGlobalData, which init() reads, so the choice is settled only after that.
CAppData& CPresetManager::store() const
{
    if (gStoreOverride)
        return *gStoreOverride;
    return mIsGlobalData ? appDataGlobal() : appDataLocal();
}

// The remembered selection goes here even when the banks are in the global data, so it is not
// shared along with them.
CAppData& CPresetManager::localStore() const
{
    return gStoreOverride ? *gStoreOverride : appDataLocal();
}

// Gives null while no registry is listened to; -1 in mRegistryListenerId stands for that state.
CAudioInterfaceClient* CPresetManager::client()
{
    return mRegistryListenerId == -1 ? nullptr : mInterfaceClient.getChecked();
}

CError* CPresetManager::init()
{
    if (CError* error = CFrame::init())
        return located(error, __LINE__);
    mIsCheckRouting = getAttrBool(CTextString("is-check-routing-compatibility"));
    mIsMidSide = getAttrBool(CTextString("is-mid-side"));
    mIsSidechain = getAttrBool(CTextString("is-sidechain"));
    mInterfaceClient.init(this, CTextString(), CTextString(), nullptr, CTextString("interface-client"));
    mInterfaceClient.isRequired = true;
    // The selector is optional, but once the attribute names one, failing to find it fails init().
    if (!getAttrText(CTextString("group-selector")).empty())
        if (CError* error = findObjectByAttr(CTextString("group-selector"), mGroupSelector))
            return located(error, __LINE__);
    mIsGlobalData = getAttrBool(CTextString("is-global-data"));
    // The manager listens to itself: an "on-..." event raised on it is answered by the matching
    // "perform-..." handler.
    const CTextString me = getFullName();
    listenObject(me, CTextString("on-bank-load"), CTextString("perform-bank-load"));
    listenObject(me, CTextString("on-bank-save"), CTextString("perform-bank-save"));
    listenObject(me, CTextString("on-preset-load"), CTextString("perform-preset-load"));
    listenObject(me, CTextString("on-preset-save"), CTextString("perform-preset-save"));
    return nullptr;
}

// The order matters: views first, then the subscriptions that need their names, then the registry
// and the store, and last the selection, which can be restored only into filled lists. A missing
// preset list is an error, whereas a missing bank list is allowed and limits the manager to the
// first user bank.
CError* CPresetManager::initChilds()
{
    if (CError* error = CFrame::initChilds())
        return located(error, __LINE__);
    auto find = [this](const CTextString& path) {
        CTextString full(".");
        full.append(path);
        return findObject(full);
    };
    mBankList = dynamic_cast<CTextView*>(find(getAttrText(CTextString("bank-list-path"))));
    mPresetList = dynamic_cast<CTextView*>(find(getAttrText(CTextString("preset-list-path"))));
    if (!mPresetList)
        return located(NRV_NEW_ERROR(CTextString("@nrvstr_CPresetManager_initChilds_NoPresetList No preset list view "
                                                 "found.")),
                       __LINE__);
    const CTextString presets = mPresetList->getFullName();
    listenObject(presets, CTextString("selected-paragraph-changed"), CTextString("preset-update"));
    listenObject(presets, CTextString("paragraph-dbl-clicked"), CTextString("preset-activate"));
    listenObject(presets, CTextString("paragraph-text-changed"), CTextString("preset-rename"));
    if (mBankList) {
        const CTextString banks = mBankList->getFullName();
        // The chosen bank decides which presets are listed, so a change of bank runs the same
        // refresh as a change of preset.
        listenObject(banks, CTextString("selected-paragraph-changed"), CTextString("preset-update"));
        listenObject(banks, CTextString("paragraph-text-changed"), CTextString("bank-rename"));
    }
    // With the path attribute "banks", the button "add" is looked up as ".banks.add". A button
    // that is absent or not a CView leaves a null entry, which updateButtonStates() skips.
    auto findButtons = [&](const char* pathAttr, const char* const* names, std::int32_t count, std::int32_t first) {
        const CTextString parent = getAttrText(CTextString(pathAttr));
        for (std::int32_t i = 0; i < count; ++i) {
            CTextString path = parent;
            path.appendNarrow(".");
            path.appendNarrow(names[i]);
            mButtons[first + i] = dynamic_cast<CView*>(find(path));
        }
    };
    findButtons("bank-buttons-path", kBankButtons, 4, kBankAdd);
    findButtons("preset-buttons-path", kPresetButtons, 7, kPresetAdd);
    const CTextString registry = getAttrText(CTextString("param-registry"));
    if (!registry.empty())
        if (CAudioInterfaceClient* c = mInterfaceClient.getChecked())
            mRegistryListenerId = c->listenRegistry(registry, this);
    mStoreName = getAttrText(CTextString("store-name"));
    if (!mStoreName.empty())
        mListListener.listen(&store(), topicOf(mStoreName));
    // Damaged or unreadable banks are logged and do not stop the view from opening. The refresh
    // below is still needed, because loadSharedBanks() returns without one when there is no store
    // name or no data.
    dropError(loadSharedBanks(true));
    if (CError* error = onPresetUpdate())
        return located(error, __LINE__);
    if (mBankList)
        if (CError* error = restoreSelection())
            return located(error, __LINE__);
    return nullptr;
}

void CPresetManager::unlistenAll()
{
    // Must come first, while both lists can still be asked for their selected rows.
    if (mBankList && mPresetList)
        storeSelection();
    mListListener.listen(nullptr, 0);
    if (mRegistryListenerId != -1)
        if (CAudioInterfaceClient* c = mInterfaceClient.resolve())
            c->unlistenRegistry(mRegistryListenerId);
    // Resetting the id keeps a second call from unlistening again and makes client() return null.
    mRegistryListenerId = -1;
    CFrame::unlistenAll();
}

// Factory names and program names arrive in separate updates. A factory update leaves the current
// program alone, and either kind refreshes the lists.
void CPresetManager::onRegistryUpdate(bool factory, const CTextString& registryId, const CTextStringArray& names,
                                      std::int32_t current)
{
    mRegistryId = registryId;
    if (factory) {
        mFactoryNames = names;
    } else {
        mProgramNames = names;
        mCurrentProgram = current;
    }
    dropError(onPresetUpdate());
}

CTextString CPresetManager::stripNamePrefix(const CTextString& name)
{
    CTextString prefix, rest;
    name.splitPrefix(prefix, rest);
    return rest;
}

// Without a bank list this reports the first user bank, so selectedUserBank() and the button
// states work as if that bank were selected.
std::int32_t CPresetManager::bankParagraph() const
{
    return mBankList ? mBankList->editor()->selectedParagraph : kFirstUserBank;
}

std::int32_t CPresetManager::presetParagraph() const
{
    return mPresetList ? mPresetList->editor()->selectedParagraph : -1;
}

// Turns the selected row into an index into mUserBanks. The two fixed rows come first, so row 3 is
// user bank 1. A fixed row, no selection or a row past the last bank gives -1.
std::int32_t CPresetManager::selectedUserBank() const
{
    const std::int32_t bank = bankParagraph() - kFirstUserBank;
    return bank >= 0 && bank < std::int32_t(mUserBanks.size()) ? bank : -1;
}

// Accepts a null list or one without an editor, so callers need not check for the optional bank
// list.
void CPresetManager::selectQuietly(CTextView* list, std::int32_t paragraph)
{
    if (list && list->editor())
        list->editor()->selectParagraph(paragraph);
}

CError* CPresetManager::openEditBox(CTextView* list)
{
    // Asking first (the list's "editbox-can-rename-event" on its target)
    // lets the manager refuse fixed names.
    return list->requestEditBox(-1, true);
}

// ---- the store ---------------------------------------------------------------

CError* CPresetManager::loadSharedBanks(bool reread)
{
    // No store name means that the banks live in memory only, which is not an error.
    if (mStoreName.empty())
        return nullptr;
    CByteArray bytes;
    store().readData(mStoreName, bytes, blockId("alst"), reread);
    // With nothing stored, mUserBanks remains as it is and no refresh runs.
    if (bytes.empty())
        return nullptr;
    // The banks read before a damaged one stay listed.
    CError* error = CDynListPresets::readBankList(bytes, mUserBanks);
    // Runs even after a read error, so that the banks that could be read are shown. Only one error
    // can be returned: the read error wins and the refresh error is freed.
    CError* refresh = onPresetUpdate();
    if (error) {
        delete refresh;
        return located(error, __LINE__);
    }
    return refresh ? located(refresh, __LINE__) : nullptr;
}

// Writes the whole list as one block and tells whether it was stored. Without a store name it
// reports success, as there is nothing to write.
bool CPresetManager::saveSharedBanks()
{
    if (mStoreName.empty())
        return true;
    CWriteSeqBuffer out;
    // The block is the bank count followed by the banks in order. The first error ends the loop.
    CError* error = out.writeUInt32(std::uint32_t(mUserBanks.size()));
    for (std::size_t i = 0; !error && i < mUserBanks.size(); ++i)
        error = mUserBanks[i]->save(out);
    CByteArray bytes;
    out.detachData(bytes);
    // A store cut short would reach every instance: a bank that does not
    // write leaves the stored list as it was.
    bool written = false;
    if (error)
        dropError(error);
    else
        written = store().writeData(mStoreName, bytes, this, blockId("alst"));
    // Reached for a failed encoding as well as a refused write. The reload may change mUserBanks,
    // so a caller that gets false must not go on using bank indexes or references it took earlier.
    if (!written) {
        dropError(raise("error-store-save"));
        // The banks in memory changed; the store holds what is true.
        dropError(loadSharedBanks(true));
    }
    return written;
}

// The default preset is an item of its own beside the bank list. If it cannot be encoded, the
// error is logged and the stored one is left untouched.
void CPresetManager::writeDefaultPreset(const CAudioPreset& preset)
{
    CWriteSeqBuffer out;
    if (CError* error = preset.save(out)) {
        dropError(error);
        return;
    }
    CByteArray bytes;
    out.detachData(bytes);
    if (!store().writeData(CTextString("default-preset"), bytes, this, blockId("aprs")))
        dropError(raise("error-store-save"));
}

// Saves the two selected rows as text: bank row 2 and preset row 5 become "2 5". With no preset
// selected the text is "2 -1", which restoreSelection() turns down.
void CPresetManager::storeSelection()
{
    CTextString text = CTextString::fromInteger(bankParagraph(), 0, 10);
    text.appendNarrow(" ");
    text.append(CTextString::fromInteger(presetParagraph(), 0, 10));
    CWriteSeqBuffer out;
    if (CError* error = out.writeString(text)) {
        dropError(error);
        return;
    }
    CByteArray bytes;
    out.detachData(bytes);
    localStore().writeData(CTextString("preset-manager-selection"), bytes, this, blockId("dstr"));
}

// A remembered selection is a convenience, so missing, unreadable or outdated data leaves the
// present selection and returns no error.
CError* CPresetManager::restoreSelection()
{
    CByteArray bytes;
    localStore().readData(CTextString("preset-manager-selection"), bytes, blockId("dstr"), false);
    CTextString text;
    if (!bytes.empty()) {
        CMemoryReader in(bytes);
        // Text that cannot be read is emptied, which then fails the test for two pieces.
        if (discardError(in.readString(text)))
            text = CTextString();
    }
    CTextStringArray pieces;
    text.split(pieces, std::uint32_t(' '), true, true);
    if (pieces.count() != 2)
        return nullptr;
    const std::int32_t bank = pieces[0].toInt(0);
    bool isNumber = false;
    const std::int32_t preset = pieces[1].toInt(0, &isNumber);
    // The bank row is checked against the present list, since banks may have been deleted since it
    // was saved.
    if (bank < 0 || bank >= mBankList->editor()->paragraphCount() || (isNumber && preset < 0))
        return nullptr;
    selectQuietly(mBankList, bank);
    // The preset row is left pending rather than selected now, because the registry may not have
    // delivered its names yet. onPresetUpdate() applies it once the list has items. A second piece
    // that is not a number means the first preset.
    mPendingPresetSelection = isNumber ? preset : 0;
    return located(onPresetUpdate(), __LINE__);
}

// ---- the refresh --------------------------------------------------------------

void CPresetManager::listUserBankPresets(std::int32_t bank, CTextStringArray& items)
{
    // An index outside the banks adds nothing, so with no user banks the preset list is simply
    // empty.
    if (bank < 0 || bank >= std::int32_t(mUserBanks.size()))
        return;
    const CAudioPresetBank& b = *mUserBanks[std::size_t(bank)];
    for (std::int32_t i = 0; i < b.count(); ++i) {
        const CAudioPreset& preset = *b.preset(i);
        CTextString item = stripNamePrefix(preset.name);
        // An incompatible preset is marked but still listed, so that a row number in the list
        // remains the preset's index in its bank.
        if (mIsCheckRouting && !CAudioParamRegistry::isRoutingCompatible(preset, mIsMidSide, mIsSidechain)) {
            CTextString marked(kNotAvailable);
            marked.append(item);
            item = marked;
        }
        items.add(item);
    }
}

// The one refresh behind all changes. It rebuilds the banks, then the presets of the selected
// bank, then the mark of the current program, any pending selection, the buttons and finally a
// requested rename. Each step reads what the earlier ones have settled, so the order must be kept.
CError* CPresetManager::onPresetUpdate()
{
    // There is nothing to refresh until initChilds() has found the list.
    if (!mPresetList)
        return nullptr;
    // The old mark belongs to the previous rows. It is set again below when the session bank is
    // shown.
    mPresetList->editor()->setActiveParagraph(-1);
    CTextStringArray items;
    bool markCurrent = false;
    if (mBankList) {
        CTextStringArray banks;
        banks.add(CTextString("Session Bank"));
        banks.add(CTextString("Factory ROM"));
        for (const auto& bank : mUserBanks)
            banks.add(bank->name);
        // The selection is carried over by row number, not by name, so it can land on another bank
        // if rows above it came or went.
        const std::int32_t keep = mBankList->editor()->selectedParagraph;
        if (CError* error = mBankList->setParagraphs(banks))
            return located(error, __LINE__);
        selectQuietly(mBankList, keep);
        if (CError* error = mBankList->validateSelection(false))
            return located(error, __LINE__);
        // Read again after validateSelection() rather than taken from keep, which may no longer be
        // a valid row.
        const std::int32_t paragraph = bankParagraph();
        if (paragraph >= kFirstUserBank) {
            listUserBankPresets(paragraph - kFirstUserBank, items);
        } else if (mRegistryListenerId != -1) {
            // Row numbers are the registry's program numbers here, which is why mCurrentProgram
            // can serve directly as the row to mark.
            const CTextStringArray& names = paragraph == kFactoryRom ? mFactoryNames : mProgramNames;
            for (std::uint32_t i = 0; i < names.count(); ++i)
                items.add(stripNamePrefix(names[i]));
            markCurrent = paragraph == kSessionBank;
        }
    } else {
        listUserBankPresets(0, items);
    }
    const std::int32_t keep = presetParagraph();
    // updateButtonStates() relies on this count to tell an empty list from a filled one.
    mPresetItemCount = std::int32_t(items.count());
    if (CError* error = mPresetList->setParagraphs(items))
        return located(error, __LINE__);
    selectQuietly(mPresetList, keep);
    if (CError* error = mPresetList->validateSelection(false))
        return located(error, __LINE__);
    if (markCurrent) {
        mPresetList->editor()->setActiveParagraph(mCurrentProgram);
        // A program chosen elsewhere (the title bar's arrows, the host) may
        // lie below the list's visible rows: its mark is brought into
        // sight when it moves, never on a refresh that left it in place,
        // so that the user's own scrolling stays.
        if (mCurrentProgram != mMarkedProgram && mCurrentProgram >= 0)
            if (CError* error = mPresetList->scrollIntoSight(mCurrentProgram))
                return located(error, __LINE__);
    }
    // Showing another bank resets this to -1, so coming back to the session bank scrolls to the
    // current program even if it has not changed.
    mMarkedProgram = markCurrent ? mCurrentProgram : -1;
    // An empty list leaves the selection pending for a later refresh. Once there are items it is
    // used up: pending row 5 in a list of 3 is dropped, not clamped.
    if (mPendingPresetSelection >= 0 && items.count() > 0) {
        if (mPendingPresetSelection < std::int32_t(items.count())) {
            selectQuietly(mPresetList, mPendingPresetSelection);
            mPresetList->requestScrollToSelection();
        }
        mPendingPresetSelection = -1;
    }
    // Comes after all selection and mark changes, since the states depend on the selected and the
    // active row.
    updateButtonStates();
    // The rename waits until here because the row to edit has to be in the list first. The flag is
    // cleared before the box opens, so a refresh caused by opening it does not open another.
    if (mRenameBankNext && mBankList) {
        mRenameBankNext = false;
        if (CError* error = openEditBox(mBankList))
            return located(error, __LINE__);
    }
    if (mRenamePresetNext) {
        mRenamePresetNext = false;
        if (CError* error = openEditBox(mPresetList))
            return located(error, __LINE__);
    }
    return nullptr;
}

// Adding needs a user bank, deleting and replacing also a chosen preset, while saving, activating
// and setting the default need just the chosen preset.
void CPresetManager::updateButtonStates()
{
    const std::int32_t bank = bankParagraph();
    const bool userBank = bank >= kFirstUserBank;
    const bool chosen = mPresetItemCount > 0 && presetParagraph() != -1;
    // In the session bank a preset can be loaded only into the active program's row. In a user
    // bank no chosen preset is needed, and without a bank list the button is always disabled.
    const bool loadable = (mBankList && userBank) || (mBankList && bank == kSessionBank && chosen &&
                                                      presetParagraph() == mPresetList->editor()->activeParagraph());
    // Indexed like mButtons: four bank buttons, then seven preset buttons. A new button needs its
    // entry at the same position here and in the name tables.
    const bool disabled[kButtonCount] = {
        false,                // bank add
        !userBank,            // bank delete
        false,                // bank load
        false,                // bank save
        !userBank,            // preset add
        !userBank || !chosen, // preset delete
        !userBank || !chosen, // preset replace
        !loadable,            // preset load
        !chosen,              // preset save
        !chosen,              // preset activate
        !chosen,              // preset set-default
    };
    for (std::int32_t i = 0; i < kButtonCount; ++i)
        if (mButtons[i])
            dropError(mButtons[i]->setDisabled(disabled[i]));
}

// Errors are logged and the event itself succeeds. Unlike the first load and the one after a
// failed save, this one passes false for reread.
CError* CPresetManager::onSharedBanksUpdate()
{
    dropError(loadSharedBanks(false));
    return nullptr;
}

// Runs the command of that name on the manager and returns its error with the location added; the
// callers here drop it, as they are already dealing with a failure.
CError* CPresetManager::raise(const char* event)
{
    return located(runCommand(CTextString(event)), __LINE__);
}

} // namespace nrv
