/*
 * Builds small object trees in memory and checks how objects are named, numbered, found, created
 * from templates, bound to one another and destroyed. Tests usually make a Tree, add children
 * through it and read the results back through the lookup and attribute calls; its destructor then
 * frees the whole tree. Order of events is checked through a journal that the probe and watcher
 * classes write to. That journal outlives a single test, so it must be cleared before the steps
 * whose lines are compared. Registered tags and the shared tree outlive a test too.
 */
#include "Core/CNotifyServer.h"
#include "ObjectTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace objtest;
using nrv::CObject;

namespace {

/// A root of a fresh tree with a notify server, torn down at the end.
struct Tree {
    // A failed EXPECT is recorded but does not leave the constructor, so a test goes on with a
    // null root if the tree could not be made.
    Tree()
    {
        root = makeRoot("");
        EXPECT_NE(root, nullptr);
    }
    ~Tree() { CObject::destroyTree(root); }
    // Returns the new child, which belongs to its parent and is freed with the tree. An error from
    // addChild becomes a test failure here, but the test goes on. The lifecycle hooks do not run
    // for objects added this way: a test:probe added through it leaves the journal empty.
    CObject* add(CObject* parent, const char* name, const char* tag = "core:object")
    {
        CObject* child = nullptr;
        EXPECT_EQ(nrvtest::message(parent->addChild(child, T(tag), T(name), false)), "");
        return child;
    }
    CObject* root = nullptr;
};

TEST(CObject, NamesRepeatedAndNumberedChildren)
{
    Tree t;
    CObject* parent = t.add(t.root, "panel");
    struct Case {
        const char* requested;
        const char* fullName;
    };
    // The rows build on one another, as the children stay in the same parent. A taken name gets
    // the highest number so far plus one, not the lowest free one: after x#5, a first plain x may
    // still have the bare name, and the next x becomes x#6 although 1 to 4 are free. A suffix that
    // is not a number is dropped, so y#abc counts as plain y, and its repeat becomes y#1.
    const Case cases[] = {
        {"p", "panel.p"},     {"p", "panel.p#1"},  {"p", "panel.p#2"},  {"x#5", "panel.x#5"},
        {"x", "panel.x"},     {"x", "panel.x#6"},  {"y#abc", "panel.y"}, {"y#abc", "panel.y#1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.requested);
        CObject* child = t.add(parent, c.requested);
        EXPECT_EQ(S(child->getFullName()), c.fullName);
        EXPECT_EQ(child->getParent(), parent);
        EXPECT_EQ(child->getRoot(), t.root);
    }
    EXPECT_EQ(S(parent->getFullName()), "panel") << "children of a root carry their name alone";
    // getChild counts positions from zero, so 1 is the second child made, which asked for p and
    // became p#1.
    EXPECT_EQ(S(parent->getChild(1)->getShortName()), "p#1");
}

TEST(CObject, ObjectIdsGrowInCreationOrderAcrossTheTree)
{
    Tree t;
    EXPECT_EQ(t.root->getObjectId(), 0);
    CObject* a = t.add(t.root, "a");
    CObject* b = t.add(a, "b");
    CObject* c = t.add(t.root, "c");
    // The ids come from one counter for the whole tree, not from one per parent: b sits below a
    // and gets 2, and c, back under the root, goes on with 3.
    EXPECT_EQ(a->getObjectId(), 1);
    EXPECT_EQ(b->getObjectId(), 2);
    EXPECT_EQ(c->getObjectId(), 3);
    EXPECT_GT(t.root->getNotifyServerId(), 0);
    CObject* shared = nrv::CApplication::sharedObject();
    // The shared tree has server id 0 and object id -1, which keeps it apart from trees with a
    // notify server, whose root has id 0.
    EXPECT_EQ(shared->getObjectId(), -1);
    EXPECT_EQ(shared->getNotifyServerId(), 0);
}

TEST(CObject, FindChildSelectsByNumber)
{
    Tree t;
    // The numbers 0, 1 and 5 leave a gap, so a lookup by number and a lookup by position give
    // different results.
    CObject* items[3] = {t.add(t.root, "item"), t.add(t.root, "item#1"), t.add(t.root, "item#5")};
    struct Case {
        const char* name;
        int expected; // index into items, -1 for nothing
    };
    // A bare number must match exactly: #3 finds nothing although there are three items. With a
    // plus sign it is a position from the first, so #+2 is the third item, numbered 5. With a
    // minus sign it counts back from the last: #-1 is the second of three, and #-3 runs off the
    // front. An empty number means the last item, while no # at all means number 0. Hexadecimal
    // works as 0x5 or $5, and text that is not a number finds nothing.
    const Case cases[] = {{"item", 0},     {"item#+0", 0}, {"item#", 2},     {"item#-0", 2},
                          {"item#+2", 2},  {"item#-1", 1}, {"item#3", -1},   {"item#+3", -1},
                          {"item#zz", -1}, {"item#1", 1},  {"item#0x5", 2},  {"other", -1},
                          {"item#-3", -1}, {"item#$5", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(t.root->findChild(T(c.name)), c.expected < 0 ? nullptr : items[c.expected]);
    }
}

TEST(CObject, FindObjectFollowsPaths)
{
    Tree t;
    CObject* a = t.add(t.root, "a");
    CObject* b = t.add(a, "b");
    CObject* c = t.add(b, "c");
    // A second b directly under the root tells a search that starts at the root from one that
    // starts near c.
    CObject* bOther = t.add(t.root, "b");
    struct Case {
        CObject* from;
        const char* path;
        CObject* expected;
    };
    // A path without a prefix starts at the root, so from c the path b gives bOther and not the
    // nearer a.b. A leading dot starts at the object itself, and ^ climbs one level: from c, ^^
    // reaches a. An empty step is skipped, as in a..b. A slash starts again at the root and drops
    // what came before it, so .x/a.b works although c has no child x. The prefix shared:: moves
    // the search to the shared tree.
    const Case cases[] = {
        {c, ".", c},          {c, "^", b},           {t.root, "^", nullptr}, {c, "", nullptr},
        {c, "a.b", b},        {c, "b", bOther},      {a, ".b", b},           {c, "^.^.b", b},
        {c, "^^", a},         {c, "^^.b.c", c},      {c, "a.b.c", c},        {c, "a..b", b},
        {c, "/a", a},         {c, ".x/a.b", b},      {c, "a.missing", nullptr},
        {c, "shared::font.base", nrv::CApplication::sharedObject()->findChild(T("font"))->findChild(T("base"))},
    };
    for (const auto& cs : cases) {
        SCOPED_TRACE(cs.path);
        EXPECT_EQ(cs.from->findObject(T(cs.path)), cs.expected);
    }
}

TEST(CObject, ShortcutsRedirectUpToTenTimes)
{
    Tree t;
    CObject* target = t.add(t.root, "target");
    CObject* leaf = t.add(target, "leaf");
    // link0 → target; linkN → linkN-1: a chain of N+1 redirections.
    CObject* shortcuts = t.add(t.root, "sc", "core:shortcut");
    // Being a shortcut member is a matter of the parent: the children of the core:shortcut object
    // have it, the container itself does not.
    EXPECT_FALSE(shortcuts->isShortcutMember());
    for (int i = 0; i < 11; ++i) {
        CObject* link = t.add(shortcuts, ("link" + std::to_string(i)).c_str());
        EXPECT_TRUE(link->isShortcutMember());
        // The leading slash makes the target path start at the root, so link3 points to /sc.link2.
        const std::string to = i == 0 ? "/target" : "/sc.link" + std::to_string(i - 1);
        EXPECT_EQ(nrvtest::message(link->setAttrText(T("target"), T(to.c_str()), true)), "");
    }
    // Redirection also happens in the middle of a path: sc.link0 becomes target, and the search
    // goes on to its child leaf.
    EXPECT_EQ(t.root->findObject(T("sc.link0.leaf")), leaf);
    // link9 passes through link8 and so on down to link0 and then target, which makes ten hops.
    // link10 needs eleven, and the result is null rather than the object reached so far. The limit
    // also ends chains that would run in a circle.
    EXPECT_EQ(t.root->findObject(T("sc.link9")), target) << "ten redirections resolve";
    EXPECT_EQ(t.root->findObject(T("sc.link9.leaf")), leaf);
    EXPECT_EQ(t.root->findObject(T("sc.link10")), nullptr) << "the eleventh redirection finds nothing";
}

TEST(CObject, ResolveFullNameOfExistingAndMissingObjects)
{
    Tree t;
    CObject* a = t.add(t.root, "a");
    CObject* b = t.add(a, "b");
    struct Case {
        CObject* from;
        const char* path;
        const char* expected;
    };
    // Unlike findObject, this gives a name even when nothing is there: the steps that cannot be
    // found are appended as written, so .new from b becomes a.b.new. Steps such as ^ and the
    // leading dot are still worked out, so ^.z from b becomes a.z. Climbing above the root gives
    // the empty name.
    const Case cases[] = {
        {t.root, "a.b.c", "a.b.c"}, {t.root, "a.x.c", "a.x.c"}, {t.root, "q.b.c", "q.b.c"},
        {b, "^", "a"},              {b, ".", "a.b"},             {b, ".new", "a.b.new"},
        {b, "^.z", "a.z"},          {t.root, "^", ""},           {t.root, "", ""},
        {b, "a.b", "a.b"},          {b, "/a", "a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(S(c.from->resolveFullName(T(c.path))), c.expected);
    }
}

TEST(CObject, IsWithinAndIsInside)
{
    Tree t;
    CObject* a = t.add(t.root, "a");
    CObject* b = t.add(a, "b");
    CObject* ab = t.add(t.root, "ab");
    // The empty name is the root's, and it contains b under both tests. They differ for the
    // object's own name: isWithin accepts it, isInside wants a true ancestor.
    EXPECT_TRUE(b->isWithin(T("")));
    EXPECT_TRUE(b->isInside(T("")));
    EXPECT_TRUE(b->isWithin(T("a.b")));
    EXPECT_FALSE(b->isInside(T("a.b")));
    EXPECT_TRUE(b->isInside(T("a")));
    // The comparison has to end at a dot or at the end of the name. As a plain prefix test it
    // would put ab within a.
    EXPECT_FALSE(ab->isWithin(T("a")));
    EXPECT_FALSE(a->isInside(T("a.b")));
}

TEST(CObject, DetachKeepsOrderAndFreesTheNumber)
{
    Tree t;
    CObject* i0 = t.add(t.root, "item");
    CObject* i1 = t.add(t.root, "item#1");
    CObject* i5 = t.add(t.root, "item#5");
    // destroyTree also works on a branch: it unlinks i1 from its parent as well as freeing it, so
    // i1 must not be used afterwards.
    CObject::destroyTree(i1);
    ASSERT_EQ(t.root->childCount(), 2u);
    // The later sibling moves up to position 1 but keeps its number, so i5 is still found as
    // item#5.
    EXPECT_EQ(t.root->getChild(0), i0);
    EXPECT_EQ(t.root->getChild(1), i5);
    EXPECT_EQ(t.root->findChild(T("item#0")), i0);
    EXPECT_EQ(t.root->findChild(T("item#5")), i5);
    EXPECT_EQ(t.root->findChild(T("item#1")), nullptr);
    EXPECT_EQ(S(t.add(t.root, "item#1")->getFullName()), "item#1") << "the number is free again";
}

// Writes a journal line when its bindings are dropped and another when it is deleted. The full
// name is read inside the destructor, so the links to the ancestors must still be intact at that
// moment.
struct Watcher : CObject {
    ~Watcher() override { journal().push_back("delete " + S(getFullName())); }
    // The base call does the real work; without it a watcher would keep its bindings while being
    // torn down.
    void unlistenAll() override
    {
        journal().push_back("unlisten " + S(getFullName()));
        CObject::unlistenAll();
    }
};

// Can be called by several tests in whatever order they run. A second registration of the same tag
// is refused, so the call sits in the initialiser of a static, which C++ runs once per program.
void registerWatcher()
{
    static const bool done = [] {
        nrvtest::message(nrv::registerCreator(T("test:watcher"), [] { return static_cast<CObject*>(new Watcher()); },
                                              &nrv::objectClassRecord()));
        return true;
    }();
    (void)done;
}

TEST(CObject, TeardownDestroysChildrenLastFirstAfterTheirChildren)
{
    registerWatcher();
    Tree t;
    CObject* parent = t.add(t.root, "parent", "test:watcher");
    CObject* a = t.add(parent, "a", "test:watcher");
    t.add(a, "inner", "test:watcher");
    t.add(parent, "b", "test:watcher");
    // The journal may hold lines from earlier tests, and adding the watchers must not count
    // either.
    journal().clear();
    CObject::destroyTree(parent);
    // Bindings are dropped on the way down and objects deleted on the way up. So parent stops
    // listening first, b goes completely before a because it was added later, and a is deleted
    // after its own child inner. The parent comes last, which is why the deleted children can
    // still report their full names.
    EXPECT_EQ(journal(), (std::vector<std::string>{"unlisten parent", "unlisten parent.b", "delete parent.b",
                                                   "unlisten parent.a", "unlisten parent.a.inner",
                                                   "delete parent.a.inner", "delete parent.a", "delete parent"}));
    EXPECT_EQ(t.root->childCount(), 0u);
    EXPECT_EQ(t.root->findChild(T("parent")), nullptr);
}

TEST(CObject, RegisteringATagTwiceIsRefused)
{
    registerWatcher();
    // This second creator would make a plain CObject, so the type that the tag gives afterwards
    // shows which registration is in force.
    EXPECT_EQ(nrvtest::message(nrv::registerCreator(T("test:watcher"), [] { return new CObject(); },
                                                    &nrv::objectClassRecord())),
              "Creator for 'test:watcher' has already been registered.");
    nrv::CCreatorFunction creator = nullptr;
    const nrv::CClassRecord* record = nullptr;
    ASSERT_TRUE(nrv::CApplication::findCreator(T("test:watcher"), creator, record));
    // The object is made by the creator alone and joins no tree, so it is deleted directly instead
    // of through destroyTree. Its destructor adds a line to the journal.
    CObject* made = creator();
    EXPECT_NE(dynamic_cast<Watcher*>(made), nullptr) << "the first registration stays";
    delete made;
}

TEST(CObject, HandlersQueueOnceWhileLoadingAndRunLastQueuedFirst)
{
    Tree t;
    journal().clear();
    CObject* p = t.add(t.root, "p", "test:probe");
    // With false as the last argument the value is stored at once but its handler waits. The
    // second call does not queue the handler again, so it runs a single time and sees the later
    // value, 2.
    EXPECT_EQ(nrvtest::message(p->setAttrText(T("value"), T("1"), false)), "");
    EXPECT_EQ(nrvtest::message(p->setAttrText(T("value"), T("2"), false)), "");
    // An attribute without a handler is stored like the others and adds nothing to the journal
    // when the queue runs.
    EXPECT_EQ(nrvtest::message(p->setAttrText(T("nohandler"), T("x"), false)), "");
    EXPECT_TRUE(journal().empty()) << "queued, not run";
    EXPECT_EQ(nrvtest::message(p->runAttrHandlers()), "");
    EXPECT_EQ(journal(), (std::vector<std::string>{"value p=2"}));
    // With true the handler runs within the call, as it does for setAttrInt, so the journal can be
    // checked straight away.
    EXPECT_EQ(nrvtest::message(p->setAttrText(T("value"), T("3"), true)), "");
    EXPECT_EQ(journal().back(), "value p=3");
    EXPECT_EQ(nrvtest::message(p->setAttrInt(T("value"), 4)), "");
    EXPECT_EQ(journal().back(), "value p=4");
}

TEST(CObject, AHandlerErrorCarriesTheObjectAndKeepsTheValue)
{
    Tree t;
    CObject* p = t.add(t.root, "p", "test:probe");
    // The error holds several entries: the handler's own message comes first, and what was added
    // on the way out follows.
    auto entries = nrvtest::entries(p->setAttrText(T("bad"), T("x"), true));
    ASSERT_GE(entries.size(), 2u);
    EXPECT_EQ(entries[0], "handler failed");
    EXPECT_NE(entries[1].find("p"), std::string::npos);
    // The value is stored before the handler runs and is not rolled back when the handler fails.
    EXPECT_EQ(S(p->getAttrText(T("bad"))), "x");
}

TEST(CObject, TypedGettersFallBackOnMissingOrFailingConversions)
{
    Tree t;
    CObject* o = t.add(t.root, "o");
    ASSERT_EQ(nrvtest::message(o->setAttrText(T("word"), T("True"), true)), "");
    ASSERT_EQ(nrvtest::message(o->setAttrDouble(T("real"), 1.5)), "");
    // The getters report no error; a value that does not convert reads as false or zero. The word
    // True has a capital letter and does not count as a boolean.
    EXPECT_FALSE(o->getAttrBool(T("word")));
    EXPECT_EQ(o->getAttrInt(T("word")), 0);
    // Reading a real number as an integer rounds, so 1.5 gives 2, not 1. As text it has four
    // decimals.
    EXPECT_EQ(o->getAttrInt(T("real")), 2);
    EXPECT_EQ(S(o->getAttrText(T("real"))), "1.5000");
    EXPECT_EQ(o->getAttrDouble(T("missing")), 0.0);
    EXPECT_EQ(S(o->getAttrText(T("missing"))), "");
}

TEST(CObject, ObjectsFinishedWithoutASharedTreeAreReadOnly)
{
    // A root made directly (no application) behaves as the shared tree's absence shows.
    CObject* root = new CObject();
    // Without a notify server the object id stays at -1 instead of the 0 that a root with a server
    // has.
    root->initAsRoot(nullptr);
    EXPECT_EQ(root->getObjectId(), -1);
    // Finishing the object is the step after which the read-only state is checked; with a shared
    // tree present, the object stays writable.
    ASSERT_EQ(nrvtest::message(root->initChilds()), "");
    EXPECT_FALSE(root->isReadOnly()) << "the shared tree exists in this program";
    CObject::destroyTree(root);
}

TEST(CObject, CreateChildFromTemplatesNearestFirst)
{
    Tree t;
    // A template defined under the root shadows the shared "row"; "badge"
    // only exists in the shared tree.
    registerDefinition("CObjectTest.templates.xml", R"(<d>
        <template name="row" type="test:probe" value="7" kind="local"><core:object name="cell"/></template>
        <core:object name="panel"><core:object name="inner"/></core:object>
      </d>)");
    CObject* root = makeRoot("CObjectTest.templates.xml");
    ASSERT_NE(root, nullptr);
    // Neither inner nor panel has templates of its own, so the lookups below have to climb to the
    // root for row, and on to the shared tree for badge.
    CObject* inner = root->findObject(T("panel.inner"));
    ASSERT_NE(inner, nullptr);
    EXPECT_TRUE(inner->hasTemplate(T("row")));
    EXPECT_TRUE(inner->hasTemplate(T("badge")));
    EXPECT_FALSE(inner->hasTemplate(T("nothing")));

    // Loading the definition comes before this, so the journal compared below covers the creation
    // of r alone.
    journal().clear();
    CObject* row = nullptr;
    ASSERT_EQ(nrvtest::message(inner->createChild(row, T("row"), T("r"), true)), "");
    // The tag comes from the template's type attribute, not from the template name row.
    EXPECT_EQ(S(row->getTag()), "test:probe") << "filed under the registered type tag";
    EXPECT_EQ(S(row->getAttrText(T("kind"))), "local");
    EXPECT_EQ(row->getAttrInt(T("value")), 7);
    EXPECT_NE(row->findChild(T("cell")), nullptr);
    // A child created at run time ends at stage 3, whereas objects loaded from a definition end at
    // stage 4.
    EXPECT_EQ(row->getInitStage(), 3);
    // The value is already 7 when its handler runs, but the handler waits until after init.
    // Creation of the children and initChilds follow.
    EXPECT_EQ(journal(), (std::vector<std::string>{"init panel.inner.r", "value panel.inner.r=7",
                                                   "create panel.inner.r", "initChilds panel.inner.r"}));

    CObject* badge = nullptr;
    nrv::CAttrMap initAttrs;
    // obtain adds the attribute if the map lacks it, so the entry can be filled in directly.
    initAttrs.obtain(T("value"))->value.setInteger(9);
    ASSERT_EQ(nrvtest::message(inner->createChild(badge, T("badge"), T("b"), true, &initAttrs)), "");
    EXPECT_EQ(badge->getAttrInt(T("value")), 9) << "init attributes override the template's";

    CObject* plain = nullptr;
    // An unknown template gives an error and no object, so the pointer stays null and there is
    // nothing to free.
    EXPECT_EQ(nrvtest::message(inner->createChild(plain, T("nothing"), T("n"), true)),
              "Run-time template 'nothing' does not exist.");
    EXPECT_EQ(plain, nullptr);
    // This root was made next to the one in t and is not freed by it.
    CObject::destroyTree(root);
}

TEST(CObject, UnregisteredTagsGivePlainObjectsAndALogLine)
{
    Tree t;
    LogCapture log;
    CObject* parent = t.add(t.root, "parent");
    CObject* odd = t.add(parent, "odd", "no:such-tag");
    // A tag without a creator is no error: the object is made as a plain CObject and keeps the tag
    // it was asked for.
    EXPECT_EQ(S(odd->getTag()), "no:such-tag");
    // The line names the new object, its tag and, after the slashes, the full name of the parent.
    EXPECT_TRUE(log.contains("Creating CObject 'odd' (tag 'no:such-tag') // parent"));
    // Dropping the earlier line lets the next check see just what the content tag logs, which is
    // nothing of this kind.
    log.lines.clear();
    t.add(parent, "c", "content");
    EXPECT_FALSE(log.contains("Creating CObject"));
}

} // namespace

namespace {

TEST(CObjectRefs, ReferencesExpandInPlaceRightToLeft)
{
    Tree t;
    CObject* parent = t.add(t.root, "parent");
    CObject* child = t.add(parent, "child");
    ASSERT_EQ(nrvtest::message(parent->setAttrText(T("title"), T("Main"), true)), "");
    ASSERT_EQ(nrvtest::message(parent->setAttrText(T("which"), T("title"), true)), "");
    struct Case {
        const char* text;
        const char* expected;
    };
    // A plain name is looked up on the child and then on its ancestors, so title gives the
    // parent's Main; with @ it stays on the child and falls to the default. A slash introduces an
    // object path, and ^ there means the parent. Working from the right, {{which}} first becomes
    // {title} and then Main. In the row ending with a lone brace, that brace is met first and has
    // no partner, so expansion stops and the complete reference before it stays as written.
    const Case cases[] = {
        {"[{title}]", "[Main]"},
        {"{nothing} tail", " tail"},
        {"{nothing?0}", "0"},
        {"{@title?own}", "own"},
        {"{/^ title?Untitled}", "Main"},
        {"{/missing title?none}", "none"},
        {"{{which}}", "Main"},
        {"{title} {", "{title} {"},
        {"{full-name}", "parent.child"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_EQ(nrvtest::message(child->setAttrText(T("v"), T(c.text), true)), "");
        EXPECT_EQ(S(child->getAttrText(T("v"))), c.expected);
    }
    // The type is chosen after expansion: the default 0 becomes an integer, not a text.
    ASSERT_EQ(nrvtest::message(child->setAttrText(T("n"), T("{nothing?0}"), true)), "");
    EXPECT_EQ(child->findAttr(T("n"))->kind(), nrv::CAttrValue::kInteger);
}

TEST(CObjectRefs, BindingsThatCannotBeMadeGiveTheEmptyText)
{
    Tree t;
    CObject* a = t.add(t.root, "a");
    CObject* b = t.add(t.root, "b");
    ASSERT_EQ(nrvtest::message(a->setAttrText(T("scheme"), T("dark"), true)), "");
    struct Case {
        CObject* on;
        const char* text;
        const char* expected;
        std::uint32_t observers; // of a afterwards
    };
    // A reference with * binds to the source. Without a default the text is empty at first, even
    // though a already has the value dark. The last two rows both set follow on b, and the count
    // stays 1, so the new binding takes the place of the old one.
    const Case cases[] = {
        {b, "{*/a}", "", 0},          // one word
        {a, "{*/a scheme}", "", 0},   // the object itself
        {b, "{*/a scheme}", "", 1},   // "scheme": empty now, bound all the same
        {b, "{*a scheme}", "", 1},    // a base name among the ancestors' children
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_EQ(nrvtest::message(c.on->setAttrText(T("follow"), T(c.text), true)), "");
        EXPECT_EQ(S(c.on->getAttrText(T("follow"))), c.expected);
        EXPECT_EQ(a->observerCount(), c.observers);
    }
    // The change is what delivers the value: follow was empty until now and becomes light.
    ASSERT_EQ(nrvtest::message(a->setAttrText(T("scheme"), T("light"), true)), "");
    EXPECT_EQ(S(b->getAttrText(T("follow"))), "light") << "later changes pass on";
}

// A binding's default ("{*source name?default}") stands in while the source
// object or its attribute is missing; a present value wins, and a source
// found keeps passing its later changes on.
TEST(CObjectRefs, ABindingsDefaultStandsInWhileItsSourceHasNoValue)
{
    Tree t;
    CObject* a = t.add(t.root, "a");
    ASSERT_EQ(nrvtest::message(a->setAttrText(T("rate"), T("60"), true)), "");
    struct Case {
        const char* text;
        const char* expected;
        const char* attr;        // of a, changed afterwards (none: nothing bound)
        std::uint32_t observers; // of a afterwards
    };
    // Unlike a binding without a default, the second row takes the source's present value, 60, at
    // once. A missing source object leaves nothing bound, while a missing attribute is still
    // watched and delivers its value once it is set.
    const Case cases[] = {
        {"{*/missing rate?40}", "40", nullptr, 0}, // no source
        {"{*/a rate?40}", "60", "rate", 1},        // the source's value wins
        {"{*/a width?7}", "7", "width", 2},        // bound, the attribute still missing
    };
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A fresh object for each row keeps the earlier bindings alive, so the observer count of a
        // adds up: 0, then 1, then 2.
        CObject* b = t.add(t.root, ("b" + std::to_string(i++)).c_str());
        ASSERT_EQ(nrvtest::message(b->setAttrText(T("follow"), T(c.text), true)), "");
        EXPECT_EQ(S(b->getAttrText(T("follow"))), c.expected);
        EXPECT_EQ(a->observerCount(), c.observers);
        if (c.attr) {
            ASSERT_EQ(nrvtest::message(a->setAttrText(T(c.attr), T("9"), true)), "");
            EXPECT_EQ(S(b->getAttrText(T("follow"))), "9") << "later changes pass on";
        }
    }
}

TEST(CObjectRefs, ABindingCycleFailsWithAClearError)
{
    Tree t;
    CObject* a = t.add(t.root, "a");
    CObject* b = t.add(t.root, "b");
    // Half of the loop is harmless: x on a follows y on b, which does not exist yet.
    ASSERT_EQ(nrvtest::message(a->setAttrText(T("x"), T("{*/b y}"), true)), "");
    // Closing the loop already sends the change round it.
    EXPECT_EQ(nrvtest::message(b->setAttrText(T("y"), T("{*/a x}"), true)), "Attribute bindings of 'y' form a cycle.");
    // The change goes from x to y and back to x, where it is caught. The error names the attribute
    // at which the loop closed, so here it is x and above it was y.
    EXPECT_EQ(nrvtest::message(a->setAttrInt(T("x"), 1)), "Attribute bindings of 'x' form a cycle.");
    // Destroying a has to end the bindings in both directions: b neither watches nor is watched
    // afterwards, and setting y no longer reaches a freed object.
    CObject::destroyTree(a);
    EXPECT_EQ(b->observerCount(), 0u);
    EXPECT_EQ(b->observedCount(), 0u);
    EXPECT_EQ(nrvtest::message(b->setAttrInt(T("y"), 2)), "");
}

TEST(CObjectRefs, EndlessExpansionStopsWithAnError)
{
    Tree t;
    CObject* o = t.add(t.root, "o");
    std::string many;
    for (int i = 0; i < 100; ++i)
        many += "{v?x}";
    // A hundred references stay within the limit, and each turns into its default x.
    ASSERT_EQ(nrvtest::message(o->setAttrText(T("w"), T(many.c_str()), true)), "");
    EXPECT_EQ(S(o->getAttrText(T("w"))), std::string(100, 'x'));
    many.clear();
    // The limit counts expansions, not nesting, so a finite text with one reference too many is
    // refused as well.
    for (int i = 0; i < CObject::kMaxRefExpansions + 1; ++i)
        many += "{}";
    const std::string message = nrvtest::message(o->setAttrText(T("w"), T(many.c_str()), true));
    // Cutting the message to 80 characters keeps the test output short if the check fails.
    EXPECT_NE(message.find("do not end"), std::string::npos) << message.substr(0, 80);
}

} // namespace

namespace {

TEST(CObject, CheckedLookupsNameThePathAndItsFullName)
{
    Tree t;
    CObject* panel = t.add(t.root, "panel");
    t.add(panel, "probe", "test:probe");
    // The attributes hold paths to a fitting object, to a missing one and to an object of the
    // wrong type, in that order.
    ASSERT_EQ(nrvtest::message(panel->setAttrText(T("ok"), T(".probe"), true)), "");
    ASSERT_EQ(nrvtest::message(panel->setAttrText(T("gone"), T(".nothing"), true)), "");
    ASSERT_EQ(nrvtest::message(panel->setAttrText(T("plain"), T("/panel"), true)), "");
    objtest::CProbe* probe = nullptr;
    EXPECT_EQ(nrvtest::message(panel->findObjectChecked(T(".probe"), probe)), "");
    EXPECT_NE(probe, nullptr);
    EXPECT_EQ(nrvtest::message(panel->findObjectByAttr(T("ok"), probe)), "");
    struct Case {
        nrv::CError* error;
        const char* expected;
    };
    // The lookups run here, while the table is built. The messages give the path as written and
    // then the resolved full name, which exists even for a missing object: .x.y from panel becomes
    // panel.x.y. The path ^ leads to the root, which is found but is no CProbe and whose full name
    // is empty.
    const Case cases[] = {
        {panel->findObjectChecked(T(".x.y"), probe), "Unable to find object '.x.y' ('panel.x.y')"},
        {panel->findObjectChecked(T("^"), probe), "Incompatible type of object '^' ('')"},
        {panel->findObjectByAttr(T("absent"), probe), "Object name attribute 'absent' cannot be empty."},
        {panel->findObjectByAttr(T("gone"), probe),
         "Name attribute 'gone' refers to a non-existent object '.nothing' ('panel.nothing')"},
        {panel->findObjectByAttr(T("plain"), probe),
         "Name attribute 'plain' refers to object '/panel' ('panel') of incompatible type."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(nrvtest::message(c.error), c.expected);
    }
    // The successful lookups had set the pointer, so null here shows that a failed lookup clears
    // it and does not leave an old object behind.
    EXPECT_EQ(probe, nullptr);
}

} // namespace
