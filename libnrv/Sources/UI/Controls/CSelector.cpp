#include "UI/Controls/CSelector.h"

#include "Core/NumberText.h"
#include "UI/CViewArea.h"

namespace nrv {
namespace {

constexpr const char* kSourcePath = "libnrv/Sources/UI/Controls/CSelector";

CSelector* self(CObject* object)
{
    return static_cast<CSelector*>(object);
}

template <CError* (CSelector::*Handler)(CAttrMap&)> CError* argEvent(CObject* o, CAttrMap& args)
{
    return (self(o)->*Handler)(args);
}

void put(CAttrMap& map, const char* name, const CTextString& text)
{
    map.obtain(CTextString(name))->value.setText(text);
}

struct Command {
    const char* name;
    const char* onEvent;
    const char* runEvent;
};

constexpr Command kCommands[] = {
    {"cmd-release", "mouse-release", "button-released"},
    {"cmd-cancel", "mouse-cancel-r", "button-cancelled-r"},
    {"cmd-press-r", "mouse-press-r", "button-pressed-r"},
    {"cmd-release-r", "mouse-release-r", "button-released-r"},
    {"cmd-enter", "mouse-enter", "button-enter"},
    {"cmd-exit", "mouse-exit", "button-exit"},
    {"cmd-xbutton", "mouse-xbutton-release", "button-xbutton"},
};

} // namespace

void CSelector::registerHandlers(CClassRecord& record)
{
    CView::registerHandlers(record);
    record.addAttrHandler("active-button", [](CObject* o, CAttrValue* v) { return self(o)->attrActiveButton(v); });
    record.addArgEvent("button-released", &argEvent<&CSelector::onButtonReleased>);
    record.addArgEvent("button-enter", &argEvent<&CSelector::onButtonEnter>);
    record.addArgEvent("button-exit", &argEvent<&CSelector::onButtonExit>);
    record.addArgEvent("button-cancelled-r", &argEvent<&CSelector::onButtonCancelledR>);
    record.addArgEvent("button-pressed-r", &argEvent<&CSelector::onButtonPressedR>);
    record.addArgEvent("button-released-r", &argEvent<&CSelector::onButtonReleasedR>);
    record.addArgEvent("button-xbutton", &argEvent<&CSelector::onButtonXButton>);
    record.addEvent("rebuild-buttons", [](CObject* o) { return self(o)->onRebuildButtons(); });
}

CSelector::~CSelector()
{
    mTitleList.reset();
}

CError* CSelector::located(CError* error, int line) const
{
    return passError(error, kSourcePath, line, getFullName());
}

int CSelector::lastIndexOf(const CTextString& text, const CTextString& separator)
{
    const int n = int(text.length()), m = int(separator.length());
    if (m == 0)
        return -1;
    for (int i = n - m; i >= 0; --i) {
        bool match = true;
        for (int k = 0; match && k < m; ++k)
            match = text.at(std::uint32_t(i + k)) == separator.at(std::uint32_t(k));
        if (match)
            return i;
    }
    return -1;
}

CTextString CSelector::shownTitle(const CTextString& title, const CTextString& separator)
{
    const int at = lastIndexOf(title, separator);
    return at < 0 ? title : title.mid(0, at);
}

CTextString CSelector::keyOf(const CTextString& title, const CTextString& separator)
{
    const int at = lastIndexOf(title, separator);
    return at < 0 ? title : title.mid(at + int(separator.length()));
}

CError* CSelector::initChilds()
{
    if (CError* error = CView::initChilds())
        return located(error, __LINE__);
    mSeparator = getAttrText(CTextString("separator-char"));
    mTitleList.init(this, CTextString(), CTextString(), nullptr, CTextString("button-title-list"));
    mTitleList.listenTargetEvent(CTextString("values-changed"), CTextString("rebuild-buttons"));
    if (CError* error = rebuildButtons())
        return located(error, __LINE__);
    if (CError* error = setActiveButton(getAttrInt(CTextString("active-button")), false))
        return located(error, __LINE__);
    return nullptr;
}

CError* CSelector::updateActiveButton()
{
    return setActiveButton(mActiveIndex, false);
}

CError* CSelector::setActiveButton(std::int32_t index, bool)
{
    if (index == mActiveIndex)
        return nullptr;
    mActiveIndex = -1;
    for (std::size_t i = 0; i < mButtons.size(); ++i) {
        const bool active = std::int32_t(i) == index;
        if (active)
            mActiveIndex = index;
        if (CError* error = mButtons[i]->setAttrInt(CTextString("is-active"), active ? 1 : 0))
            return located(error, __LINE__);
    }
    return nullptr;
}

CError* CSelector::attrActiveButton(CAttrValue* value)
{
    std::int32_t index = 0;
    if (!value || !value->toInteger(index))
        index = 0;
    return setActiveButton(index, false);
}

CError* CSelector::onButtonEnter(CAttrMap&)
{
    return nullptr;
}

CError* CSelector::onButtonExit(CAttrMap&)
{
    return nullptr;
}

CError* CSelector::onButtonCancelledR(CAttrMap&)
{
    return nullptr;
}

CError* CSelector::onButtonPressedR(CAttrMap&)
{
    return nullptr;
}

CError* CSelector::onButtonReleased(CAttrMap& args)
{
    std::int32_t index = -1;
    if (auto* e = args.find(CTextString("index")))
        if (!e->value.toInteger(index))
            index = -1;
    return setActiveButton(index, true);
}

CError* CSelector::onButtonReleasedR(CAttrMap&)
{
    return nullptr;
}

CError* CSelector::onButtonXButton(CAttrMap&)
{
    return nullptr;
}

CError* CSelector::onRebuildButtons()
{
    return rebuildButtons();
}

CError* CSelector::rebuildButtons()
{
    CTextString saved;
    if (mActiveIndex >= 0 && std::size_t(mActiveIndex) < mButtons.size())
        saved = mButtons[std::size_t(mActiveIndex)]->getAttrText(CTextString("real-title"));
    for (CObject* button : mButtons)
        CObject::releaseBridged(button);
    mButtons.clear();

    std::int32_t count = getAttrInt(CTextString("button-count"));
    CTextStringArray titles;
    if (CValueList* list = mTitleList.resolve()) {
        titles = list->values;
        count = std::int32_t(titles.count());
    }
    CAttrMap common;
    const CTextString innerBorder = getAttrText(CTextString("button-inner-border"));
    if (!innerBorder.empty())
        put(common, "inner-border", innerBorder);
    common.obtain(CTextString("is-right-click-allowed"))
        ->value.setInteger(getAttrBool(CTextString("is-right-click-allowed")) ? 1 : 0);
    put(common, "placement", CTextString("left"));
    put(common, "width", getAttrText(CTextString("button-width")));
    for (const char* name : {"height", "color"}) {
        const CTextString text = getAttrText(CTextString((std::string("button-") + name).c_str()));
        if (!text.empty())
            put(common, name, text);
    }

    const CTextString buttonTag = getAttrText(CTextString("button-tag"));
    const CTextString paramsTag = getAttrText(CTextString("run-event-params-tag"));
    const CTextString paramTag = getAttrText(CTextString("param-data-tag"));
    const CTextString commandTag = getAttrText(CTextString("view-command-tag"));
    const CTextString selfName = getFullName();
    for (std::int32_t n = 0; n < count; ++n) {
        CAttrMap attrs;
        copyAttrMap(common, attrs);
        attrs.obtain(CTextString("is-active"))->value.setInteger(n == mActiveIndex ? 1 : 0);
        if (std::uint32_t(n) < titles.count()) {
            put(attrs, "real-title", titles[std::uint32_t(n)]);
            put(attrs, "title", shownTitle(titles[std::uint32_t(n)], mSeparator));
        } else {
            put(attrs, "real-title", CTextString("?"));
            put(attrs, "title", CTextString("?"));
        }
        CTextString name("button");
        name.append(formatInt(n));
        CObject* button = nullptr;
        if (CError* error = createChild(button, buttonTag, name, true, nullptr, &attrs))
            return located(error, __LINE__);
        CObject* params = nullptr;
        if (CError* error = button->createChild(params, paramsTag, CTextString("run-event-params"), true))
            return located(error, __LINE__);
        CAttrMap paramAttrs;
        put(paramAttrs, "attr", CTextString("index"));
        put(paramAttrs, "value", formatInt(n));
        CObject* param = nullptr;
        if (CError* error = params->createChild(param, paramTag, CTextString("param"), true, nullptr, &paramAttrs))
            return located(error, __LINE__);
        // The attribute list grows over the seven commands: only the last
        // one forwards the extra button's argument.
        CAttrMap commandAttrs;
        put(commandAttrs, "run-event-target", selfName);
        put(commandAttrs, "run-event-params", params->getFullName());
        for (const Command& c : kCommands) {
            put(commandAttrs, "on-event", CTextString(c.onEvent));
            put(commandAttrs, "run-event", CTextString(c.runEvent));
            if (c.onEvent == kCommands[6].onEvent)
                put(commandAttrs, "run-event-forward-params", CTextString("xbutton"));
            CAttrMap each;
            copyAttrMap(commandAttrs, each);
            CObject* command = nullptr;
            if (CError* error = button->createChild(command, commandTag, CTextString(c.name), true, nullptr, &each))
                return located(error, __LINE__);
        }
        mButtons.push_back(button);
    }
    if (CViewArea* a = area())
        if (CError* error = a->flushPendingUpdates())
            return located(error, __LINE__);
    if (CError* error = updateActiveButton())
        return located(error, __LINE__);
    if (CError* error = restoreActiveButton(saved))
        return located(error, __LINE__);
    return nullptr;
}

CError* CSelector::restoreActiveButton(const CTextString& savedTitle)
{
    if (mActiveIndex < 0 || savedTitle.empty())
        return nullptr;
    // A rebuild that left no button at all keeps the index for the next
    // one; one that left fewer buttons counts as a changed key, so the
    // first button takes over.
    if (mButtons.empty())
        return nullptr;
    const bool present = std::size_t(mActiveIndex) < mButtons.size();
    const CTextString now =
        present ? mButtons[std::size_t(mActiveIndex)]->getAttrText(CTextString("real-title")) : CTextString();
    if (present && keyOf(now, mSeparator) == keyOf(savedTitle, mSeparator))
        return nullptr;
    mActiveIndex = -2;
    if (CError* error = setActiveButton(0, false))
        return located(error, __LINE__);
    return nullptr;
}

} // namespace nrv
