// The structure of the authored corpus: per file the image size, the shapes,
// the first path's points and the paints with their gradients.
#include "platform/svg/SvgImage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

const std::string kCorpus = LMX_SVG_CORPUS;

// A colour word holds alpha, blue, green and red from the high byte down: 0xFF0000FF is opaque
// red.
struct PaintExpect {
  int type;
  unsigned int color; // for colour paints
};

// Apart from the size and the shape count, the values describe the file's first shape. strokeWidth
// is checked even where nothing is stroked: group-transform.svg expects 2 beside kNone.
struct CorpusCase {
  const char* file;
  float width, height;
  int shapes;
  int firstPoints;                // of the first path of the first shape
  std::vector<float> firstCoords; // its first points, x y ...
  char closed;
  PaintExpect fill, stroke;
  float strokeWidth;
  float opacity;
  char fillRule;
};

const PaintExpect kNone{NSVG_PAINT_NONE, 0};

// One file a row.
// clang-format off
const CorpusCase kCases[] = {
    {"rect.svg", 100, 50, 1, 13, {10, 5, 20, 5, 30, 5, 40, 5}, 1, {NSVG_PAINT_COLOR, 0xFF0000FFu},
     {NSVG_PAINT_COLOR, 0xFFFF0000u}, 2, 1, NSVG_FILLRULE_NONZERO},
    {"group-transform.svg", 20, 20, 1, 25, {20, 10}, 1, {NSVG_PAINT_COLOR, 0x80008000u}, kNone, 2, 1,
     NSVG_FILLRULE_NONZERO},
    {"path-commands.svg", 64, 64, 1, 19, {4, 4, 4 + 16.f / 3, 4, 4 + 32.f / 3, 4, 20, 4}, 1,
     {NSVG_PAINT_COLOR, 0xFF1E140Au}, kNone, 1, 1, NSVG_FILLRULE_EVENODD},
    {"linear-gradient.svg", 100, 100, 1, 13, {20, 10}, 1, {NSVG_PAINT_LINEAR_GRADIENT, 0}, kNone, 1, 0.5f,
     NSVG_FILLRULE_NONZERO},
    {"radial-focal.svg", 300, 200, 1, 25, {190, 80}, 1, {NSVG_PAINT_RADIAL_GRADIENT, 0}, kNone, 1, 1,
     NSVG_FILLRULE_NONZERO},
    {"styles.svg", 40, 30, 6, 10, {0, 0}, 1, {NSVG_PAINT_COLOR, 0xFF0080FFu}, {NSVG_PAINT_COLOR, 0xFF8B3D48u}, 3, 1,
     NSVG_FILLRULE_NONZERO},
    {"units.svg", 192, 37.795277f, 1, 13, {37.795277f, 8, 37.795277f + 16.f / 3, 8}, 1,
     {NSVG_PAINT_COLOR, 0xFF000000u}, kNone, 1, 1, NSVG_FILLRULE_NONZERO},
    {"hostile.svg", 10, 10, 3, 13, {0, 0, 4.f / 3, 0}, 1, {NSVG_PAINT_COLOR, 0xFF000000u}, kNone, 1, 1,
     NSVG_FILLRULE_NONZERO},
};
// clang-format on

int countShapes(const NSVGimage* image) {
  int n = 0;
  for (const NSVGshape* s = image->shapes; s; s = s->next) {
    ++n;
  }
  return n;
}

void expectPaint(const NSVGpaint& p, const PaintExpect& e, const std::string& what) {
  EXPECT_EQ(p.type, e.type) << what;
  // Rows without a colour paint carry 0 as filler, which is not compared.
  if (e.type == NSVG_PAINT_COLOR) {
    EXPECT_EQ(p.color, e.color) << what << std::hex << " got " << p.color;
  }
  // Relies on the gradient types being numbered from the linear one upwards. For a colour or no
  // paint the pointer must be null.
  EXPECT_EQ(p.gradient != nullptr, e.type >= NSVG_PAINT_LINEAR_GRADIENT) << what;
}

// Each parsed image belongs to the caller, who frees it with nsvgDelete, here once a row.
TEST(SvgCorpus, StructureOfEachFile) {
  for (const auto& c : kCases) {
    NSVGimage* image = nsvgParseFromFile((kCorpus + "/" + c.file).c_str(), "px", 96);
    ASSERT_NE(image, nullptr) << c.file;
    EXPECT_NEAR(image->width, c.width, 1e-3) << c.file;
    EXPECT_NEAR(image->height, c.height, 1e-3) << c.file;
    EXPECT_EQ(countShapes(image), c.shapes) << c.file;
    const NSVGshape* s = image->shapes;
    ASSERT_NE(s, nullptr) << c.file;
    ASSERT_NE(s->paths, nullptr) << c.file;
    EXPECT_EQ(s->paths->npts, c.firstPoints) << c.file;
    // A path is a start point and three more for each cubic, so a rectangle's four sides give 13.
    // Lines are cubics too, with control points at the thirds: between x 10 and 40 rect.svg
    // expects 20 and 30.
    EXPECT_EQ((s->paths->npts - 1) % 3, 0) << c.file;
    EXPECT_EQ(s->paths->closed, c.closed) << c.file;
    // A row may list only the leading coordinates. pts holds x and y in turn, npts * 2 floats, and
    // the second bound keeps the loop inside a path shorter than expected.
    for (std::size_t i = 0; i < c.firstCoords.size() && int(i) < s->paths->npts * 2; ++i) {
      EXPECT_NEAR(s->paths->pts[i], c.firstCoords[i], 1e-3) << c.file << " coordinate " << i;
    }
    expectPaint(s->fill, c.fill, std::string(c.file) + " fill");
    expectPaint(s->stroke, c.stroke, std::string(c.file) + " stroke");
    EXPECT_NEAR(s->strokeWidth, c.strokeWidth, 1e-5) << c.file;
    EXPECT_NEAR(s->opacity, c.opacity, 1e-6) << c.file;
    EXPECT_EQ(s->fillRule, c.fillRule) << c.file;
    EXPECT_EQ(s->flags & NSVG_FLAGS_VISIBLE, NSVG_FLAGS_VISIBLE) << c.file;
    nsvgDelete(image);
  }
}

// Applies a 2x3 matrix in the layout of NSVGgradient::xform.
void apply(const float* t, double x, double y, double& ox, double& oy) {
  ox = t[0] * x + t[2] * y + t[4];
  oy = t[1] * x + t[3] * y + t[5];
}

// Inverts a matrix in the layout that apply uses. The determinant is the divisor and must not be
// zero, and out must not be m, which is still read after out[0] is written.
void invert(const float* m, float* out) {
  // Taken in double, since the difference of two float products can lose most of its digits.
  const double det = double(m[0]) * m[3] - double(m[1]) * m[2];
  out[0] = float(m[3] / det);
  out[1] = float(-m[1] / det);
  out[2] = float(-m[2] / det);
  out[3] = float(m[0] / det);
  out[4] = float((double(m[2]) * m[5] - double(m[3]) * m[4]) / det);
  out[5] = float((double(m[1]) * m[4] - double(m[0]) * m[5]) / det);
}

TEST(SvgCorpus, LinearGradientThroughHref) {
  NSVGimage* image = nsvgParseFromFile((kCorpus + "/linear-gradient.svg").c_str(), "px", 96);
  ASSERT_NE(image, nullptr);
  const NSVGgradient* g = image->shapes->fill.gradient;
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->spread, NSVG_SPREAD_REFLECT);
  ASSERT_EQ(g->nstops, 3);
  // The last two stops share offset 0.5, a hard edge, so their order matters.
  const NSVGgradientStop expected[] = {{0xFFFFFFFFu, 0}, {0x800000FFu, 0.5f}, {0xFFFF0000u, 0.5f}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(g->stops[i].color, expected[i].color) << i;
    EXPECT_FLOAT_EQ(g->stops[i].offset, expected[i].offset) << i;
  }
  // The line runs from the top to the bottom of the rectangle's box.
  float t[6];
  // In gradient space the line runs from (0, 0) to (0, 1). The inverse takes these to (t[4], t[5])
  // and (t[2] + t[4], t[3] + t[5]), here (20, 10) and (20, 90).
  invert(g->xform, t);
  EXPECT_NEAR(t[4], 20, 1e-4);
  EXPECT_NEAR(t[5], 10, 1e-4);
  EXPECT_NEAR(t[2] + t[4], 20, 1e-4);
  EXPECT_NEAR(t[3] + t[5], 90, 1e-4);
  nsvgDelete(image);
}

// The focal point under a translate: the drawing formula uses only the linear
// part of the inverse, and still lands on the true point.
TEST(SvgCorpus, RadialFocalPointUnderTranslate) {
  NSVGimage* image = nsvgParseFromFile((kCorpus + "/radial-focal.svg").c_str(), "px", 96);
  ASSERT_NE(image, nullptr);
  const NSVGgradient* g = image->shapes->fill.gradient;
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->spread, NSVG_SPREAD_REPEAT);
  float t[6];
  invert(g->xform, t);
  EXPECT_NEAR(std::sqrt(t[2] * t[2] + t[3] * t[3]), 40, 1e-3); // the radius
  EXPECT_NEAR(t[4], 150, 1e-3);                                // the centre
  EXPECT_NEAR(t[5], 80, 1e-3);
  // The translation is left out: adding the centre (150, 80) would give (310, 160) and not the
  // focal point (160, 80).
  EXPECT_NEAR(t[0] * g->fx + t[2] * g->fy, 160, 1e-3);
  EXPECT_NEAR(t[1] * g->fx + t[3] * g->fy, 80, 1e-3);
  ASSERT_EQ(g->nstops, 2);
  EXPECT_EQ(g->stops[0].color, 0xFF00FFFFu);
  EXPECT_EQ(g->stops[1].color, 0xFF800000u);
  // xform takes the centre to the origin and the rim to distance 1.
  double x, y;
  // 190 is the centre's 150 plus the radius of 40.
  apply(g->xform, 190, 80, x, y);
  EXPECT_NEAR(std::hypot(x, y), 1, 1e-5);
  nsvgDelete(image);
}

TEST(SvgCorpus, StylesAndVisibility) {
  NSVGimage* image = nsvgParseFromFile((kCorpus + "/styles.svg").c_str(), "px", 96);
  ASSERT_NE(image, nullptr);
  std::vector<const NSVGshape*> shapes;
  for (const NSVGshape* s = image->shapes; s; s = s->next) {
    shapes.push_back(s);
  }
  // Shapes that are not shown stay in the list with the visible bit clear, so all six are counted
  // and a drawer has to look at the flags.
  ASSERT_EQ(shapes.size(), 6u);
  EXPECT_EQ(shapes[1]->fill.type, NSVG_PAINT_NONE); // polyline
  EXPECT_EQ(shapes[1]->paths->npts, 7);
  EXPECT_EQ(shapes[1]->paths->closed, 0);
  // A quarter of 255 is 63.75, rounded to 0x40.
  EXPECT_EQ(shapes[2]->stroke.color, 0x408B3D48u);  // stroke-opacity 25 %
  EXPECT_EQ(shapes[2]->fill.color, 0xFF00D7FFu);    // gold, inherited
  const unsigned char flags[] = {1, 1, 1, 0, 0, 0}; // display none, hidden, inside a hidden group
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(shapes[i]->flags, flags[i]) << i;
  }
  EXPECT_EQ(shapes[4]->fill.color, 0xFF00FF00u); // currentColor: lime
  nsvgDelete(image);
}

TEST(SvgCorpus, OutputUnits) {
  NSVGimage* image = nsvgParseFromFile((kCorpus + "/units.svg").c_str(), "mm", 96);
  ASSERT_NE(image, nullptr);
  // At 96 dpi the 192 px of width are two inches, 50.8 mm.
  EXPECT_NEAR(image->width, 50.8, 1e-4);
  EXPECT_NEAR(image->height, 10, 1e-4);
  EXPECT_NEAR(image->shapes->paths->pts[0], 10, 1e-4);
  nsvgDelete(image);
  // Twice the dots per inch doubles a size given in physical units, from 192 to 384 pixels.
  image = nsvgParseFromFile((kCorpus + "/units.svg").c_str(), "px", 192);
  ASSERT_NE(image, nullptr);
  EXPECT_NEAR(image->width, 384, 1e-3);
  nsvgDelete(image);
}

TEST(SvgCorpus, MissingFilesAndNullText) {
  EXPECT_EQ(nsvgParseFromFile((kCorpus + "/none.svg").c_str(), "px", 96), nullptr);
  // On Linux a folder can be opened for reading and fails only when it is read.
  EXPECT_EQ(nsvgParseFromFile(kCorpus.c_str(), "px", 96), nullptr); // a folder
  EXPECT_EQ(nsvgParseFromFile(nullptr, "px", 96), nullptr);
  EXPECT_EQ(nsvgParse(nullptr, "px", 96), nullptr);
  nsvgDelete(nullptr);
}

} // namespace
