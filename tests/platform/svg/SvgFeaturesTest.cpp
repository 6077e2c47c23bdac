// Features of the parser on small inline documents: the view box with
// preserveAspectRatio, transforms, arcs against the true curve, colours,
// gradient units, and the limits that refuse hostile documents.
#include "platform/svg/SvgImage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Lets unique_ptr free the image, also when a failed ASSERT leaves the test early.
struct Deleter {
  void operator()(NSVGimage* i) const { nsvgDelete(i); }
};
using Image = std::unique_ptr<NSVGimage, Deleter>;

// text is taken by value because nsvgParse is given a pointer to writable characters. The copy is
// gone when this returns while the tests go on reading the image, so the image must not point into
// it. A null result becomes an empty Image, which the limit tests check for.
Image parse(std::string text, const char* units = "px", float dpi = 96) {
  return Image(nsvgParse(text.data(), units, dpi));
}

std::string svg(const std::string& rootAttributes, const std::string& body) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" " + rootAttributes + ">" + body + "</svg>";
}

// The unit square of the view box (0 0 10 10) drawn at (0, 0): where its
// corners land in pixels.
struct ViewBoxCase {
  const char* attributes;
  float width, height;
  float x0, y0, x1, y1; // pixel corners of the view box's (0,0) and (10,10)
};

// The first row traced: 10 by 10 units into 100 by 50 pixels allow scales of 10 and 5, and meet,
// the default, takes the smaller. The drawing is then 50 wide and is centred with (100 - 50) / 2 =
// 25 on the left. With slice the larger scale is taken, the drawing is 100 high, and centring
// starts it at (50 - 100) / 2 = -25.
const ViewBoxCase kViewBoxes[] = {
    {"width=\"100\" height=\"50\" viewBox=\"0 0 10 10\"", 100, 50, 25, 0, 75, 50},
    {"width=\"100\" height=\"50\" viewBox=\"0 0 10 10\" preserveAspectRatio=\"xMinYMin meet\"", 100, 50, 0, 0, 50, 50},
    {"width=\"100\" height=\"50\" viewBox=\"0 0 10 10\" preserveAspectRatio=\"xMaxYMax\"", 100, 50, 50, 0, 100, 50},
    {"width=\"100\" height=\"50\" viewBox=\"0 0 10 10\" preserveAspectRatio=\"none\"", 100, 50, 0, 0, 100, 50},
    {"width=\"100\" height=\"50\" viewBox=\"0 0 10 10\" preserveAspectRatio=\"xMidYMid slice\"", 100, 50, 0, -25, 100,
     75},
    {"width=\"100\" height=\"50\" viewBox=\"0 0 10 10\" preserveAspectRatio=\"xMinYMax slice\"", 100, 50, 0, -50, 100,
     50},
    {"width=\"40\" viewBox=\"0 0 10 20\"", 40, 80, 0, 0, 40, 40},
    {"viewBox=\"5 5 10 10\"", 10, 10, -5, -5, 5, 5},
    {"width=\"20\" height=\"20\" viewBox=\"0 0 0 10\"", 20, 20, 0, 0, 10, 10}, // an empty view box is ignored
    {"width=\"30\" height=\"20\"", 30, 20, 0, 0, 10, 10},
};

TEST(SvgFeatures, ViewBoxAndPreserveAspectRatio) {
  for (const auto& c : kViewBoxes) {
    // The path is the diagonal of the view box, so its two ends show scale and offset on both
    // axes.
    const Image image = parse(svg(c.attributes, "<path d=\"M0 0 L10 10\" stroke=\"red\"/>"));
    ASSERT_TRUE(image) << c.attributes;
    EXPECT_NEAR(image->width, c.width, 1e-4) << c.attributes;
    EXPECT_NEAR(image->height, c.height, 1e-4) << c.attributes;
    const NSVGpath* p = image->shapes->paths;
    // One line is stored as a cubic of four points, so its ends are at pts[0], pts[1] and pts[6],
    // pts[7].
    ASSERT_EQ(p->npts, 4);
    EXPECT_NEAR(p->pts[0], c.x0, 1e-4) << c.attributes;
    EXPECT_NEAR(p->pts[1], c.y0, 1e-4) << c.attributes;
    EXPECT_NEAR(p->pts[6], c.x1, 1e-4) << c.attributes;
    EXPECT_NEAR(p->pts[7], c.y1, 1e-4) << c.attributes;
  }
}

struct TransformCase {
  const char* transform;
  float x, y; // where (1, 2) lands
};

// In a list the rightmost transform acts first: translate(10,0) scale(2) takes (1, 2) to (2, 4)
// and then to (12, 4), while the opposite order goes through (11, 2) to (22, 4). The matrix row
// gives x = 1*1 + 3*2 + 5 = 12 and y = 2*1 + 4*2 + 6 = 16.
const TransformCase kTransforms[] = {
    {"translate(5)", 6, 2},
    {"translate(5, -1)", 6, 1},
    {"scale(2)", 2, 4},
    {"scale(2 3)", 2, 6},
    {"rotate(90)", -2, 1},
    {"rotate(90 1 1)", 0, 1},
    {"skewX(45)", 3, 2},
    {"skewY(45)", 1, 3},
    {"matrix(1 2 3 4 5 6)", 12, 16},
    {"translate(10,0) scale(2)", 12, 4},
    {"scale(2),translate(10,0)", 22, 4},
    {"bogus(1)", 1, 2},     // a malformed list is ignored
    {"scale(1 2 3)", 1, 2}, // so is a wrong count
};

TEST(SvgFeatures, Transforms) {
  for (const auto& c : kTransforms) {
    const Image image = parse(svg("width=\"10\" height=\"10\"", std::string("<path transform=\"") + c.transform +
                                                                    "\" d=\"M1 2 L1 2.5\" stroke=\"red\"/>"));
    ASSERT_TRUE(image) << c.transform;
    ASSERT_NE(image->shapes, nullptr) << c.transform;
    EXPECT_NEAR(image->shapes->paths->pts[0], c.x, 1e-4) << c.transform;
    EXPECT_NEAR(image->shapes->paths->pts[1], c.y, 1e-4) << c.transform;
  }
}

// Evaluates a cubic Bezier curve at t from 0 to 1. p points at the x of its first point and four
// x, y pairs are read from there; axis is 0 for x and 1 for y.
double cubicAt(const float* p, int axis, double t) {
  const double u = 1 - t;
  return u * u * u * p[axis] + 3 * u * u * t * p[2 + axis] + 3 * u * t * t * p[4 + axis] + t * t * t * p[6 + axis];
}

// The largest distance of the outline's curve from the circle, sampled.
double worstCircleError(const NSVGpath* p, double cx, double cy, double r) {
  double worst = 0;
  // Neighbouring curves share an end point, so the step is three points, and the bound stops where
  // no whole curve is left.
  for (int i = 0; i + 3 < p->npts; i += 3) {
    for (int k = 0; k <= 32; ++k) {
      const double t = k / 32.0;
      const double x = cubicAt(&p->pts[i * 2], 0, t), y = cubicAt(&p->pts[i * 2], 1, t);
      worst = std::max(worst, std::fabs(std::hypot(x - cx, y - cy) - r));
    }
  }
  return worst;
}

TEST(SvgFeatures, ArcsStayOnTheTrueCurve) {
  for (double r : {0.5, 5.0, 40.0, 300.0, 2000.0}) {
    // A circle element, and the same circle as two arcs of path data.
    const std::string rs = std::to_string(r);
    // The path is two half circles with the same sweep flag. Their large-arc flags differ, which
    // must not matter at exactly half a turn.
    for (const std::string& shape : {"<circle cx=\"0\" cy=\"0\" r=\"" + rs + "\"/>",
                                     "<path d=\"M" + rs + " 0 A" + rs + " " + rs + " 0 1 1 -" + rs + " 0 A" + rs + " " +
                                         rs + " 0 0 1 " + rs + " 0z\"/>"}) {
      const Image image = parse(svg("width=\"10\" height=\"10\"", shape));
      ASSERT_TRUE(image);
      const NSVGpath* p = image->shapes->paths;
      // The bound is a fixed hundredth of a pixel and not a share of the radius, so larger circles
      // have to be approximated relatively better.
      EXPECT_LT(worstCircleError(p, 0, 0, r), 0.01) << shape;
      EXPECT_NEAR(p->pts[(p->npts - 1) * 2], r, 1e-3) << shape; // ends where it began
    }
  }
  // Under a scale the tolerance holds in pixels.
  const Image scaled = parse(svg("width=\"10\" height=\"10\"", "<circle r=\"10\" transform=\"scale(100)\"/>"));
  // Radius 10 under a scale of 100 is 1000 pixels. Curves fitted before the transform would have
  // their error multiplied by 100 as well.
  EXPECT_LT(worstCircleError(scaled->shapes->paths, 0, 0, 1000), 0.01);
}

TEST(SvgFeatures, ArcFlagsChooseTheFourArcs) {
  // From (0,0) to (10,0) with radius 10: the centre is below or above, the
  // arc short or long.
  struct Flags {
    const char* flags;
    double cy;      // the centre
    double extreme; // the y the arc reaches
  };
  // The chord is 10 long and the radius 10, so the centre lies sqrt(100 - 25) = 8.660254 from the
  // middle of the chord, at x 5. The arc reaches one radius beyond the centre: for "1 0" that is y
  // 8.66 + 10 = 18.66.
  const Flags cases[] = {{"0 0", -8.660254, -8.660254 + 10},
                         {"0 1", 8.660254, 8.660254 - 10},
                         {"1 0", 8.660254, 8.660254 + 10},
                         {"1 1", -8.660254, -8.660254 - 10}};
  for (const auto& c : cases) {
    const Image image =
        parse(svg("width=\"10\" height=\"10\"", std::string("<path d=\"M0 0 A10 10 0 ") + c.flags + " 10 0\"/>"));
    ASSERT_TRUE(image);
    const NSVGpath* p = image->shapes->paths;
    EXPECT_LT(worstCircleError(p, 5, c.cy, 10), 0.01) << c.flags;
    // bounds holds the least x and y and then the greatest, so an arc that reaches up from its
    // centre is checked against bounds[1].
    const double reach = c.extreme < c.cy ? p->bounds[1] : p->bounds[3];
    EXPECT_NEAR(reach, c.extreme, 0.01) << c.flags;
  }
}

TEST(SvgFeatures, DegenerateArcs) {
  // A radius of zero turns the arc into a line to (6, 8), whose first control point lies a third
  // of the way along, at (2, 8/3).
  const Image zero = parse(svg("width=\"10\" height=\"10\"", "<path d=\"M0 0 A0 4 0 0 1 6 8\" stroke=\"red\"/>"));
  ASSERT_TRUE(zero);
  EXPECT_EQ(zero->shapes->paths->npts, 4); // a straight line
  EXPECT_NEAR(zero->shapes->paths->pts[2], 2, 1e-5);
  EXPECT_NEAR(zero->shapes->paths->pts[3], 8.0 / 3, 1e-5);
  // The arc ends where it starts, so only the line after it adds points.
  const Image same = parse(svg("width=\"10\" height=\"10\"", "<path d=\"M1 1 A5 5 0 0 1 1 1 L2 2\" stroke=\"red\"/>"));
  ASSERT_TRUE(same);
  EXPECT_EQ(same->shapes->paths->npts, 4); // the arc is left out
  // Radii too small to reach grow until they do: a half circle of radius 5.
  const Image small = parse(svg("width=\"10\" height=\"10\"", "<path d=\"M0 0 A1 1 0 0 1 10 0\"/>"));
  // The ends are 10 apart, which needs a radius of at least 5, with the centre halfway between
  // them.
  EXPECT_LT(worstCircleError(small->shapes->paths, 5, 0, 5), 0.01);
}

struct ColourCase {
  const char* fill;
  unsigned int abgr;
};

// Channels out of range are clamped, so rgb(300,-5,0) is plain red. Percentages are scaled to 255
// and rounded: 10% is 25.5 and becomes 0x1A, 20% is 0x33. Names match without regard to case, and
// #abc doubles each digit. A value that cannot be read leaves the inherited colour.
const ColourCase kColours[] = {
    {"#f00", 0xFF0000FFu},           {"#00ff00", 0xFF00FF00u},       {"#12345678", 0xFF000000u}, // bad: inherited black
    {"rgb(1, 2, 3)", 0xFF030201u},   {"rgb(300,-5,0)", 0xFF0000FFu}, {"rgb(10%,20%,100%)", 0xFFFF331Au},
    {"cornflowerblue", 0xFFED9564u}, {"YellowGreen", 0xFF32CD9Au},   {"nosuchcolour", 0xFF000000u},
    {"#abc", 0xFFCCBBAAu},
};

TEST(SvgFeatures, Colours) {
  for (const auto& c : kColours) {
    const Image image = parse(
        svg("width=\"10\" height=\"10\"", std::string("<rect width=\"1\" height=\"1\" fill=\"") + c.fill + "\"/>"));
    ASSERT_TRUE(image) << c.fill;
    EXPECT_EQ(image->shapes->fill.type, NSVG_PAINT_COLOR) << c.fill;
    EXPECT_EQ(image->shapes->fill.color, c.abgr) << c.fill << std::hex << " " << image->shapes->fill.color;
  }
}

TEST(SvgFeatures, OpacitiesAndStrokeWidthScale) {
  const Image image = parse(svg("width=\"10\" height=\"10\"",
                                "<g opacity=\"0.5\"><rect width=\"1\" height=\"1\" opacity=\"0.5\" fill=\"red\" "
                                "fill-opacity=\"0.2\" stroke=\"blue\" stroke-opacity=\"1\" stroke-width=\"3\" "
                                "transform=\"scale(2)\"/></g>"));
  ASSERT_TRUE(image);
  // Group and element opacity multiply into the shape, 0.5 * 0.5. fill-opacity and stroke-opacity
  // go into the alpha of their own paint instead: 0.2 * 255 = 51.
  EXPECT_FLOAT_EQ(image->shapes->opacity, 0.25f);
  EXPECT_EQ(image->shapes->fill.color >> 24, 51u);
  EXPECT_EQ(image->shapes->stroke.color >> 24, 255u);
  // The width is stored after the transform, 3 * 2.
  EXPECT_FLOAT_EQ(image->shapes->strokeWidth, 6.0f);
}

TEST(SvgFeatures, RoundedRectangle) {
  // The rounded corners still touch the sides, so the bounds must reach the full width and height.
  const Image image = parse(svg("width=\"10\" height=\"10\"", "<rect width=\"10\" height=\"6\" rx=\"2\"/>"));
  ASSERT_TRUE(image);
  const NSVGpath* p = image->shapes->paths;
  EXPECT_NEAR(p->pts[0], 2, 1e-5); // starts after the top-left corner
  EXPECT_NEAR(p->bounds[0], 0, 1e-4);
  EXPECT_NEAR(p->bounds[2], 10, 1e-4);
  EXPECT_NEAR(p->bounds[3], 6, 1e-4);
  EXPECT_EQ(p->closed, 1);
}

TEST(SvgFeatures, GradientUnitsAndTransform) {
  const Image image =
      parse(svg("width=\"100\" height=\"100\"",
                "<linearGradient id=\"u\" gradientUnits=\"userSpaceOnUse\" x1=\"10\" y1=\"0\" x2=\"30\" "
                "y2=\"0\" gradientTransform=\"translate(5 7)\"><stop offset=\"1\" stop-color=\"red\"/>"
                "</linearGradient><rect x=\"50\" width=\"10\" height=\"10\" fill=\"url(#u)\"/>"));
  ASSERT_TRUE(image);
  const NSVGgradient* g = image->shapes->fill.gradient;
  ASSERT_NE(g, nullptr);
  // xform takes the start of the line to (0, 0) and its end to (0, 1).
  const auto at = [g](double x, double y, int axis) {
    return axis == 0 ? g->xform[0] * x + g->xform[2] * y + g->xform[4]
                     : g->xform[1] * x + g->xform[3] * y + g->xform[5];
  };
  // The gradientTransform moves the line's ends from (10, 0) and (30, 0) to (15, 7) and (35, 7).
  // The units are those of user space, so the rectangle's x of 50 plays no part.
  EXPECT_NEAR(at(15, 7, 0), 0, 1e-5);
  EXPECT_NEAR(at(15, 7, 1), 0, 1e-5);
  EXPECT_NEAR(at(35, 7, 0), 0, 1e-5);
  EXPECT_NEAR(at(35, 7, 1), 1, 1e-5);
  // No spreadMethod is given, and pad is the default.
  EXPECT_EQ(g->spread, NSVG_SPREAD_PAD);
}

TEST(SvgFeatures, MissingGradientsAndCycles) {
  // a and b refer to each other and self to itself, all without stops, so the search for stops has
  // to end by itself. c leads into the same cycle but has a stop of its own.
  const std::string defs =
      "<linearGradient id=\"a\" href=\"#b\"/><linearGradient id=\"b\" xlink:href=\"#a\"/>"
      "<radialGradient id=\"self\" xlink:href=\"#self\"/>"
      "<linearGradient id=\"c\" xlink:href=\"#a\"><stop offset=\"0\" stop-color=\"blue\"/></linearGradient>";
  struct Case {
    const char* fill;
    int type;
  };
  // A gradient without stops, or one that is missing, paints nothing unless a colour follows the
  // url. later is defined after the rectangle that uses it, so references cannot be settled while
  // the shape is being read.
  const Case cases[] = {{"url(#a)", NSVG_PAINT_NONE},
                        {"url(#self)", NSVG_PAINT_NONE},
                        {"url(#missing)", NSVG_PAINT_NONE},
                        {"url(#missing) red", NSVG_PAINT_COLOR},
                        {"url(#c)", NSVG_PAINT_LINEAR_GRADIENT},
                        {"url(#later)", NSVG_PAINT_RADIAL_GRADIENT}};
  for (const auto& c : cases) {
    const Image image = parse(svg("width=\"10\" height=\"10\"",
                                  defs + "<rect width=\"4\" height=\"4\" fill=\"" + c.fill +
                                      "\"/><radialGradient id=\"later\"><stop stop-color=\"red\"/></radialGradient>"));
    ASSERT_TRUE(image) << c.fill;
    EXPECT_EQ(image->shapes->fill.type, c.type) << c.fill;
  }
}

TEST(SvgFeatures, GradientsWithoutExtentPaintTheirLastStop) {
  // The linear one starts and ends at the same point, since y1 and y2 are both 0 by default; the
  // radial one has no radius.
  for (const char* gradient :
       {"<linearGradient id=\"g\" x1=\"0.5\" x2=\"0.5\">", "<radialGradient id=\"g\" r=\"0\">"}) {
    const std::string end =
        std::string(gradient).find("linear") != std::string::npos ? "</linearGradient>" : "</radialGradient>";
    const Image image = parse(svg("width=\"10\" height=\"10\"",
                                  std::string(gradient) +
                                      "<stop stop-color=\"red\"/><stop offset=\"1\" "
                                      "stop-color=\"blue\" stop-opacity=\"0.5\"/>" +
                                      end + "<rect width=\"4\" height=\"4\" fill=\"url(#g)\" fill-opacity=\"0.5\"/>"));
    ASSERT_TRUE(image) << gradient;
    EXPECT_EQ(image->shapes->fill.type, NSVG_PAINT_COLOR) << gradient;
    // The last stop is blue at half alpha, and fill-opacity halves it again: a quarter of 255
    // rounds to 0x40.
    EXPECT_EQ(image->shapes->fill.color, 0x40FF0000u) << gradient << std::hex << " " << image->shapes->fill.color;
  }
}

TEST(SvgFeatures, SizeFromBoundsWhenTheDocumentHasNone) {
  const Image image = parse(svg("", "<rect x=\"5\" y=\"7\" width=\"10\" height=\"3\"/>"));
  ASSERT_TRUE(image);
  EXPECT_FLOAT_EQ(image->width, 10);
  EXPECT_FLOAT_EQ(image->height, 3);
  // With no size to go by, the drawing is also moved to the origin: the rectangle's left edge goes
  // from 5 to 0.
  EXPECT_FLOAT_EQ(image->shapes->paths->pts[0], 0);
  const Image empty = parse(svg("", ""));
  // A document without shapes is still an image, of size zero and with a null shape list.
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->width, 0);
  EXPECT_EQ(empty->shapes, nullptr);
}

// Puts a rect at level depth + 1: the svg element is the first level, the groups fill levels 2 to
// depth, and the rect comes below them.
std::string nested(int depth) {
  std::string s = "<svg width=\"4\" height=\"4\">";
  for (int i = 1; i < depth; ++i) {
    s += "<g>";
  }
  s += "<rect width=\"1\" height=\"1\"/>";
  for (int i = 1; i < depth; ++i) {
    s += "</g>";
  }
  return s + "</svg>";
}

TEST(SvgFeatures, NestingLimit) {
  EXPECT_TRUE(parse(nested(255))); // the rect is the 256th level
  EXPECT_FALSE(parse(nested(256)));
  std::string deep;
  for (int i = 0; i < 1000000; ++i) {
    deep += "<g>";
  }
  // A million open groups without an end tag; a parser that spent a stack frame on each level
  // could run out of stack here.
  EXPECT_FALSE(parse("<svg>" + deep));
}

TEST(SvgFeatures, PointLimit) {
  // 333 334 lines of three points each: just past a million points.
  std::string d = "M0 0";
  // The lines go back and forth between (1, 1) and (0, 0), so none has zero length. With the start
  // point they come to 1 + 3 * 333334 = 1000003 points.
  for (int i = 0; i < 333334; ++i) {
    d += i % 2 ? " L0 0" : " L1 1";
  }
  EXPECT_FALSE(parse(svg("width=\"4\" height=\"4\"", "<path d=\"" + d + "\"/>")));
  // Each line is five characters of text, so this cuts exactly the last ten, and the 999973 points
  // that remain are accepted.
  d.resize(d.size() - 5 * 10);
  const Image fits = parse(svg("width=\"4\" height=\"4\"", "<path d=\"" + d + "\"/>"));
  ASSERT_TRUE(fits);
  EXPECT_EQ(fits->shapes->paths->npts, 1 + 3 * (333334 - 10));
}

TEST(SvgFeatures, DocumentSizeLimit) {
  std::string big = svg("width=\"4\" height=\"4\"", "<rect width=\"1\" height=\"1\"/>");
  // Pads the text to exactly 16 MiB, the largest size accepted. The blanks follow the end tag, so
  // it is the length of the whole text that counts.
  big += std::string((16u << 20) - big.size(), ' ');
  EXPECT_TRUE(parse(big));
  big += ' ';
  EXPECT_FALSE(parse(big));
}

TEST(SvgFeatures, HostileNumbers) {
  // 1e308 fits a double but not the floats of pts, and 1e999 fits neither. Others overflow only
  // once the transform is applied.
  const char* bodies[] = {
      "<rect width=\"1e308\" height=\"1e308\" transform=\"scale(1e10)\"/>",
      "<rect width=\"1e999\" height=\"2\"/>",
      "<path d=\"M NaN 0 L 1 1\"/>",
      "<path d=\"M 0 0 L inf 1\"/>",
      "<circle r=\"1e308\" transform=\"matrix(1e308 0 0 1e308 0 0)\"/>",
      "<rect width=\"5\" height=\"5\" transform=\"scale(0)\"/>",
  };
  for (const char* body : bodies) {
    const Image image = parse(svg("width=\"4\" height=\"4\"", body));
    ASSERT_TRUE(image) << body;
    for (const NSVGshape* s = image->shapes; s; s = s->next) {
      for (const NSVGpath* p = s->paths; p; p = p->next) {
        for (int i = 0; i < p->npts * 2; ++i) {
          // A shape may be dropped, and then nothing is checked for it; a shape that is kept must
          // have finite coordinates.
          EXPECT_TRUE(std::isfinite(p->pts[i])) << body;
        }
      }
    }
  }
}

TEST(SvgFeatures, MarkupIsReadTolerantly) {
  struct Case {
    const char* text;
    int shapes;
  };
  const Case cases[] = {
      {"<svg><rect width='2' height='2'/></svg>", 1},
      {"<svg><g><rect width=2 height=2></g></svg>", 1},                // unquoted, unclosed inside a group
      {"<svg><rect width=\"2\" height=\"2\"/></g></g></svg>", 1},      // stray end tags
      {"<svg><!-- <rect width=\"2\" height=\"2\"/> --></svg>", 0},     // a comment
      {"<svg><![CDATA[<rect width=\"2\" height=\"2\"/>]]></svg>", 0},  // character data
      {"<svg><defs><rect width=\"2\" height=\"2\"/></defs></svg>", 0}, // not rendered
      {"<svg><text><rect width=\"2\" height=\"2\"/></text></svg>", 0}, // skipped content
      {"<svg:svg xmlns:svg=\"x\"><svg:rect width=\"2\" height=\"2\"/></svg:svg>", 1},
      {"<svg><rect width=\"2\" height=\"2\"", 0},       // cut off inside the tag
      {"<svg><rect width=\"2 height=\"2\"/></svg>", 0}, // broken quotes
      {"", 0},
      {"not xml at all < > &", 0},
  };
  for (const auto& c : cases) {
    const Image image = parse(c.text);
    // Broken or empty markup still gives an image, perhaps with no shapes in it. The null results
    // in the limit tests mean something else: a document refused as a whole.
    ASSERT_TRUE(image) << c.text;
    int n = 0;
    for (const NSVGshape* s = image->shapes; s; s = s->next) {
      ++n;
    }
    EXPECT_EQ(n, c.shapes) << c.text;
  }
}

TEST(SvgFeatures, EntitiesAreNeverExpanded) {
  std::string laughs = "<?xml version=\"1.0\"?><!DOCTYPE svg [<!ENTITY a \"aaaaaaaaaa\">";
  // Declares a1 to a9. Only the names matter, because a reference to any of them has to stay plain
  // text.
  for (int i = 1; i < 10; ++i) {
    laughs += "<!ENTITY a" + std::to_string(i) + " \"" + std::string(10, '&') + "\">";
  }
  laughs += "<!ENTITY ext SYSTEM \"/etc/passwd\">]>";
  const Image image =
      parse(laughs + svg("width=\"4\" height=\"4\"", "<rect id=\"&ext;&a9;\" width=\"1\" height=\"1\" fill=\"&a;\"/>"
                                                     "<rect id=\"&lt;&#65;&#x42;&amp;\" width=\"1\" height=\"1\"/>"));
  ASSERT_TRUE(image);
  // References to declared entities come back letter for letter, so neither the nested text nor
  // the external file gets into the id.
  EXPECT_STREQ(image->shapes->id, "&ext;&a9;");
  // The predefined entities and the decimal and hexadecimal character references are decoded: 65
  // is A and hexadecimal 42 is B. The decoded < is plain text and opens no tag.
  EXPECT_STREQ(image->shapes->next->id, "<AB&");
}

} // namespace
