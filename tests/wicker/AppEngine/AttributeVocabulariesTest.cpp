/*
 * Checks the fixed words that skin attributes accept and the numbers they stand for. Each test
 * hands a word to its reader, either directly or in a set with one attribute, and compares the
 * enum value, index or flag mask that comes back. Words match exactly, including case, and an
 * unknown or missing one yields a default instead of an error. That default differs between
 * readers, so each is pinned down separately.
 */
#include "Wicker/AppEngine/AttributeVocabularies.h"

#include <gtest/gtest.h>

#include "Wicker/AppEngine/BlendModes.h"
#include "Wicker/Containers/CNamedAttributes.h"

using namespace Wicker;
using namespace Wicker::AppEngine;

namespace {
Containers::CNamedAttributes One(const char* name, const char* value) {
  Containers::CNamedAttributes a;
  a.SetAttribute(name, value);
  return a;
}
} // namespace

TEST(BlendModes, NamesGiveCairosOperators) {
  struct SCase {
    const char* name;
    cairo_operator_t mode;
    int code;
  };
  // The codes are cairo's own enum values and don't follow the order of the names; 13 has no name
  // here. "value" selects cairo's luminosity operator, while "luminosity" itself is unknown. The
  // last three rows show that unknown, wrongly cased and empty names all fall back to OVER.
  const SCase cases[] = {
      {"clear", CAIRO_OPERATOR_CLEAR, 0},
      {"src", CAIRO_OPERATOR_SOURCE, 1},
      {"dst", CAIRO_OPERATOR_DEST, 6},
      {"src_over", CAIRO_OPERATOR_OVER, 2},
      {"dst_over", CAIRO_OPERATOR_DEST_OVER, 7},
      {"src_in", CAIRO_OPERATOR_IN, 3},
      {"dst_in", CAIRO_OPERATOR_DEST_IN, 8},
      {"src_out", CAIRO_OPERATOR_OUT, 4},
      {"dst_out", CAIRO_OPERATOR_DEST_OUT, 9},
      {"src_atop", CAIRO_OPERATOR_ATOP, 5},
      {"dst_atop", CAIRO_OPERATOR_DEST_ATOP, 10},
      {"xor", CAIRO_OPERATOR_XOR, 11},
      {"plus", CAIRO_OPERATOR_ADD, 12},
      {"multiply", CAIRO_OPERATOR_MULTIPLY, 14},
      {"screen", CAIRO_OPERATOR_SCREEN, 15},
      {"overlay", CAIRO_OPERATOR_OVERLAY, 16},
      {"darken", CAIRO_OPERATOR_DARKEN, 17},
      {"lighten", CAIRO_OPERATOR_LIGHTEN, 18},
      {"color_dodge", CAIRO_OPERATOR_COLOR_DODGE, 19},
      {"color_burn", CAIRO_OPERATOR_COLOR_BURN, 20},
      {"hard_light", CAIRO_OPERATOR_HARD_LIGHT, 21},
      {"soft_light", CAIRO_OPERATOR_SOFT_LIGHT, 22},
      {"difference", CAIRO_OPERATOR_DIFFERENCE, 23},
      {"exclusion", CAIRO_OPERATOR_EXCLUSION, 24},
      {"hue", CAIRO_OPERATOR_HSL_HUE, 25},
      {"saturation", CAIRO_OPERATOR_HSL_SATURATION, 26},
      {"color", CAIRO_OPERATOR_HSL_COLOR, 27},
      {"value", CAIRO_OPERATOR_HSL_LUMINOSITY, 28},
      {"Multiply", CAIRO_OPERATOR_OVER, 2},
      {"luminosity", CAIRO_OPERATOR_OVER, 2},
      {"", CAIRO_OPERATOR_OVER, 2},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.mode, BlendModeFromName(c.name));
    // The bare number is compared too, so a change of the enum's values would show even though the
    // line above still passed.
    EXPECT_EQ(c.code, static_cast<int>(BlendModeFromName(c.name)));
  }
  EXPECT_EQ(CAIRO_OPERATOR_OVER, BlendModeFromName(nullptr));
}

TEST(AttributeVocabularies, StylesTable) {
  EXPECT_EQ(0, ReadPenStyle(One("pen_style", "Dash"), "pen_style"));
  EXPECT_EQ(1, ReadPenStyle(One("pen_style", "dash"), "pen_style"));
  // The attribute's name comes from the caller, so one reader serves several pen attributes with
  // the same words.
  EXPECT_EQ(4, ReadPenStyle(One("subdiv_pen_style", "dash_dot_dot"), "subdiv_pen_style"));
  EXPECT_EQ(0, ReadGraphStyle(One("other", "filled")));
  EXPECT_EQ(2, ReadGraphStyle(One("graph_style", "filled")));
  EXPECT_EQ(1, ReadGraphStyle(One("graph_style", "bargraph")));
  EXPECT_EQ(2, ReadDrawStyle(One("draw_style", "solid"), nullptr));
  EXPECT_EQ(0, ReadDrawStyle(One("draw_style", "points"), nullptr));
  EXPECT_EQ(1, ReadDrawStyle(One("x.draw_style", "wireframe"), "x."));
  // With a prefix only "x.draw_style" is looked up. The plain attribute is ignored and the result
  // is the default 2, the same as "solid"; had it been read, "wireframe" would have given 1.
  EXPECT_EQ(2, ReadDrawStyle(One("draw_style", "wireframe"), "x."));
}

TEST(AttributeVocabularies, SubSkinImportsAllButWhatItRefuses) {
  // The result is a bit mask that starts at 15. Refusing variables takes away 2, templates 4 and
  // defines 8, which gives 13, 11 and 7. Only the exact word "false" refuses, so "no" and "False"
  // change nothing.
  EXPECT_EQ(15, ReadSubSkinImports(Containers::CNamedAttributes()));
  const struct {
    const char* name;
    const char* value;
    int flags;
  } cases[] = {
      {"import_variables", "false", 13}, {"import_templates", "false", 11}, {"import_defines", "false", 7},
      {"import_variables", "no", 15},    {"import_templates", "False", 15}, {"import_defines", "true", 15},
      {"import_other", "false", 15},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.flags, ReadSubSkinImports(One(c.name, c.value))) << c.name << "=" << c.value;
  Containers::CNamedAttributes none;
  for (const char* name : {"import_variables", "import_templates", "import_defines"})
    none.SetAttribute(name, "false");
  // 15 - 2 - 4 - 8 leaves 1, a bit that none of the three attributes clears.
  EXPECT_EQ(1, ReadSubSkinImports(none));
}
