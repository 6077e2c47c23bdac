/*
 * Keeps a list of text, title and url items read from child objects and shows one at a time
 * through the object's own attributes. initChilds fills the list and publishes the first item;
 * afterwards the two selection events page through it. All of them go through step, which moves
 * the index and writes the attributes.
 */
#include "UI/Views/CPluginInfoList.h"
#include "Core/CHandlerThunk.h"

namespace nrv {
namespace {
// A handler's declaration: the anchor line plus its offset.
template <int Offset> constexpr CHandlerSite kHandlerSite{"libnrv/Sources/UI/Views/CPluginInfoList.h",
                                                          CPluginInfoList::kPluginInfoListHandlersLine + 1 + Offset};

constexpr const char* kSourcePath = "libnrv/Sources/UI/Controls/CPluginInfoList";

} // namespace

CObject* CPluginInfoList::create()
{
    return new CPluginInfoList;
}

void CPluginInfoList::registerHandlers(CClassRecord& record)
{
    CView::registerHandlers(record);
    // The offsets 0 and 1 follow the order of onSelNext and onSelPrev directly below the anchor
    // constant in the header. Moving those declarations means changing the offsets too, or the
    // sites name the wrong lines.
    record.addEvent("sel-next", &plainHandlerThunk<CPluginInfoList, &CPluginInfoList::onSelNext, kHandlerSite<0>>);
    record.addEvent("sel-prev", &plainHandlerThunk<CPluginInfoList, &CPluginInfoList::onSelPrev, kHandlerSite<1>>);
}

CError* CPluginInfoList::located(CError* error, int line) const
{
    return passError(error, kSourcePath, line, getFullName());
}

CError* CPluginInfoList::initChilds()
{
    if (CError* error = CView::initChilds())
        return located(error, __LINE__);
    CObject* plugins = nullptr;
    // Looked up before the list is cleared, so a failed lookup keeps the items of an earlier run.
    if (CError* error = findObjectChecked(CTextString(".plugins"), plugins))
        return located(error, __LINE__);
    // initChilds may run again (a rebuilt tree): the list is read anew.
    mItems.clear();
    // From −1, the step(1) below lands on index 0.
    mCurrentIndex = -1;
    for (std::uint32_t i = 0; i < plugins->childCount(); ++i) {
        const CObject* child = plugins->getChild(i);
        mItems.push_back(Item{child->getAttrText(CTextString("text")), child->getAttrText(CTextString("title")),
                              child->getAttrText(CTextString("url"))});
    }
    // Reported here because step returns quietly on an empty list and would leave the current
    // attributes as they were.
    if (mItems.empty())
        return addError(
            nullptr, kSourcePath, __LINE__, getFullName(),
            CTextString("@nrvstr_CPluginInfoList_initChilds_NoPlugins No plugins on the plugin info list."));
    if (CError* error = step(1))
        return located(error, __LINE__);
    return nullptr;
}

CError* CPluginInfoList::onSelNext()
{
    if (CError* error = step(1))
        return located(error, __LINE__);
    return nullptr;
}

CError* CPluginInfoList::onSelPrev()
{
    if (CError* error = step(-1))
        return located(error, __LINE__);
    return nullptr;
}

CError* CPluginInfoList::step(std::int32_t by)
{
    // Before initChilds read the items there is nothing to show.
    if (mItems.empty())
        return nullptr;
    const auto count = std::int32_t(mItems.size());
    // One correction is enough for a step of one: with 3 items, 2 + 1 becomes 0 and 0 − 1 becomes
    // 2. A longer step past an end would stop at the opposite end item, not carry its remainder
    // over.
    mCurrentIndex += by;
    if (mCurrentIndex < 0)
        mCurrentIndex = count - 1;
    else if (mCurrentIndex >= count)
        mCurrentIndex = 0;
    const Item& item = mItems[std::size_t(mCurrentIndex)];
    // The index has already moved, so after a failed write it stays at the new item while the
    // attributes not yet written still show the previous one.
    if (CError* error = setAttrText(CTextString("current-text"), item.text, true))
        return located(error, __LINE__);
    if (CError* error = setAttrText(CTextString("current-title"), item.title, true))
        return located(error, __LINE__);
    if (CError* error = setAttrText(CTextString("current-url"), item.url, true))
        return located(error, __LINE__);
    return nullptr;
}

} // namespace nrv
