// Colour tables, colour slots and the views' colour set-up: keys per row,
// list growth, the dirty flag, the disabled colours, the default colour for
// everything missing, and the diagnostic lines.
#include "ViewTreeSupport.h"

#include "NrvTagRegistration.h"
#include "Graphics/CPalette.h"
#include "Graphics/CPaletteObject.h"
#include "UI/Views/CViewColorSlot.h"
#include "UI/Views/CViewColorTable.h"

using namespace nrv;
using viewtest::LogCapture;
using viewtest::ViewTree;

namespace {

// A palette whose colours are told apart by their address.
struct TestPalette {
    // Every name is entered up front, so a test finds these colours and misses everything else.
    // The names have the shape of the resolved keys: table name, colour name, then "_" and the
    // row, as in "PanelText_hover".
    TestPalette()
    {
        for (const char* name : {"Panel", "PanelText", "PanelText_hover", "CSSelectBG", "CSSelectBG_hover", "Disabled",
                                 "DisabledText", "PanelFrame", "Own"})
            palette.obtainColor(CTextString(name));
    }
    // Use it with names from the constructor's list. obtainColor also serves a palette that does
    // not hold the name yet, so a misspelled name gives a new colour instead of a failure here.
    const CColor* at(const char* name) { return &palette.obtainColor(CTextString(name)); }
    CPalette palette;
};

// A table that is its own root and is named "Panel", so the colour name "Text" resolves to the key
// "PanelText".
struct RootTable {
    RootTable() : table(CTextString("ui.root"))
    {
        // Without a root, prepare() logs "RootColors IS NULL" and finds no palette, so even a
        // single table needs this link.
        table.setRootTable(&table);
        table.setName(CTextString("Panel"));
    }
    CViewColorTable table;
};

} // namespace

TEST(CViewColorTable, NewTableHasOneRowColourAndSlot)
{
    CViewColorTable table(CTextString("ui.v"));
    // A table starts dirty, which is why the other tests can call getColor without a prepare() of
    // their own.
    EXPECT_TRUE(table.isDirty());
    EXPECT_EQ(table.rowCount(), 1u);
    // Row 0 has the empty name. It is the row in use until selectRow names another, and it adds no
    // suffix to the keys.
    EXPECT_TRUE(table.rowName(0).empty());
    EXPECT_EQ(table.colorNameCount(), 1u);
    EXPECT_EQ(table.slotNameCount(), 1u);
    EXPECT_EQ(table.ownerName().toUtf8(), "ui.v");
}

TEST(CViewColorTable, KeysPerRowAndAbsoluteNames)
{
    TestPalette p;
    RootTable root;
    CViewColorTable& t = root.table;
    t.setPalette(&p.palette);
    // In row 0 the key is "Panel" + "Text" = "PanelText"; with the row "hover" selected it becomes
    // "PanelText_hover".
    t.setColorName(0, CTextString("Text"));
    // The leading slash drops only the table name. The row suffix still applies, so the hover key
    // is "CSSelectBG_hover".
    t.setColorName(1, CTextString("/CSSelectBG"));
    t.setSlotName(0, CTextString(""));
    t.setSlotName(1, CTextString("Frame"));
    EXPECT_EQ(&t.getColor(0), p.at("PanelText"));
    EXPECT_EQ(&t.getColor(1), p.at("CSSelectBG")); // absolute: without the table name
    EXPECT_EQ(&t.getSlotColor(0), p.at("Panel"));  // the empty name adds nothing
    EXPECT_EQ(&t.getSlotColor(1), p.at("PanelFrame"));
    t.selectRow(CTextString("hover"));
    EXPECT_EQ(&t.getColor(0), p.at("PanelText_hover"));
    EXPECT_EQ(&t.getColor(1), p.at("CSSelectBG_hover"));
    // An empty name goes back to row 0, and the colours without a suffix return.
    t.selectRow(CTextString());
    EXPECT_EQ(&t.getColor(0), p.at("PanelText"));
    // The disabled colours: without the table name and the row.
    t.selectRow(CTextString("hover"));
    // The hover row is selected at this point, so a key that used table name or row would be
    // "PanelDisabled" or "Disabled_hover". The palette has neither, and the lookup would not give
    // this address.
    EXPECT_EQ(&t.getDisabledColor(), p.at("Disabled"));
    EXPECT_EQ(&t.getDisabledTextColor(), p.at("DisabledText"));
}

TEST(CViewColorTable, GrowthAndTheDirtyFlag)
{
    TestPalette p;
    RootTable root;
    CViewColorTable& t = root.table;
    t.setPalette(&p.palette);
    // prepare() clears the flag. It is called again before each group of checks, so that a dirty
    // table can only come from the calls that follow it.
    t.prepare();
    ASSERT_FALSE(t.isDirty());
    // The list held one name, so index 5 grows it to six, and the indices 1 to 4 in between get
    // empty names.
    t.setColorName(5, CTextString("Text"));
    EXPECT_TRUE(t.isDirty());
    ASSERT_EQ(t.colorNameCount(), 6u);
    for (std::uint32_t i = 1; i < 5; ++i)
        EXPECT_TRUE(t.colorName(i).empty()) << i;
    t.prepare();
    t.setColorName(5, CTextString("Text")); // the same name: still clean
    EXPECT_FALSE(t.isDirty());
    t.selectRow(CTextString()); // an existing row: clean
    EXPECT_FALSE(t.isDirty());
    // An unknown row name adds a row whose colours have not been looked up yet, hence the dirty
    // flag. Selecting a row that exists only switches to it.
    t.selectRow(CTextString("pressed")); // a new row: dirty
    EXPECT_TRUE(t.isDirty());
    t.prepare();
    t.setName(CTextString("Panel")); // unchanged
    EXPECT_FALSE(t.isDirty());
}

TEST(CViewColorTable, MissingColoursGiveTheDefaultNeverNull)
{
    TestPalette p;
    p.palette.defaultColor.opacity = 0.25;
    RootTable root;
    CViewColorTable& t = root.table;
    t.setPalette(&p.palette);
    // Resolves to "PanelNothing", which the palette does not hold.
    t.setColorName(0, CTextString("Nothing"));
    // "RAW" takes the colour from setRawColor at the same index instead of the palette. The list
    // now covers indices 0 to 2, and no raw colour has been given for index 2.
    t.setColorName(2, CTextString("RAW")); // beyond the raw colours
    LogCapture log;
    EXPECT_EQ(&t.getColor(0), &p.palette.defaultColor);
    // getColor hides a miss behind the default colour; isColorSet is the way to tell the two
    // apart.
    EXPECT_FALSE(t.isColorSet(0));
    EXPECT_EQ(&t.getColor(2), &p.palette.defaultColor);
    // Index 3 lies outside the list of three. The lookup logs the bad index and still returns a
    // usable reference.
    EXPECT_EQ(&t.getColor(3), &p.palette.defaultColor);
    EXPECT_TRUE(log.has("WRONG COLOR INDEX 3"));
    // A new table has one slot, so index 1 is already out of range.
    EXPECT_EQ(&t.getSlotColor(1), &p.palette.defaultColor);
    char line[96];
    // The message ends with the address of the table, so the expected line has to be put together
    // at run time.
    std::snprintf(line, sizeof line, "WRONG SLOT INDEX 1 (state 0) // %p", static_cast<const void*>(&t));
    EXPECT_TRUE(log.has(line));
    // A raw colour given directly.
    t.setRawColor(2, p.at("Own"));
    EXPECT_EQ(&t.getColor(2), p.at("Own"));
    // Index 1 had an empty name from the growth to index 2. isColorSet sees the new name with no
    // getColor in between, so it brings a dirty table up to date itself.
    t.setColorName(1, CTextString("Text"));
    EXPECT_TRUE(t.isColorSet(1));
}

TEST(CViewColorTable, WithoutPaletteOrRoot)
{
    LogCapture log;
    CViewColorTable lonely(CTextString("ui.lonely"));
    // A missing root is reported in the log, and the call returns normally.
    lonely.prepare();
    EXPECT_TRUE(log.has("RootColors IS NULL"));
    RootTable root;
    CViewColorTable child(CTextString("ui.child"));
    // This table does have a root, but the root has no palette yet, which is a different case with
    // its own message.
    child.setRootTable(&root.table);
    const CColor& c = child.getColor(0); // no palette: a colour all the same
    EXPECT_DOUBLE_EQ(c.opacity, 1.0);
    EXPECT_FALSE(child.isColorSet(0));
    // The lines are counted because has() could not tell one message from two.
    std::size_t nullLines = 0;
    for (const std::string& l : log.lines)
        nullLines += l == "PALETTE IS NULL";
    EXPECT_EQ(nullLines, 1u);
    // The failed lookup left the table clean, so the message does not come back with every colour
    // that is asked for.
    child.getColor(0); // clean now: no second line
    nullLines = 0;
    for (const std::string& l : log.lines)
        nullLines += l == "PALETTE IS NULL";
    EXPECT_EQ(nullLines, 1u);
    // A palette joins through the root table at the next lookup.
    TestPalette p;
    // Only the root gets the palette. The child is never given one and still finds "PanelText"
    // once its name and colour name are set.
    root.table.setPalette(&p.palette);
    child.setName(CTextString("Panel"));
    child.setColorName(0, CTextString("Text"));
    EXPECT_EQ(&child.getColor(0), p.at("PanelText"));
}

TEST(ViewColors, ViewsSetUpTheirTables)
{
    ViewTree tree("ColorViews.xml", R"(<ui:view name="root" is-root-view="true">
        <ui:view name="a" color-slots="One|.|Three" disabled-color="Grey"/>
        <ui:view name="b" color-slots="One||Three"/>
        <ui:view name="s" shared-color="ui.root.a" color-slots="Ignored"/>
        <ui:view name="c" color-slots="Base">
          <ui:view-color-slot slot-index="3" color="Deep"/>
          <ui:view-color-slot color="text-dark" is-color-abs-path="true"/>
        </ui:view>
      </ui:view>)");
    ASSERT_TRUE(tree.errors.empty()) << tree.errors[0];
    CViewColorTable* root = tree.find("ui.root")->colorTable();
    CViewColorTable* a = tree.find("ui.root.a")->colorTable();
    ASSERT_TRUE(root && a);
    // No attribute in the document names the table, so "Panel" is what a view's table is called by
    // default.
    EXPECT_EQ(a->name().toUtf8(), "Panel");
    ASSERT_EQ(a->slotNameCount(), 3u);
    EXPECT_EQ(a->slotName(0).toUtf8(), "One");
    EXPECT_TRUE(a->slotName(1).empty()); // "." leaves the slot unnamed
    EXPECT_EQ(a->slotName(2).toUtf8(), "Three");
    CViewColorTable* b = tree.find("ui.root.b")->colorTable();
    // "One||Three" moves "Three" up to slot 1, while "One|.|Three" keeps it at slot 2. A slot that
    // is to be left out needs the dot.
    ASSERT_EQ(b->slotNameCount(), 2u); // empty parts are dropped
    EXPECT_EQ(b->slotName(1).toUtf8(), "Three");
    // Borrowed: the owner's table, untouched by the borrower's attributes.
    EXPECT_TRUE(tree.find("ui.root.s")->sharesColors());
    // The same table object, not a copy. If the borrower's color-slots were applied, "Ignored"
    // would replace "One" in the owner's slot 0.
    EXPECT_EQ(tree.find("ui.root.s")->colorTable(), a);
    EXPECT_EQ(a->slotName(0).toUtf8(), "One");
    // Colour slot objects grow the list and name their slot.
    CViewColorTable* c = tree.find("ui.root.c")->colorTable();
    // slot-index 3 grows the list from the single "Base" to four and leaves slots 1 and 2 unnamed.
    // The second object gives no index and takes slot 0, where it replaces "Base";
    // is-color-abs-path adds the slash.
    ASSERT_EQ(c->slotNameCount(), 4u);
    EXPECT_EQ(c->slotName(0).toUtf8(), "/text-dark");
    EXPECT_TRUE(c->slotName(1).empty());
    EXPECT_TRUE(c->slotName(2).empty());
    EXPECT_EQ(c->slotName(3).toUtf8(), "Deep");
    // Every table resolves through the root view's table.
    TestPalette p;
    root->setPalette(&p.palette);
    a->setColorName(0, CTextString("Text"));
    EXPECT_EQ(&a->getColor(0), p.at("PanelText"));
    // The disabled-color attribute names both disabled colours.
    LogCapture log;
    a->getDisabledColor();
    EXPECT_FALSE(log.has("Color not found: 'Disabled'"));
}

TEST(ViewColors, Refusals)
{
    {
        ViewTree tree("ColorNoShared.xml", R"(<ui:view name="root" is-root-view="true">
            <ui:view name="s" shared-color="ui.root.nothing"/></ui:view>)");
        ASSERT_FALSE(tree.errors.empty());
        // A shared-color path that leads nowhere is a load error; the view does not quietly fall
        // back to a table of its own.
        EXPECT_EQ(tree.errors[0], "Unable to find shared color.");
    }
    {
        ViewTree tree("ColorSlotParent.xml",
                      R"(<core:object name="o"><ui:view-color-slot name="x" color="A"/></core:object>)");
        ASSERT_FALSE(tree.errors.empty());
        EXPECT_EQ(tree.errors[0], "Parent object is not a view.");
    }
}

TEST(ViewColors, RootViewBindsThePaletteObject)
{
    // A static, so the tag is registered once per process even when the test is repeated. An empty
    // string means that no tag was refused.
    static const std::string refused =
        nrvtest::registerTags({{"test:palette", &CPaletteObject::create, &registerObjectClass}});
    ASSERT_EQ(refused, "");
    // "shared::pal.main" with a palette, "shared::pal.empty" without.
    CObject* shared = CApplication::sharedObject()->getRoot();
    CObject* pal = nullptr;
    ASSERT_EQ(nrvtest::message(shared->addChild(pal, CTextString("core:object"), CTextString("pal"), false)), "");
    CObject* main = nullptr;
    CObject* empty = nullptr;
    ASSERT_EQ(nrvtest::message(pal->addChild(main, CTextString("test:palette"), CTextString("main"), false)), "");
    ASSERT_EQ(nrvtest::message(pal->addChild(empty, CTextString("test:palette"), CTextString("empty"), false)), "");
    auto* palette = new CPalette();
    // The address is kept so that a lookup through a view's table can be traced back to this
    // palette.
    const CColor* text = &palette->obtainColor(CTextString("PanelText"));
    static_cast<CPaletteObject*>(main)->setPalette(palette);
    {
        // The attribute holds only the last part of the path: "main" is found as
        // "shared::pal.main".
        ViewTree tree("ColorPalette.xml", R"(<ui:view name="root" is-root-view="true" palette="main">
            <ui:view name="v" palette="nothing-here"/></ui:view>)");
        ASSERT_TRUE(tree.errors.empty()) << tree.errors[0]; // a child view ignores "palette"
        CViewColorTable* v = tree.find("ui.root.v")->colorTable();
        EXPECT_EQ(tree.find("ui.root")->colorTable()->palette(), palette);
        // The child view's table is named "Panel" by default, so this gives "PanelText" from the
        // palette bound at the root view.
        v->setColorName(0, CTextString("Text"));
        EXPECT_EQ(&v->getColor(0), text);
        // The same palette again: a redraw, nothing to prepare.
        CView* root = tree.find("ui.root");
        // Table and view are both brought to a clean state first, so whatever the checks below see
        // was caused by setting the attribute.
        root->colorTable()->prepare();
        root->clearDirty();
        ASSERT_EQ(tree.set("ui.root", "palette", "main"), "");
        EXPECT_FALSE(root->colorTable()->isDirty());
        EXPECT_TRUE(root->isInvalid());
    }
    struct Case {
        const char* xml;
        const char* error;
    };
    // Two separate failures: no object of that name, and an object that exists but holds no
    // palette.
    const Case cases[] = {
        {R"(<ui:view name="root" is-root-view="true" palette="missing"/>)", "Unable to find palette object 'missing'."},
        {R"(<ui:view name="root" is-root-view="true" palette="empty"/>)",
         "Unable to find palette in palette object 'empty'."},
    };
    int n = 0;
    for (const Case& c : cases) {
        ViewTree tree("ColorPaletteBad" + std::to_string(n++) + ".xml", c.xml);
        ASSERT_FALSE(tree.errors.empty()) << c.xml;
        EXPECT_EQ(tree.errors[0], c.error);
    }
    // These objects hang below the application's shared root and do not go away with a ViewTree,
    // so they are removed here, after the trees that used them have left their scopes.
    CObject::destroyTree(pal);
}
