/*
 * Follows a font from its description to the native handle made from it, and on to sharing and use
 * on a surface. A description announces its changes, and a font whose description changed supplies
 * a new native font when next asked. CFontManager counts shares by description; a CSharedFont
 * takes a share there and gives it back when it is changed or destroyed.
 */
#include "GraphicsTestSupport.h"

#include "Wicker/Graphics/CFont.h"
#include "Wicker/Graphics/FontHandles.h"

#include "platform/gui/Fonts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Wicker::Graphics {
namespace {

struct Counter : Core::ICommand {
  void Execute() override { ++count; }
  int count = 0;
};

// Only real changes raise the event. The five are the weight 700, the size 12, the unit 0, the
// name "Arial", and null, which sets the name back to empty. The final "" then changes nothing.
TEST(FontTest, DescriptionDefaultsAndSingleChangeEvents) {
  CFontDescription d;
  EXPECT_STREQ(d.GetFaceName(), "");
  EXPECT_EQ(d.GetSize(), 0);
  EXPECT_EQ(d.GetSizeUnit(), 1);
  EXPECT_EQ(d.GetQuality(), 1);
  EXPECT_EQ(d.GetWeight(), 400);
  Counter changes;
  d.GetChangedEvent().AddListener(&changes);
  d.SetWeight(700);
  d.SetWeight(700);
  d.SetSize(12, 1);
  d.SetSize(12, 1);
  d.SetSize(12, 0);
  d.SetFaceName("Arial");
  d.SetFaceName("Arial");
  d.SetFaceName(nullptr);
  d.SetFaceName("");
  EXPECT_EQ(changes.count, 5);
  // The counter is declared after the description and so destroyed before it. Without this call
  // the event would keep a pointer to a dead listener.
  d.GetChangedEvent().RemoveListener(&changes);
}

// The 64-bit FNV-1a hash of an empty text is its starting value, since no byte is mixed in.
TEST(FontTest, FaceHashIsFnv1a) {
  EXPECT_EQ(HashFontFace(""), 0xcbf29ce484222325ull);
  EXPECT_EQ(HashFontFace("a"), 0xaf63dc4c8601ec8cull);
  CFontDescription a;
  CFontDescription b;
  a.SetFaceName("Tahoma");
  b.SetFaceName("Tahoma");
  b.SetItalic(true);
  // Italic is left out of the hash but not out of the comparison. That is allowed: equal
  // descriptions must have equal hashes, while different ones may collide.
  EXPECT_EQ(FontDescriptionHash()(a.GetValue()), FontDescriptionHash()(b.GetValue()));
  EXPECT_FALSE(a.GetValue() == b.GetValue());
}

// The native height carries the unit in its sign. Zero has no sign, so size 0 with unit 0 reads
// back as unit 1.
TEST(FontTest, NativeFontsFollowTheHeightSignRule) {
  struct HeightCase {
    int size, unit;
    int readSize, readUnit;
  };
  const HeightCase cases[] = {{16, 1, 16, 1}, {16, 0, 16, 0}, {0, 1, 0, 1}, {0, 0, 0, 1}};
  for (const HeightCase& c : cases) {
    CFontDescription d;
    d.SetFaceName("DejaVu Sans");
    d.SetSize(c.size, c.unit);
    CFont font(d);
    // Built from the handle alone, so its description has to be read out of the native font.
    // Detach makes the first font give up the handle, which leaves a single owner.
    CFont read(font.Detach());
    EXPECT_EQ(read.GetDescription()->GetSize(), c.readSize) << c.size << "/" << c.unit;
    EXPECT_EQ(read.GetDescription()->GetSizeUnit(), c.readUnit) << c.size << "/" << c.unit;
  }
}

// The native face name has room for 32 characters including the ending zero. CreateFontHandle
// returns a bare handle that no CFont owns, so the test deletes it itself.
TEST(FontTest, LongFaceNamesAreCutTo31Characters) {
  CFontDescription d;
  const std::string longName(40, 'x');
  d.SetFaceName(longName.c_str());
  HFONT font = CreateFontHandle(d);
  EXPECT_EQ(font->description().face, std::string(31, 'x'));
  CFontDescription back;
  ReadFontHandle(font, back);
  DeleteFontHandle(font);
}

// Size 0 is passed on as height 0, which leaves the choice to the platform; the measured height
// must still be positive.
TEST(FontTest, DefaultDescriptionGivesTheDefaultHeight) {
  CFont font{CFontDescription()};
  HFONT handle = font.GetHandle();
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(handle->description().height, 0);
  EXPECT_EQ(handle->description().weight, 400);
  EXPECT_EQ(handle->description().quality, platform::gui::FontQuality::Antialiased);
  EXPECT_GT(font.GetCharacterHeight(nullptr), 0);
}

TEST(FontTest, FontsRemakeTheirNativeFontAfterAChange) {
  CFontDescription d;
  d.SetFaceName("DejaVu Sans");
  d.SetSize(16, 1);
  CFont font(d);
  EXPECT_DOUBLE_EQ(font.GetCharacterHeight(nullptr), 16);
  // The change is made through the font's own description, with no call to refresh the font. The
  // next measurement must notice it and not use the old native font.
  font.GetDescription()->SetSize(24, 1);
  EXPECT_DOUBLE_EQ(font.GetCharacterHeight(nullptr), 24);
  std::unique_ptr<IFont> clone(font.Clone());
  EXPECT_EQ(clone->GetDescription()->GetSize(), 24);
  EXPECT_NE(clone->GetHandle(), font.GetHandle());
}

TEST(FontTest, SharedFontsShareOneNativeFontPerDescription) {
  CFontManager manager;
  CFontDescription d;
  d.SetFaceName("DejaVu Sans");
  d.SetSize(13, 1);
  auto first = std::make_unique<CSharedFont>(manager, d);
  auto second = std::make_unique<CSharedFont>(manager, d);
  EXPECT_EQ(first->GetHandle(), second->GetHandle());
  EXPECT_EQ(manager.GetShareCount(d), 2);
  first.reset();
  EXPECT_EQ(manager.GetShareCount(d), 1);
  EXPECT_NE(second->GetHandle(), nullptr);
  second.reset();
  // With the last share gone the manager drops the entry too, so unused fonts do not pile up.
  EXPECT_EQ(manager.GetShareCount(d), 0);
  EXPECT_EQ(manager.GetEntryCount(), 0u);
}

TEST(FontTest, ChangedSharedFontGivesTheOldOneBack) {
  // Declared before the fonts and so destroyed after them: their destructors still give shares
  // back to it.
  CFontManager manager;
  CFontDescription d;
  d.SetFaceName("DejaVu Sans");
  d.SetSize(13, 1);
  CSharedFont keeper(manager, d);
  CSharedFont font(manager, d);
  keeper.GetHandle();
  font.GetHandle();
  EXPECT_EQ(manager.GetShareCount(d), 2);
  // The share was taken under the old description, so it must be given back under that one.
  // Looking it up by the changed description would leave the count for d at 2.
  font.GetDescription()->SetWeight(700);
  HFONT bold = font.GetHandle();
  EXPECT_EQ(manager.GetShareCount(d), 1);
  EXPECT_EQ(manager.GetShareCount(*font.GetDescription()), 1);
  EXPECT_NE(bold, keeper.GetHandle());
  EXPECT_EQ(bold->description().weight, 700);
  std::unique_ptr<IFont> clone(font.Clone());
  EXPECT_EQ(clone->GetHandle(), bold);
  EXPECT_EQ(manager.GetShareCount(*font.GetDescription()), 2);
}

// A height of 1 000 000 falls back to the default and still yields a usable font.
TEST(FontTest, AbsurdHeightsGiveTheDefaultHeight) {
  CFontDescription d;
  d.SetSize(1000000, 1);
  CFont font(d);
  ASSERT_NE(font.GetHandle(), nullptr);
  EXPECT_LT(font.GetHandle()->metrics().emHeight, 100);
  EXPECT_LT(font.GetCharacterHeight(nullptr), 100);
}

TEST(FontTest, DefaultFontIsShared) {
  IFont& font = GetDefaultFont();
  EXPECT_EQ(&font, &GetDefaultFont());
  EXPECT_NE(font.GetHandle(), nullptr);
  EXPECT_EQ(GetDefaultFontDescription().GetSize(), 11);
  // The manager is shared by the whole process and others may hold the same font, so only a lower
  // bound can be checked.
  EXPECT_GE(CFontManager::GetInstance().GetShareCount(GetDefaultFontDescription()), 1);
}

TEST(FontTest, SurfacesSelectFontsByTheirNativeFont) {
  CFontDescription d;
  d.SetFaceName("DejaVu Sans");
  d.SetSize(30, 1);
  CFont big(d);
  // The description is reused for the second font. The first must have its own copy, or both would
  // be 10 high and the ratio below 1 instead of 3.
  d.SetSize(10, 1);
  CFont small(d);
  Testing::Canvas canvas(4, 4);
  IDrawFont* f = canvas.surface->GetFont();
  f->SetFont(&big);
  const double bigLine = f->GetTextExtents("Ag", 1).height;
  f->SetFont(&small);
  const double smallLine = f->GetTextExtents("Ag", 1).height;
  EXPECT_NEAR(bigLine / smallLine, 3.0, 0.2);
  // Null selects a fallback, so text can still be measured.
  f->SetFont(nullptr);
  EXPECT_GT(f->GetTextExtents("Ag", 1).height, 0);
}

} // namespace
} // namespace Wicker::Graphics
