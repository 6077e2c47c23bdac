// Typed object references: the target name from a fixed path or an owner
// attribute, class checks, the change event, listened events that follow
// the reference through init, and the diagnostic lines of missing targets.
#include "ViewTreeSupport.h"

#include "Core/CTarget.h"
#include "NrvTagRegistration.h"

using namespace nrv;
using viewtest::LogCapture;
using viewtest::ViewTree;

namespace {

// An owner that counts its change event and the target events it hears.
class CTargetOwner : public CObject {
public:
    // The factory and registerClass go to registerTags as a pair for one tag, so each object
    // passed to the handlers below was made here and the static_cast to CTargetOwner holds.
    static CObject* create() { return new CTargetOwner; }
    static void registerClass(CClassRecord& record)
    {
        // The common object registration comes first, then the three events are added to the same
        // record.
        registerObjectClass(record);
        // A null CError* means success. The counter is the handler's only effect, so a test can
        // read how often the event ran.
        record.addEvent("target-changed", [](CObject* o) -> CError* {
            ++static_cast<CTargetOwner*>(o)->changes;
            return nullptr;
        });
        record.addEvent("on-tick", [](CObject* o) -> CError* {
            ++static_cast<CTargetOwner*>(o)->ticks;
            return nullptr;
        });
        record.addEvent("on-tock", [](CObject* o) -> CError* {
            ++static_cast<CTargetOwner*>(o)->tocks;
            return nullptr;
        });
    }
    int changes = 0;
    int ticks = 0;
    int tocks = 0;
};

void registerOwner()
{
    // The static local registers the tag once per process and keeps the result, because several
    // tests call this and only the first call may register. Later calls just check the stored text
    // again.
    static const std::string refused =
        nrvtest::registerTags({{"test:target-owner", &CTargetOwner::create, &CTargetOwner::registerClass}});
    ASSERT_EQ(refused, "");
}

// The owner's "target" attribute starts at view a, and b is the alternative the tests switch to.
// Owner, a and b are siblings under root, which is what lets "^b" work as an owner-relative path.
const char* const kTree = R"(<ui:view name="root" is-root-view="true">
    <ui:view name="a"/><ui:view name="b"/>
    <test:target-owner name="owner" target="ui.root.a"/>
  </ui:view>)";

CTextString text(const char* t)
{
    return CTextString(t);
}

} // namespace

TEST(CTarget, NewReferenceResolvesToNull)
{
    LogCapture log;
    CTarget<CView*> ref;
    // Not required yet, so the missing target is silent. The line count below covers both resolves
    // and would be 2 if this one wrote something.
    EXPECT_EQ(ref.resolve(), nullptr);
    ref.isRequired = true;
    EXPECT_EQ(ref.resolve(), nullptr); // without an owner: only the not-found line
    ASSERT_EQ(log.lines.size(), 1u);
    // The two spaces before the bracket surround an empty target name, and the attribute name
    // after "attr:" is empty too.
    EXPECT_EQ(log.lines[0], "Target object not found:  (attr: )");
}

TEST(CTarget, TargetNameFromAttributeOrFixedPath)
{
    registerOwner();
    ViewTree tree("TargetNames.xml", kTree);
    // The streamed errors[0] is evaluated only when the assertion fails, so an empty list is never
    // indexed.
    ASSERT_TRUE(tree.errors.empty()) << tree.errors[0];
    auto* owner = tree.find<CTargetOwner>("ui.root.owner");
    ASSERT_NE(owner, nullptr);
    CView* a = tree.find("ui.root.a");
    CView* b = tree.find("ui.root.b");

    CTarget<CView*> byAttr;
    // The fixed path says b while the attribute says a, so getting a proves that a given attribute
    // name wins over the path.
    byAttr.init(owner, text("ui.root.b"), CTextString(), nullptr, text("target"));
    EXPECT_EQ(byAttr.getTargetName().toUtf8(), "ui.root.a");
    EXPECT_EQ(byAttr.resolve(), a);
    // The null fourth argument of init leaves the owner as the receiver.
    EXPECT_EQ(byAttr.receiver(), owner);

    CTarget<CView*> fixed;
    // An empty attribute name selects the fixed path instead.
    fixed.init(owner, text("^b"), CTextString(), nullptr, CTextString());
    EXPECT_EQ(fixed.resolve(), b); // relative to the owner

    // An absent attribute gives no name, even with a fixed path.
    CTarget<CView*> absent;
    absent.init(owner, text("ui.root.b"), CTextString(), nullptr, text("no-such-attr"));
    EXPECT_TRUE(absent.getTargetName().empty());
    EXPECT_EQ(absent.resolve(), nullptr);

    // Of another class: not found.
    CTarget<CView*> wrongClass;
    // The object does exist, as the CObject reference below finds it under the same path. The null
    // here therefore comes from the class check against CView and not from the lookup.
    wrongClass.init(owner, text("ui.window-shared-data"), CTextString(), nullptr, CTextString());
    EXPECT_EQ(wrongClass.resolve(), nullptr);
    CTarget<CObject*> anything;
    anything.init(owner, text("ui.window-shared-data"), CTextString(), nullptr, CTextString());
    EXPECT_EQ(anything.resolve(), tree.clock());
}

TEST(CTarget, ChangeEventRunsOnEachChange)
{
    registerOwner();
    ViewTree tree("TargetChanges.xml", kTree);
    ASSERT_TRUE(tree.errors.empty()) << tree.errors[0];
    auto* owner = tree.find<CTargetOwner>("ui.root.owner");
    CTarget<CView*> ref;
    ref.init(owner, CTextString(), text("target-changed"), nullptr, text("target"));
    EXPECT_EQ(owner->changes, 1); // init runs it with no target yet
    EXPECT_EQ(ref.resolve(), tree.find("ui.root.a"));
    // The step from null to a is the second run. The repeated resolve below finds the same object
    // and adds none.
    EXPECT_EQ(owner->changes, 2);
    EXPECT_EQ(ref.resolve(), tree.find("ui.root.a"));
    EXPECT_EQ(owner->changes, 2); // unchanged
    ASSERT_EQ(nrvtest::message(owner->setAttrText(text("target"), text("ui.root.b"), true)), "");
    EXPECT_EQ(ref.resolve(), tree.find("ui.root.b"));
    EXPECT_EQ(owner->changes, 3);
    // Losing the target is a change too.
    ASSERT_EQ(nrvtest::message(owner->setAttrText(text("target"), text("ui.window-shared-data"), true)), "");
    EXPECT_EQ(ref.resolve(), nullptr);
    // The four runs are init, null to a, a to b, and b to null. The last path names an existing
    // object that is no CView, so it counts as no target.
    EXPECT_EQ(owner->changes, 4);
}

TEST(CTarget, ListenedEventsFollowInitAndGoWithReset)
{
    registerOwner();
    ViewTree tree("TargetListen.xml", kTree);
    ASSERT_TRUE(tree.errors.empty()) << tree.errors[0];
    auto* owner = tree.find<CTargetOwner>("ui.root.owner");
    CView* a = tree.find("ui.root.a");
    CView* b = tree.find("ui.root.b");
    // The tree runs on this thread, so notifications reach listeners directly.
    tree.root->becomeThreadOwner(nullptr);
    {
        // The inner block ends the reference's life while owner and tree live on, so the effect of
        // its destructor can be read afterwards.
        CTarget<CView*> ref;
        ref.listenTargetEvent(text("tick"), text("on-tick")); // before init: only stored
        // The count is kept on the owner, the listening side, and stays 0 because the reference
        // has no owner or target to connect yet.
        EXPECT_EQ(owner->listenCount(), 0u);
        ref.init(owner, CTextString(), CTextString(), nullptr, text("target"));
        EXPECT_EQ(owner->listenCount(), 1u);
        ref.listenTargetEvent(text("tock"), text("on-tock")); // after init: at once
        EXPECT_EQ(owner->listenCount(), 2u);
        ASSERT_EQ(nrvtest::message(a->notify(text("tick"))), "");
        ASSERT_EQ(nrvtest::message(a->notify(text("tock"))), "");
        EXPECT_EQ(owner->ticks, 1);
        EXPECT_EQ(owner->tocks, 1);

        // A new attribute text redirects resolve, not the registrations ...
        ASSERT_EQ(nrvtest::message(owner->setAttrText(text("target"), text("ui.root.b"), true)), "");
        // The reference now yields b, yet the registrations still sit on a. That is why b's tick
        // below leaves the count at 1.
        EXPECT_EQ(ref.resolve(), b);
        ASSERT_EQ(nrvtest::message(b->notify(text("tick"))), "");
        EXPECT_EQ(owner->ticks, 1);
        // ... the next init moves them.
        ref.init(owner, CTextString(), CTextString(), nullptr, text("target"));
        // Still 2 and not 4: init drops the two old registrations before it makes the stored ones
        // again on b.
        EXPECT_EQ(owner->listenCount(), 2u);
        ASSERT_EQ(nrvtest::message(a->notify(text("tick"))), "");
        ASSERT_EQ(nrvtest::message(b->notify(text("tick"))), "");
        // Two notifications raise the count by one, from 1 to 2. Had a's registration survived the
        // init, it would be 3.
        EXPECT_EQ(owner->ticks, 2);
        EXPECT_EQ(ref.fullPath().toUtf8(), "ui.root.b");
    }
    // Destruction removed exactly its registrations.
    EXPECT_EQ(owner->listenCount(), 0u);
    // The view can still notify after the reference is gone; the owner no longer hears it, so
    // ticks stays at 2.
    ASSERT_EQ(nrvtest::message(b->notify(text("tick"))), "");
    EXPECT_EQ(owner->ticks, 2);
}

TEST(CTarget, ViewAreaUpdateListenersRequestThemFromNewTargets)
{
    registerOwner();
    ViewTree tree("TargetAreaUpdates.xml", kTree);
    ASSERT_TRUE(tree.errors.empty()) << tree.errors[0];
    auto* owner = tree.find<CTargetOwner>("ui.root.owner");
    CTarget<CView*> ref;
    ref.init(owner, CTextString(), CTextString(), nullptr, text("target"));
    ref.listenTargetEvent(text("view-area-update"), text("on-tick"));
    EXPECT_TRUE(ref.isRequestingViewAreaUpdates());
    // Listening only marks the reference. The view itself is asked when resolve meets it as a new
    // target, hence false here and true after the resolve below.
    EXPECT_FALSE(tree.find("ui.root.a")->areaUpdatesRequested());
    EXPECT_EQ(ref.resolve(), tree.find("ui.root.a"));
    EXPECT_TRUE(tree.find("ui.root.a")->areaUpdatesRequested());
}

TEST(CTarget, MissingRequiredTargetWritesFiveLines)
{
    registerOwner();
    ViewTree tree("TargetMissing.xml", kTree);
    ASSERT_TRUE(tree.errors.empty()) << tree.errors[0];
    auto* owner = tree.find<CTargetOwner>("ui.root.owner");
    CTarget<CView*> ref;
    ref.init(owner, text("ui.root.gone"), CTextString(), nullptr, CTextString());
    ref.isRequired = true;
    // Capturing starts after init and the flag, so the list holds only what getChecked writes.
    LogCapture log;
    EXPECT_EQ(ref.getChecked(), nullptr);
    // The first two lines come from the failed resolve of a required target, the last three from
    // getChecked itself. The owner line appears in both groups, so it is expected twice.
    const std::vector<std::string> expected = {
        "Target object not found: ui.root.gone (attr: )",
        "Owner: ui.root.owner",
        "NULL pointer usage detected!",
        "Owner: ui.root.owner",
        "ObjectName: ui.root.gone",
    };
    EXPECT_EQ(log.lines, expected);

    // Not required: getChecked alone writes its three lines.
    CTarget<CView*> optional;
    optional.init(owner, text("ui.root.gone"), CTextString(), nullptr, CTextString());
    LogCapture quiet;
    // A plain resolve of an optional target stays silent; this must be checked before getChecked
    // adds its lines to the same capture.
    EXPECT_EQ(optional.resolve(), nullptr);
    EXPECT_TRUE(quiet.lines.empty());
    EXPECT_EQ(optional.getChecked(), nullptr);
    EXPECT_EQ(quiet.lines.size(), 3u);
}

TEST(CTarget, EqualsComparesTheConfiguration)
{
    registerOwner();
    ViewTree tree("TargetEquals.xml", kTree);
    ASSERT_TRUE(tree.errors.empty()) << tree.errors[0];
    auto* owner = tree.find<CTargetOwner>("ui.root.owner");
    CTarget<CView*> x, y;
    x.init(owner, text("p"), text("target-changed"), nullptr, text("target"));
    // The fourth argument differs, null for x and the owner for y, and the two still compare equal
    // because null stands for the owner as receiver.
    y.init(owner, text("p"), text("target-changed"), owner, text("target"));
    EXPECT_TRUE(x.equals(y));
    y.isRequired = true;
    // The required flag is part of the comparison, although init does not take it as an argument.
    EXPECT_FALSE(x.equals(y));
    y.init(owner, text("q"), text("target-changed"), owner, text("target"));
    EXPECT_FALSE(x.equals(y));
}
