/*
 * Keeps a row of buttons with numeric titles in step with a shared text attribute. A user's choice
 * runs through setActiveButton, which lets the base class move the selection and then stores the
 * title. In the other direction a change of "value" reaches selectByValue, which searches the
 * titles and sets "active-button". attrValue does nothing until initChilds has raised mIsReady,
 * because the search needs the buttons.
 */
#include "UI/Controls/CSelectorFPS.h"
#include "Core/CHandlerThunk.h"

#include "Core/NumberText.h"

namespace nrv {
namespace {
// A handler's declaration: the anchor line plus its offset.
template <int Offset> constexpr CHandlerSite kHandlerSite{"libnrv/Sources/UI/Controls/CSelectorFPS.h",
                                                          CSelectorFPS::kSelectorFPSHandlersLine + 1 + Offset};

constexpr const char* kSourcePath = "libnrv/Sources/UI/Controls/CSelectorFPS";

std::int32_t integerOf(const CTextString& text)
{
    bool ok = false;
    const std::int32_t v = parseInt(text, &ok);
    return ok ? v : 0;
}

} // namespace

CObject* CSelectorFPS::create()
{
    return new CSelectorFPS;
}

void CSelectorFPS::registerHandlers(CClassRecord& record)
{
    CSelector::registerHandlers(record);
    record.addAttrHandler("value", &attrHandlerThunk<CSelectorFPS, &CSelectorFPS::attrValue, kHandlerSite<0>>);
}

CSelectorFPS::~CSelectorFPS()
{
    mSharedAttribute.reset();
}

CError* CSelectorFPS::initChilds()
{
    if (CError* error = CSelector::initChilds())
        return passError(error, kSourcePath, __LINE__, getFullName());
    // From here on attrValue acts on changes itself; the selectByValue call below makes up for
    // those it ignored earlier.
    mIsReady = true;
    mSharedAttribute.init(this, CTextString(), CTextString(), nullptr, CTextString("shared-attribute"));
    if (CError* error = selectByValue())
        return passError(error, kSourcePath, __LINE__, getFullName());
    return nullptr;
}

CError* CSelectorFPS::setActiveButton(std::int32_t index, bool fromUser)
{
    const std::int32_t before = mActiveIndex;
    if (CError* error = CSelector::setActiveButton(index, fromUser))
        return passError(error, kSourcePath, __LINE__, getFullName());
    // A call with fromUser false, or one that leaves the active index as it was, stores nothing.
    if (mActiveIndex == before || !fromUser)
        return nullptr;
    CSharedAttribute* shared = mSharedAttribute.resolve();
    if (!shared || index < 0 || std::size_t(index) >= mButtons.size())
        return nullptr;
    if (CError* error = shared->storeString(mButtons[std::size_t(index)]->getAttrText(CTextString("title"))))
        return passError(error, kSourcePath, __LINE__, getFullName());
    return nullptr;
}

CError* CSelectorFPS::attrValue(CAttrValue*)
{
    // Before the buttons exist the value is applied by initChilds.
    if (!mIsReady)
        return nullptr;
    return selectByValue();
}

CError* CSelectorFPS::selectByValue()
{
    const std::int32_t value = integerOf(getAttrText(CTextString("value")));
    std::int32_t found = -1;
    // The lowest matching index wins: titles "30", "60", "60" with value 60 give 1. An unreadable
    // "value" counts as 0, so it matches the first title that reads 0.
    for (std::size_t i = 0; i < mButtons.size() && found < 0; ++i)
        if (integerOf(mButtons[i]->getAttrText(CTextString("title"))) == value)
            found = std::int32_t(i);
    if (CError* error = setAttrInt(CTextString("active-button"), found))
        return passError(error, kSourcePath, __LINE__, getFullName());
    return nullptr;
}

} // namespace nrv
