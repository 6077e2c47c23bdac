// View commands: registration by "on-event", the actions with their
// conditions, event arguments from ui:param-data children and forwarded
// ones, missing targets, errors, and lists changed while they run.
#include "ViewTreeSupport.h"

#include "NrvTagRegistration.h"
#include "UI/Views/CViewCommand.h"
#include "UI/Views/CViewStateData.h"

using namespace nrv;
using viewtest::LogCapture;
using viewtest::ViewTree;

namespace {

// Records the arguments of each "ping"; "fail" fails; "kill" destroys the
// object its attribute "victim" names.
class CRecorder : public CObject {
public:
    static CObject* create() { return new CRecorder; }
    // Adds three events to those of a plain object. The casts to CRecorder hold because this
    // record is registered together with create(), which makes nothing else.
    static void registerClass(CClassRecord& record)
    {
        registerObjectClass(record);
        record.addArgEvent("ping", [](CObject* o, CAttrMap& args) -> CError* {
            std::string line;
            // Entries are written in the order of the map, as in "a=1;b=two;", so the expected
            // strings in the tests depend on that order as well as on the values.
            for (auto* e = args.first(); e; e = args.next(e))
                line += e->key.toUtf8() + "=" + e->value.getText().toUtf8() + ";";
            static_cast<CRecorder*>(o)->pings.push_back(line);
            return nullptr;
        });
        record.addArgEvent("fail", [](CObject* o, CAttrMap&) -> CError* {
            // The text comes back as the first entry of the error chain, which is how the tests
            // recognise this failure.
            return addError(nullptr, "test", 1, o->getFullName(), CTextString("refused"));
        });
        record.addArgEvent("kill", [](CObject* o, CAttrMap&) -> CError* {
            // A victim that no longer exists is passed over without an error.
            // CommandsThatChangeTheRunningList needs this when it runs the same commands a second
            // time.
            if (CObject* victim = o->findObject(o->getAttrText(CTextString("victim"))))
                CObject::destroyTree(victim);
            return nullptr;
        });
    }
    // One string for each "ping", so its size tells how often the event arrived and its content
    // tells with which arguments.
    std::vector<std::string> pings;
};

// Called by each test that uses the tag. The static registers it at the first call only; later
// calls just check the stored result.
void registerRecorder()
{
    static const std::string refused =
        nrvtest::registerTags({{"test:recorder", &CRecorder::create, &CRecorder::registerClass}});
    ASSERT_EQ(refused, "");
}

// Goes straight to runCommand, with null arguments unless some are given, and returns the error
// text or "" for success. Tests that need the event handling around the commands call runEvent
// instead.
std::string run(CView* view, const char* event, CAttrMap* args = nullptr)
{
    return nrvtest::message(view->runCommand(CTextString(event), args));
}

} // namespace

TEST(ViewCommand, RegistersUnderItsEventInOrder)
{
    ViewTree tree("CmdRegister.xml", R"(<ui:view name="root" is-root-view="true"><ui:view name="v">
        <ui:view-command name="one" on-event="mouse-press"/>
        <ui:view-command name="two" on-event="mouse-press"/>
        <ui:view-command name="three" on-event="mouse-release"/>
      </ui:view></ui:view>)");
    ASSERT_TRUE(tree.errors.empty()) << tree.errors[0];
    CView* v = tree.find("ui.root.v");
    // The commands need a place for their lists, so registering them has given the view its state
    // record.
    ASSERT_NE(v->stateData(), nullptr);
    auto* press = v->stateData()->commandsByEvent.find(CTextString("mouse-press"));
    ASSERT_NE(press, nullptr);
    ASSERT_EQ(press->value->size(), 2u);
    // Commands are listed in document order, which is also the order in which they run.
    EXPECT_EQ((*press->value)[0], tree.find<CViewCommand>("ui.root.v.one"));
    EXPECT_EQ((*press->value)[1], tree.find<CViewCommand>("ui.root.v.two"));
    // Leaving the tree leaves the list; the last one drops the entry.
    CObject::destroyTree(tree.find<CViewCommand>("ui.root.v.three"));
    // The entry itself is gone, not just emptied, so a find that succeeds means there is at least
    // one command.
    EXPECT_EQ(v->stateData()->commandsByEvent.find(CTextString("mouse-release")), nullptr);
    // A view without commands has no state record until it needs one.
    EXPECT_EQ(tree.find("ui.root")->stateData(), nullptr);
    // With no state record at all, running an event is a successful no-op.
    EXPECT_EQ(run(tree.find("ui.root"), "mouse-press"), "");
}

TEST(ViewCommand, ParentMustBeAView)
{
    // The command registers itself with its parent, and a plain object has no command lists to
    // take it.
    ViewTree tree("CmdParent.xml", R"(<core:object name="o"><ui:view-command name="c" on-event="x"/></core:object>)");
    ASSERT_FALSE(tree.errors.empty());
    EXPECT_EQ(tree.errors[0], "Parent object is not a view.");
}

TEST(ViewCommand, StateAndAttributeActions)
{
    // Each command has an event of its own, so the test can run them one at a time and check each
    // effect alone. The exceptions to watch are the targets: absent, not found, or another view.
    ViewTree tree("CmdActions.xml", R"(<ui:view name="root" is-root-view="true">
      <ui:view name="t" has-view-states="true"/>
      <ui:view name="v" flag="true">
        <ui:view-command on-event="set" set-state="a b" state-target="ui.root.t"/>
        <ui:view-command on-event="unset" unset-state="a" state-target="ui.root.t"/>
        <ui:view-command on-event="toggle" toggle-state="c" state-target="ui.root.t"/>
        <ui:view-command on-event="no-target" set-state="z"/>
        <ui:view-command on-event="attr" set-attr="title" set-attr-value="Hello" set-attr-target="ui.root.t"/>
        <ui:view-command on-event="attr-self" set-attr="title" set-attr-value="Self" set-attr-target="ui.root.none"/>
        <ui:view-command on-event="flip" toggle-attr="flag"/>
        <ui:view-command on-event="flip-other" toggle-attr="absent" toggle-attr-target="ui.root.t"/>
      </ui:view></ui:view>)");
    ASSERT_TRUE(tree.errors.empty()) << tree.errors[0];
    CView* v = tree.find("ui.root.v");
    CView* t = tree.find("ui.root.t");
    // set-state takes several states separated by blanks; "a b" activates both on the target.
    ASSERT_EQ(run(v, "set"), "");
    EXPECT_TRUE(t->isStateActive(CTextString("a")));
    EXPECT_TRUE(t->isStateActive(CTextString("b")));
    // Removes "a" only; "b" has to survive.
    ASSERT_EQ(run(v, "unset"), "");
    EXPECT_FALSE(t->isStateActive(CTextString("a")));
    EXPECT_TRUE(t->isStateActive(CTextString("b")));
    ASSERT_EQ(run(v, "toggle"), "");
    EXPECT_TRUE(t->isStateActive(CTextString("c")));
    ASSERT_EQ(run(v, "toggle"), "");
    EXPECT_FALSE(t->isStateActive(CTextString("c")));
    // State actions do not fall back to the view when the target is absent. This differs from
    // set-attr, which does so further down for a target that is not found.
    ASSERT_EQ(run(v, "no-target"), ""); // without state-target: nothing
    EXPECT_FALSE(v->isStateActive(CTextString("z")));
    ASSERT_EQ(run(v, "attr"), "");
    EXPECT_EQ(t->getAttrText(CTextString("title")).toUtf8(), "Hello");
    ASSERT_EQ(run(v, "attr-self"), ""); // a target that is not found: the view itself
    EXPECT_EQ(v->getAttrText(CTextString("title")).toUtf8(), "Self");
    // toggle-attr without a target works on the command's own view: "true" becomes 0, and the next
    // run makes it 1.
    ASSERT_EQ(run(v, "flip"), "");
    EXPECT_EQ(v->getAttrInt(CTextString("flag")), 0);
    ASSERT_EQ(run(v, "flip"), "");
    EXPECT_EQ(v->getAttrInt(CTextString("flag")), 1);
    // The target has no such attribute; it reads as false, so the toggle creates it with the value
    // 1.
    ASSERT_EQ(run(v, "flip-other"), ""); // absent counts as false
    EXPECT_EQ(t->getAttrInt(CTextString("absent")), 1);
}

TEST(ViewCommand, Conditions)
{
    // All four commands listen to the same event, so a single run shows which conditions let a
    // command through. One that is held back is skipped without ending the run for those after it.
    ViewTree tree("CmdConditions.xml", R"(<ui:view name="root" is-root-view="true"><ui:view name="v">
        <ui:view-command on-event="go" condition-state-set="on" set-attr="when-set" set-attr-value="1"/>
        <ui:view-command on-event="go" condition-state-unset="on" set-attr="when-unset" set-attr-value="1"/>
        <ui:view-command on-event="go" condition-state-set="on" condition-state-unset="off"
                         set-attr="both" set-attr-value="1"/>
        <ui:view-command on-event="go" set-attr="always" set-attr-value="1"/>
      </ui:view></ui:view>)");
    ASSERT_TRUE(tree.errors.empty()) << tree.errors[0];
    CView* v = tree.find("ui.root.v");
    struct Case {
        const char* states;
        bool morphing;
        bool whenSet, whenUnset, both, always;
    };
    // Take "on off": "when-set" runs because "on" is active, "when-unset" does not, and "both" is
    // held back by "off". With no states, "both" fails on its other half, the missing "on".
    const Case cases[] = {
        {"", false, false, true, false, true},
        {"on", false, true, false, true, true},
        {"on off", false, true, false, false, true},
        {"on", true, false, false, false, true}, // guarded commands wait for morphs
        {"", true, false, false, false, true},
    };
    for (const Case& c : cases) {
        // The view is shared by all cases, so the states of the previous case have to be cleared
        // first.
        ASSERT_EQ(nrvtest::message(v->unsetStates(CTextString("on off"), true)), "");
        ASSERT_EQ(nrvtest::message(v->setStates(CTextString(c.states), true)), "");
        // The flag is written directly into the state record. There is no null check because the
        // commands in the document have already made the view create one.
        v->stateData()->isVisualMorphing = c.morphing;
        // Back to 0, or a 1 left by an earlier case would pass for a command that ran now.
        for (const char* attr : {"when-set", "when-unset", "both", "always"})
            ASSERT_EQ(nrvtest::message(v->setAttrText(CTextString(attr), CTextString("0"), true)), "");
        ASSERT_EQ(run(v, "go"), "");
        EXPECT_EQ(v->getAttrInt(CTextString("when-set")), c.whenSet) << c.states << c.morphing;
        EXPECT_EQ(v->getAttrInt(CTextString("when-unset")), c.whenUnset) << c.states << c.morphing;
        EXPECT_EQ(v->getAttrInt(CTextString("both")), c.both) << c.states << c.morphing;
        EXPECT_EQ(v->getAttrInt(CTextString("always")), c.always) << c.states << c.morphing;
    }
}

TEST(ViewCommand, RunEventArgumentsAndTargets)
{
    registerRecorder();
    LogCapture log;
    // The target list has a missing object first and a double blank in it, and neither may keep r1
    // and r2 from being reached. "^params" leads from the command to its sibling under the same
    // view.
    ViewTree tree("CmdRunEvent.xml", R"(<ui:view name="root" is-root-view="true">
      <test:recorder name="r1"/><test:recorder name="r2"/>
      <ui:view name="v">
        <core:object name="params" popup-tag="menu">
          <ui:param-data attr="a" value="1"/><ui:param-data attr="b" value="two"/>
        </core:object>
        <core:object name="bad-params"><core:object name="x"/></core:object>
        <ui:view-command name="c" on-event="mouse-press" run-event="ping"
            run-event-target="ui.root.missing  ui.root.r1 ui.root.r2" run-event-params="^params"
            run-event-forward-params="b x absent"/>
        <ui:view-command on-event="no-targets" run-event="ping"/>
        <ui:view-command on-event="bad" run-event="ping" run-event-target="ui.root.r1"
            run-event-params="^bad-params"/>
      </ui:view></ui:view>)");
    ASSERT_TRUE(tree.errors.empty()) << tree.errors[0];
    CView* v = tree.find("ui.root.v");
    auto* r1 = tree.find<CRecorder>("ui.root.r1");
    auto* r2 = tree.find<CRecorder>("ui.root.r2");
    // The command forwards "b x absent": "b" also exists in the params object, "x" only here, and
    // "absent" in neither. "y" is not in the list and must not get through.
    CAttrMap args;
    args.obtain(CTextString("b"))->value.setText(CTextString("forwarded"));
    args.obtain(CTextString("x"))->value.setInteger(7);
    args.obtain(CTextString("y"))->value.setInteger(8);
    ASSERT_EQ(nrvtest::message(v->runEvent(CTextString("mouse-press"), args)), "");
    // Traced: the children give a=1 and b=two, the params object's own attribute adds
    // popup-tag=menu, and then the forwarded values come in, replacing b and adding x=7.
    const std::vector<std::string> expected = {"a=1;b=forwarded;popup-tag=menu;x=7;"};
    EXPECT_EQ(r1->pings, expected);
    EXPECT_EQ(r2->pings, expected); // built again for the second target
    // A missing target costs one log line and is no error, since the run above returned an empty
    // message.
    EXPECT_TRUE(log.has("Target not found: 'ui.root.missing' (command mouse-press) // ui.root.v"));

    // run-event has no default target: without run-event-target nobody is called, not even the
    // view itself.
    ASSERT_EQ(run(v, "no-targets"), "");
    EXPECT_EQ(r1->pings.size(), 1u);
    // The child of "bad-params" is not a ui:param-data. The error comes before the event is sent,
    // so r1 gets no ping with half-built arguments.
    EXPECT_EQ(run(v, "bad"), "Unexpected tag 'core:object', expected <param>.");
    EXPECT_EQ(r1->pings.size(), 1u);
}

TEST(ViewCommand, FirstErrorStopsTheRun)
{
    registerRecorder();
    // The two events hold the same pair of commands in opposite order, to show what happens to a
    // command after the failing one and to a command before it.
    ViewTree tree("CmdErrors.xml", R"(<ui:view name="root" is-root-view="true"><test:recorder name="r"/>
      <ui:view name="v">
        <ui:view-command on-event="mouse-press" run-event="fail" run-event-target="ui.root.r"/>
        <ui:view-command on-event="mouse-press" run-event="ping" run-event-target="ui.root.r"/>
        <ui:view-command on-event="mouse-release" run-event="ping" run-event-target="ui.root.r"/>
        <ui:view-command on-event="mouse-release" run-event="fail" run-event-target="ui.root.r"/>
      </ui:view></ui:view>)");
    ASSERT_TRUE(tree.errors.empty()) << tree.errors[0];
    CView* v = tree.find("ui.root.v");
    CAttrMap args;
    const auto entries = nrvtest::entries(v->runEvent(CTextString("mouse-press"), args));
    ASSERT_FALSE(entries.empty());
    // The original message stays at the front of the chain; the places it passed through follow.
    EXPECT_EQ(entries[0], "refused");
    bool located = false;
    for (const std::string& e : entries)
        located |= e.rfind("libnrv/Sources/UI/CViewBaseState( ", 0) == 0;
    EXPECT_TRUE(located);
    // The ping stands after the failing command and is never reached.
    EXPECT_TRUE(tree.find<CRecorder>("ui.root.r")->pings.empty());
    EXPECT_EQ(nrvtest::message(v->runEvent(CTextString("mouse-release"), args)), "refused");
    // Here the ping came first. Its effect stays, as a later error undoes nothing.
    EXPECT_EQ(tree.find<CRecorder>("ui.root.r")->pings.size(), 1u); // definition order
}

TEST(ViewCommand, CommandsThatChangeTheRunningList)
{
    registerRecorder();
    // The victims are chosen so that one command removes a later one and another removes itself
    // while it is still running.
    ViewTree tree("CmdChanging.xml", R"(<ui:view name="root" is-root-view="true">
      <test:recorder name="r"/><test:recorder name="killer" victim="ui.root.v.second"/>
      <test:recorder name="self-killer" victim="ui.root.v.third"/>
      <ui:view name="v">
        <ui:view-command name="first" on-event="go" run-event="kill" run-event-target="ui.root.killer"/>
        <ui:view-command name="second" on-event="go" run-event="ping" run-event-target="ui.root.r"/>
        <ui:view-command name="third" on-event="go" run-event="kill" run-event-target="ui.root.self-killer"/>
        <ui:view-command name="fourth" on-event="go" run-event="ping" run-event-target="ui.root.r"/>
      </ui:view></ui:view>)");
    ASSERT_TRUE(tree.errors.empty()) << tree.errors[0];
    CView* v = tree.find("ui.root.v");
    // "first" destroys "second" before it runs, "third" destroys itself;
    // the run goes on with "fourth" and touches no command that has gone.
    ASSERT_EQ(run(v, "go"), "");
    // The single ping is from "fourth"; "second" was gone before its turn.
    EXPECT_EQ(tree.find<CRecorder>("ui.root.r")->pings.size(), 1u);
    // Four commands less the two destroyed ones: "first" and "fourth" remain.
    EXPECT_EQ(v->stateData()->commandsByEvent.find(CTextString("go"))->value->size(), 2u);
    // "first" now looks for a victim that has gone and does nothing, and "fourth" pings again,
    // which makes two.
    ASSERT_EQ(run(v, "go"), "");
    EXPECT_EQ(tree.find<CRecorder>("ui.root.r")->pings.size(), 2u);
}

TEST(ViewCommand, HoverFollowsEnterAndExit)
{
    // The view has no commands, so the hover state checked below comes from the event handling
    // itself.
    ViewTree tree("CmdHover.xml",
                  R"(<ui:view name="root" is-root-view="true"><ui:view name="v" has-view-states="true"/></ui:view>)");
    ASSERT_TRUE(tree.errors.empty()) << tree.errors[0];
    CView* v = tree.find("ui.root.v");
    ASSERT_EQ(nrvtest::message(v->runEvent(CTextString("mouse-enter"))), "");
    EXPECT_TRUE(v->isStateActive(CTextString("hover")));
    ASSERT_EQ(nrvtest::message(v->runEvent(CTextString("mouse-exit"))), "");
    EXPECT_FALSE(v->isStateActive(CTextString("hover")));
    // Disabling ends hover effects.
    ASSERT_EQ(nrvtest::message(v->runEvent(CTextString("mouse-enter"))), "");
    // No mouse-exit is sent here; disabling the view has to clear the state by itself.
    ASSERT_EQ(nrvtest::message(v->setDisabled(true)), "");
    EXPECT_FALSE(v->isStateActive(CTextString("hover")));
}

TEST(ViewCommand, PopupResultForwardingAndLoops)
{
    registerRecorder();
    // Two set-ups in one tree: "a" forwards to "b", where a command reports the result, while "p"
    // and "q" name each other as targets.
    ViewTree tree("CmdPopupResult.xml", R"(<ui:view name="root" is-root-view="true">
      <test:recorder name="r"/>
      <ui:view name="a" popup-result-target="ui.root.b"/>
      <ui:view name="b">
        <ui:view-command on-event="popup-result" run-event="ping" run-event-target="ui.root.r"
            run-event-forward-params="source value"/>
      </ui:view>
      <ui:view name="p" popup-result-target="ui.root.q"/>
      <ui:view name="q" popup-result-target="ui.root.p"/>
    </ui:view>)");
    ASSERT_TRUE(tree.errors.empty()) << tree.errors[0];
    auto* r = tree.find<CRecorder>("ui.root.r");
    CAttrMap args;
    args.obtain(CTextString("source"))->value.setText(CTextString("ui.popup"));
    args.obtain(CTextString("value"))->value.setInteger(7);
    ASSERT_EQ(nrvtest::message(tree.find("ui.root.a")->runEvent(CTextString("popup-result"), args)), "");
    // The source "ui.popup" is replaced by the view that passed the result on; the value arrives
    // unchanged.
    const std::vector<std::string> expected = {"source=ui.root.a;value=7;"}; // the forwarder as source
    EXPECT_EQ(r->pings, expected);

    // A result whose source is the view itself is a loop: logged, not run.
    LogCapture log;
    // Naming "b" as the source of a result that is sent to "b" looks just like a result that has
    // come back to its sender.
    CAttrMap self;
    self.obtain(CTextString("source"))->value.setText(CTextString("ui.root.b"));
    ASSERT_EQ(nrvtest::message(tree.find("ui.root.b")->runEvent(CTextString("popup-result"), self)), "");
    // The command on "b" matches the event but is not run, so the count stays at one. The caller
    // gets no error, only the log line.
    EXPECT_EQ(r->pings.size(), 1u);
    EXPECT_TRUE(log.has("Infinite loop caused by popup-result-target // ui.root.b"));

    // Two views that forward to each other end at the depth limit.
    const auto entries = nrvtest::entries(tree.find("ui.root.p")->runEvent(CTextString("popup-result"), args));
    // The check for a view's own name cannot catch this circle: each hop writes the forwarder as
    // source, so "q" sees "p" and "p" sees "q". Only the count of nested forwards ends it, and
    // this time with an error.
    ASSERT_FALSE(entries.empty());
    // The text is built from the constant, so the test still holds when the limit is changed.
    EXPECT_EQ(entries[0],
              "popup-result forwarded through more than " + std::to_string(CView::kMaxPopupResultDepth) + " views.");
    // The depth is given back: a fresh result runs again.
    ASSERT_EQ(nrvtest::message(tree.find("ui.root.a")->runEvent(CTextString("popup-result"), args)), "");
    // Had the failed circle kept its depth, this forward would be refused as well. The two pings
    // are the first result and this one.
    EXPECT_EQ(r->pings.size(), 2u);
}
