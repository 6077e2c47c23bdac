// The preset manager's ".cpf" and ".cbf" files: the file dialog requests,
// the loads with their registry-id check and insertion place, the saves,
// and the error events the window's definitions turn into popups.
#include "UI/Presets/CPresetManager.h"

#include "UI/Window/CFileDialog.h"
#include "UI/Text/CTextView.h"

namespace nrv {

namespace {
constexpr const char* kSourcePath = "libnrv/Sources/UI/CPresetManager";
} // namespace

// Serves the four file commands. The chosen file is not returned here; it arrives later in the
// arguments of the event named in resultEvent.
CError* CPresetManager::openFileDialog(bool save, bool bank)
{
    CFileDialogRequest request;
    request.mode = save ? CFileDialogRequest::kSave : CFileDialogRequest::kOpen;
    // Only a save proposes a file name: with the prefix "My " and the selected paragraph "Lead" it
    // is "My Lead". With no valid selection the prefix stands alone.
    if (save) {
        CTextView* list = bank ? mBankList : mPresetList;
        const std::int32_t paragraph = bank ? bankParagraph() : presetParagraph();
        request.fileName = getAttrText(CTextString("filename-prefix"));
        if (list && paragraph >= 0 && paragraph < list->editor()->paragraphCount())
            request.fileName.append(list->editor()->paragraphText(paragraph));
    }
    if (bank)
        request.filters.emplace_back(CTextString("cbf"), CTextString("Compressed bank files"));
    else
        request.filters.emplace_back(CTextString("cpf"), CTextString("Compressed preset files"));
    // Direction and kind together choose the event, so saving a preset gives "on-preset-save"; the
    // folder item depends on the kind only.
    request.resultEvent =
        CTextString(bank ? (save ? "on-bank-save" : "on-bank-load") : (save ? "on-preset-save" : "on-preset-load"));
    request.folderItem = CTextString(bank ? "defpath-bank" : "defpath-preset");
    // The fallback lambda captures nothing, which lets it convert to the plain function pointer
    // type.
    FileDialogOpener opener = fileDialogOpener();
    if (!opener)
        opener = [](CObject& owner, const CFileDialogRequest& r) { return CFileDialog::createDialog(owner, r); };
    return passError(opener(*this, request), kSourcePath, __LINE__, getFullName());
}

CError* CPresetManager::onBankLoad()
{
    return openFileDialog(false, true);
}

CError* CPresetManager::onBankSave()
{
    // Without a bank list there is no bank to name the file after.
    return mBankList ? openFileDialog(true, true) : nullptr;
}

CError* CPresetManager::onPresetLoad()
{
    return openFileDialog(false, false);
}

CError* CPresetManager::onPresetSave()
{
    return openFileDialog(true, false);
}

// Accepts a loaded preset by the part of its name before the colon. With registry id "amp" and
// compat id "old", "amp:Lead" passes unchanged, "old:Lead" is rewritten to "amp:Lead", and
// "synth:Lead" is refused.
bool CPresetManager::adoptName(CAudioPreset& preset)
{
    CTextString prefix, rest;
    preset.name.splitPrefix(prefix, rest);
    const CTextString compat = getAttrText(CTextString("preset-id-compat"));
    // An empty compat id must not be compared, as it would match a name with an empty prefix.
    // Callers rule out an empty registry id for the same reason.
    if (!compat.empty() && prefix == compat) {
        CTextString name = mRegistryId;
        name.appendNarrow(":");
        name.append(rest);
        preset.name = name;
        return true;
    }
    return prefix == mRegistryId;
}

// Used both for user presets saved directly and for plug-in presets that arrive in onPresetData.
CError* CPresetManager::writePresetFile(const CTextString& path, const CAudioPreset& preset)
{
    // The write's own error only says why; the user sees the popup.
    if (discardError(preset.saveFile(path)))
        return passError(raise("error-preset-save"), kSourcePath, __LINE__, getFullName());
    return nullptr;
}

CError* CPresetManager::writeBankFile(const CTextString& path, const CAudioPresetBank& bank)
{
    if (discardError(bank.saveFile(path)))
        return passError(raise("error-bank-save"), kSourcePath, __LINE__, getFullName());
    return nullptr;
}

namespace {
/// The dialog's folder (ending with "/") and file name, or false for a
/// dialog left without a file.
bool chosenFile(CAttrMap& args, CTextString& path)
{
    const CTextString name = getMapText(args, "filename");
    if (name.empty())
        return false;
    path = getMapText(args, "path");
    path.append(name);
    return true;
}
} // namespace

CError* CPresetManager::onPerformBankLoad(CAttrMap& args)
{
    CTextString path;
    if (!chosenFile(args, path))
        return nullptr;
    // The file is read into a separate bank, and the user banks are touched only after all checks,
    // so a refused file leaves them as they were.
    auto loaded = std::make_unique<CAudioPresetBank>();
    if (discardError(loaded->loadFile(path)))
        return passError(raise("error-bank-load"), kSourcePath, __LINE__, getFullName());
    // Every preset must be this registry's; one foreign preset refuses the bank.
    for (std::int32_t i = 0; i < loaded->count(); ++i)
        if (mRegistryId.empty() || !adoptName(*loaded->preset(i)))
            return passError(raise("error-bank-load"), kSourcePath, __LINE__, getFullName());
    // The loaded bank goes after the selected one. Paragraph 3 gives b = 1 and insertion at 2;
    // either fixed paragraph ends at b = -1 and inserts at 0. Without a bank list b starts at 0,
    // and with no user banks the upper limit turns that into -1, so the insertion is again at 0.
    const std::int32_t count = std::int32_t(mUserBanks.size());
    std::int32_t b = mBankList ? bankParagraph() - kFirstUserBank : 0;
    if (b < -1)
        b = -1;
    if (b >= count)
        b = count - 1;
    mUserBanks.insert(mUserBanks.begin() + (b + 1), std::move(loaded));
    if (!saveSharedBanks())
        return nullptr;
    if (mBankList) {
        // With b = 1 the new bank is user bank 2, shown at paragraph 4.
        selectQuietly(mBankList, b + 1 + kFirstUserBank);
        mBankList->requestScrollToSelection();
    }
    return nullptr;
}

CError* CPresetManager::onPerformBankSave(CAttrMap& args)
{
    CTextString path;
    if (!chosenFile(args, path))
        return nullptr;
    const std::int32_t paragraph = bankParagraph();
    // The session and factory banks are held by the plug-in. The path travels in the request, and
    // onBankData writes the file when the contents arrive.
    if (mBankList && paragraph >= 0 && paragraph < kFirstUserBank) {
        CAudioInterfaceClient* c = client();
        if (!c)
            return nullptr;
        CPresetManagerRequest request;
        request.saveBankToFile = true;
        request.filePath = path;
        const std::int32_t id = addRequest(request);
        c->requestBank(mRegistryListenerId, id, paragraph == kFactoryRom);
        return nullptr;
    }
    const std::int32_t bank = selectedUserBank();
    if (bank < 0)
        return nullptr;
    return writeBankFile(path, *mUserBanks[std::size_t(bank)]);
}

CError* CPresetManager::onPerformPresetLoad(CAttrMap& args)
{
    CTextString path;
    if (!chosenFile(args, path))
        return nullptr;
    CAudioPreset loaded;
    // The order matters: adoptName may rewrite the name, so it runs only on a preset that was read
    // successfully and under a known registry id.
    if (discardError(loaded.loadFile(path)) || mRegistryId.empty() || !adoptName(loaded))
        return passError(raise("error-preset-load"), kSourcePath, __LINE__, getFullName());
    const std::int32_t paragraph = bankParagraph();
    // With the session bank selected, the preset is activated in the plug-in and no bank is
    // changed. With "Factory ROM" there is no user bank to receive it, so the load ends without a
    // change.
    if (mBankList && paragraph == kSessionBank) {
        CAudioInterfaceClient* c = client();
        if (c && !c->activatePreset(mRegistryListenerId, loaded, -1))
            return passError(raise("error-preset-type"), kSourcePath, __LINE__, getFullName());
        return nullptr;
    }
    const std::int32_t bank = selectedUserBank();
    if (bank < 0)
        return nullptr;
    CAudioPresetBank& b = *mUserBanks[std::size_t(bank)];
    std::int32_t pos = presetParagraph();
    // An empty list may still show a paragraph of its own, so a selected index 0 need not mean a
    // preset. Such a load goes to the front through -1.
    if (mPresetItemCount == 0 || pos < -1)
        pos = -1;
    if (pos >= b.count())
        return nullptr;
    // With A, B, C and pos 1 the result is A, B, loaded, C, and index 2 is selected. With pos -1
    // the first loop copies nothing.
    CAudioPresetBank rebuilt;
    rebuilt.name = b.name;
    for (std::int32_t i = 0; i <= pos; ++i)
        rebuilt.addPreset()->assign(*b.preset(i));
    rebuilt.addPreset()->assign(loaded);
    for (std::int32_t i = pos + 1; i < b.count(); ++i)
        rebuilt.addPreset()->assign(*b.preset(i));
    b.assign(rebuilt);
    if (!saveSharedBanks())
        return nullptr;
    selectQuietly(mPresetList, pos + 1);
    mPresetList->requestScrollToSelection();
    return nullptr;
}

CError* CPresetManager::onPerformPresetSave(CAttrMap& args)
{
    CTextString path;
    if (!chosenFile(args, path))
        return nullptr;
    // The selection is read when the dialog answers, so it is the current one that gets saved, not
    // the one that named the file.
    const std::int32_t preset = presetParagraph();
    if (preset < 0)
        return nullptr;
    const std::int32_t paragraph = bankParagraph();
    if (mBankList && paragraph < kFirstUserBank) {
        CAudioInterfaceClient* c = client();
        if (!c)
            return nullptr;
        CPresetManagerRequest request;
        request.savePresetToFile = true;
        request.filePath = path;
        const std::int32_t id = addRequest(request);
        c->requestPreset(mRegistryListenerId, id, paragraph == kFactoryRom, preset, -1);
        return nullptr;
    }
    const std::int32_t bank = selectedUserBank();
    // A paragraph without a preset behind it gives null here, and the command ends without a file
    // or a popup.
    const CAudioPreset* p = bank < 0 ? nullptr : mUserBanks[std::size_t(bank)]->preset(preset);
    return p ? writePresetFile(path, *p) : nullptr;
}

} // namespace nrv
