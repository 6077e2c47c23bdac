// View attributes from definition data driven by arbitrary bytes: a small
// view tree built from a compiled definition, then records of (view,
// attribute, text) applied with their handlers (among them the state
// objects' "state-attrs" and values, and "set-state"/"unset-state" with the
// text as state names, with a frame of the window clock between records),
// the border parser on the whole input, and the tree's pending area updates
// carried out. Any outcome
// but a clean error or a laid-out tree is a failure; ASan sees bad accesses,
// the timeout a hang.
#include "Core/CApplication.h"
#include "Core/CDebugLog.h"
#include "Core/CObject.h"
#include "Core/CResourceTable.h"
#include "DefinitionWriter.h"
#include "UI/Views/CView.h"
#include "UI/Views/CViewCommand.h"
#include "UI/Views/CViewState.h"
#include "UI/Views/CViewWindowClock.h"
#include "XmlReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// Compiles one fixed view definition on the first call, then builds a fresh object tree from it
// for each input and applies the input as records. A record is one byte each for the target, the
// attribute and the text length, followed by the text. After each record the clock advances and
// the window sends "render", so state changes progress between records. At the end come the border
// parser, the pending updates and the destruction of the tree. The clock, the registered classes
// and the compiled definition live on from one input to the next.
class Silent : public nrv::CLogSink {
public:
    void receive(const char*) override {}
};

class Clock : public nrv::CObject, public nrv::CViewWindowClock {
public:
    static nrv::CObject* create() { return new Clock; }
    double windowTime() const override { return now; }
    // Static, so the record loop can advance it without finding the clock object. It is not reset
    // between inputs, so a new tree starts at a later time, not at zero.
    static inline double now = 0.0;
};

// The window the root view names: it takes the view's window events.
class Window : public nrv::CObject {
public:
    static nrv::CObject* create() { return new Window; }
    static void registerClass(nrv::CClassRecord& record)
    {
        nrv::registerObjectClass(record);
        // Each event gets a handler that returns null, meaning no error, so the root view can send
        // them to this window without a failure.
        for (const char* name : {"content-ready", "close-window", "popup-close", "focus-lost", "update-window-bounds"})
            record.addEvent(name, [](nrv::CObject*) -> nrv::CError* { return nullptr; });
    }
};

nrv::CObject* createObject()
{
    return new nrv::CObject();
}

// Maps the element names used in kDefinition to a creator and a class registration. The row of
// nulls ends the table, as init() is given no length.
const nrv::CCreatorTableEntry kCreators[] = {
    {"core:object", &createObject, &nrv::registerObjectClass},
    {"fuzz:window", &Window::create, &Window::registerClass},
    {"fuzz:window-clock", &Clock::create, &nrv::registerObjectClass},
    {"ui:view", &nrv::CView::create, &nrv::CView::registerHandlers},
    {"ui:view-command", &nrv::CViewCommand::create, &nrv::registerObjectClass},
    {"ui:view-state", &nrv::CViewState::create, &nrv::registerObjectClass},
    {nullptr, nullptr, nullptr},
};

// The object names here form the paths in kViews and the "ui.win" looked up after each record, so
// renaming one means changing those too. No view-state here has the state name "x" that the
// command toggles.
const char* const kDefinition = R"(<window><core:object name="ui">
  <fuzz:window-clock name="window-shared-data"/><fuzz:window name="win"/>
  <ui:view name="root" is-root-view="true" width="200" height="100" window="ui.win">
    <ui:view name="a" placement="top" height="20" color-state="k">
      <ui:view-state name="s1" state-name="hover" state-attrs="color-state opacity" color-state="-lit"
          opacity="0.5" duration="0.2" morph-duration="0.1"/>
      <ui:view-state name="s2" state-name="on" state-attrs="width height image-set-range" width="50%"
          height="30" image-set-range="On" duration="0.3"/>
      <ui:view-command on-event="state-ready" toggle-state="x" state-target="ui.root.a"/>
      <ui:view name="a1" placement="inline"/></ui:view>
    <ui:view name="b" placement="left" width="30%" is-scrollable="true"/>
    <ui:view name="c" placement="full"/>
  </ui:view></core:object></window>)";

// Entries are picked by a byte modulo the array size, so adding or reordering them changes what a
// saved input does.
const char* const kViews[] = {"ui.root",   "ui.root.a",    "ui.root.a.a1", "ui.root.b",
                              "ui.root.c", "ui.root.a.s1", "ui.root.a.s2"};
// The last two names are sent as events when the target is a view; the others are set as
// attributes.
const char* const kAttrs[] = {"alignment-h",
                              "alignment-v",
                              "compact-width",
                              "compact-height",
                              "draw-opacity",
                              "inline-alignment-h",
                              "inline-alignment-v",
                              "inner-border",
                              "is-disabled",
                              "is-hidden",
                              "is-inline-vertical",
                              "is-new-inline-row",
                              "is-visible",
                              "max-width",
                              "max-height",
                              "min-ratio-x",
                              "min-ratio-y",
                              "min-width",
                              "min-height",
                              "offset-x",
                              "offset-y",
                              "opacity",
                              "outer-border",
                              "placement",
                              "ratio-x",
                              "ratio-y",
                              "scroller-width",
                              "scroller-height",
                              "spread",
                              "width",
                              "height",
                              "placement-match",
                              "is-weak-hide",
                              "is-click-through",
                              "debug-area",
                              "state-attrs",
                              "color-state",
                              "duration",
                              "morph-duration",
                              "set-state",
                              "unset-state"};

void startOnce()
{
    // The initializer of a local static runs once per process, so later calls do nothing here.
    static const bool started = [] {
        static Silent silent;
        nrv::setLogSink(&silent);
        // Static, so the pointer given to registerBytes() stays valid after the lambda returns.
        static std::vector<std::uint8_t> block;
        std::unique_ptr<nrvdefc::XmlElement> root;
        nrvdefc::XmlError xmlError;
        std::string error;
        // The definition does not depend on the input, so a failure here is a mistake in
        // kDefinition or its compiler. Compiling is tried only once parsing has filled root.
        if (!nrvdefc::parseXml(kDefinition, root, xmlError) ||
            !nrvdefc::compileDefinition(*root, nrvdefc::CompileOptions{}, block, error))
            std::abort();
        // The name must match the one passed to initRootObject() for each input.
        nrv::CResourceTable::instance().registerBytes(nrv::CTextString("FuzzViews.xml"), block.data(),
                                                      std::int32_t(block.size()));
        nrv::discardError(nrv::CApplication::init(kCreators, nullptr));
        // The class records live in the framework's pools, which the leak
        // checker does not scan: they go back before it looks.
        std::atexit([] { nrv::CApplication::finalize(); });
        if (!nrv::CApplication::sharedObject())
            nrv::discardError(nrv::CApplication::initSharedObject(nrv::CTextString("")));
        return true;
    }();
    (void)started;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Must come first: the tree is built from the definition and the classes registered here.
    startOnce();
    nrv::CObject* root = nullptr;
    // A new tree for each input keeps attributes set by one input out of the next.
    if (nrv::CError* error = nrv::CApplication::initRootObject(root, nrv::CTextString("FuzzViews.xml"))) {
        // The fixed definition always builds; anything else is a failure.
        nrv::discardError(error);
        std::abort();
    }
    auto* rootView = dynamic_cast<nrv::CView*>(root->findObject(nrv::CTextString("ui.root")));
    if (!rootView)
        std::abort();
    root->becomeThreadOwner(nullptr);
    std::size_t at = 0;
    // A record needs its three header bytes; one or two bytes left over are ignored here. For
    // example 1, 29, 3 and "50%" set the width of "ui.root.a" to 50%.
    while (at + 3 <= size) {
        const char* viewPath = kViews[data[at] % std::size(kViews)];
        const char* attr = kAttrs[data[at + 1] % std::size(kAttrs)];
        std::size_t length = data[at + 2] % 48;
        at += 3;
        // Shortens the last text to what is left: a length byte of 60 asks for 12 bytes, but with
        // 5 left it takes 5.
        if (length > size - at)
            length = size - at;
        // Built from a pointer and a length, as the bytes have no terminator and may contain
        // zeros.
        const nrv::CTextString text(reinterpret_cast<const char*>(data + at), std::uint32_t(length));
        at += length;
        nrv::CObject* target = root->findObject(nrv::CTextString(viewPath));
        auto* view = dynamic_cast<nrv::CView*>(target);
        const nrv::CTextString name(attr);
        // States are changed by an event with the text in its "state" argument. If the target is
        // not a view, the same name goes to setAttrText() instead, as an attribute.
        if (view && (name == "set-state" || name == "unset-state")) {
            nrv::CAttrMap args;
            args.obtain(nrv::CTextString("state"))->value.setText(text);
            nrv::discardError(view->runEvent(name, args));
        } else if (target) {
            nrv::discardError(target->setAttrText(name, text, true));
        }
        // A frame: the clock moves on and the listening views step.
        Clock::now += 0.05;
        // The clock has already moved, so views that step on "render" read the new time. With 0.05
        // a frame, the 0.2 duration of "s1" spans four records.
        if (nrv::CObject* window = root->findObject(nrv::CTextString("ui.win")))
            nrv::discardError(window->notify(nrv::CTextString("render")));
    }
    // Takes the whole input, record headers included; the four results are not checked.
    double border[4];
    rootView->parseBorder(nrv::CTextString(reinterpret_cast<const char*>(data), std::uint32_t(size)), border, true,
                          true);
    nrv::discardError(rootView->updateNow());
    // Comes last, since rootView is part of this tree.
    nrv::CObject::destroyTree(root);
    return 0;
}
