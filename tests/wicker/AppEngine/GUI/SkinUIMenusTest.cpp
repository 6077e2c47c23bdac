// Menu items are appended when the model links: bound to their action,
// "Action Not Found" for a missing one (the item kept, the command false),
// sub-menus for items with children, checks that follow their parameter.

#include "SkinUITestSupport.h"
#include "Wicker/DataModel/CaptureTypes.h"
#include "Wicker/GUI/CMenuBase.h"

namespace Wicker::AppEngine::Testing {
namespace {

struct SMenuFixture : SSkinFixture {
  GUI::CMenuBase* menu = nullptr;
  bool Start(const char* name, std::initializer_list<std::pair<const char*, const char*>> attributes = {}) {
    Containers::CNamedAttributes a;
    for (const auto& [key, value] : attributes)
      a.SetAttribute(key, value);
    const bool started = parser.StartElement(name, a);
    if (menu == nullptr)
      menu = dynamic_cast<GUI::CMenuBase*>(Handler().GetCurrentPopupMenu());
    return started;
  }
  void End(const char* name) { parser.EndElement(name); }
  std::string Text(GUI::CMenuBase& m, int i) const {
    const std::string* text = m.GetItemText(i);
    return text != nullptr ? *text : "";
  }
};

TEST(SkinUIMenus, ItemsAreAppendedInOrderWhenTheModelLinks) {
  SMenuFixture f;
  // The model's objects, built by a model factory of their own; the
  // elements then go straight to the skin's parser.
  {
    CSkinParser modelParser(&f.log);
    modelParser.SetRootFolder(f.folder.c_str());
    CSkinModelFactory models(&f.log, &modelParser, &f.ui.model, nullptr);
    const std::string path = f.Write("menu.model", "<MODEL><PARAM id=\"on\" max=\"1\" default=\"1\"/>"
                                                   "<FUNCTION_INVOKE_ACTION id=\"go\" function=\"OpenUrl\" "
                                                   "arg_url=\"'https://a.example/'\"/></MODEL>");
    ASSERT_TRUE(models.ParseModel(path.c_str(), false)) << f.log.Lines(0);
  }
  f.log.entries.clear();
  f.Start("POPUP_MENU");
  ASSERT_NE(f.menu, nullptr);
  f.Start("MENU_ITEM", {{"name", "Plain"}});
  f.End("MENU_ITEM");
  f.Start("MENU_ITEM", {{"name", "Lost"}, {"action_id", "nowhere"}});
  f.End("MENU_ITEM");
  f.Start("MENU_ITEM", {{"name", "Go"}, {"action_id", "go"}});
  f.End("MENU_ITEM");
  // "action" is no attribute of an item: only "action_id" is looked up.
  f.Start("MENU_ITEM", {{"name", "Unbound"}, {"action", "go"}});
  f.End("MENU_ITEM");
  f.Start("MENU_SEPARATOR");
  f.Start("MENU_ITEM", {{"name", "Sub"}, {"action_id", "nowhere"}});
  f.Start("MENU_ITEM", {{"name", "Inner"}, {"checked_param_id", "on"}});
  f.End("MENU_ITEM");
  f.End("MENU_ITEM");
  f.End("POPUP_MENU");
  EXPECT_EQ(f.menu->GetItemCount(), 0) << "nothing before the link stage";
  EXPECT_FALSE(f.Handler().GetModelFactory().BuildModel());
  ASSERT_EQ(f.menu->GetItemCount(), 6);
  EXPECT_EQ(f.Text(*f.menu, 0), "Plain");
  EXPECT_EQ(f.Text(*f.menu, 1), "Action Not Found");
  ASSERT_NE(f.menu->GetItemData(2), nullptr);
  EXPECT_NE(f.menu->GetItemData(2)->action.Get(), nullptr);
  EXPECT_EQ(f.Text(*f.menu, 3), "Unbound");
  ASSERT_NE(f.menu->GetItemData(3), nullptr);
  EXPECT_EQ(f.menu->GetItemData(3)->action.Get(), nullptr);
  EXPECT_TRUE(f.menu->BuildModel()[4].separator);
  EXPECT_TRUE(f.log.Has("nowhere: Unknown identifier (object does not exist).", 0)) << f.log.Lines(0);
  // The item with children is a sub-menu; its own action is not looked up
  // (one message only, the other item's).
  int missing = 0;
  for (const auto& e : f.log.entries)
    missing += e.text == "nowhere: Unknown identifier (object does not exist)." ? 1 : 0;
  EXPECT_EQ(missing, 1);
  const GUI::CMenuBase::CItemData* sub = f.menu->GetItemData(5);
  ASSERT_NE(sub, nullptr);
  auto* inner = dynamic_cast<GUI::CMenuBase*>(sub->submenu.Get());
  ASSERT_NE(inner, nullptr);
  EXPECT_STREQ(inner->GetTitle(), "Sub");
  ASSERT_EQ(inner->GetItemCount(), 1);
  EXPECT_EQ(f.Text(*inner, 0), "Inner");
  // The check follows its parameter.
  EXPECT_TRUE(inner->BuildModel()[0].checked);
  auto* on = Runtime::GetInterface<DataModel::ICaptureParam>(f.ui.model.GetObjects().FindObject("on"));
  ASSERT_NE(on, nullptr);
  on->SetValue(0.0);
  EXPECT_FALSE(inner->BuildModel()[0].checked);
}

TEST(SkinUIMenus, APopupInsideAnotherIsRefusedAndItsItemsFillTheOuter) {
  SMenuFixture f;
  ASSERT_TRUE(f.Start("POPUP_MENU"));
  ASSERT_NE(f.menu, nullptr);
  ASSERT_TRUE(f.Start("MENU_ITEM", {{"name", "Host"}}));
  f.End("MENU_ITEM");
  EXPECT_FALSE(f.Start("POPUP_MENU", {{"id", "inner"}}));
  EXPECT_TRUE(f.log.Has("Cannot instantiate a popup menu within another", 0)) << f.log.Lines(0);
  EXPECT_EQ(f.Handler().GetCurrentPopupMenu(), f.menu) << "nothing created";
  ASSERT_TRUE(f.Start("MENU_ITEM", {{"name", "Nested"}}));
  f.End("MENU_ITEM");
  f.End("POPUP_MENU");
  // The refused element's end leaves the outer menu open.
  EXPECT_EQ(f.Handler().GetCurrentPopupMenu(), f.menu);
  ASSERT_TRUE(f.Start("MENU_ITEM", {{"name", "Last"}}));
  f.End("MENU_ITEM");
  f.End("POPUP_MENU");
  EXPECT_EQ(f.Handler().GetCurrentPopupMenu(), nullptr);
  EXPECT_TRUE(f.Handler().GetModelFactory().BuildModel()) << f.log.Lines(0);
  ASSERT_EQ(f.menu->GetItemCount(), 3);
  EXPECT_EQ(f.Text(*f.menu, 0), "Host");
  EXPECT_EQ(f.Text(*f.menu, 1), "Nested");
  EXPECT_EQ(f.Text(*f.menu, 2), "Last");
}

TEST(SkinUIMenus, EntriesOutsideAnyMenuAreRefused) {
  const char* const kOutside = "Cannot instantiate a menu item outside of a menu";
  struct SCase {
    const char* skin;
    const char* error;
  } const cases[] = {
      {"<SKIN><MENU_ITEM name=\"a\"/></SKIN>", kOutside},
      {"<SKIN><MENU_SEPARATOR/></SKIN>", kOutside},
      {"<SKIN><MENU_ITEM name=\"a\"><MENU_ITEM name=\"b\"/></MENU_ITEM></SKIN>", kOutside},
      {"<SKIN><POPUP_MENU/><MENU_ITEM name=\"after\"/></SKIN>", kOutside},
      {"<SKIN><POPUP_MENU><POPUP_MENU/></POPUP_MENU></SKIN>", "Cannot instantiate a popup menu within another"},
      {"<SKIN><POPUP_MENU><MENU_ITEM name=\"a\"><POPUP_MENU/></MENU_ITEM></POPUP_MENU></SKIN>",
       "Cannot instantiate a popup menu within another"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.skin);
    SMenuFixture f;
    EXPECT_FALSE(f.factory->ParseSkinString(c.skin, nullptr));
    EXPECT_TRUE(f.log.Has(c.error, 0)) << f.log.Lines(0);
  }
  // In place, the same entries are taken.
  SMenuFixture f;
  EXPECT_TRUE(f.factory->ParseSkinString("<SKIN><POPUP_MENU><MENU_ITEM name=\"a\"><MENU_SEPARATOR/></MENU_ITEM>"
                                         "<MENU_SEPARATOR/></POPUP_MENU></SKIN>",
                                         nullptr))
      << f.log.Lines(0);
}

TEST(SkinUIMenus, ObjectsDeclaredAfterTheMenuGoFirstSafely) {
  // The action and the parameter are newer than the menu, so they die
  // first; the model's disconnect has released them by then (LSan and ASan
  // watch the destruction).
  SMenuFixture f;
  ASSERT_TRUE(f.factory->ParseSkinString("<SKIN><POPUP_MENU>"
                                         "<MENU_ITEM name=\"Go\" action_id=\"go\" checked_param_id=\"on\"/>"
                                         "</POPUP_MENU><MODEL><PARAM id=\"on\" max=\"1\" default=\"1\"/>"
                                         "<FUNCTION_INVOKE_ACTION id=\"go\" function=\"OpenUrl\" "
                                         "arg_url=\"'https://a.example/'\"/></MODEL></SKIN>",
                                         nullptr))
      << f.log.Lines(0);
  auto* on = Runtime::GetInterface<DataModel::ICaptureParam>(f.ui.model.GetObjects().FindObject("on"));
  ASSERT_NE(on, nullptr);
  f.ui.model.DisconnectAll();
  on->SetValue(0.0); // no binding listens any more
  f.ui.model.Clear();
}

} // namespace
} // namespace Wicker::AppEngine::Testing
