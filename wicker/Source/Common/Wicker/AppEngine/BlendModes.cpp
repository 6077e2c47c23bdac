/*
 * Translates a skin's blend mode word into a cairo operator by a linear search of a constant
 * table. Nothing is stored between calls, and a word that is not in the table is not reported: it
 * draws as ordinary "over".
 */
#include "Wicker/AppEngine/BlendModes.h"

#include <cstring>

namespace Wicker::AppEngine {

namespace {
struct SBlendMode {
  const char* name;
  cairo_operator_t mode;
};

// Names are matched whole, so "src" and "src_over" cannot be confused whatever their order. Some
// words differ from cairo's own: "plus" is ADD, and "value" is HSL_LUMINOSITY.
constexpr SBlendMode kBlendModes[] = {
    {"clear", CAIRO_OPERATOR_CLEAR},
    {"src", CAIRO_OPERATOR_SOURCE},
    {"dst", CAIRO_OPERATOR_DEST},
    {"src_over", CAIRO_OPERATOR_OVER},
    {"dst_over", CAIRO_OPERATOR_DEST_OVER},
    {"src_in", CAIRO_OPERATOR_IN},
    {"dst_in", CAIRO_OPERATOR_DEST_IN},
    {"src_out", CAIRO_OPERATOR_OUT},
    {"dst_out", CAIRO_OPERATOR_DEST_OUT},
    {"src_atop", CAIRO_OPERATOR_ATOP},
    {"dst_atop", CAIRO_OPERATOR_DEST_ATOP},
    {"xor", CAIRO_OPERATOR_XOR},
    {"plus", CAIRO_OPERATOR_ADD},
    {"multiply", CAIRO_OPERATOR_MULTIPLY},
    {"screen", CAIRO_OPERATOR_SCREEN},
    {"overlay", CAIRO_OPERATOR_OVERLAY},
    {"darken", CAIRO_OPERATOR_DARKEN},
    {"lighten", CAIRO_OPERATOR_LIGHTEN},
    {"color_dodge", CAIRO_OPERATOR_COLOR_DODGE},
    {"color_burn", CAIRO_OPERATOR_COLOR_BURN},
    {"hard_light", CAIRO_OPERATOR_HARD_LIGHT},
    {"soft_light", CAIRO_OPERATOR_SOFT_LIGHT},
    {"difference", CAIRO_OPERATOR_DIFFERENCE},
    {"exclusion", CAIRO_OPERATOR_EXCLUSION},
    {"hue", CAIRO_OPERATOR_HSL_HUE},
    {"saturation", CAIRO_OPERATOR_HSL_SATURATION},
    {"color", CAIRO_OPERATOR_HSL_COLOR},
    {"value", CAIRO_OPERATOR_HSL_LUMINOSITY},
};
} // namespace

cairo_operator_t BlendModeFromName(const char* name) {
  // Must come before the search, since strcmp may not be given null.
  if (name == nullptr)
    return CAIRO_OPERATOR_OVER;
  for (const SBlendMode& entry : kBlendModes)
    if (std::strcmp(entry.name, name) == 0)
      return entry.mode;
  return CAIRO_OPERATOR_OVER;
}

} // namespace Wicker::AppEngine
