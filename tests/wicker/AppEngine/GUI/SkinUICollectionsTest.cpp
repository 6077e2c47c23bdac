// A skin's COLLECTION and FOREACH build child skins: items continue the
// layout where the previous one ended, go with their cells and ids, and
// show the summary of their own errors.

#include <string>

#include "SkinUITestSupport.h"
#include "Wicker/Layout/CTableLayoutCell.h"
#include "Wicker/AppEngine/CSkinCollection.h"
#include "Wicker/AppEngine/CSkinModelCollectionItemFactory.h"
#include "Wicker/AppEngine/CSkinUICollectionItemFactory.h"
#include "Wicker/DataModel/ICollection.h"
#include "Wicker/System/CScriptedMessageBoxService.h"

namespace Wicker::AppEngine::Testing {
namespace {

// Looks the object up through its collection interface, then casts to the concrete class, which
// the tests need for SetCount. The cast gives null for any other kind of collection. The pointer
// is borrowed: callers never delete it.
CSkinCollection* CollectionOf(SSkinFixture& f, const char* id) {
  return dynamic_cast<CSkinCollection*>(
      Runtime::GetInterface<DataModel::IConstCollection>(f.ui.model.GetObjects().FindObject(id)));
}

// $item_id$ becomes "rows[0]", "rows[1]" and so on, which keeps the widget ids of the items
// distinct. The heights add up to 5 + 3 * 4 + 6 = 23.
const char* const kColumnSkin = "<SKIN><COLUMN id=\"col\"><WIDGET id=\"head\" width=\"10\" height=\"5\"/>"
                                "<COLLECTION id=\"rows\" count=\"3\"><WIDGET id=\"$item_id$.w\" width=\"20\" "
                                "height=\"4\"/></COLLECTION><WIDGET id=\"tail\" width=\"10\" height=\"6\"/></COLUMN>"
                                "</SKIN>";

struct SPlace {
  const char* id;
  Core::C2DPoint position;
};

// A failed ASSERT leaves only this helper, so the remaining places and the column size go
// unchecked while the calling test continues. The skin must contain a cell with the id "col".
void ExpectPlaces(SSkinFixture& f, std::initializer_list<SPlace> places, Core::C2DSize column) {
  for (const SPlace& p : places) {
    Layout::ILayoutCell* cell = f.ui.Cell(p.id);
    ASSERT_NE(cell, nullptr) << p.id;
    EXPECT_EQ(cell->GetPosition(), p.position) << p.id;
  }
  EXPECT_EQ(f.ui.Cell("col")->GetSize(), column);
}

// Centring puts the 10 wide widgets at (20 - 10) / 2 = 5. Downwards, "head" ends at 5, the items
// start at 5, 9 and 13, and "tail" follows at 17.
TEST(SkinUICollections, ItemsStackInTheColumnAndARecreatedItemTakesItsPlaceAgain) {
  SSkinFixture f;
  ASSERT_TRUE(f.factory->ParseSkinString(kColumnSkin, nullptr)) << f.log.Lines(0);
  EXPECT_EQ(f.log.Count(0), 0) << f.log.Lines(0);
  // Column 20 wide (the items); "head" and "tail" centred in it.
  ExpectPlaces(
      f, {{"head", {5, 0}}, {"rows[0].w", {0, 5}}, {"rows[1].w", {0, 9}}, {"rows[2].w", {0, 13}}, {"tail", {5, 17}}},
      {20, 23});
  CSkinCollection* rows = CollectionOf(f, "rows");
  ASSERT_NE(rows, nullptr);
  // Removing the last item must pull up what follows it: "tail" moves from 17 to 5 + 2 * 4 = 13
  // and the column shrinks to 19. The same collection pointer is used across the count changes.
  rows->SetCount(2);
  ExpectPlaces(f, {{"head", {5, 0}}, {"rows[1].w", {0, 9}}, {"tail", {5, 13}}}, {20, 19});
  rows->SetCount(3);
  ExpectPlaces(f, {{"rows[2].w", {0, 13}}, {"tail", {5, 17}}}, {20, 23});
  // The placeholder and three items were child skins; they were opened.
  EXPECT_EQ(f.ui.children, 5);
}

TEST(SkinUICollections, ItemObjectsArePublishedInTheParentAndGoWithTheirItem) {
  SSkinFixture f;
  ASSERT_TRUE(f.factory->ParseSkinString("<SKIN><COLUMN><COLLECTION id=\"ch\" count=\"2\">"
                                         "<MODEL><PARAM id=\"$item_id$.gain\" default=\"$item_index$\"/></MODEL>"
                                         "<IMAGE_PARAM_KNOB param_id=\"$item_id$.gain\" width=\"1\" height=\"1\"/>"
                                         "</COLLECTION></COLUMN></SKIN>",
                                         nullptr))
      << f.log.Lines(0);
  EXPECT_NE(f.ui.model.GetObjects().FindObject("ch[0].gain"), nullptr);
  EXPECT_NE(f.ui.model.GetObjects().FindObject("ch[1].gain"), nullptr);
  // No object with empty brackets in its id may stay in the parent's model beside those of the
  // real items.
  EXPECT_EQ(f.ui.model.GetObjects().FindObject("ch[].gain"), nullptr);
  CollectionOf(f, "ch")->SetCount(0);
  EXPECT_EQ(f.ui.model.GetObjects().FindObject("ch[0].gain"), nullptr);
  // Besides the published ids, the bookkeeping of the items must be empty too, which a lookup by
  // id alone would not show.
  EXPECT_EQ(CSkinModelCollectionItemFactory::LiveItems(f.ui.model), 0);
}

TEST(SkinUICollections, ItemsInsideItemsGoWithTheirOuterItem) {
  // Builds the skin for a given outer count. Each outer item holds its own parameter, a row with
  // an inner collection of two, and a knob bound to the parameter both inside and outside the
  // inner collection.
  const auto skin = [](int outer) {
    return "<SKIN><COLUMN id=\"col\"><COLLECTION id=\"out\" count=\"" + std::to_string(outer) +
           "\"><MODEL><PARAM id=\"$item_id$.gain\"/></MODEL><ROW><COLLECTION id=\"$item_id$.in\" count=\"2\">"
           "<WIDGET width=\"3\" height=\"2\"/><IMAGE_PARAM_KNOB param_id=\"$item_id$.gain\"/></COLLECTION></ROW>"
           "<IMAGE_PARAM_KNOB param_id=\"$item_id$.gain\"/></COLLECTION></COLUMN></SKIN>";
  };
  // The reference is taken from a fresh skin with one outer item, in a scope of its own. Shrinking
  // from three to one must give equal lists, so anything a removed item or its inner items left
  // behind shows as a difference.
  SModelListsMark expected;
  {
    SSkinFixture fresh;
    ASSERT_TRUE(fresh.factory->ParseSkinString(skin(1).c_str(), nullptr)) << fresh.log.Lines(0);
    expected = fresh.ui.model.MarkLists();
  }
  SSkinFixture f;
  ASSERT_TRUE(f.factory->ParseSkinString(skin(3).c_str(), nullptr)) << f.log.Lines(0);
  EXPECT_EQ(f.log.Count(0), 0) << f.log.Lines(0);
  CSkinCollection* outer = CollectionOf(f, "out");
  ASSERT_NE(outer, nullptr);
  outer->SetCount(1);
  EXPECT_EQ(f.ui.model.MarkLists(), expected);
  // An outer item is a row of two 3 by 2 widgets, hence 6 by 2; the knobs, given no size, add
  // nothing. Two outer items stack to 6 by 4.
  EXPECT_EQ(f.ui.Cell("col")->GetSize(), Core::C2DSize(6, 2));
  outer->SetCount(2);
  EXPECT_EQ(f.ui.Cell("col")->GetSize(), Core::C2DSize(6, 4));
  outer->SetCount(0);
  EXPECT_EQ(CSkinModelCollectionItemFactory::LiveItems(f.ui.model), 0);
  // Items are created again so that Clear meets live nested ones and has to empty the lists with
  // them still there.
  outer->SetCount(2);
  f.ui.model.Clear();
  EXPECT_EQ(f.ui.model.MarkLists(), SModelListsMark{});
}

TEST(SkinUICollections, ACollectionWithoutContentEndsTrueAndOneWithoutIdDropsIt) {
  SSkinFixture f;
  EXPECT_TRUE(f.factory->ParseSkinString("<SKIN><COLLECTION id=\"empty\" count=\"2\"/></SKIN>", nullptr))
      << f.log.Lines(0);
  EXPECT_EQ(f.log.Count(0), 0);
  // The fixture is used for both loads, so the count so far is kept and the second load must add
  // no child skin to it.
  const int children = f.ui.children;
  EXPECT_FALSE(f.factory->ParseSkinString(
      "<SKIN><COLLECTION id=\"\" count=\"2\"><WIDGET id=\"x\"/></COLLECTION></SKIN>", nullptr));
  EXPECT_EQ(f.ui.Cell("x"), nullptr);
  EXPECT_EQ(f.ui.children, children);
}

TEST(SkinUICollections, ItemsWithProblemsShowTheSummaryTheCheckItemAlsoForWarnings) {
  System::CScriptedMessageBoxService boxes;
  boxes.SetEchoUnanswered(false);
  // The previous service is kept and put back at the end. The inner block destroys both fixtures
  // while the scripted one is still installed. Only EXPECT is used in between: an ASSERT would
  // return early and leave a destroyed local installed.
  System::IMessageBoxService* previous = System::SetMessageBoxService(&boxes);
  {
    // A warning only (an enumeration whose range does not fit its texts):
    // the check item shows it, the two items do not.
    SSkinFixture f;
    EXPECT_TRUE(f.factory->ParseSkinString(
        "<SKIN><COLLECTION id=\"c\" count=\"2\"><MODEL><PARAM id=\"$item_id$.mode\" type=\"enumeration\" "
        "enum_values=\"a;b;c\" max=\"5\"/></MODEL><IMAGE_PARAM_KNOB param_id=\"$item_id$.mode\"/></COLLECTION>"
        "</SKIN>",
        nullptr))
        << f.log.Lines(0);
    // The check item and the two counted items make three child skins.
    EXPECT_EQ(f.ui.children, 3);
    EXPECT_EQ(boxes.GetRecords().size(), 1u) << "the check item only";
    // Cleared so that the count of one below belongs to the second skin alone.
    boxes.ClearRecords();
    // An error: the check item shows it, the skin's log does not get it,
    // and a build with errors sets no counts, so no item follows.
    SSkinFixture g;
    EXPECT_FALSE(g.factory->ParseSkinString(
        "<SKIN><COLLECTION id=\"c\" count=\"2\"><ROW scaling=\"abc\"/></COLLECTION></SKIN>", nullptr));
    EXPECT_EQ(boxes.GetRecords().size(), 1u);
    EXPECT_EQ(g.ui.children, 1);
    EXPECT_FALSE(g.log.Has("Line 1:'abc' is an invalid formula."));
  }
  System::SetMessageBoxService(previous);
}

TEST(SkinUICollections, ForEachFollowsItsSourceCount) {
  SSkinFixture f;
  ASSERT_TRUE(f.factory->ParseSkinString("<SKIN><MODEL><COLLECTION id=\"src\" count=\"2\"/></MODEL><ROW id=\"r\">"
                                         "<FOREACH id=\"view\" collection_id=\"src\"><WIDGET width=\"3\" height=\"2\"/>"
                                         "</FOREACH></ROW></SKIN>",
                                         nullptr))
      << f.log.Lines(0);
  // Two items of 3 by 2 side by side make 6 by 2. Below, the count is changed on "src" and not on
  // "view", yet the row must grow to 9.
  EXPECT_EQ(f.ui.Cell("r")->GetSize(), Core::C2DSize(6, 2));
  CollectionOf(f, "src")->SetCount(3);
  EXPECT_EQ(f.ui.Cell("r")->GetSize(), Core::C2DSize(9, 2));
}

TEST(SkinUICollections, ItemMenusBoundToParentObjectsGoWithTheirItems) {
  SSkinFixture f;
  ASSERT_TRUE(f.factory->ParseSkinString("<SKIN><MODEL><PARAM id=\"on\" max=\"1\"/>"
                                         "<FUNCTION_INVOKE_ACTION id=\"go\" function=\"OpenUrl\" "
                                         "arg_url=\"'https://a.example/'\"/></MODEL><COLUMN>"
                                         "<COLLECTION id=\"m\" count=\"2\"><POPUP_MENU><MENU_ITEM name=\"Go\" "
                                         "action_id=\"go\" checked_param_id=\"on\"/></POPUP_MENU></COLLECTION>"
                                         "</COLUMN></SKIN>",
                                         nullptr))
      << f.log.Lines(0);
  EXPECT_EQ(f.log.Count(0), 0) << f.log.Lines(0);
  CSkinCollection* items = CollectionOf(f, "m");
  ASSERT_NE(items, nullptr);
  items->SetCount(0);
  // "on" belongs to the parent's model and outlives the items, so a menu binding left behind would
  // be reached by the SetValue that follows.
  auto* on = Runtime::GetInterface<DataModel::ICaptureParam>(f.ui.model.GetObjects().FindObject("on"));
  ASSERT_NE(on, nullptr);
  on->SetValue(1.0); // the items' bindings are gone with them
  items->SetCount(1);
  // This time an item exists again, so the change is made with a live menu bound to the parameter.
  on->SetValue(0.0);
}

TEST(SkinUICollections, ItemRowsInTheParentsTableGoWithTheirItems) {
  SSkinFixture f;
  ASSERT_TRUE(f.factory->ParseSkinString("<SKIN><TABLE id=\"t\"><COLLECTION id=\"c\" count=\"3\"><TABLE_ROW>"
                                         "<CELL width=\"5\" height=\"2\"/></TABLE_ROW></COLLECTION></TABLE></SKIN>",
                                         nullptr))
      << f.log.Lines(0);
  // The concrete table type is needed for its row count. The pointer is kept through all count
  // changes below, so they have to work on this same table.
  auto* table = dynamic_cast<Layout::CTableLayoutCell*>(f.ui.Cell("t"));
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->GetRowCount(), 3);
  CSkinCollection* items = CollectionOf(f, "c");
  ASSERT_NE(items, nullptr);
  // Each count a table of as many rows, never an empty row left behind.
  for (int count : {1, 4, 0, 2}) {
    // Starting from three, the counts shrink, grow past the first size, empty the table and fill
    // it again from nothing.
    items->SetCount(count);
    EXPECT_EQ(table->GetRowCount(), count);
  }
}

} // namespace
} // namespace Wicker::AppEngine::Testing
