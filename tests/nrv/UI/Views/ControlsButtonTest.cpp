// The push button driven by the events the window dispatches: the state
// table of presses, releases, cancels and hover with the commands they run
// and the computed shadow; the toggle (inverse, checkbox shadow); the
// drop-down over a test list (one, two and more items, wrapping steps that
// skip unavailable and "[N/A]" entries, wheel and X buttons, the switches
// that stop them); the title state and the disabled list; the shared
// attribute toggle; the picture mode; the confirming button; the group
// label.
#include "ViewImageSupport.h"
#include "ViewTreeSupport.h"

#include "Core/CAppData.h"
#include "Core/CSharedAttribute.h"
#include "UI/Render/CLinearBitmap.h"
#include "UI/ViewArea/CViewArea.h"
#include "UI/Controls/CButton.h"
#include "UI/Controls/CButtonOK.h"
#include "UI/Controls/CGroupLabel.h"
#include "UI/Params/CDynListObject.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

using namespace nrv;
using viewtest::ViewTree;

namespace {

/// "ping" and "popup-result" each recorded as "event:name=value;…".
class CButtonLog : public CObject {
public:
    static CObject* create() { return new CButtonLog; }
    static void registerClass(CClassRecord& record)
    {
        registerObjectClass(record);
        record.addArgEvent("ping", &recordAs<0>);
        record.addArgEvent("popup-result", &recordAs<1>);
    }
    std::vector<std::string> lines;

private:
    template <int I> static CError* recordAs(CObject* o, CAttrMap& args)
    {
        std::string line = I == 0 ? "ping:" : "result:";
        for (auto* e = args.first(); e; e = args.next(e))
            if (!(e->key == "source"))
                line += e->key.toUtf8() + "=" + e->value.getText().toUtf8() + ";";
        static_cast<CButtonLog*>(o)->lines.push_back(line);
        return nullptr;
    }
};

/// A dynamic list of the items in "items" ("|" between them); the indices
/// in "unavailable" ("|" between them) are marked not available.
class CTestList : public CDynListObject {
public:
    static CObject* create() { return new CTestList; }
    void getItems(std::int32_t listId, CTextStringArray& items) override
    {
        getAttrText(CTextString("items")).split(items, '|', false, true);
        CTextStringArray marked;
        getAttrText(CTextString("unavailable")).split(marked, '|', true, true);
        for (std::uint32_t i = 0; i < marked.count(); ++i)
            itemInfo(listId, std::stoi(marked[i].toUtf8())).isNotAvailable = true;
    }
};

void registerTestTags()
{
    static const std::string refused =
        nrvtest::registerTags({{"test:button-log", &CButtonLog::create, &CButtonLog::registerClass},
                               {"test:list", &CTestList::create, &registerObjectClass}});
    ASSERT_EQ(refused, "");
}

/// Each mouse event's commands ping the log with the event's name.
std::string commands()
{
    std::string all;
    for (const char* event : {"mouse-press", "mouse-press-r", "mouse-release", "mouse-release-r", "mouse-cancel",
                              "mouse-cancel-r", "mouse-enter", "mouse-exit", "mouse-xbutton-release"})
        all += std::string("<ui:view-command on-event=\"") + event +
               "\" run-event=\"ping\" run-event-target=\"ui.log\" run-event-forward-params=\"xbutton\" "
               "run-event-params=\"^p-" +
               event + "\"/>";
    return all;
}

std::string buttonTree(const std::string& attrs, const std::string& listItems = "", const std::string& extra = "")
{
    std::string params;
    for (const char* event : {"mouse-press", "mouse-press-r", "mouse-release", "mouse-release-r", "mouse-cancel",
                              "mouse-cancel-r", "mouse-enter", "mouse-exit", "mouse-xbutton-release"})
        params += std::string("<core:object name=\"p-") + event + "\"><ui:param-data attr=\"e\" value=\"" + event +
                  "\"/></core:object>";
    return "<test:button-log name=\"log\"/><ui:global-settings name=\"global-settings\" "
           "is-mouse-wheel-on-lists=\"true\"/><test:list name=\"list\" items=\"" +
           listItems + "\" " + extra +
           "/><ui:view name=\"root\" is-root-view=\"true\" width=\"200\" height=\"100\"><ui:button-base name=\"b\" "
           "width=\"50\" height=\"20\" popup-result-target=\"ui.log\" " +
           (attrs.find("no-x-button") == std::string::npos ? "is-x-button-allowed=\"true\" " : "") + attrs + ">" +
           params + commands() + "</ui:button-base></ui:view>";
}

struct Fixture {
    ViewTree tree;
    CButton* button = nullptr;
    CButtonLog* log = nullptr;
    Fixture(const std::string& name, const std::string& xml) : tree(name, xml)
    {
        registerTestTags();
        EXPECT_TRUE(tree.errors.empty()) << tree.errors[0];
        button = tree.find<CButton>("ui.root.b");
        log = tree.find<CButtonLog>("ui.log");
    }
    /// Runs the event (with "xbutton" or "delta" when given); its error text.
    std::string run(const std::string& event, const char* arg = nullptr, const char* value = nullptr)
    {
        CAttrMap args;
        if (arg)
            args.obtain(CTextString(arg))->value.setText(CTextString(value));
        return nrvtest::message(button->runEvent(CTextString(event.c_str()), args));
    }
    std::string states() const
    {
        std::string on;
        for (const char* s : {"pushed", "hover", "active", "temp-pushed"})
            if (button->isStateActive(CTextString(s)))
                on += std::string(on.empty() ? "" : " ") + s;
        return on;
    }
    std::string drain()
    {
        std::string all;
        for (const std::string& l : log->lines)
            all += l + " ";
        log->lines.clear();
        return all;
    }
};

TEST(Button, StateTableOfTheMouse)
{
    registerTestTags();
    struct Step {
        const char* event;
        const char* states;
        bool shadowHidden;
        const char* pings; // the commands run, in order
    };
    struct Case {
        const char* attrs;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"",
         {{"mouse-enter-top", "hover", false, "ping:e=mouse-enter; "},
          {"mouse-press", "pushed hover", true, "ping:e=mouse-press; "},
          // Leaving and coming back while pushed turns hover and pushed together.
          {"mouse-exit-top", "", false, "ping:e=mouse-exit; "},
          {"mouse-enter-top", "pushed hover", true, "ping:e=mouse-enter; "},
          {"mouse-release", "hover", false, "ping:e=mouse-release; "},
          {"mouse-press", "pushed hover", true, "ping:e=mouse-press; "},
          // A press ended outside the button.
          {"mouse-cancel", "hover", false, "ping:e=mouse-cancel; "},
          // The right button does nothing unless allowed.
          {"mouse-press-r", "hover", false, ""},
          {"mouse-release-r", "hover", false, ""},
          {"mouse-cancel-r", "hover", false, ""}}},
        {"is-right-click-allowed=\"true\"",
         {{"mouse-press-r", "pushed", true, "ping:e=mouse-press-r; "},
          {"mouse-release-r", "", false, "ping:e=mouse-release-r; "},
          {"mouse-press-r", "pushed", true, "ping:e=mouse-press-r; "},
          {"mouse-cancel-r", "", false, "ping:e=mouse-cancel-r; "}}},
        // A disabled button ignores hover but still runs the other commands.
        {"is-disabled=\"true\"", {{"mouse-enter-top", "", false, ""}, {"mouse-exit-top", "", false, ""}}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attrs);
        Fixture f("ButtonStates" + std::to_string(n++) + ".xml", buttonTree(c.attrs, "a|b|c"));
        ASSERT_NE(f.button, nullptr);
        for (const Step& s : c.steps) {
            SCOPED_TRACE(s.event);
            ASSERT_EQ(f.run(s.event), "");
            EXPECT_EQ(f.states(), s.states);
            EXPECT_EQ(f.button->getAttrBool(CTextString("is-shadow-hidden")), s.shadowHidden);
            EXPECT_EQ(f.drain(), s.pings);
        }
    }
}

TEST(Button, ToggleInverseAndShadow)
{
    registerTestTags();
    struct Case {
        const char* attrs;
        bool activeState;  // "active" shown
        bool shadowHidden; // while not pushed
    };
    const Case cases[] = {
        {"is-active=\"true\"", true, true},
        {"is-active=\"false\"", false, false},
        // is-inverse shows "active" while the toggle is off.
        {"is-active=\"false\" is-inverse=\"true\"", true, false},
        {"is-active=\"true\" is-inverse=\"true\"", false, true},
        // An active checkbox keeps its shadow.
        {"is-active=\"true\" is-checkbox=\"true\"", true, false},
        // The style switch hides it whatever the state.
        {"is-active=\"false\" ui-style-shadow-hidden=\"true\"", false, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attrs);
        Fixture f("ButtonToggle" + std::to_string(n++) + ".xml", buttonTree(c.attrs, "a|b|c"));
        ASSERT_NE(f.button, nullptr);
        EXPECT_EQ(f.button->isActive(), std::string(c.attrs).find("is-active=\"true\"") == 0);
        EXPECT_EQ(f.button->isStateActive(CTextString("active")), c.activeState);
        EXPECT_EQ(f.button->getAttrBool(CTextString("is-shadow-hidden")), c.shadowHidden);
        // A pushed button hides it in every case.
        ASSERT_EQ(f.run("mouse-press"), "");
        EXPECT_TRUE(f.button->getAttrBool(CTextString("is-shadow-hidden")));
        ASSERT_EQ(f.run("mouse-release"), "");
        EXPECT_EQ(f.button->getAttrBool(CTextString("is-shadow-hidden")), c.shadowHidden);
    }
    // is-temp-pushed drives its own state.
    Fixture f("ButtonTemp.xml", buttonTree("", "a|b|c"));
    ASSERT_EQ(f.tree.set("ui.root.b", "is-temp-pushed", "true"), "");
    EXPECT_EQ(f.states(), "temp-pushed");
    ASSERT_EQ(f.tree.set("ui.root.b", "is-temp-pushed", "false"), "");
    EXPECT_EQ(f.states(), "");
}

TEST(Button, StepsThroughTheItemList)
{
    registerTestTags();
    struct Case {
        const char* items;
        const char* unavailable;
        const char* selected;
        const char* event;
        const char* arg;
        const char* value;
        const char* result; // what the log receives
    };
    const Case cases[] = {
        // Backwards from 0 wraps to the last of five.
        {"a|b|c|d|e", "", "0", "mouse-xbutton-release", "xbutton", "2",
         "ping:e=mouse-xbutton-release;xbutton=2; result:combine-changes=true;index=4;text=e; "},
        {"a|b|c|d|e", "", "4", "mouse-xbutton-release", "xbutton", "1",
         "ping:e=mouse-xbutton-release;xbutton=1; result:combine-changes=true;index=0;text=a; "},
        // Unavailable items and "[N/A]" texts are passed over.
        {"a|b|[N/A] c|d", "1", "0", "mouse-xbutton-release", "xbutton", "1",
         "ping:e=mouse-xbutton-release;xbutton=1; result:combine-changes=true;index=3;text=d; "},
        {"a|[IMG=is.button#HR:Action]|c", "", "0", "mouse-xbutton-release", "xbutton", "1",
         "ping:e=mouse-xbutton-release;xbutton=1; result:combine-changes=true;index=2;text=c; "},
        // When every other item is skipped nothing is sent.
        {"a|b|c", "1|2", "0", "mouse-xbutton-release", "xbutton", "1", "ping:e=mouse-xbutton-release;xbutton=1; "},
        // Other buttons only run the commands.
        {"a|b|c", "", "0", "mouse-xbutton-release", "xbutton", "3", "ping:e=mouse-xbutton-release;xbutton=3; "},
        // The wheel: a delta above 0 steps forwards, 0 and below backwards.
        {"a|b|c", "", "1", "mouse-wheel", "delta", "1",
         "ping:e=mouse-xbutton-release;xbutton=1; result:combine-changes=true;index=2;text=c; "},
        {"a|b|c", "", "1", "mouse-wheel", "delta", "-1",
         "ping:e=mouse-xbutton-release;xbutton=2; result:combine-changes=true;index=0;text=a; "},
        {"a|b|c", "", "1", "mouse-wheel", "delta", "0",
         "ping:e=mouse-xbutton-release;xbutton=2; result:combine-changes=true;index=0;text=a; "},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.items) + " from " + c.selected + " " + c.event + " " + c.value);
        Fixture f("ButtonStep" + std::to_string(n++) + ".xml",
                  buttonTree(std::string("item-list=\"ui.list\" selected-item=\"") + c.selected + "\"", c.items,
                             std::string("unavailable=\"") + c.unavailable + "\""));
        ASSERT_NE(f.button, nullptr);
        ASSERT_EQ(f.run(c.event, c.arg, c.value), "");
        EXPECT_EQ(f.drain(), c.result);
    }
    // Without is-x-button-allowed (the compiled definitions drop "false")
    // the commands run but the steps stop;
    // is-mouse-wheel-disabled stops both.
    Fixture noX("ButtonNoX.xml", buttonTree("item-list=\"ui.list\" no-x-button=\"1\"", "a|b|c"));
    ASSERT_EQ(noX.run("mouse-xbutton-release", "xbutton", "1"), "");
    EXPECT_EQ(noX.drain(), "ping:e=mouse-xbutton-release;xbutton=1; ");
    Fixture noWheel("ButtonNoWheel.xml", buttonTree("item-list=\"ui.list\" is-mouse-wheel-disabled=\"true\"", "a|b|c"));
    ASSERT_EQ(noWheel.run("mouse-xbutton-release", "xbutton", "1"), "");
    ASSERT_EQ(noWheel.run("mouse-wheel", "delta", "1"), "");
    EXPECT_EQ(noWheel.drain(), "");
}

TEST(Button, DropDownTogglesWithOneAndTwoItems)
{
    registerTestTags();
    struct Case {
        const char* items;
        const char* selected;
        const char* release; // what a release check sends
    };
    const Case cases[] = {
        {"a|b", "0", "result:index=1; "},
        {"a|b", "1", "result:index=0; "},
        // A single item is sent again even when it is the current one.
        {"a", "0", "result:index=0; "},
        // Three items: the release check leaves it to the popup.
        {"a|b|c", "0", ""},
        {"a|[N/A] b", "0", ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.items) + " from " + c.selected);
        Fixture f("ButtonToggleList" + std::to_string(n++) + ".xml",
                  buttonTree(std::string("item-list=\"ui.list\" selected-item=\"") + c.selected + "\"", c.items));
        ASSERT_NE(f.button, nullptr);
        // With fewer than three items the press check opens nothing.
        ASSERT_EQ(f.run("popup-toggle-check-press"), "");
        EXPECT_FALSE(f.button->hasPopup());
        ASSERT_EQ(f.run("popup-toggle-check-release"), "");
        EXPECT_EQ(f.drain(), c.release);
    }
}

TEST(Button, TitleStateAndTheEmptyList)
{
    registerTestTags();
    struct Case {
        const char* attrs;
        const char* items;
        bool undefined, empty, disabled;
    };
    const Case cases[] = {
        {"title=\"Low\" item-list=\"ui.list\"", "a|b", false, false, false},
        {"title=\"?\" item-list=\"ui.list\"", "a|b", true, false, false},
        {"title=\"---\"", "", true, false, false},
        // An only item "---" is an empty list: undefined, empty, disabled.
        {"title=\"Low\" item-list=\"ui.list\"", "---", true, true, true},
        // No list named: nothing is empty.
        {"title=\"Low\"", "---", false, false, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.attrs) + " / " + c.items);
        Fixture f("ButtonTitle" + std::to_string(n++) + ".xml", buttonTree(c.attrs, c.items));
        ASSERT_NE(f.button, nullptr);
        EXPECT_EQ(f.button->getAttrBool(CTextString("is-value-undefined")), c.undefined);
        EXPECT_EQ(f.button->getAttrBool(CTextString("is-item-list-empty")), c.empty);
        EXPECT_EQ(f.button->isDisabled(), c.disabled);
    }
    // A list that changes re-evaluates the state at its update event.
    Fixture f("ButtonListUpdate.xml", buttonTree("title=\"Low\" item-list=\"ui.list\"", "a|b"));
    auto* list = f.tree.find<CTestList>("ui.list");
    ASSERT_EQ(nrvtest::message(list->setAttrText(CTextString("items"), CTextString("---"), true)), "");
    ASSERT_EQ(f.run("item-list-updated"), "");
    EXPECT_TRUE(f.button->getAttrBool(CTextString("is-item-list-empty")));
    EXPECT_TRUE(f.button->isDisabled());
    ASSERT_EQ(nrvtest::message(list->setAttrText(CTextString("items"), CTextString("a"), true)), "");
    ASSERT_EQ(f.run("item-list-updated"), "");
    EXPECT_FALSE(f.button->isDisabled());
}

} // namespace

namespace {

TEST(ButtonOK, ConfirmationTitleWithOneTimerAndTheWidthKept)
{
    ViewTree tree("ButtonOK.xml",
                  R"(<template name="test:ok-timer" type="core:object"/>
        <ui:view name="root" is-root-view="true" width="200" height="100">
          <ui:button-ok name="b" placement="left" width="60" height="20" title="Reset" ok-title="OK"
              ok-title-timeout="0.8" timer-tag="test:ok-timer"/></ui:view>)");
    ASSERT_TRUE(tree.errors.empty()) << tree.errors[0];
    auto* b = tree.find<CButtonOK>("ui.root.b");
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(nrvtest::message(tree.find("ui.root")->updateNow()), "");
    const auto timers = [&] {
        int n = 0;
        for (std::uint32_t i = 0; i < b->childCount(); ++i)
            n += b->getChild(i)->getShortName() == "ok-wait-timer";
        return n;
    };
    ASSERT_EQ(nrvtest::message(b->runEvent(CTextString("show-ok-title"))), "");
    EXPECT_TRUE(b->isOkTitleShown());
    EXPECT_EQ(b->getAttrText(CTextString("title")).toUtf8(), "OK");
    // The width is frozen at the button's width in definition units.
    EXPECT_EQ(b->getAttrDouble(CTextString("width")), 60.0);
    CObject* timer = b->findChild(CTextString("ok-wait-timer"));
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->getAttrDouble(CTextString("interval")), 0.8);
    // A second show keeps the first saved title and makes no second timer.
    ASSERT_EQ(nrvtest::message(b->runEvent(CTextString("show-ok-title"))), "");
    EXPECT_EQ(timers(), 1);
    ASSERT_EQ(nrvtest::message(b->runEvent(CTextString("hide-ok-title"))), "");
    EXPECT_FALSE(b->isOkTitleShown());
    EXPECT_EQ(b->getAttrText(CTextString("title")).toUtf8(), "Reset");
    EXPECT_EQ(b->getAttrText(CTextString("width")).toUtf8(), "60");
    // Without a timer "hide-ok-title" only restores.
    ASSERT_EQ(nrvtest::message(b->runEvent(CTextString("hide-ok-title"))), "");
    EXPECT_EQ(b->getAttrText(CTextString("title")).toUtf8(), "Reset");
    // A timer template that does not exist fails and enters no confirmation.
    ASSERT_EQ(nrvtest::message(b->setAttrText(CTextString("timer-tag"), CTextString("test:none"), true)), "");
    EXPECT_NE(nrvtest::message(b->runEvent(CTextString("show-ok-title"))), "");
    EXPECT_FALSE(b->isOkTitleShown());
}

} // namespace

namespace {

TEST(Button, PictureModeDrawsTheIndexedImageAligned)
{
    CImageSet set;
    viewtest::OwnBlockImage small(set, 1, 4, 4, 0, 50);
    viewtest::OwnBlockImage wide(set, 2, 6, 3, 0, 60);
    set.setGroup(CTextString("Pic"), 1, 2);
    ViewTree tree("ButtonPicture.xml", R"(<ui:view name="root" is-root-view="true" width="200" height="100">
          <ui:button-base name="b" placement="left" width="29" height="20" is-picture="true"
              pic-alignment-h="right" pic-alignment-v="bottom" image-set-index="1"/></ui:view>)");
    ASSERT_TRUE(tree.errors.empty()) << tree.errors[0];
    auto* b = tree.find<CButton>("ui.root.b");
    ASSERT_NE(b, nullptr);
    b->render().setImageSet(&set);
    ASSERT_EQ(tree.set("ui.root.b", "image-set-range", "Pic"), "");
    // A new width lays the button out again with its images.
    ASSERT_EQ(tree.set("ui.root.b", "width", "30"), "");
    ASSERT_EQ(nrvtest::message(tree.find("ui.root")->updateNow()), "");
    EXPECT_EQ(b->imageSetIndex(), 1);
    EXPECT_EQ(b->area()->value(CViewArea::Reg::compactWidth), 6);
    EXPECT_EQ(b->area()->value(CViewArea::Reg::compactHeight), 3);
    CLinearBitmap bitmap;
    ASSERT_EQ(bitmap.resize(256, 128), nullptr);
    std::memset(bitmap.pixels(), 0, std::size_t(bitmap.stride()) * 128);
    CSectorDrawContext context;
    context.target = &bitmap;
    context.clipRect = {0, 0, 256, 128};
    ASSERT_TRUE(prepareForPass(b->render(), 1));
    renderSector(b->render(), context);
    const CPixelRect& view = b->render().clipArea(b->render().totalAreaIndex())->rect();
    // Image 2 of the set, 6 × 3, in the bottom-right corner of the 30 × 20 view.
    int drawn = 0;
    for (std::int32_t y = 0; y < 128; ++y)
        for (std::int32_t x = 0; x < 256; ++x)
            if (bitmap.pixelAt(x, y)[0] == 60) {
                ++drawn;
                EXPECT_GE(x - view.x, 24);
                EXPECT_GE(y - view.y, 17);
            }
    EXPECT_EQ(drawn, 18);
    EXPECT_EQ(bitmap.pixelAt(view.x + 29, view.y + 19)[0], 60);
    // Another index measures the other image.
    ASSERT_EQ(tree.set("ui.root.b", "image-set-index", "0"), "");
    ASSERT_EQ(nrvtest::message(tree.find("ui.root")->updateNow()), "");
    EXPECT_EQ(b->area()->value(CViewArea::Reg::compactWidth), 4);
    EXPECT_EQ(b->area()->value(CViewArea::Reg::compactHeight), 4);
}

} // namespace

namespace {

TEST(Button, SharedAttributeToggleFlipsTheStoredValue)
{
    // The local store writes below a private folder, removed afterwards.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("nrv-button-shared-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    nrv::appDataLocal().setRootFolders(CTextString(folder.string().c_str()), CTextString(""));
    struct Cleanup {
        std::filesystem::path path;
        ~Cleanup() { std::filesystem::remove_all(path); }
    } cleanup{folder};
    ViewTree tree("ButtonShared.xml", R"(<core:shared-attribute name="textures" attribute="ui-textures"
            storage-type="local" data-name="button-test-textures" def-value="false"/>
        <ui:view name="root" is-root-view="true" width="200" height="100">
          <ui:button-base name="b" width="20" height="20" is-checkbox="true" shared-attribute="ui.textures"/>
          <ui:button-base name="none" width="20" height="20"/></ui:view>)");
    ASSERT_TRUE(tree.errors.empty()) << tree.errors[0];
    auto* shared = tree.find<CSharedAttribute>("ui.textures");
    ASSERT_NE(shared, nullptr);
    auto* b = tree.find<CButton>("ui.root.b");
    ASSERT_NE(b, nullptr);
    const bool before = shared->getAttrBool(CTextString("ui-textures"));
    // The store announces the new value through the event bridge; the
    // reload it runs there is run here.
    ASSERT_EQ(nrvtest::message(b->runEvent(CTextString("shared-attr-toggle"))), "");
    ASSERT_EQ(nrvtest::message(shared->load()), "");
    EXPECT_EQ(shared->getAttrBool(CTextString("ui-textures")), !before);
    ASSERT_EQ(nrvtest::message(b->runEvent(CTextString("shared-attr-toggle"))), "");
    ASSERT_EQ(nrvtest::message(shared->load()), "");
    EXPECT_EQ(shared->getAttrBool(CTextString("ui-textures")), before);
    // Without a shared attribute the event does nothing.
    EXPECT_EQ(nrvtest::message(tree.find("ui.root.none")->runEvent(CTextString("shared-attr-toggle"))), "");
}

} // namespace

namespace {

TEST(GroupLabel, JoinsTheRoutedChannelsOrSaysNoneAreActive)
{
    ViewTree tree("GroupLabel.xml", R"(<ui:view name="root" is-root-view="true" width="200" height="100">
          <ui:group-label name="g" width="100" height="20" audio-routing-labels=".labels">
            <ui:value-list-manual name="labels"/></ui:group-label></ui:view>)");
    ASSERT_TRUE(tree.errors.empty()) << tree.errors[0];
    CView* label = tree.find("ui.root.g");
    auto* list = tree.find<CValueList>("ui.root.g.labels");
    ASSERT_NE(label, nullptr);
    ASSERT_NE(list, nullptr);
    // Empty at creation.
    EXPECT_EQ(label->getAttrText(CTextString("title")).toUtf8(), "No active channels");
    struct Case {
        std::vector<const char*> items;
        const char* title;
    };
    const Case cases[] = {
        {{"In 1", "In 2"}, "In 1, In 2"},
        {{"Side L"}, "Side L"},
        {{"A", "B", "C"}, "A, B, C"},
        {{}, "No active channels"},
    };
    for (const Case& c : cases) {
        CTextStringArray items;
        for (const char* item : c.items)
            items.add(CTextString(item));
        ASSERT_EQ(nrvtest::message(list->setValues(items)), "");
        // The list's "values-changed" reaches the label as this event.
        ASSERT_EQ(nrvtest::message(label->runEvent(CTextString("audio-routing-change"))), "");
        EXPECT_EQ(label->getAttrText(CTextString("title")).toUtf8(), c.title);
    }
}

} // namespace
