// Hostile skins: each loads with its result and message, leaves the stacks
// as the base state had them, and leaks nothing (LSan); the loader then
// loads a good skin.

#include "SkinUITestSupport.h"

namespace Wicker::AppEngine::Testing {
namespace {

// The trailing slash lets a file name be appended directly, and the std::string wrapper makes the
// first + a string concatenation rather than one of two literals.
const std::string kHostile = std::string(LMX_SKIN_UI_FIXTURES) + "/hostile/";

struct SHostileCase {
  const char* file;
  bool result;
  // An empty text skips only the message check; the result and the fatal line are still compared.
  const char* error; // a level-0 message the load must log, or ""
};

class SkinUIBadInput : public ::testing::TestWithParam<SHostileCase> {};

TEST_P(SkinUIBadInput, LoadsWithItsResultAndLeavesSoundStacks) {
  SSkinFixture f;
  f.parser.SetRootFolder(kHostile.c_str());
  // The depths are read before the load, so the later comparisons are with whatever the handler
  // starts with and not with assumed zeros.
  const CSkinUIElementsHandler::TDepths base = f.Handler().GetStackDepths();
  const std::string path = kHostile + GetParam().file;
  EXPECT_EQ(f.factory->ParseSkinFile(path.c_str(), nullptr), GetParam().result) << f.log.Lines(0);
  if (*GetParam().error != 0) {
    EXPECT_TRUE(f.log.Has(GetParam().error, 0)) << f.log.Lines(0);
  }
  // The fatal line must be logged exactly when the load is expected to fail: a successful load
  // that logs it fails here too.
  EXPECT_EQ(f.log.Has("Fatal error: skin loading failed", 0), !GetParam().result);
  // A failed load may stop with elements still open, so its depths are compared only after
  // ResetContext below.
  if (GetParam().result) {
    EXPECT_EQ(f.Handler().GetStackDepths(), base);
  }
  f.Handler().ResetContext();
  // The log is emptied so that the text shown for a failing second load holds none of the hostile
  // skin's messages.
  f.log.entries.clear();
  EXPECT_TRUE(f.factory->ParseSkinString("<SKIN><ROW><WIDGET width=\"2\" height=\"2\"/></ROW></SKIN>", nullptr))
      << f.log.Lines(0);
  EXPECT_EQ(f.Handler().GetStackDepths(), base);
}

// self_include.xml is expected to fail but names no message here; its log is examined in a test of
// its own below.
INSTANTIATE_TEST_SUITE_P(
    Hostile, SkinUIBadInput,
    ::testing::Values(SHostileCase{"orphans.xml", false, "Cannot TABLE_ROW element outside a TABLE element."},
                      SHostileCase{"scaling.xml", false, "Line 9:'abc' is an invalid formula."},
                      SHostileCase{"positions.xml", true, ""}, SHostileCase{"modal.xml", true, ""},
                      SHostileCase{"collection.xml", false, "Cannot create collection, id field is empty."},
                      SHostileCase{"self_include.xml", false, ""},
                      SHostileCase{"menus.xml", false, "lost: Unknown identifier (object does not exist)."},
                      SHostileCase{"windows_menus.xml", false, "Cannot instantiate a menu item outside of a menu"},
                      SHostileCase{"self_sub_skin.xml", false,
                                   "'self_sub_skin.xml': sub-skins nested more than 8 deep, reading stopped."},
                      SHostileCase{"file_menus.xml", false, "index: Unknown string identifier (wrong object type)."}));

// Values are limited to -16384..16384, also when the text does not fit a 32-bit int, as
// "-2147483649" does not. Small negatives such as -7 pass unchanged, while "x" and "" give the
// caller's default, 3.
TEST(SkinUIBadInputDetails, ExtentsBeyondTheLimitAreClamped) {
  const struct {
    const char* text;
    int value;
  } cases[] = {{"2147483647", 16384},
               {"-2147483649", -16384},
               {"99999999999", 16384},
               {"16384", 16384},
               {"-7", -7},
               {"x", 3},
               {"", 3}};
  for (const auto& c : cases) {
    Containers::CNamedAttributes attributes;
    attributes.SetAttribute("n", c.text);
    EXPECT_EQ(CSkinUIElementsHandler::GetExtentAttribute(attributes, "n", 3), c.value) << c.text;
  }
}

TEST(SkinUIBadInputDetails, WindowAndWidgetSizesBeyondTheLimitAreClampedWithAWarning) {
  const struct {
    const char* skin;
    const char* warning; // "" for none
  } cases[] = {
      {"<WINDOW id='win' width='20' height='-2147483648'><ROW/></WINDOW>",
       "WINDOW height=-2147483648: size beyond 16384 either way, clamped."},
      {"<WINDOW id='win' width='2147483648' height='20'><ROW/></WINDOW>",
       "WINDOW width=2147483648: size beyond 16384 either way, clamped."},
      {"<ROW><WIDGET id='w' width='2' height='-2147483648'/></ROW>",
       "WIDGET height=-2147483648: size beyond 16384 either way, clamped."},
      {"<ROW><WIDGET id='w' width='40000' height='2'/></ROW>",
       "WIDGET width=40000: size beyond 16384 either way, clamped."},
      {"<ROW><WIDGET id='w' width='16384' height='-16384'/></ROW>", ""},
      {"<WINDOW id='win' width='240' height='120'><ROW/></WINDOW>", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.skin);
    SSkinFixture f;
    EXPECT_TRUE(f.factory->ParseSkinString((std::string("<SKIN>") + c.skin + "</SKIN>").c_str(), nullptr))
        << f.log.Lines(0);
    // Exactly one level-1 message is allowed, so a size reported twice fails. The limits
    // themselves, 16384 and -16384, are within range and must log none. Clamping is not an error:
    // each of these loads still returns true.
    EXPECT_EQ(f.log.Count(1), *c.warning != 0 ? 1 : 0) << f.log.Lines(1);
    if (*c.warning != 0) {
      EXPECT_TRUE(f.log.Has(c.warning, 1)) << f.log.Lines(1);
    }
  }
}

TEST(SkinUIBadInputDetails, OrphansPlaceNothingOfTheirOwn) {
  SSkinFixture f;
  // The stray row is refused (and the load with it), but the build goes on:
  // the widget in the stray row still goes into the enclosing row; the one
  // in a table without a row stands on its own.
  EXPECT_FALSE(f.factory->ParseSkinFile((kHostile + "orphans.xml").c_str(), nullptr));
  ASSERT_NE(f.ui.Cell("w"), nullptr);
  EXPECT_TRUE(f.ui.Cell("w")->HasParent());
  ASSERT_NE(f.ui.Cell("before_row"), nullptr);
  EXPECT_FALSE(f.ui.Cell("before_row")->HasParent());
  // With "before_row" parentless, a count of two leaves room for just one other top-level cell, so
  // a refused row added on its own would show up here.
  EXPECT_EQ(f.ui.topLevel.size(), 2u);
}

TEST(SkinUIBadInputDetails, InvalidScalingPublishesNothingAndKeepsOne) {
  SSkinFixture f;
  EXPECT_FALSE(f.factory->ParseSkinFile((kHostile + "scaling.xml").c_str(), nullptr));
  // The cell is still built although its formula is refused and the load fails; it falls back to a
  // scaling of 1.
  ASSERT_NE(f.ui.Cell("bad"), nullptr);
  EXPECT_DOUBLE_EQ(f.ui.Cell("bad")->GetScaling(), 1.0);
  // The handler's own scale must also be 1 afterwards, or a bad formula would affect elements read
  // later.
  EXPECT_EQ(f.Handler().GetCurrentScale(), 1.0);
}

TEST(SkinUIBadInputDetails, SelfIncludingSkinStopsWithThePreprocessorsText) {
  SSkinFixture f;
  f.parser.SetRootFolder(kHostile.c_str());
  EXPECT_FALSE(f.factory->ParseSkinFile((kHostile + "self_include.xml").c_str(), nullptr));
  // Whole texts are compared and counted, so a failure reported once per include level would give
  // more than one.
  int fatal = 0;
  for (const auto& e : f.log.entries)
    fatal += e.text == "Fatal error: skin loading failed" ? 1 : 0;
  EXPECT_EQ(fatal, 1);
  // The fatal line is itself a level-0 message, so at least two means that another one was logged
  // as well.
  EXPECT_GE(f.log.Count(0), 2) << "the preprocessor's own message comes first";
  EXPECT_EQ(f.ui.windowCalls, 0);
}

TEST(SkinUIBadInputDetails, NestingUpToTheReadersLimitNeverOverflows) {
  SSkinFixture f;
  std::string skin = "<SKIN>";
  // Even steps open a WIDGET and odd ones a ROW. The second loop counts down, so the ROW of step
  // 4999 is closed first and the XML stays well formed.
  for (int i = 0; i < 5000; ++i)
    skin += i % 2 ? "<ROW>" : "<WIDGET>";
  for (int i = 4999; i >= 0; --i)
    skin += i % 2 ? "</ROW>" : "</WIDGET>";
  skin += "</SKIN>";
  const CSkinUIElementsHandler::TDepths base = f.Handler().GetStackDepths();
  // The result is deliberately not checked: the test is about surviving the depth and getting the
  // first stack back to its starting depth after the reset.
  f.factory->ParseSkinString(skin.c_str(), nullptr);
  f.Handler().ResetContext();
  EXPECT_EQ(f.Handler().GetStackDepths()[0], base[0]);
}

} // namespace
} // namespace Wicker::AppEngine::Testing
