// The settings window's information controls: the product information
// list's paging (wrapping at both ends, one item, an item without a URL, no
// items) and the version-check date (the date form of clock texts, the
// title template, the first start without a date, the date stored and read
// back by a new view).
#include "ViewTreeSupport.h"

#include "Core/CAppData.h"
#include "UI/Controls/CLastCheckDate.h"
#include "UI/Views/CPluginInfoList.h"

#include <filesystem>
#include <string>
#include <unistd.h>

using namespace nrv;
using viewtest::ViewTree;

namespace {

// Gives item i the texts "text i" and "title i", so a test can tell from one string which item is
// current. Item 1 alone gets no url attribute, which means infoTree(1) still has a URL on its
// single item and a list needs at least two items to cover the missing one. With 0 items the
// plugins object is there but empty.
std::string infoTree(int items)
{
    std::string xml = "<ui:view name=\"root\" is-root-view=\"true\" width=\"200\" height=\"100\">"
                      "<ui:plugin-infolist name=\"info\"><core:object name=\"plugins\">";
    for (int i = 0; i < items; ++i) {
        const std::string n = std::to_string(i);
        xml += "<core:object name=\"plugin-infolist-item\" text=\"text " + n + "\" title=\"title " + n + "\"" +
               (i == 1 ? "" : " url=\"https://example.org/" + n + "\"") + "/>";
    }
    return xml + "</core:object></ui:plugin-infolist></ui:view>";
}

// Joins the three published values with bars, so an emptied value stays visible: item 1 reads
// "title 1|text 1|", with nothing after the last bar.
std::string shown(CPluginInfoList* list)
{
    return list->getAttrText(CTextString("current-title")).toUtf8() + "|" +
           list->getAttrText(CTextString("current-text")).toUtf8() + "|" +
           list->getAttrText(CTextString("current-url")).toUtf8();
}

} // namespace

TEST(PluginInfoList, StepsWrapAtBothEnds)
{
    struct Case {
        int items;
        std::string events; // n next, p previous
        std::string title;  // shown after the events
    };
    // With three items "p" steps from 0 back to 2 and "nnn" runs 0, 1, 2, 0. With one item a step
    // in either direction lands on the same item again.
    const Case cases[] = {
        {3, "", "title 0"},   {3, "p", "title 2"},    {3, "nn", "title 2"}, {3, "nnn", "title 0"},
        {3, "pp", "title 1"}, {3, "npnp", "title 0"}, {1, "n", "title 0"},  {1, "pp", "title 0"},
    };
    int tree = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.items) + " " + c.events);
        ViewTree t("InfoList" + std::to_string(tree++) + ".xml", infoTree(c.items));
        // The streamed text is evaluated only when the assertion fails, so errors[0] is read only
        // when there is an error to show.
        ASSERT_TRUE(t.errors.empty()) << t.errors[0];
        auto* list = t.find<CPluginInfoList>("ui.root.info");
        ASSERT_NE(list, nullptr);
        // A fresh tree starts at item 0, and each letter becomes one event; an empty message from
        // runEvent means that the step succeeded.
        for (char e : c.events)
            ASSERT_EQ(nrvtest::message(list->runEvent(CTextString(e == 'n' ? "sel-next" : "sel-prev"))), "");
        EXPECT_EQ(list->getAttrText(CTextString("current-title")).toUtf8(), c.title);
    }
}

TEST(PluginInfoList, PublishesTheItemsThreeValues)
{
    ViewTree t("InfoListValues.xml", infoTree(3));
    ASSERT_TRUE(t.errors.empty()) << t.errors[0];
    auto* list = t.find<CPluginInfoList>("ui.root.info");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(shown(list), "title 0|text 0|https://example.org/0");
    // Item 1 has no URL: the published URL is emptied, not kept.
    ASSERT_EQ(nrvtest::message(list->runEvent(CTextString("sel-next"))), "");
    EXPECT_EQ(shown(list), "title 1|text 1|");
}

TEST(PluginInfoList, AnEmptyListIsAnError)
{
    ViewTree t("InfoListEmpty.xml", infoTree(0));
    // This has to be an ASSERT: the next check reads errors[0] whatever happens, and that element
    // exists only if the list reported something.
    ASSERT_FALSE(t.errors.empty());
    EXPECT_NE(t.errors[0].find("No plugins on the plugin info list."), std::string::npos) << t.errors[0];
}

TEST(LastCheckDate, ClockTextsGiveMonthDayAndYear)
{
    struct Case {
        const char* clock;
        const char* date;
    };
    // The day loses its padding, be it a space or a zero, and a day that is no number becomes 0.
    // Five fields are required: four ("Thu Mar 7 2024"), six (the "extra" text) or none give an
    // empty date.
    const Case cases[] = {
        {"Thu Mar  7 12:00:00 2024\n", "Mar 7, 2024"},
        {"Sun Dec 31 23:59:59 2023\n", "Dec 31, 2023"},
        {"Mon Jan 01 00:00:00 2029\n", "Jan 1, 2029"},
        {"Tue Feb xx 00:00:00 2026\n", "Feb 0, 2026"},
        {"Thu Mar 7 2024\n", ""},
        {"Thu Mar  7 12:00:00 2024 extra\n", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CLastCheckDate::dateOfClockText(c.clock).toUtf8(), c.date) << c.clock;
}

TEST(LastCheckDate, TemplateExpandsEveryPlaceholderOnce)
{
    struct Case {
        const char* title;
        const char* date;
        const char* shown;
    };
    // The last two cases fix the scan. An inserted date is not searched again, so a date of
    // "%date%" comes out unchanged, and a failed match at the first percent sign must not swallow
    // the second one, which starts the real placeholder.
    const Case cases[] = {
        {"(last checked on %date%)", "Mar 7, 2024", "(last checked on Mar 7, 2024)"},
        {"%date% and %date%", "X", "X and X"},
        {"no placeholder", "Mar 7, 2024", "no placeholder"},
        {"%date%", "%date%", "%date%"},
        {"%dat%date%", "D", "%datD"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CLastCheckDate::expandTemplate(CTextString(c.title), CTextString(c.date)).toUtf8(), c.shown)
            << c.title;
}

TEST(LastCheckDate, DateIsStoredAndReadBackByTheNextView)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("nrv-check-date-" + std::to_string(::getpid()));
    // A folder left by an earlier run with the same process id could hold a date, and the
    // first-start check below needs an empty store.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    CAppDataLocal store(CTextString("check-date-tests"));
    store.setRootFolders(CTextString((folder.string() + "/").c_str()), CTextString(""));
    CLastCheckDate::setStoreForTests(&store);
    // Declared after the store and before the views, so on every exit, a failed ASSERT included,
    // the views go first, then the store pointer is reset while the store still exists.
    struct Cleanup {
        std::filesystem::path path;
        ~Cleanup()
        {
            CLastCheckDate::setStoreForTests(nullptr);
            std::filesystem::remove_all(path);
        }
    } cleanup{folder};
    const std::string views = "<ui:view name=\"root\" is-root-view=\"true\" width=\"200\" height=\"100\">"
                              "<ui:last-check-date name=\"date\" title=\"(last checked on %date%)\">"
                              "</ui:last-check-date></ui:view>";
    {
        // The inner scope destroys the first tree before the second is built, so the second view
        // can't take its date from a living one.
        ViewTree t("CheckDateFirst.xml", views);
        ASSERT_TRUE(t.errors.empty()) << t.errors[0];
        auto* date = t.find<CLastCheckDate>("ui.root.date");
        ASSERT_NE(date, nullptr);
        // First start: nothing stored, nothing shown.
        EXPECT_EQ(date->getAttrText(CTextString("title")).toUtf8(), "");
        ASSERT_EQ(nrvtest::message(date->recordCheck("Thu Mar  7 12:00:00 2024\n")), "");
        EXPECT_EQ(date->getAttrText(CTextString("title")).toUtf8(), "(last checked on Mar 7, 2024)");
        // A text of another form keeps the date.
        ASSERT_EQ(nrvtest::message(date->recordCheck("garbage")), "");
        EXPECT_EQ(date->lastCheckDate().toUtf8(), "Mar 7, 2024");
        // The last record differs from the March date, so the new view must show the latest stored
        // date and not the first.
        ASSERT_EQ(nrvtest::message(date->recordCheck("Fri Nov 13 08:00:00 2026\n")), "");
    }
    ViewTree again("CheckDateAgain.xml", views);
    ASSERT_TRUE(again.errors.empty()) << again.errors[0];
    auto* date = again.find<CLastCheckDate>("ui.root.date");
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(date->getAttrText(CTextString("title")).toUtf8(), "(last checked on Nov 13, 2026)");
}
