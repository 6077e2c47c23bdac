/*
 * Follows a parameter registry through the interface client and shows its current preset name in a
 * read-out. init binds the client and the read-out, initChilds subscribes, and each session report
 * then replaces the stored names and index and refreshes the title. Steps and renames go out with
 * the listener id that the subscription returned, so they do nothing while it is -1. unlistenAll
 * ends the subscription.
 */
#include "UI/Controls/CInstancePresetSelector.h"
#include "Core/CHandlerThunk.h"

#include "Core/CDebugLog.h"

namespace nrv {

namespace {
constexpr const char* kSourcePath = "libnrv/Sources/UI/Controls/CInstancePresetSelector";

// Index counts the handler declarations below the header's anchor line, so their order there must
// match the numbers used in registerHandlers.
template <int Index>
constexpr CHandlerSite kSite{"libnrv/Sources/UI/Controls/CInstancePresetSelector.h",
                             CInstancePresetSelector::kInstancePresetSelectorHandlersLine + 1 + Index};
using Selector = CInstancePresetSelector;
} // namespace

void CInstancePresetSelector::registerHandlers(CClassRecord& record)
{
    CView::registerHandlers(record);
    record.addEvent("next-preset", &plainHandlerThunk<Selector, &Selector::onNextPreset, kSite<0>>);
    record.addEvent("prev-preset", &plainHandlerThunk<Selector, &Selector::onPrevPreset, kSite<1>>);
    record.addEvent("text-changed", &plainHandlerThunk<Selector, &Selector::onTextChanged, kSite<2>>);
}

CError* CInstancePresetSelector::onNextPreset()
{
    return selectPreset(1);
}

CError* CInstancePresetSelector::onPrevPreset()
{
    return selectPreset(-1);
}

CError* CInstancePresetSelector::onTextChanged()
{
    return renameCurrent();
}

CError* CInstancePresetSelector::init()
{
    if (CError* error = CView::init())
        return passError(error, kSourcePath, __LINE__, getFullName());
    mClient.init(this, CTextString(), CTextString(), nullptr, CTextString("interface-client"));
    mClient.isRequired = true;
    mNameReadout.init(this, CTextString(), CTextString(), nullptr, CTextString("preset-name-readout"));
    mNameReadout.isRequired = true;
    // An edit in the read-out arrives here as this view's own "text-changed", which runs
    // onTextChanged and so the rename.
    mNameReadout.listenTargetEvent(CTextString("text-changed"), CTextString("text-changed"));
    return nullptr;
}

CError* CInstancePresetSelector::initChilds()
{
    if (CError* error = CView::initChilds())
        return passError(error, kSourcePath, __LINE__, getFullName());
    const CTextString registry = getAttrText(CTextString("param-registry"));
    if (!registry.empty())
        if (CAudioInterfaceClient* client = mClient.getChecked())
            mListenerId = client->listenRegistry(registry, this);
    return nullptr;
}

void CInstancePresetSelector::unlistenAll()
{
    // The id goes back to -1 even when the client can't be resolved, so a second call does not
    // release the same id again.
    if (mListenerId != -1)
        if (CAudioInterfaceClient* client = mClient.resolve())
            client->unlistenRegistry(mListenerId);
    mListenerId = -1;
    CView::unlistenAll();
}

void CInstancePresetSelector::onRegistryUpdate(bool factory, const CTextString& registryName,
                                               const CTextStringArray& names, std::int32_t current)
{
    if (factory)
        return;
    mRegistryName = registryName;
    mPresetNames = names;
    mCurrentIndex = current;
    // The callback returns nothing, so an error ends here: it is logged and then deleted.
    if (CError* error = updateTitle()) {
        logError(error);
        delete error;
    }
}

CTextString CInstancePresetSelector::currentTitle() const
{
    // The reported index may be -1 or lie past the names; both give an empty title.
    if (mCurrentIndex < 0 || mCurrentIndex >= std::int32_t(mPresetNames.count()))
        return CTextString();
    const CTextString& name = mPresetNames[std::uint32_t(mCurrentIndex)];
    // Only the part up to the colon is dropped: "A:Lead" shows as "Lead", and a name without a
    // colon is shown whole.
    const int colon = name.indexOf(':');
    return colon < 0 ? name : name.mid(colon + 1);
}

CError* CInstancePresetSelector::updateTitle()
{
    CObject* readout = mNameReadout.getChecked();
    if (!readout)
        return nullptr;
    // A success passed on must stay one: passError would make it an
    // error that has only locations.
    if (CError* error = readout->setAttrText(CTextString("title"), currentTitle(), true))
        return passError(error, kSourcePath, __LINE__, getFullName());
    return nullptr;
}

CError* CInstancePresetSelector::selectPreset(std::int32_t step)
{
    const std::int32_t count = std::int32_t(mPresetNames.count());
    if (mListenerId == -1 || count == 0)
        return nullptr;
    // With 4 names, 3 + 1 wraps to 0 and 0 - 1 wraps to 3. From -1 (no current program) a step
    // forward gives 0 and a step back gives 3.
    std::int32_t i = mCurrentIndex + step;
    if (i < 0)
        i = count - 1;
    else if (i >= count)
        i = 0;
    CAudioInterfaceClient* client = mClient.getChecked();
    // Leaving before the index changes keeps the shown program equal to the last one asked for.
    if (!client)
        return nullptr;
    client->setCurrentProgram(mListenerId, i);
    mCurrentIndex = i;
    return updateTitle();
}

CError* CInstancePresetSelector::renameCurrent()
{
    CObject* readout = mNameReadout.getChecked();
    CAudioInterfaceClient* client = mClient.resolve();
    if (!readout || !client || mListenerId == -1 || mCurrentIndex < 0)
        return nullptr;
    // The title is sent as the read-out holds it, without the prefix that currentTitle cut off.
    // The stored names change only with the next report.
    client->renamePreset(mListenerId, mCurrentIndex, readout->getAttrText(CTextString("title")));
    return nullptr;
}

} // namespace nrv
