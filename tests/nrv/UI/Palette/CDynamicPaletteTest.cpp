/*
 * Builds object trees from XML text and checks the palette's ramps, lookups, editing, saved
 * records and ramp cache. Tests that need a tree open an Editor, which points the palette's static
 * cache store at a temporary folder, builds the tree and links a Viewer that counts change
 * notices. Expected ramps are built afresh and compared byte for byte. The cache passes from one
 * Editor to the next through the folder, so a tree has to be closed before the next one can find
 * its ramps.
 */
#include "Core/CAppData.h"
#include "Core/CMemoryReader.h"
#include "NrvTagRegistration.h"
#include "ObjectTestSupport.h"
#include "UI/Palette/CDynamicColor.h"
#include "UI/Palette/CDynamicPalette.h"
#include "UI/Params/CValueList.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

using objtest::S;
using objtest::T;
using Texts = std::vector<std::string>;

namespace {

/// Counts the palette's notices.
class Viewer : public nrv::CObject {
public:
    int updates = 0;
    static nrv::CObject* create() { return new Viewer; }
    static void registerClass(nrv::CClassRecord& record)
    {
        record.addEvent("palette-changed", [](nrv::CObject* o) -> nrv::CError* {
            ++static_cast<Viewer*>(o)->updates;
            return nullptr;
        });
    }
};

void registerTags()
{
    // A static set by a lambda runs it once per process, however many editors are opened. The
    // shared tags drop their results, so one that is already registered doesn't fail the test.
    static const bool done = [] {
        // The view-scheme tests register the palette tags too; whichever
        // runs first does.
        (void)nrvtest::registerTags(
            {{"ui:dynamic-palette", &nrv::CDynamicPalette::create, &nrv::CDynamicPalette::registerClass}});
        (void)nrvtest::registerTags(
            {{"ui:dynamic-color", &nrv::CDynamicColor::create, &nrv::CDynamicColor::registerClass}});
        (void)nrvtest::registerTags(
            {{"ui:value-list-manual", &nrv::CValueList::create, &nrv::CValueList::registerClass}});
        EXPECT_EQ(nrvtest::registerTags({
                      {"test:viewer", &Viewer::create, &Viewer::registerClass},
                  }),
                  "");
        return true;
    }();
    (void)done;
}

/// A palette with a group title, a hoverable editable colour, an editable
/// gradient with a copy below it and a fixed colour; the cache in a
/// folder of the test's own.
const char* const kPalette = R"(<d>
  <ui:dynamic-palette name="palette" color-list=".color-list">
    <ui:value-list-manual name="color-list"/>
    <core:object name="panels" title="Panels"/>
    <core:object name="untitled"/>
    <ui:dynamic-color name="Panel" palette="palette" tone="454545" brightness="0" contrast="0.5" opacity="1"
        gradient-size="1" is-hoverable="true" is-editable="true" title="Panel face"/>
    <ui:dynamic-color name="Meter" palette="palette" tone="102030" tone2="405060" brightness="2" contrast="0.4"
        opacity="0.9" gradient-size="16" is-editable="true" is-tone-copied="true" title="Meter">
      <ui:dynamic-color name="MeterPeak" palette="palette" is-copy-parent-color="true"/>
    </ui:dynamic-color>
    <ui:dynamic-color name="Fixed" palette="palette" tone="ff0000" contrast="0.5" opacity="1" gradient-size="1"/>
  </ui:dynamic-palette>
  <test:viewer name="viewer"/>
</d>)";

struct Editor {
    explicit Editor(const std::string& folder, const char* body = kPalette) : store(T("palette-tests"))
    {
        registerTags();
        // The store has to be set up and installed before makeRoot, because the palette reads its
        // cache while the tree is built: on a warm cache no ramp has been built by the time the
        // constructor returns.
        store.setRootFolders(T(folder.c_str()), T(""));
        nrv::CDynamicPalette::setCacheStore(&store);
        static int n = 0;
        const std::string name = "CDynamicPaletteTest." + std::to_string(n++) + ".xml";
        objtest::registerDefinition(name, body);
        root = objtest::makeRoot(name, &error);
        if (!root)
            return;
        root->becomeThreadOwner(nullptr);
        palette = dynamic_cast<nrv::CDynamicPalette*>(root->findObject(T("palette")));
        viewer = dynamic_cast<Viewer*>(root->findObject(T("viewer")));
        // The palette's update notice reaches the viewer as its own event. Listening starts once
        // the tree is complete, so updates is still 0 when a test begins, whatever was built on
        // opening.
        if (viewer && palette)
            viewer->listenObject(palette->getFullName(), T("dynamic-palette-updated"), T("palette-changed"));
    }
    ~Editor()
    {
        // The tree goes first, because the palette writes its cache on closing and needs the store
        // for that.
        close();
        nrv::CDynamicPalette::setCacheStore(nullptr);
    }
    void close()
    {
        if (root)
            nrv::CObject::destroyTree(root);
        // Clearing root makes a second close do nothing, which the destructor relies on after an
        // explicit call. The palette and viewer pointers aren't cleared and mustn't be used
        // afterwards.
        root = nullptr;
    }
    nrv::CDynamicColor* colour(const char* path)
    {
        return dynamic_cast<nrv::CDynamicColor*>(root->findObject(T(path)));
    }
    nrv::CAppDataLocal store;
    nrv::CObject* root = nullptr;
    nrv::CDynamicPalette* palette = nullptr;
    Viewer* viewer = nullptr;
    std::string error;
};

std::string tempFolder(const char* name)
{
    const auto path = std::filesystem::temp_directory_path() / ("lmx-palette-" + std::to_string(::getpid()) + name);
    // Emptying the folder makes the first Editor on it start without a cache. A second call with
    // the same name would wipe what an Editor saved, so the cache test calls this once and keeps
    // the path.
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    return path.string() + "/";
}

bool sameAsBuilt(const nrv::CColorRamp& ramp, int r, int g, int b, double contrast, double opacity, double brightness)
{
    nrv::CColorRamp expected;
    expected.build(r, g, b, contrast, opacity, brightness);
    return ramp.table() && std::memcmp(ramp.table(), expected.table(), 768) == 0 && ramp.storedValue() == opacity;
}

TEST(CDynamicColor, HoverNames)
{
    // The suffix depends on an underscore in the name: Panel has none and gets _Hover, while A_B_C
    // has one already and gets plain Hover. The empty name also gets plain Hover.
    const std::pair<const char*, const char*> cases[] = {{"Panel", "Panel_Hover"},
                                                         {"OfflineRender_Active", "OfflineRender_ActiveHover"},
                                                         {"A_B_C", "A_B_CHover"},
                                                         {"", "Hover"}};
    for (const auto& [name, hover] : cases)
        EXPECT_EQ(S(nrv::CDynamicColor::hoverNameOf(T(name))), hover) << name;
}

TEST(CDynamicColor, TonesParseAsHexadecimalOrNone)
{
    // The whole text has to be hexadecimal, in either case; a stray letter or an inner space turns
    // it into -1, the value for no tone.
    const std::pair<const char*, std::int32_t> cases[] = {
        {"454545", 0x454545}, {"FFffFF", 0xFFFFFF}, {"", -1}, {"zz", -1}, {"12 34", -1}};
    for (const auto& [text, tone] : cases)
        EXPECT_EQ(nrv::CDynamicColor::parseTone(T(text)), tone) << text;
    EXPECT_EQ(S(nrv::CDynamicPalette::formatTone(0x0A0B0C)), "0a0b0c");
    EXPECT_EQ(S(nrv::CDynamicPalette::formatTone(-1)), "");
}

TEST(CDynamicPalette, FindColorByNameHoverNameAndCopy)
{
    Editor e(tempFolder("find"));
    ASSERT_EQ(e.error, "");
    ASSERT_NE(e.palette, nullptr);
    nrv::CDynamicPalette& p = *e.palette;
    EXPECT_TRUE(sameAsBuilt(p.findColor(T("Panel"), 0.3), 0x45, 0x45, 0x45, 0.5, 1.0, 0.0));
    // The hover ramp keeps tone, contrast and opacity and adds 10 to the brightness, here 0 + 10.
    EXPECT_TRUE(sameAsBuilt(p.findColor(T("Panel_Hover"), 0.3), 0x45, 0x45, 0x45, 0.5, 1.0, 10.0));
    EXPECT_TRUE(sameAsBuilt(p.findColor(T("Meter"), 0.0), 0x10, 0x20, 0x30, 0.4, 0.9, 2.0));
    // Meter has 16 ramps between tone and tone2. Position 0.0 takes the first, built from 102030,
    // and 1.0 the last, index 15, built from 405060.
    EXPECT_TRUE(sameAsBuilt(p.findColor(T("Meter"), 1.0), 0x40, 0x50, 0x60, 0.4, 0.9, 2.0)) << "ramp 15";
    EXPECT_EQ(&p.findColor(T("Meter"), -0.2), &p.findColor(T("Meter"), 0.0)) << "out of range: ramp 0";
    EXPECT_EQ(&p.findColor(T("MeterPeak"), 1.0), &p.findColor(T("Meter"), 1.0)) << "a copy is its parent";
    EXPECT_EQ(&p.findColor(T("Meter_Hover"), 1.0), &p.findColor(T("Meter"), 1.0))
        << "a colour without hover ramp answers its hover name with its ramp";
    EXPECT_EQ(&p.findColor(T("MeterPeak_Hover"), 0.0), &p.findColor(T("Meter"), 0.0));

    objtest::LogCapture log;
    const nrv::CColorRamp& fallback = p.findColor(T("Nobody"), 0.5);
    EXPECT_TRUE(log.contains("Color not found: 'Nobody' // palette"));
    EXPECT_TRUE(sameAsBuilt(fallback, 69, 69, 69, 0.5, 1.0, 0.0));
    double r = 0, g = 0, b = 0;
    fallback.getColor(r, g, b, 255);
    EXPECT_NEAR(r * 255.0, 69.0, 0.5);
    double r8 = 0, r0 = 0;
    fallback.getColor(r8, g, b, 8);
    fallback.getColor(r0, g, b, 0);
    EXPECT_EQ(r8, r0) << "shades 0 to 8 are equal";
    EXPECT_LT(r8, r);
}

TEST(CDynamicPalette, ADestroyedColourIsNoLongerFound)
{
    Editor e(tempFolder("gone"));
    ASSERT_EQ(e.error, "");
    const std::uint32_t before = e.palette->colorCount();
    nrv::CObject::destroyTree(e.colour("palette.Panel"));
    // The count drops by one although Panel also had a hover ramp, so a hover name isn't counted
    // as a colour.
    EXPECT_EQ(e.palette->colorCount(), before - 1);
    objtest::LogCapture log;
    EXPECT_TRUE(sameAsBuilt(e.palette->findColor(T("Panel_Hover"), 0.0), 69, 69, 69, 0.5, 1.0, 0.0));
    EXPECT_TRUE(log.contains("Color not found: 'Panel_Hover'"));
}

TEST(CDynamicPalette, ColourEditorRowsFollowTheDirectChildren)
{
    Editor e(tempFolder("rows"));
    ASSERT_EQ(e.error, "");
    auto* list = dynamic_cast<nrv::CValueList*>(e.root->findObject(T("palette.color-list")));
    ASSERT_NE(list, nullptr);
    Texts rows;
    for (std::uint32_t i = 0; i < list->values.count(); ++i)
        rows.push_back(S(list->values[i]));
    // The plain object with a title becomes a heading, and a listed colour shows its title and,
    // after the semicolon, its name. The untitled object and Fixed give no row, nor does
    // MeterPeak, which sits below Meter and isn't a direct child.
    EXPECT_EQ(rows, (Texts{"[N/A][IMG=is.button#Color:Invisible] [B]Panels[/B][IMG=is.button#IconCMD:Invisible]",
                           "[IMG=is.button#Color:Panel] Panel face;Panel", "[IMG=is.button#Color:Meter] Meter;Meter"}));
}

TEST(CDynamicPalette, AttributeEditsRebuildOnlyOnChange)
{
    Editor e(tempFolder("edit"));
    ASSERT_EQ(e.error, "");
    nrv::CDynamicColor* panel = e.colour("palette.Panel");
    ASSERT_NE(panel, nullptr);
    const std::uint32_t built = e.palette->rampBuildCount();
    ASSERT_EQ(panel->setAttrDouble(T("brightness"), 0.0), nullptr);
    // A difference as small as 1e-16 counts as no change: no ramp is built and no notice sent.
    ASSERT_EQ(panel->setAttrDouble(T("brightness"), 1e-16), nullptr);
    EXPECT_EQ(e.palette->rampBuildCount(), built);
    EXPECT_EQ(e.viewer->updates, 0);
    ASSERT_EQ(panel->setAttrText(T("tone"), T("808080"), true), nullptr);
    EXPECT_EQ(e.palette->rampBuildCount(), built + 2) << "the ramp and the hover ramp";
    EXPECT_EQ(e.viewer->updates, 1);
    EXPECT_TRUE(e.palette->isCacheDirty);
    EXPECT_TRUE(sameAsBuilt(e.palette->findColor(T("Panel"), 0.0), 0x80, 0x80, 0x80, 0.5, 1.0, 1e-16));
}

TEST(CDynamicPalette, RecordsApplyToEditableColoursAndTheRestIsRestored)
{
    Editor e(tempFolder("apply"));
    ASSERT_EQ(e.error, "");
    nrv::CDynamicColor* meter = e.colour("palette.Meter");
    nrv::CDynamicColor* fixed = e.colour("palette.Fixed");
    ASSERT_TRUE(meter && fixed);
    // Meter drifts from its definition; the records do not name it.
    ASSERT_EQ(meter->setAttrText(T("tone"), T("aabbcc"), true), nullptr);
    ASSERT_EQ(meter->setAttrDouble(T("brightness"), 7.0), nullptr);
    // The edits above are changes too, so the counter is zeroed to leave the notices of
    // applyRecords alone.
    e.viewer->updates = 0;

    using V = nrv::CDynamicPalette::ColorValues;
    // The fields are name, brightness, contrast, opacity and the three tones, with -1 for no tone.
    // Panel comes twice, Fixed isn't editable and Nobody isn't in the palette.
    const std::vector<V> records = {
        {T("Panel"), 1.0, 0.5, 1.0, 0x111111, -1, -1},
        {T("Fixed"), 5.0, 0.5, 1.0, 0x00FF00, -1, -1},
        {T("Nobody"), 5.0, 0.5, 1.0, 0x00FF00, -1, -1},
        {T("Panel"), 3.0, 0.6, 0.5, 0x222222, -1, 0x010101},
    };
    ASSERT_EQ(nrvtest::message(e.palette->applyRecords(records)), "");
    EXPECT_EQ(e.viewer->updates, 1) << "one notice for the whole pass";
    nrv::CDynamicColor* panel = e.colour("palette.Panel");
    EXPECT_EQ(S(panel->getAttrText(T("tone"))), "222222") << "the later record wins";
    EXPECT_EQ(S(panel->getAttrText(T("tone3"))), "010101");
    EXPECT_EQ(panel->getAttrDouble(T("contrast")), 0.6);
    EXPECT_TRUE(sameAsBuilt(e.palette->findColor(T("Panel"), 0), 0x22, 0x22, 0x22, 0.6, 0.5, 3.0));
    EXPECT_EQ(S(fixed->getAttrText(T("tone"))), "ff0000") << "not editable: unchanged";
    // Meter is in no record, so it goes back to its definition: brightness from 7 to 2. Its
    // is-tone-copied flag exempts the tone, which stays aabbcc.
    EXPECT_EQ(S(meter->getAttrText(T("tone"))), "aabbcc") << "a copied tone is not restored";
    EXPECT_EQ(meter->getAttrDouble(T("brightness")), 2.0) << "the other values are";
    EXPECT_TRUE(sameAsBuilt(e.palette->findColor(T("Meter"), 0), 0xAA, 0xBB, 0xCC, 0.4, 0.9, 2.0));
}

TEST(CDynamicPalette, PaletteDataLayoutRoundTrips)
{
    using V = nrv::CDynamicPalette::ColorValues;
    const std::vector<V> records = {{T("A"), 1.5, 0.25, 0.75, 0x010203, -1, 7}, {T("Bc"), 0, 0, 0, -1, -1, -1}};
    nrv::CByteArray bytes;
    nrv::CDynamicPalette::writePaletteData(records, bytes);
    // Four bytes of version, then for each record a 4-byte name length, the name, three doubles
    // and three 32-bit tones (24 + 12 = 36), and a 4-byte terminator: 4 + 80 + 3 + 4 = 91.
    ASSERT_EQ(bytes.size(), 4u + 2 * (4 + 36) + 1 + 2 + 4);
    std::uint32_t version = 0, nameLength = 0;
    std::memcpy(&version, bytes.data(), 4);
    std::memcpy(&nameLength, bytes.data() + 4, 4);
    EXPECT_EQ(version, 1u);
    EXPECT_EQ(nameLength, 1u);
    EXPECT_EQ(bytes[8], 'A');
    double brightness = 0;
    // The first record starts at 4; its length takes 4 bytes and its name 1, so the doubles begin
    // at 9.
    std::memcpy(&brightness, bytes.data() + 9, 8);
    EXPECT_EQ(brightness, 1.5);
    std::int32_t tone3 = 0;
    std::memcpy(&tone3, bytes.data() + 9 + 24 + 8, 4);
    EXPECT_EQ(tone3, 7);

    std::vector<V> back;
    ASSERT_EQ(nrv::CDynamicPalette::readPaletteData(bytes, back), nullptr);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(S(back[1].name), "Bc");
    EXPECT_EQ(back[0].contrast, 0.25);
    EXPECT_EQ(back[0].tone2, -1);

    nrv::CByteArray other = bytes;
    other[0] = 2;
    // The vector still holds the two records read before, so this also shows that reading clears
    // it.
    ASSERT_EQ(nrv::CDynamicPalette::readPaletteData(other, back), nullptr);
    EXPECT_TRUE(back.empty()) << "another version has no records";
    nrv::CByteArray cut;
    // Three bytes off the end leave one byte of the terminator and both records whole, so the
    // terminator itself is what is missed.
    cut.assign(bytes.data(), bytes.size() - 3);
    nrv::CError* error = nrv::CDynamicPalette::readPaletteData(cut, back);
    EXPECT_NE(error, nullptr) << "no terminator";
    delete error;
}

TEST(CDynamicPalette, AWarmCacheBuildsNoRampAndADamagedOneIsRebuilt)
{
    const std::string folder = tempFolder("cache");
    std::uint32_t coldBuilds = 0;
    std::vector<std::uint8_t> coldRamp;
    {
        Editor cold(folder);
        ASSERT_EQ(cold.error, "");
        coldBuilds = cold.palette->rampBuildCount();
        EXPECT_EQ(coldBuilds, 2u + 16u + 1u) << "Panel with hover, Meter, Fixed";
        const nrv::CColorRamp& r = cold.palette->findColor(T("Meter"), 0.5);
        // A copy is needed, because the ramp belongs to a tree that is destroyed at the end of
        // this block.
        coldRamp.assign(r.table(), r.table() + 768);
        EXPECT_TRUE(cold.palette->isCacheDirty);
    }
    {
        Editor warm(folder);
        ASSERT_EQ(warm.error, "");
        EXPECT_EQ(warm.palette->rampBuildCount(), 0u) << "every colour matches its cached record";
        const nrv::CColorRamp& r = warm.palette->findColor(T("Meter"), 0.5);
        EXPECT_EQ(std::vector<std::uint8_t>(r.table(), r.table() + 768), coldRamp);
        EXPECT_FALSE(warm.palette->isCacheDirty);
    }
    {
        // A damaged item: the version and a count no bytes back.
        nrv::CAppDataLocal store(T("palette-tests"));
        store.setRootFolders(T(folder.c_str()), T(""));
        nrv::CByteArray junk;
        // Version 1, then a count of 65535, low byte first, with three bytes after it.
        const std::uint8_t bytes[] = {1, 0, 0, 0, 0xFF, 0xFF, 0, 0, 1, 2, 3};
        junk.assign(bytes, sizeof bytes);
        ASSERT_TRUE(store.writeData(T(nrv::CDynamicPalette::kCacheItem), junk, nullptr, nrv::blockId("adat")));
    }
    objtest::LogCapture log;
    Editor damaged(folder);
    ASSERT_EQ(damaged.error, "") << "the editor still opens";
    EXPECT_TRUE(log.contains("colour cache is damaged"));
    EXPECT_EQ(damaged.palette->rampBuildCount(), coldBuilds);
    EXPECT_TRUE(damaged.palette->isCacheDirty) << "written anew on close";
    // Closing writes the rebuilt ramps; with this tree still open, the next Editor would find the
    // junk in the store.
    damaged.close();
    Editor again(folder);
    EXPECT_EQ(again.palette->rampBuildCount(), 0u);
}

TEST(CDynamicPalette, ErrorsNameTheColourClassesSources)
{
    Editor editor(tempFolder("where"));
    ASSERT_EQ(editor.error, "");
    const std::uint8_t bytes[] = {1, 0, 0, 0, 0xFF, 0xFF, 0, 0};
    nrv::CByteArray junk;
    junk.assign(bytes, sizeof bytes);
    const auto cache = nrvtest::entries(editor.palette->readCache(junk));
    ASSERT_GE(cache.size(), 2u);
    // Searching backwards from position 0 can match at the start of the text alone, so this tests
    // for a prefix. Entry 0 is the message and entry 1 the place it came from.
    EXPECT_EQ(cache[1].rfind("libnrv/Sources/UI/CDynamicPalette( ", 0), 0u) << cache[1];

    // The colour leaves out gradient-size, so building the tree has to fail with the message
    // checked below.
    objtest::registerDefinition("CDynamicPaletteTest.where.xml", R"(<d>
  <ui:dynamic-palette name="palette"><ui:dynamic-color name="Bad" palette="palette" tone="ff0000"/></ui:dynamic-palette>
</d>)");
    nrv::CObject* root = nullptr;
    const auto colour = nrvtest::entries(nrv::CApplication::initRootObject(root, T("CDynamicPaletteTest.where.xml")));
    ASSERT_GE(colour.size(), 2u);
    EXPECT_EQ(colour[0], "Gradient size not defined.");
    EXPECT_EQ(colour[1].rfind("libnrv/Sources/UI/CDynamicColor( ", 0), 0u) << colour[1];
}

} // namespace
