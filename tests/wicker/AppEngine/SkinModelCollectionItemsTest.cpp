// Model collection items: built from the recorded content once per item
// under the item's names, published in the parent, connected to the
// parent's objects, removed again with their ids; the check item reports
// the content's errors once; a top-level model holds a bounded number.

#include "SkinModelFactoryTestSupport.h"
#include "Wicker/AppEngine/CSkinCollection.h"
#include "Wicker/AppEngine/CSkinModelCollectionItemFactory.h"
#include "Wicker/AppEngine/CSkinParserPublicState.h"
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

TEST(SkinModelCollectionItems, CheckItemErrorsReachTheBuildOnceBehindTheId) {
  SFactoryFixture f;
  EXPECT_FALSE(f.Parse("<MODEL><COLLECTION id=\"c\" count=\"3\"><PARAM/></COLLECTION></MODEL>"));
  int errors = 0;
  for (const auto& e : f.log.entries)
    errors += e.level == 0 && e.text == "c: Cannot create parameter, id field is empty." ? 1 : 0;
  EXPECT_EQ(errors, 1) << f.log.Lines(0);
}

TEST(SkinModelCollectionItems, EmptyIdDropsTheContent) {
  SFactoryFixture f;
  EXPECT_FALSE(f.Parse("<MODEL><COLLECTION id=\"\" count=\"2\"><PARAM id=\"x$item_index$\"/></COLLECTION></MODEL>"));
  EXPECT_FALSE(f.Has("x0"));
  EXPECT_TRUE(f.log.Has("Cannot create collection, id field is empty.", 0));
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

} // namespace
