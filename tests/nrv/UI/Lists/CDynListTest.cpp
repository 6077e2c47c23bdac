/*
 * Checks how dynamic lists are read, marked and refreshed, using small XML trees. A reader asks
 * which list belongs to a parent row, drops that list's item records, fetches the texts and then
 * looks at the records that the fetch filled in. Changes travel the other way: new values raise
 * "dynamic-list-updated", which drops the records and runs the "list-changed" handler of a
 * listening consumer. Each Tree registers the tags, loads its definition and becomes its thread's
 * owner before a test touches it.
 */
#include "NrvTagRegistration.h"
#include "ObjectTestSupport.h"
#include "UI/Params/CDynListValueList.h"
#include "UI/Params/CDynListWhatsNew.h"

#include <gtest/gtest.h>

#include <memory>

using objtest::S;
using objtest::T;
using Texts = std::vector<std::string>;

namespace {

/// A two-level list built the way the reading contract expects: the root
/// lists "a", a separator and "b" (opening list 7, whose "x" is not
/// available); it counts the builds and highlights item 2 of list 7.
class TreeList : public nrv::CDynListObject {
public:
    // Availability is recorded together with the texts, because readers drop a list's records
    // before they call this. Ids other than 0 and 7 add nothing.
    void getItems(std::int32_t listId, nrv::CTextStringArray& items) override
    {
        ++builds;
        if (listId == 0) {
            items.add(T("a"));
            items.add(T(kSeparatorItem));
            items.add(T("b"));
            // The separator is flagged on purpose, to show that the mark is still not put on it.
            itemInfo(0, 1).isNotAvailable = true;
        } else if (listId == 7) {
            items.add(T("x"));
            items.add(T("[N/A]y"));
            items.add(T("z"));
            // Both rows are flagged, but "y" already carries the mark in its text and must come
            // out with one mark, not two.
            itemInfo(7, 0).isNotAvailable = true;
            itemInfo(7, 1).isNotAvailable = true;
        }
    }
    std::int32_t getChildList(std::int32_t parentId, std::int32_t parentItem) override
    {
        // Rows count the separator, so "b" is row 2. Everything else goes to the base class, which
        // answers 0 for parent -1 (the root list) and -1 for a root row that opens nothing.
        if (parentId == 0 && parentItem == 2)
            return 7;
        return CDynList::getChildList(parentId, parentItem);
    }
    std::int32_t getSelectedItem(std::int32_t listId) override { return listId == 7 ? 2 : -1; }
    int builds = 0;
    static nrv::CObject* create() { return new TreeList; }
};

/// An owner of a dynamic-list reference; counts its "list-changed" runs.
class Consumer : public nrv::CObject {
public:
    // Handed to bindTarget, which ties it to the attribute named in that call.
    nrv::CTarget<nrv::CDynListObject*> list;
    int changes = 0;
    static nrv::CObject* create() { return new Consumer; }
    static void registerClass(nrv::CClassRecord& record)
    {
        // The event name must match the one given to listenObject and bindTarget. The cast holds
        // because this class record is registered with Consumer::create.
        record.addEvent("list-changed", [](nrv::CObject* o) -> nrv::CError* {
            ++static_cast<Consumer*>(o)->changes;
            return nullptr;
        });
    }
};

void registerTags()
{
    // The lambda runs on the first call only, so the tags are registered once however many trees
    // the tests build.
    static const bool done = [] {
        // Bare objects are enough for the paragraph tags: they carry the "value" attributes that
        // make up a value list's texts.
        auto plain = [] { return new nrv::CObject; };
        EXPECT_EQ(
            nrvtest::registerTags({
                {"ui:dynlist-value-list", &nrv::CDynListValueList::create, &nrv::CDynListValueList::registerClass},
                {"ui:dynlist-whats-new", &nrv::CDynListWhatsNew::create, nullptr},
                {"ui:value-list-manual", &nrv::CValueList::create, &nrv::CValueList::registerClass},
                {"content", plain, nullptr},
                {"ui:textview-p", plain, nullptr},
                {"test:tree-list", &TreeList::create, nullptr},
                {"test:consumer", &Consumer::create, &Consumer::registerClass},
            }),
            "");
        return true;
    }();
    (void)done;
}

/// A root of its own with the objects of an XML body, finished.
struct Tree {
    // A failed load is reported through the error text and may leave the root null. Tests
    // therefore assert that the text is empty before they call find, which uses the root
    // unchecked.
    explicit Tree(const std::string& name, const std::string& body)
    {
        registerTags();
        objtest::registerDefinition(name, "<d>" + body + "</d>");
        root = objtest::makeRoot(name, &error);
        // Notices reach listeners of the tree's own thread.
        if (root)
            root->becomeThreadOwner(nullptr);
    }
    ~Tree()
    {
        if (root)
            nrv::CObject::destroyTree(root);
    }
    // Null means either that the path names nothing or that the object there is of another class.
    template <typename C> C* find(const char* path) { return dynamic_cast<C*>(root->findObject(T(path))); }
    nrv::CObject* root = nullptr;
    std::string error;
};

Texts texts(const nrv::CTextStringArray& a)
{
    Texts out;
    for (std::uint32_t i = 0; i < a.count(); ++i)
        out.push_back(S(a[i]));
    return out;
}

/// Reads one list the way a consumer does; returns the shown texts.
Texts readList(nrv::CDynList& list, std::int32_t parentId, std::int32_t parentItem, std::int32_t* listId = nullptr)
{
    // Parent -1 asks for the root list; any other pair asks for the list that the given row opens.
    const std::int32_t id = list.getChildList(parentId, parentItem);
    if (listId)
        *listId = id;
    // This must come before getItems. That call writes the availability flags into the records, so
    // dropping them afterwards would lose the marks.
    list.dropItemInfo(id);
    list.isLoading = false;
    nrv::CTextStringArray items;
    list.getItems(id, items);
    Texts shown;
    for (std::uint32_t i = 0; i < items.count(); ++i) {
        // A list may return texts without recording anything; it is then built once more through
        // updateList. The itemInfo call below creates a record on first use, so the next pass
        // finds one and does not build again.
        if (!list.hasItemInfo(id))
            list.updateList(id);
        shown.push_back(
            S(nrv::CDynList::withNotAvailableMark(items[i], list.itemInfo(id, std::int32_t(i)).isNotAvailable)));
    }
    return shown;
}

// The texts are pasted into the XML without escaping, so they must not contain quotes, ampersands
// or angle brackets.
std::string paragraphs(const Texts& items)
{
    std::string xml;
    for (const std::string& s : items)
        xml += "<ui:textview-p><content value=\"" + s + "\"/></ui:textview-p>";
    return xml;
}

TEST(CDynList, ConsumersReadRootAndSubListsWithNotAvailableMarks)
{
    Tree t("CDynListTest.tree.xml", R"(<test:tree-list name="menu"/>)");
    ASSERT_EQ(t.error, "");
    auto* menu = t.find<TreeList>("menu");
    ASSERT_NE(menu, nullptr);

    // No list here has the id -2, so the later check proves that readList stored the id.
    std::int32_t id = -2;
    EXPECT_EQ(readList(*menu, -1, 0, &id), (Texts{"a", "[IMG=is.button#HR:Action]", "b"}))
        << "the separator is never marked";
    EXPECT_EQ(id, 0);
    EXPECT_EQ(menu->getSelectedItem(0), -1);
    EXPECT_EQ(menu->getChildList(0, 0), -1);
    EXPECT_EQ(menu->getChildList(0, 2), 7);
    EXPECT_EQ(readList(*menu, 0, 2, &id), (Texts{"[N/A]x", "[N/A]y", "z"})) << "a marked text is not marked twice";
    EXPECT_EQ(id, 7);
    EXPECT_EQ(menu->getSelectedItem(7), 2);

    // The default parameters of a chosen row are none.
    nrv::CAttrMap args;
    // An entry from an earlier use shows that getItemParams empties the map instead of leaving old
    // parameters in it.
    nrv::setMapText(args, "stale", T("1"));
    EXPECT_EQ(menu->getItemParams(7, 2, args), nullptr);
    EXPECT_EQ(args.size(), 0u);
}

TEST(CDynList, RecordsAreCreatedOnFirstUseAndDroppedByTheUpdateNotice)
{
    Tree t("CDynListTest.records.xml", R"(<test:tree-list name="menu"/><test:consumer name="c"/>)");
    ASSERT_EQ(t.error, "");
    auto* menu = t.find<TreeList>("menu");
    auto* c = t.find<Consumer>("c");
    ASSERT_TRUE(menu && c);
    c->listenObject(menu->getFullName(), T("dynamic-list-updated"), T("list-changed"));

    // TreeList never fills list 3, so this record is made by the request itself and holds the
    // defaults. The reference must not be used after the notice below, which drops the records of
    // every list.
    const nrv::CDynList::ItemInfo& fresh = menu->itemInfo(3, 9);
    EXPECT_FALSE(fresh.isNotAvailable);
    EXPECT_EQ(fresh.valueIndex, -1);
    menu->updateList(0);
    EXPECT_EQ(menu->builds, 1) << "updateList builds the list once";
    ASSERT_NE(menu->findItemInfo(0), nullptr);
    EXPECT_TRUE(menu->itemInfo(0, 1).isNotAvailable) << "updateList keeps the item information";

    // The listener has run by the time this returns, so the count can be checked at once.
    EXPECT_EQ(menu->notifyListUpdated(), nullptr);
    EXPECT_EQ(c->changes, 1);
    EXPECT_FALSE(menu->hasItemInfo(0));
    EXPECT_FALSE(menu->hasItemInfo(3)) << "every list's records go";
}

// The expected texts and indices run parallel to the items: entry i of each belongs to item i.
struct SplitCase {
    const char* separator;
    Texts items;
    Texts shown;
    std::vector<std::int32_t> valueIndex;
};

TEST(CDynListValueList, ItemsSplitAtTheLastSeparatorIntoTextAndValueIndex)
{
    // With ";" the text "a;b;7" is cut at its last separator into "a;b" and index 7. In "a;x" the
    // tail is no number, so the text is still cut to "a" but the index falls back to the item's
    // position, 1. "plain" has nothing to cut and keeps position 2. Negative and hexadecimal tails
    // count as numbers: 0x1F gives 31. A separator may be longer than one character: "two:6" holds
    // no "::" and stays whole.
    const SplitCase cases[] = {
        {";", {"a;b;7", "a;x", "plain", "neg;-3", "hex;0x1F"}, {"a;b", "a", "plain", "neg", "hex"}, {7, 1, 2, -3, 31}},
        {"", {"a;b;7", "c;9"}, {"a;b;7", "c;9"}, {0, 1}},
        {"::", {"one::5", "two:6"}, {"one", "two:6"}, {5, 1}},
    };
    int n = 0;
    for (const SplitCase& c : cases) {
        // The counter gives each case a definition name of its own.
        const std::string name = "CDynListTest.split" + std::to_string(n++) + ".xml";
        Tree t(name, std::string("<ui:value-list-manual name=\"values\" separator-char=\"") + c.separator + "\">" +
                         paragraphs(c.items) +
                         "</ui:value-list-manual><ui:dynlist-value-list name=\"list\" value-list=\"values\"/>");
        ASSERT_EQ(t.error, "") << c.separator;
        auto* list = t.find<nrv::CDynListValueList>("list");
        ASSERT_NE(list, nullptr);
        // The id does not matter to a wrapped value list: 5 returns the same rows as 0.
        for (std::int32_t id : {0, 5}) {
            nrv::CTextStringArray items;
            list->getItems(id, items);
            EXPECT_EQ(texts(items), c.shown) << c.separator << " list " << id;
        }
        for (std::size_t i = 0; i < c.valueIndex.size(); ++i)
            EXPECT_EQ(list->itemInfo(0, std::int32_t(i)).valueIndex, c.valueIndex[i]) << c.separator << " item " << i;
        // A value list has a single level: the root list is 0 and its rows open nothing.
        EXPECT_EQ(list->getChildList(-1, 0), 0);
        EXPECT_EQ(list->getChildList(0, 3), -1);
    }
}

TEST(CDynListValueList, ValueListChangesRaiseTheUpdateNotice)
{
    Tree t("CDynListTest.changes.xml", R"(<ui:value-list-manual name="values">)" + paragraphs({"a", "b"}) +
                                           R"(</ui:value-list-manual>
        <ui:dynlist-value-list name="list" value-list="values"/><ui:dynlist-value-list name="lost" value-list="nothing"/>
        <test:consumer name="c"/>)");
    ASSERT_EQ(t.error, "");
    auto* values = t.find<nrv::CValueList>("values");
    auto* list = t.find<nrv::CDynListValueList>("list");
    auto* c = t.find<Consumer>("c");
    ASSERT_TRUE(values && list && c);
    c->listenObject(list->getFullName(), T("dynamic-list-updated"), T("list-changed"));
    // Creates a record beforehand, so that its absence after the change proves the notice dropped
    // it.
    list->itemInfo(0, 0).valueIndex = 4;

    nrv::CTextStringArray next;
    next.add(T("z"));
    // The notice arrives within this call, so the consumer's count is already 1 on the next line.
    ASSERT_EQ(values->setValues(next), nullptr);
    EXPECT_EQ(c->changes, 1);
    EXPECT_FALSE(list->hasItemInfo(0));
    nrv::CTextStringArray items;
    list->getItems(0, items);
    EXPECT_EQ(texts(items), Texts{"z"});

    // A path that names nothing contributes no items and is logged.
    objtest::LogCapture log;
    nrv::CTextStringArray none;
    // The definition loaded without an error although the path leads nowhere. The failed lookup is
    // logged during this read, as the capture has only just started.
    t.find<nrv::CDynListValueList>("lost")->getItems(0, none);
    EXPECT_EQ(none.count(), 0u);
    EXPECT_TRUE(log.contains("Target object not found: nothing"));
}

TEST(CDynListValueList, BindTargetWrapsValueListsAndFollowsDynamicLists)
{
    Tree t("CDynListTest.bind.xml", R"(<ui:value-list-manual name="values">)" + paragraphs({"a", "b"}) +
                                        R"(</ui:value-list-manual><test:tree-list name="menu"/>
        <test:consumer name="byValues" items="values" dynlist-value-list-tag="ui:dynlist-value-list"/>
        <test:consumer name="byMenu" items="menu"/>
        <test:consumer name="noTemplate" items="values" dynlist-value-list-tag="no-such-template"/>
        <test:consumer name="missing" items="nowhere"/>)");
    ASSERT_EQ(t.error, "");
    auto* values = t.find<nrv::CValueList>("values");
    auto* byValues = t.find<Consumer>("byValues");
    ASSERT_TRUE(values && byValues);

    // The attribute names a plain value list, so bindTarget makes a dynamic list from the template
    // named by the consumer's tag attribute and points the reference at it. The wrapper is a child
    // of the consumer and is destroyed with it.
    ASSERT_EQ(nrvtest::message(
                  nrv::CDynListValueList::bindTarget(byValues, byValues->list, T("items"), T("list-changed"), true)),
              "");
    nrv::CDynListObject* wrapper = byValues->list.resolve();
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(S(wrapper->getFullName()), "byValues.dynlist-value-list");
    EXPECT_EQ(wrapper->getParent(), byValues);
    nrv::CTextStringArray items;
    wrapper->getItems(0, items);
    EXPECT_EQ(texts(items), (Texts{"a", "b"}));
    // Binding may already have run the handler, so only the increase caused by the new values is
    // checked.
    const int before = byValues->changes;
    nrv::CTextStringArray next;
    next.add(T("c"));
    ASSERT_EQ(values->setValues(next), nullptr);
    EXPECT_EQ(byValues->changes, before + 1) << "the list's update notice reaches the owner's handler";

    auto* byMenu = t.find<Consumer>("byMenu");
    ASSERT_EQ(nrvtest::message(nrv::CDynListValueList::bindTarget(byMenu, byMenu->list, T("items"), T(""), true)), "");
    EXPECT_EQ(byMenu->list.resolve(), t.find<TreeList>("menu"));
    EXPECT_EQ(byMenu->childCount(), 0u) << "a dynamic list is followed, not wrapped";
    // The attribute changes without a second bindTarget call, so nothing wraps the value list this
    // time and the reference resolves to null.
    ASSERT_EQ(byMenu->setAttrText(T("items"), T("values"), true), nullptr);
    EXPECT_EQ(byMenu->list.resolve(), nullptr)
        << "the reference follows the attribute, and a value list is no dynamic list";

    // The value list itself exists here; the bind fails because the template that should wrap it
    // does not.
    auto* noTemplate = t.find<Consumer>("noTemplate");
    EXPECT_NE(
        nrvtest::message(nrv::CDynListValueList::bindTarget(noTemplate, noTemplate->list, T("items"), T(""), true))
            .find("Run-time template 'no-such-template' does not exist."),
        std::string::npos);

    objtest::LogCapture log;
    auto* missing = t.find<Consumer>("missing");
    // With the last argument true, a name that leads nowhere is an error that reports the
    // attribute, its value and the owner. The same call with false returns null.
    EXPECT_NE(nrvtest::message(nrv::CDynListValueList::bindTarget(missing, missing->list, T("items"), T(""), true))
                  .find("Name attribute 'items' refers to invalid dynamic/value list 'nowhere' (in 'missing')."),
              std::string::npos);
    EXPECT_EQ(nrv::CDynListValueList::bindTarget(missing, missing->list, T("items"), T(""), false), nullptr)
        << "a list that is not required may be missing";
    const auto where =
        nrvtest::entries(nrv::CDynListValueList::bindTarget(missing, missing->list, T("items"), T(""), true));
    ASSERT_GE(where.size(), 2u);
    // Searching backwards from position 0 is a starts-with test, so whatever follows the bracket
    // may change freely.
    EXPECT_EQ(where[1].rfind("libnrv/Sources/UI/CDynListValueList( ", 0), 0u) << where[1];
}

TEST(CDynListWhatsNew, EntriesOfTheSharedTreeWithSeparatorsBetween)
{
    Tree t("CDynListTest.whatsnew.xml", R"(<ui:dynlist-whats-new name="news"/>)");
    ASSERT_EQ(t.error, "");
    auto* news = t.find<nrv::CDynListWhatsNew>("news");
    ASSERT_NE(news, nullptr);
    const std::string mark = "[IMG=is.button#DynListCircle:ListItemMarker] ";
    // A separator stands between two versions only; none follows the last entry.
    const Texts expected = {"[B]Version 2.1, 2026-05-04[/B]", mark + "Faster meters",           mark + "Wider knobs",
                            "[IMG=is.button#HR:Action]",      "[B]Version 2.0, 2025-11-20[/B]", mark + "First release"};
    for (std::int32_t id : {0, 5}) {
        nrv::CTextStringArray items;
        // Left over on purpose: getItems has to replace the contents of the array, not append to
        // them.
        items.add(T("stale"));
        news->getItems(id, items);
        EXPECT_EQ(texts(items), expected) << "list " << id;
    }
}

} // namespace
