/*
 * Runs the control array inside a live editor and checks how many objects it builds, which titles
 * and error marks they show, and how picks, toggles and selections are written back. A test loads
 * a small skin through Skin, changes audio values, titles or attributes, and reads the objects'
 * attributes again. Audio changes reach the array with the next poll(), while objects it drops
 * stay in the tree until the queued event bridge delivers. Rows of the level list and value
 * indexes of the gains parameter are separate numberings, and several expected results depend on
 * which of the two is meant.
 */
#include "ParamBindingFixture.h"

#include "AudioTestSupport.h"
#include "NrvTagRegistration.h"
#include "ObjectTestSupport.h"
#include "UI/Params/CControlArray.h"
#include "UI/Params/CDynListObject.h"
#include "UI/Views/CViewCommand.h"
#include "UI/Views/CViewState.h"
#include "UI/Views/CViewWindowClock.h"
#include "UI/Params/CValueList.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using nrv::CControlArray;
using nrv::CTextString;

namespace {

/// A dynamic list of fixed texts, each recorded with a value index.
class LevelList : public nrv::CDynListObject {
public:
    static nrv::CObject* create() { return new LevelList; }
    void getItems(std::int32_t listId, nrv::CTextStringArray& items) override
    {
        for (std::size_t i = 0; i < levels.size(); ++i) {
            items.add(CTextString(levels[i].first.c_str()));
            // The row and the value it stands for are kept apart: row 0 carries value index 10,
            // which is gain -2, and row 3 carries 13, which is gain 1. With this offset of 10, a
            // mix-up of row and value index shows up as a wrong result.
            itemInfo(listId, std::int32_t(i)).valueIndex = levels[i].second;
        }
    }
    // The gains parameter runs from -12: value v is index v + 12.
    std::vector<std::pair<std::string, int>> levels = {{"Low|3", 10}, {"[N/A]Mid", 11}, {"a|b|c", 12}, {"High", 13}};
};

/// The window's shared data as far as views need it: a clock at 0.
class WindowClock : public nrv::CObject, public nrv::CViewWindowClock {
public:
    static nrv::CObject* create() { return new WindowClock; }
    double windowTime() const override { return 0.0; }
};

/// Records the "object-value" of every "pick" run on it.
class PickLog : public nrv::CObject {
public:
    static nrv::CObject* create() { return new PickLog; }
    static void registerClass(nrv::CClassRecord& record)
    {
        // The handler gets a plain CObject and casts it to PickLog, which holds because it is
        // registered for this class alone. A run without "object-value" still adds an entry, an
        // empty text, so the log also counts the runs.
        record.addArgEvent("pick", [](nrv::CObject* o, nrv::CAttrMap& args) -> nrv::CError* {
            static_cast<PickLog*>(o)->picks.push_back(nrv::getMapText(args, "object-value").toUtf8());
            return nullptr;
        });
    }
    std::vector<std::string> picks;
};

void registerTags()
{
    // The initialiser of a local static runs once per process, so the many Skin objects of this
    // program share one registration. An empty text from the helper means that it succeeded.
    static const bool done = [] {
        EXPECT_EQ(nrvtest::registerTags({
                      {"ui:control-array", &CControlArray::create, &CControlArray::registerClass},
                      {"ui:view", &nrv::CView::create, &nrv::CView::registerHandlers},
                      {"test:levels", &LevelList::create, nullptr},
                      {"test:window-clock", &WindowClock::create, nullptr},
                      {"ui:view-state", &nrv::CViewState::create, nullptr},
                      {"ui:view-command", &nrv::CViewCommand::create, nullptr},
                      {"test:pick-log", &PickLog::create, &PickLog::registerClass},
                  }),
                  "");
        return true;
    }();
    (void)done;
}

/// The editor of the interface fixture with a skin holding the objects'
/// template, a title list, the level list and one control array of the
/// given attributes and UI parameters, loaded as a finished definition.
struct Skin {
    // The order counts: the tags must be known before the XML is read, and the clock and
    // "gains-bridge" are in place before the skin's objects refer to them. The load message is
    // kept instead of asserted here, because some tests expect the build to fail with a certain
    // text.
    Skin(const std::string& arrayAttrs, const std::string& params)
    {
        registerTags();
        bridge = &t.useEventBridge();
        t.add(t.ui.bridge, "test:window-clock", "window-shared-data", {});
        t.addBridge("gains-bridge", "plugin.modMain.gains");
        t.poll();
        // Each Skin registers its definition under a new name, such as CControlArrayTest1.xml and
        // then CControlArrayTest2.xml, so a test that builds several skins with different
        // attributes does not load an earlier one's text.
        static int serial = 0;
        const std::string name = "CControlArrayTest" + std::to_string(++serial) + ".xml";
        objtest::registerDefinition(name,
                                    "<d>\n"
                                    "  <template name=\"test:slot\" type=\"ui:view\">\n"
                                    "    <ui:view-state state-name=\"error\" state-attrs=\"title\" title=\"!\"/>\n"
                                    "  </template>\n"
                                    "  <template name=\"test:plain\" type=\"core:object\"/>\n"
                                    "  <ui:value-list-manual name=\"titles\"/>\n"
                                    "  <test:levels name=\"levels\"/>\n"
                                    "  <test:pick-log name=\"picks\"/>\n"
                                    "  <ui:view name=\"root\" is-root-view=\"true\">\n"
                                    "    <ui:control-array name=\"array\" unknown-value-char=\"?\" " +
                                        arrayAttrs + ">" + params +
                                        "</ui:control-array>\n"
                                        "  </ui:view>\n"
                                        "</d>");
        skin = t.add(t.ui.root, "core:object", "skin", {});
        if (skin)
            load = audiotest::message(skin->loadXMLData(CTextString(name.c_str()), false));
        t.poll();
        // The path starts at the object named "skin" added above. The cast gives null when the
        // object is absent or of another class, so the tests check the load message before they
        // use the pointer.
        array = skin ? dynamic_cast<CControlArray*>(skin->findObject(CTextString("skin.root.array"))) : nullptr;
        titles = skin ? dynamic_cast<nrv::CValueList*>(skin->findChild(CTextString("titles"))) : nullptr;
    }
    ~Skin()
    {
        // A destructor's body runs before the members are destroyed, so the skin's objects go
        // while the editor they are bound to still exists.
        if (skin)
            nrv::CObject::destroyTree(skin);
    }
    std::string attr(std::uint32_t object, const char* name)
    {
        // The index is not checked here; callers pass one below objectCount().
        return array->object(object)->getAttrText(CTextString(name)).toUtf8();
    }
    std::vector<std::string> column(const char* name)
    {
        // One text per object in index order, so comparing the whole vector checks the number of
        // objects along with their texts.
        std::vector<std::string> out;
        for (std::uint32_t i = 0; i < array->objectCount(); ++i)
            out.push_back(attr(i, name));
        return out;
    }
    std::vector<bool> errors()
    {
        std::vector<bool> out;
        // The "error" state comes from the view-state in the "test:slot" template, so this tells
        // something only about arrays built from that template.
        for (std::uint32_t i = 0; i < array->objectCount(); ++i)
            out.push_back(array->object(i)->isStateActive(CTextString("error")));
        return out;
    }
    // Replaces the whole list. The tests read the array straight after this call without a poll(),
    // so the titles are expected to follow within the call.
    void setTitles(std::vector<const char*> texts)
    {
        nrv::CTextStringArray items;
        for (const char* text : texts)
            items.add(CTextString(text));
        EXPECT_EQ(audiotest::message(titles->setValues(items)), "");
    }
    uiparamtest::Editor t;
    uiparamtest::QueuedEventBridge* bridge = nullptr;
    nrv::CObject* skin = nullptr;
    std::string load;
    // This pointer and the one to the titles lead into the skin's tree, which owns the objects,
    // and must not be used once the skin is destroyed.
    CControlArray* array = nullptr;
    nrv::CValueList* titles = nullptr;
};

// No element is named, so the array takes the parameter as a row of values: object 0 shows the
// first gain, object 1 the second, and so on.
const char* const kValues = R"(<ui:ui-param name="ui-param-values" bridge="gains-bridge"/>)";
// The count is the last gain (the test of counts has no values parameter).
const char* const kCount = R"(<ui:ui-param name="ui-param-count" bridge="gains-bridge" element="2"/>)";

} // namespace

// In the last case the gains are still 0, so the count parameter gives 0 objects although
// object-count asks for 3. This shows that the attribute is not a fallback for a parameter that
// reads 0.
TEST(CControlArray, CountsFromTheirSources)
{
    struct Case {
        const char* what;
        std::string attrs;
        std::string params;
        std::uint32_t count;
    } cases[] = {
        {"no source at all", R"(object-tag="test:slot")", "", 0},
        {"object-count -1 builds nothing", R"(object-tag="test:slot" object-count="-1")", "", 0},
        {"below -1 is no object", R"(object-tag="test:slot" object-count="-4")", "", 0},
        {"object-count", R"(object-tag="test:slot" object-count="3")", "", 3},
        {"the count parameter wins over object-count", R"(object-tag="test:slot" object-count="3")", kCount, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Skin s(c.attrs, c.params);
        ASSERT_EQ(s.load, "");
        ASSERT_NE(s.array, nullptr);
        EXPECT_EQ(s.array->objectCount(), c.count);
        for (std::uint32_t i = 0; i < s.array->objectCount(); ++i) {
            // The two attributes number the same object from 0 and from 1: the third object has
            // index "2", incremented index "3" and the name "object2".
            EXPECT_EQ(s.attr(i, "object-index"), std::to_string(i));
            EXPECT_EQ(s.attr(i, "object-index-incr"), std::to_string(i + 1));
            EXPECT_EQ(s.array->object(i)->getShortName().toUtf8(), "object" + std::to_string(i));
        }
    }
}

// The array is built while the definition loads, so a template it cannot use surfaces as the load
// message. "test:plain" does exist but creates a core:object, which the array refuses as the wrong
// class, and the message names the first child, "object0".
TEST(CControlArray, BadTemplatesFailTheBuild)
{
    const struct {
        std::string attrs;
        const char* message;
    } cases[] = {
        {R"(object-count="1")", "Object tag not defined."},
        {R"(object-tag="test:none" object-count="1")", "Run-time template 'test:none' does not exist."},
        {R"(object-tag="test:plain" object-count="1")",
         "Object of invalid class created (child tag 'test:plain', child name 'object0')."},
    };
    for (const auto& c : cases) {
        Skin s(c.attrs, "");
        EXPECT_EQ(s.load, c.message);
    }
}

TEST(CControlArray, TheCountParameterRoundsAndShrinksHiddenFirst)
{
    Skin s(R"(object-tag="test:slot")", kCount);
    ASSERT_EQ(s.load, "");
    ASSERT_EQ(s.array->objectCount(), 0u);
    // The gain is rounded to the nearest whole number, with a half going up: 2.5 gives 3 objects
    // and 2.4 gives 2. The steps grow and shrink the array, ending at 5 for the checks below.
    const std::pair<double, std::uint32_t> steps[] = {{2.5, 3}, {2.4, 2}, {5, 5}};
    for (const auto& [value, count] : steps) {
        s.t.audio.set("plugin.modMain.gains", {0, 0, value});
        s.t.poll();
        EXPECT_EQ(s.array->objectCount(), count) << value;
    }
    ASSERT_EQ(s.array->objectCount(), 5u);
    // The step from 3 objects to 2 has already queued a release. Delivering it now empties the
    // queue, so that the 3 pending events further down belong to the later shrink alone.
    ASSERT_EQ(s.bridge->deliver(), "");
    const std::int32_t requests = s.array->areaUpdateRequests();
    // 5.2 rounds to the 5 objects that are there already, so no new layout may be requested.
    s.t.audio.set("plugin.modMain.gains", {0, 0, 5.2});
    s.t.poll();
    EXPECT_EQ(s.array->areaUpdateRequests(), requests) << "the same count changes nothing";

    // The pointers are taken before the shrink, since object(i) covers just the counted objects
    // afterwards. They stay valid until the bridge delivers; from then on the test looks the
    // objects up by name instead.
    std::vector<nrv::CView*> leaving = {s.array->object(2), s.array->object(3), s.array->object(4)};
    s.t.audio.set("plugin.modMain.gains", {0, 0, 2});
    s.t.poll();
    EXPECT_EQ(s.array->objectCount(), 2u);
    EXPECT_EQ(s.array->areaUpdateRequests(), requests + 1);
    // Still in the tree, hidden, until the bridge releases them.
    for (nrv::CView* view : leaving)
        EXPECT_EQ(view->getAttrText(CTextString("is-hidden")).toUtf8(), "1");
    EXPECT_NE(s.array->findChild(CTextString("object4")), nullptr);
    EXPECT_EQ(s.bridge->pending(), 3u);
    // Delivery is what removes the hidden views from the tree. The count had dropped at once, so
    // between the two steps the array has more children than objectCount() tells.
    ASSERT_EQ(s.bridge->deliver(), "");
    for (const char* name : {"object2", "object3", "object4"})
        EXPECT_EQ(s.array->findChild(CTextString(name)), nullptr) << name;
    EXPECT_NE(s.array->findChild(CTextString("object1")), nullptr);
}

TEST(CControlArray, TitlesFollowTheTitleList)
{
    // With neither a count attribute nor a count parameter, the length of the title list decides:
    // no titles give no objects, three give three, and a shorter list takes objects away again.
    Skin s(R"(object-tag="test:slot" object-title-list="skin.titles")", "");
    ASSERT_EQ(s.load, "");
    EXPECT_EQ(s.array->objectCount(), 0u);
    s.setTitles({"Left", "Right", "Side"});
    EXPECT_EQ(s.column("object-title"), (std::vector<std::string>{"Left", "Right", "Side"}));
    s.setTitles({"L", "R"});
    EXPECT_EQ(s.column("object-title"), (std::vector<std::string>{"L", "R"}));
    // No value source: every value title is unknown and marked.
    EXPECT_EQ(s.column("object-value-title"), (std::vector<std::string>{"?", "?"}));
    EXPECT_EQ(s.errors(), (std::vector<bool>{true, true}));
}

TEST(CControlArray, ValueTitlesThroughTheDynamicList)
{
    Skin s(R"(object-tag="test:slot" object-count="3" object-value-list="skin.levels" value-separator-char="|")",
           kValues);
    ASSERT_EQ(s.load, "");
    ASSERT_EQ(s.array->objectCount(), 3u);
    // All at 0 (index 12, "a|b|c"): creation shows the text unchanged.
    EXPECT_EQ(s.column("object-value"), (std::vector<std::string>{"2", "2", "2"}));
    EXPECT_EQ(s.column("object-value-title"), (std::vector<std::string>{"a|b|c", "a|b|c", "a|b|c"}));
    EXPECT_EQ(s.attr(0, "object-value-list"), "skin.levels");

    // Gains -2, -1 and 5 are value indexes 10, 11 and 17. The first two are rows 0 and 1; no row
    // records 17, so the third object gets value "-1", the unknown character and the error mark.
    // "Low|3" is cut at the separator and "[N/A]Mid" loses its mark.
    s.t.audio.set("plugin.modMain.gains", {-2, -1, 5});
    s.t.poll();
    EXPECT_EQ(s.column("object-value"), (std::vector<std::string>{"0", "1", "-1"}));
    EXPECT_EQ(s.column("object-value-title"), (std::vector<std::string>{"Low", "Mid", "?"}));
    EXPECT_EQ(s.errors(), (std::vector<bool>{false, false, true}));
    // Only the part after the last separator is dropped: "a|b|c" becomes "a|b". The same item was
    // shown whole at creation, so the cut belongs to updates. The third object's error mark goes
    // away as its value is known again.
    s.t.audio.set("plugin.modMain.gains", {0, 1, 0});
    s.t.poll();
    EXPECT_EQ(s.column("object-value-title"), (std::vector<std::string>{"a|b", "High", "a|b"}));
    EXPECT_EQ(s.errors(), (std::vector<bool>{false, false, false}));

    // Disabled: empty titles, the error marks stay as they were.
    s.t.audio.set("plugin.modMain.gains", {0, 1, 7});
    s.t.poll();
    ASSERT_EQ(s.array->setAttrText(CTextString("is-disabled"), CTextString("true"), true), nullptr);
    s.t.audio.set("plugin.modMain.gains", {7, 1, 0});
    s.t.poll();
    EXPECT_EQ(s.column("object-value-title"), (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(s.errors(), (std::vector<bool>{false, false, true}));
}

TEST(CControlArray, PopupPicksWriteValuesAsOneStep)
{
    // No separator character is set here, so the titles at the end of the test are the full item
    // texts, such as "Low|3".
    Skin s(R"(object-tag="test:slot" object-count="3" object-value-list="skin.levels" is-unique-values-only="true"
              interface-client="ui.interface-client")",
           kValues);
    ASSERT_EQ(s.load, "");
    s.t.audio.set("plugin.modMain.gains", {-2, -1, 1});
    s.t.poll();
    const std::int32_t undoBefore = s.t.undoCount();
    // Sends what a popup menu would report: the path of the object it was opened for, the chosen
    // row of the list (not the value index) and whether the writes are joined into one undo step.
    // The poll lets the writes reach the audio side before they are read.
    auto pick = [&](const char* source, int index, bool combine) {
        nrv::CAttrMap args;
        nrv::setMapText(args, "source", CTextString(source));
        nrv::setMapInteger(args, "index", index);
        nrv::setMapText(args, "combine-changes", CTextString(combine ? "true" : "false"));
        EXPECT_EQ(audiotest::message(s.array->runEvent(CTextString("popup-result"), args)), "");
        s.t.poll();
    };
    // Item 3 of the list records value index 13: gain 1, which object 2
    // holds already and gives up.
    pick("skin.root.array.object0", 3, true);
    EXPECT_EQ(s.t.audio.value("plugin.modMain.gains", 0, 0), 1.0);
    EXPECT_EQ(s.t.audio.value("plugin.modMain.gains", 0, 1), -1.0);
    EXPECT_EQ(s.t.audio.value("plugin.modMain.gains", 0, 2), 0.0);
    EXPECT_EQ(s.t.undoCount(), undoBefore + 1) << "one undo step for both writes";
    // Gain -2 became free when object 0 moved to 1, so this pick displaces no other object and
    // needs a single write, which is again one undo step.
    pick("skin.root.array.object1", 0, false);
    EXPECT_EQ(s.t.audio.value("plugin.modMain.gains", 0, 1), -2.0);
    EXPECT_EQ(s.t.undoCount(), undoBefore + 2);
    EXPECT_EQ(s.column("object-value-title"), (std::vector<std::string>{"High", "Low|3", "a|b|c"}));
}

TEST(CControlArray, ToggleDefaultRemembersTheLastOtherValue)
{
    Skin s(R"(object-tag="test:slot" object-count="2")", kValues);
    ASSERT_EQ(s.load, "");
    // Returns the gain of the toggled object after the change has reached the audio side, so each
    // call below reads as one press and its result.
    auto toggle = [&](int index) {
        nrv::CAttrMap args;
        nrv::setMapInteger(args, "object-index", index);
        EXPECT_EQ(audiotest::message(s.array->runEvent(CTextString("toggle-default-value"), args)), "");
        s.t.poll();
        return s.t.audio.value("plugin.modMain.gains", 0, index);
    };
    EXPECT_EQ(toggle(1), 0.0) << "at the default, nothing remembered yet: the default";
    // The 4 is set from the audio side, not by a toggle. The next toggle goes to the default 0 and
    // remembers 4, the one after brings 4 back, and a third returns to 0.
    s.t.audio.set("plugin.modMain.gains", {0, 4});
    s.t.poll();
    EXPECT_EQ(toggle(1), 0.0);
    EXPECT_EQ(toggle(1), 4.0);
    EXPECT_EQ(toggle(1), 0.0);
}

TEST(CControlArray, AttributeModeSelectsByText)
{
    // An item marked not available and the separator row cannot be chosen. The check needs just
    // the text, so it works without an array.
    EXPECT_TRUE(CControlArray::isSelectableItem(CTextString("Low")));
    EXPECT_FALSE(CControlArray::isSelectableItem(CTextString("[N/A]Low")));
    EXPECT_FALSE(CControlArray::isSelectableItem(CTextString(nrv::CDynList::kSeparatorItem)));

    // In attribute mode the value is the array's own "object-value" and no parameter is bound. It
    // is one value for the whole array, so both objects show the same title, here that of row 0.
    Skin s(R"(object-tag="test:slot" object-count="2" object-value-list="skin.levels" is-attr-mode="true"
              is-call-popup-result="true" object-value="0")",
           "");
    ASSERT_EQ(s.load, "");
    EXPECT_EQ(s.column("object-value-title"), (std::vector<std::string>{"Low|3", "Low|3"}));
    nrv::CAttrMap args;
    nrv::setMapText(args, "string", CTextString("High"));
    ASSERT_EQ(audiotest::message(s.array->runEvent(CTextString("set-object-value-by-string"), args)), "");
    // Selecting by text stores the row, so "High" gives 3. A popup pick in the next test stores
    // the item's recorded value index instead.
    EXPECT_EQ(s.array->getAttrInt(CTextString("object-value")), 3);
    EXPECT_EQ(s.column("object-value-title"), (std::vector<std::string>{"High", "High"}));
}

TEST(CControlArray, AttributeModeRunsThePopupCommandsTwicePerPick)
{
    Skin s(R"(object-tag="test:slot" object-count="1" object-value-list="skin.levels" is-attr-mode="true"
              is-call-popup-result="true" object-value="0")",
           R"(<ui:view-command name="c" on-event="popup-result" run-event="pick" run-event-target="skin.picks"
                  run-event-forward-params="object-value"/>)");
    ASSERT_EQ(s.load, "");
    nrv::CAttrMap args;
    nrv::setMapText(args, "source", CTextString("skin.root.array.object0"));
    nrv::setMapInteger(args, "index", 3);
    // Row 3 is picked and its recorded value 13 is stored. The title is then looked up by row, and
    // with rows 0 to 3 there is no row 13, so it ends as the unknown character.
    ASSERT_EQ(audiotest::message(s.array->runEvent(CTextString("popup-result"), args)), "");
    EXPECT_EQ(s.array->getAttrInt(CTextString("object-value")), 13) << "the item's recorded value";
    auto* log = dynamic_cast<PickLog*>(s.skin->findChild(CTextString("picks")));
    ASSERT_NE(log, nullptr);
    // First with the added arguments, then with the caller's own.
    EXPECT_EQ(log->picks, (std::vector<std::string>{"13", ""}));
    EXPECT_EQ(s.column("object-value-title"), (std::vector<std::string>{"?"}));
}

// "selected-object" stores the index (0 when it does not read as a number)
// unless a selected-object parameter drives the selection.
TEST(CControlArray, TheSelectedObjectAttributeYieldsToItsParameter)
{
    const char* const selected = R"(<ui:ui-param name="ui-param-selected-object" bridge="gains-bridge" element="1"/>)";
    struct Case {
        const char* params;
        const char* text;
        std::int32_t expected;
    };
    // With the parameter present, setting the attribute still reports no error, yet the selection
    // stays at -1. Without it, "2" selects object 2 and "none" falls to 0, not to -1.
    const Case cases[] = {
        {kValues, "2", 2},
        {kValues, "none", 0},
        {selected, "2", -1},
    };
    for (const Case& c : cases) {
        Skin s(R"(object-tag="test:slot" object-count="3")", c.params);
        ASSERT_EQ(s.load, "");
        EXPECT_EQ(s.array->selectedObject, -1) << "none before the attribute is set";
        EXPECT_EQ(audiotest::message(s.array->setAttrText(CTextString("selected-object"), CTextString(c.text), true)),
                  "");
        EXPECT_EQ(s.array->selectedObject, c.expected) << c.text;
    }
}
