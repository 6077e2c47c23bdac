/*
 * Tests the SVG graphics that wrap a source fragment in an svg element, size it from scale and
 * margins, draw it and answer hit tests. A test sets source, scale, margins and size, then looks
 * at the generated document, the recorded draw calls or the hits. Hit tests and drawing work
 * without an explicit Rebuild, which is called just where the document text itself is read.
 */
#include "RecordingDrawSurface.h"

#include "Wicker/Graphics/CSVGGraphics.h"

#include <gtest/gtest.h>

#include <string>

namespace Wicker::Graphics {
namespace {

using Testing::RecordingDrawSurface;

// Together 40 by 10: white on the left half, and on the right a rectangle without a fill, which
// SVG paints black.
const char* kWhiteBlack = "<rect width='20' height='10' fill='#ffffff'/><rect x='20' width='20' height='10'/>";

TEST(SVGGraphicsTest, RebuildTextByteForByte) {
  CSVGSourceGraphics g;
  Containers::CNamedAttributes none;
  g.SetSource("<rect/>", none);
  g.SetSize(Core::C2DSize(100, 50));
  g.Rebuild(true);
  // Numbers are written with six decimals, and the view box repeats the size because the source
  // brings none of its own.
  EXPECT_EQ(g.GetDocument(), "<svg width=\"100.000000\" height=\"50.000000\" viewBox=\"0 0 100.000000 50.000000\">\n"
                             "<rect/></svg>\n");
}

TEST(SVGGraphicsTest, DocumentSizeFollowsScaleAndMargins) {
  struct DocCase {
    double scale, marginX;
    int width, height;
    const char* expected;
  };
  // The margin comes off both sides and the rest is divided by the scale: 200 / 2 = 100, and 100 -
  // 2 * 10 = 80.
  const DocCase cases[] = {
      {2, 0, 200, 100, " width=\"100.000000\" height=\"50.000000\""},
      {1, 10, 100, 50, " width=\"80.000000\" height=\"50.000000\""},
      {0, 0, 100, 50, " width=\"100.000000\" height=\"50.000000\""}, // a scale of 0 is taken as 1
      {-1, 0, 100, 50, " width=\"100.000000\" height=\"50.000000\""},
  };
  for (const DocCase& c : cases) {
    CSVGSourceGraphics g;
    Containers::CNamedAttributes none;
    g.SetSource("", none);
    g.SetScale(c.scale);
    g.SetMarginX(c.marginX);
    g.SetSize(Core::C2DSize(c.width, c.height));
    g.Rebuild(true);
    EXPECT_NE(g.GetDocument().find(c.expected), std::string::npos) << c.scale << " " << g.GetDocument();
  }
}

TEST(SVGGraphicsTest, OwnViewBoxWins) {
  CSVGSourceGraphics g;
  Containers::CNamedAttributes attributes;
  attributes.SetAttribute("viewBox", "0 0 4 4");
  // A quote inside a value must be escaped, or it would end the attribute early in the generated
  // text.
  attributes.SetAttribute("fill", "a\"b");
  g.SetSource("", attributes);
  g.SetSize(Core::C2DSize(10, 10));
  g.Rebuild(true);
  const std::string& doc = g.GetDocument();
  EXPECT_NE(doc.find(" viewBox=\"0 0 4 4\""), std::string::npos) << doc;
  EXPECT_EQ(doc.find("viewBox=\"0 0 10"), std::string::npos) << doc;
  EXPECT_NE(doc.find(" fill=\"a&quot;b\""), std::string::npos) << doc;
}

TEST(SVGGraphicsTest, NaturalSizeAtScaleWithMargins) {
  CSVGSourceGraphics g;
  Containers::CNamedAttributes attributes;
  attributes.SetAttribute("width", "40");
  attributes.SetAttribute("height", "30");
  g.SetSource("<rect width='4' height='4'/>", attributes);
  g.SetScale(1.5);
  g.SetMarginX(2);
  g.SetMarginY(3);
  g.UpdateNaturalSize();
  // Margins are added after scaling: 40 * 1.5 + 2 * 2 = 64 and 30 * 1.5 + 2 * 3 = 51.
  EXPECT_EQ(g.GetSize(), Core::C2DSize(64, 51));
}

TEST(SVGGraphicsTest, HitsFollowBrightnessAndMargins) {
  CSVGSourceGraphics g;
  Containers::CNamedAttributes none;
  g.SetSource(kWhiteBlack, none);
  g.SetMarginX(10);
  g.SetSize(Core::C2DSize(60, 10));
  // 60 less two margins of 10.
  EXPECT_EQ(g.GetInner().GetSize(), Core::C2DSize(40, 10));
  EXPECT_TRUE(g.HitTest({10, 5})) << "cache column 0 is white";
  // Points are shifted by the margin first: 25 falls on column 15, which is white, and 35 on
  // column 25, which is black.
  EXPECT_TRUE(g.HitTest({25, 5}));
  EXPECT_FALSE(g.HitTest({35, 5})) << "opaque black never hits";
  EXPECT_FALSE(g.HitTest({5, 5})) << "in the margin";
  // The right margin starts at 50.
  EXPECT_FALSE(g.HitTest({55, 5}));
  EXPECT_FALSE(g.IsTransparent());
  EXPECT_FALSE(g.SetOpacity(0.5));
}

TEST(SVGGraphicsTest, BrightnessThresholdIsFiftyOne) {
  struct GreyCase {
    const char* colour;
    bool hits;
  };
  // Hex 33 is 51 and hex 32 is 50, so the limit itself still hits.
  const GreyCase cases[] = {{"#333333", true}, {"#323232", false}}; // 51 and 50
  for (const GreyCase& c : cases) {
    CSVGSourceGraphics g;
    Containers::CNamedAttributes none;
    g.SetSource((std::string("<rect width='10' height='10' fill='") + c.colour + "'/>").c_str(), none);
    g.SetSize(Core::C2DSize(10, 10));
    EXPECT_EQ(g.HitTest({5, 5}), c.hits) << c.colour;
  }
}

TEST(SVGGraphicsTest, DrawTranslatesByTheMarginsAndScalesToTheSize) {
  CSVGSourceGraphics g;
  Containers::CNamedAttributes none;
  g.SetSource("<rect width='10' height='10'/>", none);
  g.SetScale(2);
  g.SetMarginX(4);
  g.SetMarginY(2);
  g.SetSize(Core::C2DSize(48, 44));
  RecordingDrawSurface s;
  g.Draw(s);
  ASSERT_GE(s.calls.size(), 3u);
  // The translation comes before the scale, so the margins stay in final pixels; after a scale of
  // 2, a margin of 4 would move the picture by 8.
  EXPECT_EQ(s.calls[0], "Translate 4 2");
  // Only the call's name is checked, not its factors.
  EXPECT_EQ(s.calls[1].rfind("Scale ", 0), 0u) << s.calls[1];
  EXPECT_NE(std::find(s.calls.begin(), s.calls.end(), "FillPath"), s.calls.end());
}

TEST(SVGGraphicsTest, UnparsableSourceDrawsNothing) {
  CSVGSourceGraphics g;
  Containers::CNamedAttributes none;
  g.SetSource("</svg><<<&&", none);
  g.SetSize(Core::C2DSize(10, 10));
  RecordingDrawSurface s;
  g.Draw(s);
  // Without a usable picture nothing can be hit, and the object reports itself as transparent.
  EXPECT_FALSE(g.HitTest({5, 5}));
  EXPECT_TRUE(g.IsTransparent());
  CSVGGraphics empty;
  EXPECT_TRUE(empty.IsTransparent());
  EXPECT_FALSE(empty.HitTest({0, 0}));
  // With no image to measure, the size stays at its default.
  empty.UpdateSizeFromImage();
  EXPECT_EQ(empty.GetSize(), Core::C2DSize());
}

} // namespace
} // namespace Wicker::Graphics
