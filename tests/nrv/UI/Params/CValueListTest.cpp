/*
 * Tests how a value list is built from an empty value, manual paragraphs and a fill step, and when
 * it announces a change. FilledList takes its items from the global gFill, so a test sets that
 * before the list builds. A separate counter object listens for "values-changed" and raises
 * gChanged. The list keeps two arrays: values holds the shown texts and fullValues the items with
 * their separator part.
 */
#include "ParamBindingFixture.h"

#include "AudioTestSupport.h"
#include "NrvTagRegistration.h"
#include "UI/Params/CValueList.h"

#include <gtest/gtest.h>

using nrv::CTextString;
using uiparamtest::Editor;
using Texts = std::vector<std::string>;

namespace {

// Raised by the counter object's "count" event; shared by the tests, so it is reset before each
// thing measured.
int gChanged = 0;
/// What the filled list's fill step appends.
Texts gFill;

class FilledList : public nrv::CValueList {
public:
    // Reads gFill at each build, which lets a test change the items and then ask the same list to
    // update.
    nrv::CError* fillValues(nrv::CTextStringArray& items) override
    {
        for (const std::string& s : gFill)
            items.add(CTextString(s.c_str()));
        return nullptr;
    }
    static nrv::CObject* create() { return new FilledList; }
};

void registerTags()
{
    static const bool done = [] {
        // Static because its address is handed to registerCreator() below and has to outlive this
        // function.
        static nrv::CClassRecord counter;
        nrv::registerObjectClass(counter);
        counter.addEvent("count", [](nrv::CObject*) -> nrv::CError* {
            ++gChanged;
            return nullptr;
        });
        auto plain = [] { return new nrv::CObject; };
        EXPECT_EQ(nrvtest::registerTags({
                      {"test:filled-list", &FilledList::create, &nrv::CValueList::registerClass},
                      {"content", plain, nullptr},
                      {"ui:textview-p", plain, nullptr},
                      {"ui:textview-br", plain, nullptr},
                  }),
                  "");
        EXPECT_EQ(audiotest::message(nrv::registerCreator(CTextString("test:change-counter"), plain, &counter)), "");
        return true;
    }();
    (void)done;
}

Texts texts(const nrv::CTextStringArray& a)
{
    Texts out;
    for (std::uint32_t i = 0; i < a.count(); ++i)
        out.push_back(audiotest::S(a[i]));
    return out;
}

/// A filled list (not finished) and a counter of its "values-changed".
struct Lists {
    explicit Lists(const audiotest::Attrs& attrs)
    {
        registerTags();
        // The list is left unfinished, so it hasn't been built when the listener is attached.
        // Otherwise the announcement of the first build would be missed.
        list = dynamic_cast<nrv::CValueList*>(t.addParent("test:filled-list", "list", attrs, {}, false));
        nrv::CObject* c = nullptr;
        EXPECT_EQ(
            audiotest::message(t.ui.root->addChild(c, CTextString("test:change-counter"), CTextString("c"), false)),
            "");
        c->listenObject(list->getFullName(), CTextString("values-changed"), CTextString("count"));
        // Starts the count after the setup, so that it covers only what the test does with the
        // list.
        gChanged = 0;
    }
    Editor t;
    nrv::CValueList* list = nullptr;
};

Editor::Child paragraph(const char* name, const char* content)
{
    return {"ui:textview-p", name, {{"content", content}}};
}

} // namespace

TEST(CValueList, TheBuildPipeline)
{
    struct Case {
        const char* what;
        audiotest::Attrs attrs;
        Texts fill;
        Texts values, fullValues;
        std::int32_t fixed;
    };
    // An item is cut at its last separator, so "a;b;c" shows "a;b", and one without a separator is
    // shown whole. The capacity counts only items beyond the fixed ones: a limit of 2 with the
    // empty value gives three items.
    const Case cases[] = {
        {"only the empty value", {{"add-empty-value", "true"}}, {}, {"---"}, {"---"}, 1},
        {"separators",
         {{"separator-char", ";"}},
         {"80%;0.8", "100%;1.0", "plain"},
         {"80%", "100%", "plain"},
         {"80%;0.8", "100%;1.0", "plain"},
         0},
        {"the last of two separators", {{"separator-char", ";"}}, {"a;b;c"}, {"a;b"}, {"a;b;c"}, 0},
        {"a longer separator", {{"separator-char", "::"}}, {"x::y:z"}, {"x"}, {"x::y:z"}, 0},
        {"capacity beyond the fixed items",
         {{"add-empty-value", "true"}, {"max-capacity", "2"}},
         {"1", "2", "3", "4", "5"},
         {"---", "1", "2"},
         {"---", "1", "2"},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gFill = c.fill;
        Lists l(c.attrs);
        // Finishing the list runs the first build, which has to be announced exactly once.
        ASSERT_EQ(audiotest::message(l.list->initChilds()), "");
        EXPECT_EQ(texts(l.list->values), c.values);
        EXPECT_EQ(texts(l.list->fullValues), c.fullValues);
        EXPECT_EQ(l.list->fixedCount, c.fixed);
        EXPECT_EQ(gChanged, 1);
    }
}

TEST(CValueList, OnlyAChangedBuildIsAnnounced)
{
    gFill = {"80%;0.8"};
    Lists l(audiotest::Attrs{{"separator-char", ";"}});
    ASSERT_EQ(audiotest::message(l.list->initChilds()), "");
    gChanged = 0;
    ASSERT_EQ(audiotest::message(l.list->updateValues()), "");
    EXPECT_EQ(gChanged, 0);
    // Only the part after the separator changes.
    gFill = {"80%;0.9"};
    // The shown text stays "80%", so the change can be noticed only by comparing the full items.
    ASSERT_EQ(audiotest::message(l.list->runEvent(CTextString("update-values"))), "");
    EXPECT_EQ(gChanged, 1);
    EXPECT_EQ(texts(l.list->fullValues), (Texts{"80%;0.9"}));
    // setValues always announces.
    nrv::CTextStringArray same;
    same.add(CTextString("80%"));
    ASSERT_EQ(audiotest::message(l.list->setValues(same)), "");
    ASSERT_EQ(audiotest::message(l.list->setValues(same)), "");
    // One announcement from the changed build and two from setValues(), although the second call
    // passes the same items.
    EXPECT_EQ(gChanged, 3);
    EXPECT_EQ(texts(l.list->fullValues), (Texts{"80%"}));
}

TEST(CValueList, ManualItemsComeFromParagraphs)
{
    struct Case {
        const char* what;
        const char* tag;
        audiotest::Attrs attrs;
        std::vector<Editor::Child> children;
        Texts fill;
        Texts values;
        std::int32_t fixed;
    };
    // Without is-add-manual-items the paragraphs are ordinary items and the capacity cuts them, 3
    // to 2. With it they are fixed: A and B stay despite a capacity of 1, which then leaves room
    // for x alone. Loose texts are joined into one item, with a line break written as [BR].
    const Case cases[] = {
        {"one item per paragraph",
         "ui:value-list-manual",
         {{"max-capacity", "2"}},
         {paragraph("p1", "20"), paragraph("p2", "30"), paragraph("p3", "40")},
         {},
         {"20", "30"},
         0},
        {"a paragraph flushes before the following text",
         "ui:value-list-manual",
         {},
         {paragraph("p1", "head"),
          {"content", "c1", {{"value", "tail"}}},
          {"ui:textview-br", "b", {}},
          {"content", "c2", {{"value", "more"}}}},
         {},
         {"head", "tail[BR]more"},
         0},
        {"manual items as fixed items, never limited",
         "test:filled-list",
         {{"is-add-manual-items", "true"}, {"max-capacity", "1"}},
         {paragraph("p1", "A"), paragraph("p2", "B")},
         {"x", "y"},
         {"A", "B", "x"},
         2},
        {"a manual list adds its items once as fixed items",
         "ui:value-list-manual",
         {{"is-add-manual-items", "true"}, {"add-empty-value", "true"}},
         {paragraph("p1", "A")},
         {},
         {"---", "A"},
         2},
    };
    // Needed here because this test builds its lists without the Lists helper, which would
    // register the tags itself.
    registerTags();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gFill = c.fill;
        Editor t;
        // No listener is needed, so the list is finished in the same call together with its
        // paragraphs, and its values can be read at once.
        auto* list = dynamic_cast<nrv::CValueList*>(t.addParent(c.tag, "list", c.attrs, c.children));
        ASSERT_EQ(t.error, "");
        EXPECT_EQ(texts(list->values), c.values);
        EXPECT_EQ(list->fixedCount, c.fixed);
    }
}

TEST(CValueList, ACapacityChangeRebuilds)
{
    gFill = {"1", "2", "3"};
    Lists l(audiotest::Attrs{});
    ASSERT_EQ(audiotest::message(l.list->initChilds()), "");
    EXPECT_EQ(l.list->values.count(), 3u);
    // The list is read-only once finished in this tree; the handler runs directly.
    nrv::CAttrValue two;
    two.setInteger(2);
    // The new limit takes effect at once: the handler rebuilds the list, and three items become
    // two without an update-values event.
    ASSERT_EQ(audiotest::message(l.list->attrMaxCapacity(&two)), "");
    EXPECT_EQ(texts(l.list->values), (Texts{"1", "2"}));
    gChanged = 0;
    // Setting the same capacity again leaves the items as they are, so nothing is announced.
    ASSERT_EQ(audiotest::message(l.list->attrMaxCapacity(&two)), "");
    EXPECT_EQ(gChanged, 0);
}
