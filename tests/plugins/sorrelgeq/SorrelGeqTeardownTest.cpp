// The teardown of the equalizer's classes, watched through the teardown
// probe: for every class family of the creator table, what its destructor
// releases of the kinds the probe sees, in order (its explicit first step,
// typed references, locks, update listeners and the notifier part), that
// the object core's destructor comes after all of them, and that the object
// is freed once, as the last step, whether it is taken down as a tree
// object or deleted through a second base. Beside the table: a tree takes
// its children down last first, each without listener registrations before
// its parent goes; a typed reference drops its event registrations in name
// order; notifier and listener may go in either order.
#include "Core/CApplication.h"
#include "Core/CClassRecord.h"
#include "Core/CNotifyServer.h"
#include "Core/CObject.h"
#include "Core/CTarget.h"
#include "Core/CTeardownProbe.h"
#include "Core/CUpdateNotifier.h"
#include "Audio/Interface/CParamInterfaceRegistryListener.h"
#include "SorrelGeqEditorTree.h"
#include "UI/ViewArea/CViewAreaUpdateHandler.h"
#include "UI/Params/CDynList.h"
#include "UI/Params/CUIParamUpdateHandler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Step = nrv::CTeardownProbe::Step;

struct Recorded {
    Step step;
    const void* at;
    std::string detail;
};

/// Records every step while it is installed.
class Recorder : public nrv::CTeardownProbe {
public:
    Recorder() { install(this); }
    ~Recorder() { install(nullptr); }
    void onStep(Step step, const void* at, const char* detail) override
    {
        steps.push_back({step, at, detail ? detail : ""});
    }
    std::vector<Recorded> steps;
};

bool within(const void* p, const void* start, std::size_t size)
{
    const auto a = reinterpret_cast<std::uintptr_t>(p), s = reinterpret_cast<std::uintptr_t>(start);
    return a >= s && a < s + size;
}

/// The release order as letters up to the object core: F a first step, R a
/// typed reference, L a lock, U an update listener, N the notifier part (a
/// listener's and a notifier's own lock belong to them); then whether the
/// core came after them, and how often the object's block was freed and
/// whether that was the last step.
struct Observed {
    std::string order;
    bool coreSeen = false;
    int frees = 0;
    bool freeLast = false;
};

Observed observe(const std::vector<Recorded>& steps, const void* object, const nrv::CObject* core)
{
    Observed o;
    const void* owner = nullptr;
    std::size_t ownerSize = 0;
    for (const Recorded& r : steps) {
        if (r.step == Step::Free && r.at == object)
            ++o.frees;
        if (o.coreSeen)
            continue;
        switch (r.step) {
        case Step::First:
            o.order += 'F';
            break;
        case Step::Reference:
            o.order += 'R';
            break;
        case Step::Listener:
            o.order += 'U';
            owner = r.at, ownerSize = sizeof(nrv::CUpdateListener);
            break;
        case Step::Notifier:
            o.order += 'N';
            owner = r.at, ownerSize = sizeof(nrv::CUpdateNotifier);
            break;
        case Step::Lock:
            if (!(owner && within(r.at, owner, ownerSize)))
                o.order += 'L';
            break;
        case Step::ObjectCore:
            if (r.at == core)
                o.coreSeen = true;
            break;
        default:
            break;
        }
    }
    o.freeLast = !steps.empty() && steps.back().step == Step::Free && steps.back().at == object;
    return o;
}

/// The first second base an object has, as a pointer apart from its start;
/// null when its CObject part is the whole of its bases.
template <typename Part> bool deleteAs(nrv::CObject* object, bool run)
{
    auto* part = dynamic_cast<Part*>(object);
    if (!part || static_cast<void*>(part) == static_cast<void*>(object))
        return false;
    if (run)
        delete part;
    return true;
}

bool deleteThroughSecondBase(nrv::CObject* object, bool run)
{
    return deleteAs<nrv::CUpdateNotifier>(object, run) || deleteAs<nrv::CUpdateListener>(object, run) ||
           deleteAs<nrv::CUIParamUpdateHandler>(object, run) ||
           deleteAs<nrv::CParamInterfaceRegistryListener>(object, run) ||
           deleteAs<nrv::CViewAreaUpdateHandler>(object, run) || deleteAs<nrv::CDynList>(object, run);
}

struct Family {
    const char* tag;
    const char* order; ///< F first step, R reference, L lock, U listener, N notifier part
};

// Per family, what its destructor and those of its bases release in order,
// as the classes declare them; where a family holds a link differently
// (looked up rather than held as a typed reference), its row says so.
const Family kFamilies[] = {
    {"audio:audio-env", "L"},
    {"audio:cctable", "LU"},
    {"audio:cvt-enum", ""},
    {"audio:cvt-real", ""},
    {"audio:ext-param", "U"},
    {"audio:ext-param-list", ""},
    {"audio:fltgen-array", ""},
    // No owned update-listener object before init (an unset pointer is
    // skipped; after init it goes first, below); then the interface base's
    // lock and the undo history's.
    {"audio:interface-base", "LL"},
    {"audio:interface-client", "L"},
    {"audio:param", ""},
    // One lock more than the three of the collector's tables: the exchange
    // lock it uses while it has no environment (before its init, or built
    // by hand). Kept: without it such a collector would have to lend one of
    // its table locks to the exchange, and the audio side's try-lock, which
    // never waits, would then fail on unrelated table work.
    {"audio:param-collector", "LLLLN"},
    {"audio:param-filter-mb", ""},
    {"audio:param-registry", "LLULN"},
    {"audio:param-remap", ""},
    {"audio:param-shared-storage", ""},
    {"audio:process-def", ""},
    {"audio:process-link", ""},
    // Six locks (the labels' own among them) and the notifier part; no
    // listener objects at all. Kept: the collector follows the export,
    // name and colour parameters through their change counts on its own
    // passes; listeners on them would publish (allocating, under the slot
    // manager's lock) on whatever thread sets a parameter, the host's audio
    // thread for automation among them.
    {"audio:viz-collector", "LLLLLLN"},
    {"core:object", ""},
    {"core:shared-attribute", "U"},
    {"core:timer", ""},
    {"font", ""},
    {"imageset", ""},
    {"other:param-interface-base-connector-uni", "LL"},
    {"other:param-interface-client-connector-uni", "LL"},
    {"ui:button-ab", "RRRRR"},
    {"ui:button-base", "RRRR"},
    {"ui:button-ok", "RRRRR"},
    {"ui:caption", ""},
    {"ui:color-fill", ""},
    {"ui:color-picker", "RRRRRRRRRRRRR"},
    {"ui:color-swatch", ""},
    {"ui:control-array", "RRR"},
    // As this surface declares its parts: three drag states first (each
    // with its settings reference), then fifteen references where the
    // order of the surface's families has sixteen, with a drag state among
    // them. Kept: its layers are cut differently here (the drag states
    // live in the events layer above the layer of the references), and the
    // references release nothing that depends on their order.
    {"ui:control-surface", "FRFRFRRRRRRRRRRRRRRRR"},
    {"ui:control-surface-layer", ""},
    {"ui:dynamic-color", ""},
    {"ui:dynamic-palette", ""},
    {"ui:dynlist-presets", "UUR"},
    {"ui:dynlist-value-list", "R"},
    {"ui:dynlist-whats-new", ""},
    {"ui:frame", "R"},
    {"ui:global-settings", ""},
    {"ui:gradient-base", ""},
    {"ui:group-label", "R"},
    {"ui:history", "R"},
    {"ui:instance-preset-selector", "RR"},
    {"ui:interval-timer", "R"},
    {"ui:last-check-date", "RRRR"},
    {"ui:min-max", ""},
    {"ui:param-bridge", "R"},
    {"ui:param-group-controller", "RR"},
    {"ui:param-group-selector", "RR"},
    {"ui:picture", ""},
    {"ui:plugin-control", "UR"},
    {"ui:plugin-infolist", ""},
    // Its listener and interface client, then the frame's caption: it is a
    // frame here, not a window drag (which would take over the view's mouse
    // press, move and release), so it has no window reference of a drag.
    {"ui:preset-manager", "URR"},
    {"ui:quick-preset-selector", "UURRRRR"},
    {"ui:readout", "RRR"},
    {"ui:ruler", "RRRRRRRR"},
    {"ui:screenshot-saver", "R"},
    {"ui:scroller-bar", "RRFR"},
    {"ui:selector-fps", "RR"},
    {"ui:selector-group", "RRR"},
    {"ui:selector-scale", "RRR"},
    {"ui:simple-slider", ""},
    {"ui:spotlight-base", ""},
    {"ui:state-switch", ""},
    {"ui:status-line-controller", "R"},
    {"ui:style", "R"},
    {"ui:textview", "RRR"},
    {"ui:textview-auto-scroll", "RRR"},
    {"ui:ui-event-bridge", ""},
    {"ui:ui-param", ""},
    {"ui:ui-param-controller", "RRFR"},
    {"ui:ui-param-converter", ""},
    {"ui:update-timer", ""},
    {"ui:update-timer-group", "R"},
    {"ui:url-opener", ""},
    {"ui:value-list", "RR"},
    {"ui:value-list-manual", ""},
    {"ui:view", ""},
    {"ui:viz-exchange", "R"},
    {"ui:win-error-message", "RR"},
    {"ui:window-closer", ""},
    // Its window, then the frame's caption.
    {"ui:window-drag", "RR"},
    {"ui:window-opener", ""},
    // The worker pool emptied first, then its shared data. No reference to
    // the global settings: the renderer reads none of them, and a
    // reference never resolved would only stand in the table.
    {"ui:window-renderer", "FR"},
    // Opener, closer, then the lock of the window clock.
    {"ui:window-shared-data", "RRL"},
};

} // namespace

TEST(SorrelGeqTeardown, EveryFamilyReleasesInItsOrderAndIsFreedOnce)
{
    sorrelgeqtest::startEqualizerModule();
    std::string report;
    for (const Family& f : kFamilies) {
        for (const bool throughBase : {false, true}) {
            SCOPED_TRACE(std::string(f.tag) + (throughBase ? " through a second base" : " as a tree object"));
            nrv::CCreatorFunction creator = nullptr;
            const nrv::CClassRecord* record = nullptr;
            ASSERT_TRUE(nrv::CApplication::findCreator(nrv::CTextString(f.tag), creator, record));
            nrv::CObject* object = creator();
            ASSERT_NE(object, nullptr);
            if (throughBase && !deleteThroughSecondBase(object, false)) {
                nrv::CObject::destroyTree(object);
                continue;
            }
            const void* start = dynamic_cast<void*>(object);
            Observed seen;
            {
                Recorder recorder;
                if (throughBase)
                    deleteThroughSecondBase(object, true);
                else
                    nrv::CObject::destroyTree(object);
                seen = observe(recorder.steps, start, object);
            }
            EXPECT_EQ(seen.order, f.order);
            EXPECT_TRUE(seen.coreSeen) << "the object core's destructor ran";
            EXPECT_EQ(seen.frees, 1) << "freed once";
            EXPECT_TRUE(seen.freeLast) << "the free is the last step";
            if (seen.order != f.order)
                report += std::string("    {\"") + f.tag + "\", \"" + seen.order + "\"},\n";
        }
    }
    EXPECT_EQ(report, "");
}

// An interface base that ran its init made its export-slot-name listener;
// taking it down deletes that listener first, then the base's lock and the
// undo history's, the core after them and the block once, last.
TEST(SorrelGeqTeardown, AnInterfaceBaseAfterInitReleasesItsListenerFirst)
{
    sorrelgeqtest::startEqualizerModule();
    auto* root = new nrv::CObject;
    root->initAsRoot(new nrv::CNotifyServer());
    nrv::CObject* connector = nullptr;
    nrv::CObject* collector = nullptr;
    nrv::CObject* base = nullptr;
    ASSERT_EQ(
        sorrelgeqtest::message(root->addChild(connector, nrv::CTextString("other:param-interface-base-connector-uni"),
                                              nrv::CTextString("connector"), false)),
        "");
    ASSERT_EQ(sorrelgeqtest::message(root->addChild(collector, nrv::CTextString("audio:param-collector"),
                                                    nrv::CTextString("collector"), false)),
              "");
    nrv::CObject* viz = nullptr;
    ASSERT_EQ(sorrelgeqtest::message(
                  root->addChild(viz, nrv::CTextString("audio:viz-collector"), nrv::CTextString("viz"), false)),
              "");
    ASSERT_EQ(sorrelgeqtest::message(
                  root->addChild(base, nrv::CTextString("audio:interface-base"), nrv::CTextString("base"), false)),
              "");
    ASSERT_EQ(sorrelgeqtest::message(base->setAttrText(nrv::CTextString("viz-collector"), viz->getFullName(), false)),
              "");
    ASSERT_EQ(
        sorrelgeqtest::message(base->setAttrText(nrv::CTextString("base-connector"), connector->getFullName(), false)),
        "");
    ASSERT_EQ(
        sorrelgeqtest::message(base->setAttrText(nrv::CTextString("param-collector"), collector->getFullName(), false)),
        "");
    ASSERT_EQ(sorrelgeqtest::message(base->init()), "");
    const void* start = dynamic_cast<void*>(base);
    Observed seen;
    {
        Recorder recorder;
        nrv::CObject::destroyTree(base);
        seen = observe(recorder.steps, start, base);
    }
    EXPECT_EQ(seen.order, "ULL");
    EXPECT_TRUE(seen.coreSeen);
    EXPECT_EQ(seen.frees, 1);
    EXPECT_TRUE(seen.freeLast);
    nrv::CObject::destroyTree(root);
}

namespace {

class Probe : public nrv::CUpdateListener {
public:
    void onUpdate(const nrv::CUpdateRecord&) override { ++updates; }
    int updates = 0;
};

/// Records the listener registrations of the objects' cores as they go.
class CoreRecorder : public nrv::CTeardownProbe {
public:
    CoreRecorder() { install(this); }
    ~CoreRecorder() { install(nullptr); }
    void onStep(Step step, const void* at, const char*) override
    {
        if (step != Step::ObjectCore)
            return;
        const auto* o = static_cast<const nrv::CObject*>(at);
        order.push_back(o);
        listening.push_back(o->listenCount());
    }
    std::vector<const nrv::CObject*> order;
    std::vector<std::uint32_t> listening;
};

} // namespace

// Taking down a parent with three children destroys the third, the second,
// the first, then the parent; each child has dropped its listener
// registrations (here on its parent's events, to the handler every class
// knows) before its core goes, so before the parent's destructor runs.
TEST(SorrelGeqTeardown, ATreeGoesChildrenLastFirstThenTheParent)
{
    sorrelgeqtest::startEqualizerModule();
    auto* parent = new nrv::CObject;
    parent->initAsRoot(new nrv::CNotifyServer());
    nrv::CObject* children[3] = {};
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(sorrelgeqtest::message(parent->addChild(children[i], nrv::CTextString("core:object"),
                                                          nrv::CTextString(("c" + std::to_string(i)).c_str()), false)),
                  "");
        children[i]->listenObject(parent->getFullName(), nrv::CTextString("changed"),
                                  nrv::CTextString("release-child-bridged"));
        EXPECT_EQ(children[i]->listenCount(), 1u);
    }
    CoreRecorder recorder;
    nrv::CObject::destroyTree(parent);
    EXPECT_EQ(recorder.order, (std::vector<const nrv::CObject*>{children[2], children[1], children[0], parent}));
    EXPECT_EQ(recorder.listening, (std::vector<std::uint32_t>{0, 0, 0, 0}));
}

// A typed reference that listened to two events of its target drops both
// registrations, in the names' order, and only then is gone; one never
// bound drops nothing.
TEST(SorrelGeqTeardown, AReferenceDropsItsEventsInNameOrder)
{
    sorrelgeqtest::startEqualizerModule();
    auto* root = new nrv::CObject;
    root->initAsRoot(new nrv::CNotifyServer());
    nrv::CObject* owner = nullptr;
    nrv::CObject* target = nullptr;
    ASSERT_EQ(sorrelgeqtest::message(
                  root->addChild(owner, nrv::CTextString("core:object"), nrv::CTextString("owner"), false)),
              "");
    ASSERT_EQ(sorrelgeqtest::message(
                  root->addChild(target, nrv::CTextString("core:object"), nrv::CTextString("target"), false)),
              "");
    for (const bool bound : {true, false}) {
        SCOPED_TRACE(bound ? "bound" : "never bound");
        auto* ref = new nrv::CTarget<nrv::CObject*>;
        if (bound) {
            ref->init(owner, target->getFullName(), nrv::CTextString(), nullptr, nrv::CTextString());
            ref->listenTargetEvent(nrv::CTextString("zeta-changed"), nrv::CTextString("release-child-bridged"));
            ref->listenTargetEvent(nrv::CTextString("alpha-changed"), nrv::CTextString("release-child-bridged"));
            EXPECT_EQ(owner->listenCount(), 2u);
        }
        std::vector<std::string> steps;
        {
            Recorder recorder;
            delete ref;
            for (const Recorded& r : recorder.steps)
                if (r.at == ref && r.step == Step::Unlisten)
                    steps.push_back("unlisten " + r.detail);
                else if (r.at == ref && r.step == Step::Reference)
                    steps.push_back("gone");
                else if (r.at == ref && r.step == Step::Free)
                    steps.push_back("freed");
        }
        EXPECT_EQ(steps,
                  bound ? (std::vector<std::string>{"unlisten alpha-changed", "unlisten zeta-changed", "gone", "freed"})
                        : (std::vector<std::string>{"gone", "freed"}));
        EXPECT_EQ(owner->listenCount(), 0u);
    }
    nrv::CObject::destroyTree(root);
}

// Either may go first: a notifier that goes first clears the link of the
// listeners still attached (which then only delete their locks); a listener
// that goes first detaches from its live notifier.
TEST(SorrelGeqTeardown, NotifierAndListenerGoInEitherOrder)
{
    for (const bool notifierFirst : {true, false}) {
        SCOPED_TRACE(notifierFirst ? "notifier first" : "listener first");
        auto* notifier = new nrv::CUpdateNotifier;
        auto* listener = new Probe;
        listener->listen(notifier, 7);
        EXPECT_EQ(notifier->listenerCount(7), 1u);
        std::vector<Step> order;
        {
            Recorder recorder;
            if (notifierFirst) {
                delete notifier;
                EXPECT_EQ(listener->notifier(), nullptr);
                delete listener;
            } else {
                delete listener;
                EXPECT_EQ(notifier->listenerCount(7), 0u);
                const nrv::CUpdateRecord record{nullptr, 7};
                notifier->notifyUpdate(&record);
                delete notifier;
            }
            // Their own steps (the notifier's topic tables are freed too).
            for (const Recorded& r : recorder.steps)
                if (r.step != Step::Free || r.at == notifier || r.at == listener)
                    order.push_back(r.step);
        }
        // Each goes with its own lock, then its block.
        const std::vector<Step> n = {Step::Notifier, Step::Lock, Step::Free};
        const std::vector<Step> l = {Step::Listener, Step::Lock, Step::Free};
        std::vector<Step> want = notifierFirst ? n : l;
        want.insert(want.end(), (notifierFirst ? l : n).begin(), (notifierFirst ? l : n).end());
        EXPECT_EQ(order, want);
    }
}
