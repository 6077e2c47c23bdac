// Model collection items: built from the recorded content once per item
// under the item's names, published in the parent, connected to the
// parent's objects, removed again with their ids; the check item reports
// the content's errors once; a top-level model holds a bounded number.

#include <string>

#include "SkinModelFactoryTestSupport.h"
#include "Wicker/AppEngine/CSkinCollection.h"
#include "Wicker/AppEngine/CSkinModelCollectionItemFactory.h"
#include "Wicker/AppEngine/CSkinParserPublicState.h"
#include "Wicker/AppEngine/SkinItemBounds.h"
#include "Wicker/AppEngine/SkinLimits.h"
#include "Wicker/DataModel/CaptureTypes.h"
#include "Wicker/DataModel/ICollection.h"

using namespace Wicker;
using namespace Wicker::AppEngine;
using namespace Wicker::AppEngine::Testing;

namespace {

CSkinCollection* CollectionOf(SFactoryFixture& f, const char* id) {
  return dynamic_cast<CSkinCollection*>(
      Runtime::GetInterface<DataModel::IConstCollection>(f.model.GetObjects().FindObject(id)));
}

TEST(SkinModelCollectionItems, CountChangesCreateAndRemoveItemsWithTheirIds) {
  SFactoryFixture f;
  ASSERT_TRUE(f.Parse("<MODEL><COLLECTION id=\"band\" count=\"2\" max_count=\"8\">"
                      "<PARAM id=\"$item_id$.gain\" default=\"$item_index$\" max=\"10\"/></COLLECTION></MODEL>"))
      << f.log.Lines(0);
  EXPECT_TRUE(f.Has("band[0].gain"));
  EXPECT_TRUE(f.Has("band[1].gain"));
  // The placeholder that checked the content is gone.
  EXPECT_FALSE(f.Has("band[].gain"));
  auto* p1 = f.Get<DataModel::IConstCaptureParam>("band[1].gain");
  ASSERT_NE(p1, nullptr);
  EXPECT_EQ(p1->GetValue(), 1.0);
  CSkinCollection* band = CollectionOf(f, "band");
  ASSERT_NE(band, nullptr);
  band->SetCount(3);
  EXPECT_TRUE(f.Has("band[2].gain"));
  band->SetCount(1);
  EXPECT_TRUE(f.Has("band[0].gain"));
  EXPECT_FALSE(f.Has("band[1].gain"));
  EXPECT_FALSE(f.Has("band[2].gain"));
  EXPECT_EQ(f.log.Count(0), 0) << f.log.Lines(0);
}

TEST(SkinModelCollectionItems, AnItemConnectsToItsParentsObject) {
  SFactoryFixture f;
  ASSERT_TRUE(f.Parse("<MODEL><PARAM id=\"master\" max=\"10\" default=\"3\"/>"
                      "<COLLECTION id=\"ch\" count=\"1\"><PARAM id=\"$item_id$.level\" max=\"10\"/>"
                      "<PARAM_LINK from=\"master\" to=\"$item_id$.level\"/></COLLECTION></MODEL>"))
      << f.log.Lines(0);
  auto* master = f.Get<DataModel::ICaptureParam>("master");
  auto* level = f.Get<DataModel::IConstCaptureParam>("ch[0].level");
  ASSERT_NE(master, nullptr);
  ASSERT_NE(level, nullptr);
  master->SetValue(7.0);
  EXPECT_EQ(level->GetValue(), 7.0);
}

TEST(SkinModelCollectionItems, RemovedItemsTakeTheirObjectsAndLinksOutOfTheParent) {
  const auto skin = [](int count) {
    return "<MODEL><PARAM id=\"master\" max=\"10\"/><COLLECTION id=\"ch\" count=\"" + std::to_string(count) +
           "\"><PARAM id=\"$item_id$.level\" max=\"10\"/><PARAM_LINK from=\"master\" to=\"$item_id$.level\"/>"
           "</COLLECTION></MODEL>";
  };
  const struct {
    int loaded;
    int kept;
  } cases[] = {{3, 1}, {2, 0}, {4, 2}, {1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE("loaded " + std::to_string(c.loaded) + ", kept " + std::to_string(c.kept));
    // The parent's lists (owned objects, links) of a model loaded with the
    // kept count from the start.
    SModelListsMark expected;
    {
      SFactoryFixture fresh;
      ASSERT_TRUE(fresh.Parse(skin(c.kept).c_str())) << fresh.log.Lines(0);
      expected = fresh.model.MarkLists();
    }
    SFactoryFixture f;
    ASSERT_TRUE(f.Parse(skin(c.loaded).c_str())) << f.log.Lines(0);
    const SModelListsMark loaded = f.model.MarkLists();
    if (c.loaded > c.kept) {
      EXPECT_GT(loaded.owned, expected.owned);
    }
    CollectionOf(f, "ch")->SetCount(c.kept);
    const SModelListsMark after = f.model.MarkLists();
    EXPECT_EQ(after.pausables, expected.pausables);
    EXPECT_EQ(after.disconnectables, expected.disconnectables);
    EXPECT_EQ(after.proxies, expected.proxies);
    EXPECT_EQ(after.owned, expected.owned);
    // The kept items' links still follow the parent's value; the removed
    // ones are not reached.
    auto* master = f.Get<DataModel::ICaptureParam>("master");
    ASSERT_NE(master, nullptr);
    master->SetValue(6.0);
    for (int i = 0; i < c.kept; ++i) {
      auto* level = f.Get<DataModel::IConstCaptureParam>(("ch[" + std::to_string(i) + "].level").c_str());
      ASSERT_NE(level, nullptr);
      EXPECT_EQ(level->GetValue(), 6.0);
    }
    // Items made again after the removal link like the first ones.
    CollectionOf(f, "ch")->SetCount(c.loaded);
    EXPECT_EQ(f.model.MarkLists(), loaded);
    master->SetValue(2.0);
    auto* last = f.Get<DataModel::IConstCaptureParam>(("ch[" + std::to_string(c.loaded - 1) + "].level").c_str());
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->GetValue(), 2.0);
  }
}

// An item's errors fail the build through the check item's answer; their
// texts stay in the item's own log.
TEST(SkinModelCollectionItems, ItemErrorsFailTheBuildWithoutReachingItsLog) {
  SFactoryFixture f;
  EXPECT_FALSE(f.Parse("<MODEL><COLLECTION id=\"c\" count=\"3\"><PARAM/></COLLECTION></MODEL>"));
  for (const auto& e : f.log.entries)
    EXPECT_EQ(e.text.find("Cannot create parameter"), std::string::npos) << f.log.Lines(0);
  EXPECT_EQ(f.log.entries.back().text, "Fatal error: model parsing failed");
}

TEST(SkinModelCollectionItems, EmptyIdDropsTheContent) {
  SFactoryFixture f;
  EXPECT_FALSE(f.Parse("<MODEL><COLLECTION id=\"\" count=\"2\"><PARAM id=\"x$item_index$\"/></COLLECTION></MODEL>"));
  EXPECT_FALSE(f.Has("x0"));
  EXPECT_TRUE(f.log.Has("Cannot create collection, id field is empty.", 0));
}

TEST(SkinModelCollectionItems, ALaterItemLinkedToAnEarlierItemsObjectsLetsGoFirst) {
  // The second item's link finds the first item's parameters in the parent
  // (its own are refused as duplicates); clearing the model must end that
  // link before the first item's parameters are destroyed.
  SFactoryFixture f;
  f.Parse("<MODEL><COLLECTION id='many' count='2'><PARAM id='left' max='10' default='3'/><PARAM id='right' "
          "max='10'/><PARAM_LINK from='left' to='right'/></COLLECTION></MODEL>");
  ASSERT_TRUE(f.Has("left"));
  EXPECT_EQ(f.Get<DataModel::IConstCaptureParam>("right")->GetValue(), 3.0);
  f.model.Clear();
  EXPECT_FALSE(f.Has("left"));
  EXPECT_FALSE(f.Has("many"));
}

TEST(SkinModelCollectionItems, TheParentsLinksToItemObjectsLetGoBeforeTheItems) {
  // A link of the parent model, outside the collection, reaching a
  // parameter only an item publishes (a forward reference), before or after
  // the collection in the file: clearing the model ends the link before the
  // item's parameter is destroyed (ASan saw the link touch it after).
  for (const char* text : {"<MODEL><PARAM id='left' max='10' default='3'/><PARAM_LINK from='left' to='right'/>"
                           "<COLLECTION id='many' count='2'><PARAM id='right' max='10'/></COLLECTION></MODEL>",
                           "<MODEL><COLLECTION id='many' count='2'><PARAM id='right' max='10'/></COLLECTION>"
                           "<PARAM id='left' max='10' default='3'/><PARAM_LINK from='left' to='right'/></MODEL>"}) {
    SCOPED_TRACE(text);
    SFactoryFixture f;
    f.Parse(text);
    ASSERT_TRUE(f.Has("right"));
    EXPECT_EQ(f.Get<DataModel::IConstCaptureParam>("right")->GetValue(), 3.0);
    f.model.Clear();
    EXPECT_FALSE(f.Has("right"));
    EXPECT_FALSE(f.Has("many"));
  }
}

TEST(SkinModelCollectionItems, ATopLevelModelHoldsAtMost16384Items) {
  SFactoryFixture f;
  std::unique_ptr<CSkinParser::CPublicState> state(f.parser.CreatePublicState(CSkinParser::CPublicState::kPaths));
  CSkinModelCollectionItemFactory factory(f.model, nullptr, *state);
  const int limit = CSkinModelCollectionItemFactory::kMaxLiveItems;
  factory.BeginResize(limit + 1);
  const Containers::CNamedAttributes none;
  for (int i = 0; i < limit; ++i)
    ASSERT_TRUE(factory.CreateItem(i, none)) << i;
  EXPECT_EQ(CSkinModelCollectionItemFactory::LiveItems(f.model), limit);
  EXPECT_FALSE(factory.CreateItem(limit, none));
  EXPECT_EQ(factory.GetItem(limit), nullptr);
  // One gone, one may come.
  factory.DestroyItem(0);
  EXPECT_TRUE(factory.CreateItem(limit, none));
  factory.EndResize(-(limit + 1));
  EXPECT_EQ(CSkinModelCollectionItemFactory::LiveItems(f.model), 0);
}

// The fuzz targets' seam: lowered bounds clamp as the product's do, at the
// lower numbers, and the seam never raises them.
TEST(SkinModelCollectionItems, LoweredBoundsClampAtTheLowerNumbers) {
  struct SRestore {
    ~SRestore() { SkinItemBounds::LowerForTesting(0, 0); }
  } restore;
  SkinItemBounds::LowerForTesting(3, 5);
  ASSERT_EQ(SkinItemBounds::PerCollection(), 3);
  ASSERT_EQ(SkinItemBounds::Live(), 5);
  {
    SFactoryFixture f;
    ASSERT_TRUE(f.Parse("<MODEL><COLLECTION id='band' count='9' max_count='100'>"
                        "<PARAM id='$item_id$.gain' max='10'/></COLLECTION></MODEL>"))
        << f.log.Lines(0);
    CSkinCollection* band = CollectionOf(f, "band");
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->GetCount(), 3);
    EXPECT_TRUE(f.Has("band[2].gain"));
    EXPECT_FALSE(f.Has("band[3].gain"));
    band->SetCount(2147483647);
    EXPECT_EQ(band->GetCount(), 3);
  }
  {
    SFactoryFixture f;
    std::unique_ptr<CSkinParser::CPublicState> state(f.parser.CreatePublicState(CSkinParser::CPublicState::kPaths));
    CSkinModelCollectionItemFactory factory(f.model, nullptr, *state);
    factory.BeginResize(6);
    const Containers::CNamedAttributes none;
    for (int i = 0; i < 5; ++i)
      EXPECT_TRUE(factory.CreateItem(i, none)) << i;
    EXPECT_FALSE(factory.CreateItem(5, none));
    EXPECT_EQ(factory.GetItem(5), nullptr);
    factory.EndResize(-6);
  }
  SkinItemBounds::LowerForTesting(1 << 30, 1 << 30);
  EXPECT_EQ(SkinItemBounds::PerCollection(), kMaxCollectionCount);
  EXPECT_EQ(SkinItemBounds::Live(), CSkinModelCollectionItemFactory::kMaxLiveItems);
  SkinItemBounds::LowerForTesting(3, 5);
  SkinItemBounds::LowerForTesting(0, -1);
  EXPECT_EQ(SkinItemBounds::PerCollection(), kMaxCollectionCount);
  EXPECT_EQ(SkinItemBounds::Live(), CSkinModelCollectionItemFactory::kMaxLiveItems);
}

} // namespace
