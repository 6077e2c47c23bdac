#pragma once
// How legible a text is, measured in a window's own picture: the region a
// text's view or widget covers (in window pixels) and its glyph pixels in
// the picture. The background is the commonest colour of the
// region, the text colour its pixel of the highest contrast against it
// (looked for again within the text's line once that is found), and a
// glyph pixel one at least half way from the one to the other. The text's
// line is the run of rows a glyph covers at least a fifth (a stem that
// falls between two columns shows at a quarter; of several runs, the one of
// the most glyph pixels); the cap height counts those rows from the top
// down to its last, or, for a text with a
// descender (g, p, y, commas, brackets…), down to the baseline, the last
// row whose glyph pixels number at least a third of the fullest row's.
// Texts of symbols alone ("<", "…") have no cap height (0) and are held
// to the contrast only. The contrast is WCAG 2's ratio of relative
// luminances, (L1 + 0.05) / (L2 + 0.05).
#include <platform/gui/SharedImage.h>

#include <cstdint>
#include <string>
#include <vector>

namespace lmx::test {

/// One measured text.
struct TextSample {
  std::string view;                             ///< the view's full name
  std::string text;                             ///< its first line
  std::string fontName;                         ///< its "font-name"
  std::string colorName;                        ///< its "text-color"
  int left = 0, top = 0, right = 0, bottom = 0; ///< the region measured
  int inkLeft = 0, inkRight = 0;                ///< the glyph pixels' columns, right exclusive
  int capHeight = 0;                            ///< pixels, 0 for symbols alone
  double contrast = 1.0;                        ///< text colour against background
  std::uint32_t textColor = 0, background = 0;  ///< 0xRRGGBB
};

/// Measures s.text in the region s.left..s.right, s.top..s.bottom of the
/// picture: background, text colour, contrast, cap height and the glyph
/// pixels' columns. False when the region shows no glyph pixel.
bool measureRegion(const platform::gui::SharedImage& picture, TextSample& s);

/// WCAG 2 relative luminance of an 0x..RRGGBB colour.
double relativeLuminance(std::uint32_t rgb);
/// WCAG 2 contrast ratio of two colours (≥ 1).
double contrastRatio(std::uint32_t a, std::uint32_t b);

/// Each sample's cap height (texts of letters or digits) and contrast at
/// least the given ones, as test expectations naming the view.
void expectLegible(const std::vector<TextSample>& samples, int leastCapHeight = 7, double leastContrast = 4.5);

/// The samples grouped by font and colour name, one line each: the class,
/// how many, the least cap height and the least contrast, with the view of
/// each least.
std::string textClassTable(const std::vector<TextSample>& samples);

} // namespace lmx::test
