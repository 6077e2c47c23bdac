/*
 * Builds a small editor tree for tests and lets them decide when its bridged events run. The
 * constructor registers the tags first, since the add helpers create objects by tag. Those helpers
 * go through add, which takes an object through its setup steps and keeps the first failure in
 * error, so a test can check that one string at the end. Bridged events wait in a queue that
 * deliver empties.
 */
#include "ParamBindingFixture.h"

#include "AudioTestSupport.h"
#include "Audio/Params/CAudioParamConverter.h"
#include "NrvTagRegistration.h"
#include "UI/Params/CValueList.h"

#include <gtest/gtest.h>

namespace uiparamtest {

namespace {
void registerTags()
{
    // A function-local static runs the lambda once per process, however many editors the tests
    // create.
    static const bool done = [] {
        EXPECT_EQ(nrvtest::registerTags({
                      {"ui:param-bridge", &nrv::CParamBridge::create, &nrv::CParamBridge::registerClass},
                      {"ui:ui-param", &nrv::CUIParam::create, &nrv::CUIParam::registerClass},
                      {"test:param-handler", &Handler::create, nullptr},
                      {"ui:value-list-manual", &nrv::CValueList::create, &nrv::CValueList::registerClass},
                  }),
                  "");
        return true;
    }();
    (void)done;
}
} // namespace

nrv::CError* QueuedEventBridge::postEvent(nrv::CAttrMap& args)
{
    // The event runs after this call has returned, so the queue holds its own map instead of the
    // caller's reference.
    auto copy = std::make_unique<nrv::CAttrMap>();
    nrv::copyAttrMap(args, *copy);
    queued.push_back(std::move(copy));
    return nullptr;
}

std::string QueuedEventBridge::deliver()
{
    std::string first;
    while (!queued.empty()) {
        std::unique_ptr<nrv::CAttrMap> args = std::move(queued.front());
        // Taken off the queue before it runs: the handler may post again, which changes the
        // vector.
        queued.erase(queued.begin());
        nrv::CObject* listener = root->findObject(nrv::getMapText(*args, "listener"));
        // The path alone is not enough, as a new object may have taken the old one's place; the id
        // must match too. A dropped event counts as no error.
        if (!listener || listener->getObjectId() != nrv::getMapInteger(*args, "listener-id"))
            continue;
        const std::string m = audiotest::message(listener->runEvent(nrv::getMapText(*args, "listener-proc"), *args));
        if (first.empty())
            first = m;
    }
    return first;
}

QueuedEventBridge& Editor::useEventBridge()
{
    if (!eventBridge) {
        eventBridge = std::make_unique<QueuedEventBridge>(ui.root);
        ui.root->becomeThreadOwner(eventBridge.get());
    }
    return *eventBridge;
}

Editor::~Editor()
{
    // The bridge is the last member declared and so the first destroyed; without this the root
    // would keep a dangling pointer while ui is torn down.
    if (eventBridge && ui.root)
        ui.root->becomeThreadOwner(nullptr);
}

Editor::Editor()
{
    registerTags();
    // Setup errors come first, and add never overwrites a non-empty error.
    error = ui.error;
    // The information records name their converters by path; the editor's
    // tree holds converters of the same names.
    add(ui.root, "audio:cvt-real", "real", {{"decimals", "2"}});
    add(ui.root, "audio:cvt-text", "text", {{"is-discrete", "true"}});
}

// Each step runs only if those before it succeeded. With finish false the caller must call
// initChilds itself, after adding the children.
nrv::CObject* Editor::add(nrv::CObject* parent, const char* tag, const char* name, const Attrs& attrs, bool finish)
{
    nrv::CObject* child = nullptr;
    std::string m = audiotest::message(parent->addChild(child, nrv::CTextString(tag), nrv::CTextString(name), false));
    for (const auto& [key, value] : attrs)
        if (m.empty())
            m = audiotest::message(child->setAttrText(nrv::CTextString(key), nrv::CTextString(value.c_str()), false));
    if (m.empty())
        m = audiotest::message(child->init());
    if (m.empty())
        m = audiotest::message(child->createChilds());
    if (m.empty() && finish)
        m = audiotest::message(child->initChilds());
    if (error.empty())
        error = m;
    return m.empty() ? child : nullptr;
}

nrv::CParamBridge* Editor::addBridge(const char* name, const char* param)
{
    return dynamic_cast<nrv::CParamBridge*>(
        add(ui.root, "ui:param-bridge", name, {{"interface-client", "ui.interface-client"}, {"param", param}}));
}

nrv::CUIParam* Editor::addUIParam(const char* handlerName, const Attrs& attrs)
{
    // The handler finishes after its child, as the definitions' objects do.
    nrv::CObject* h = add(ui.root, "test:param-handler", handlerName, {}, false);
    if (!h)
        return nullptr;
    auto* param = dynamic_cast<nrv::CUIParam*>(add(h, "ui:ui-param", "value", attrs));
    // Runs even if the parameter failed; a non-null result therefore doesn't prove success, so
    // check error as well.
    const std::string m = audiotest::message(h->initChilds());
    if (error.empty())
        error = m;
    return param;
}

nrv::CObject* Editor::addParent(const char* tag, const char* name, const Attrs& attrs,
                                const std::vector<Child>& children, bool finish)
{
    nrv::CObject* parent = add(ui.root, tag, name, attrs, false);
    if (!parent)
        return nullptr;
    // A failed child only sets error; its siblings are still added and the parent is still
    // returned.
    for (const Child& c : children)
        add(parent, c.tag, c.name, c.attrs);
    if (finish) {
        const std::string m = audiotest::message(parent->initChilds());
        if (error.empty())
            error = m;
    }
    return parent;
}

Handler* Editor::handler(const char* name)
{
    return dynamic_cast<Handler*>(ui.root->findChild(nrv::CTextString(name)));
}

std::string Editor::lastUndoName() const
{
    const nrv::CTextStringArray& names = ui.client->getUndoNames();
    return names.count() ? names.get(names.count() - 1).toUtf8() : "";
}

} // namespace uiparamtest
