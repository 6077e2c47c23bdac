#include "TextLegibility.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>

namespace lmx::test {

namespace {

double channel(std::uint32_t v) {
  const double c = double(v & 0xff) / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

int component(std::uint32_t c, int shift) {
  return int((c >> shift) & 0xff);
}

/// How far a pixel lies from the background towards the text colour.
double coverageAt(std::uint32_t p, std::uint32_t background, const double d[3], double length2) {
  return ((component(p, 16) - component(background, 16)) * d[0] + (component(p, 8) - component(background, 8)) * d[1] +
          (component(p, 0) - component(background, 0)) * d[2]) /
         length2;
}

} // namespace

bool measureRegion(const platform::gui::SharedImage& picture, TextSample& s) {
  // The background: the commonest colour, in bins of four steps per
  // channel (a gradient's rows fall into one), averaged within its bin.
  std::map<std::uint32_t, int> bins;
  for (int y = s.top; y < s.bottom; ++y)
    for (int x = s.left; x < s.right; ++x)
      ++bins[(picture.pixel(x, y) & 0xfcfcfcu)];
  if (bins.empty())
    return false;
  const std::uint32_t mode = std::max_element(bins.begin(), bins.end(), [](const auto& a, const auto& b) {
                               return a.second < b.second;
                             })->first;
  double sum[3] = {0, 0, 0};
  int n = 0;
  for (int y = s.top; y < s.bottom; ++y)
    for (int x = s.left; x < s.right; ++x)
      if (const std::uint32_t p = picture.pixel(x, y); (p & 0xfcfcfcu) == mode) {
        sum[0] += component(p, 16), sum[1] += component(p, 8), sum[2] += component(p, 0);
        ++n;
      }
  s.background = (std::uint32_t(std::lround(sum[0] / n)) << 16) | (std::uint32_t(std::lround(sum[1] / n)) << 8) |
                 std::uint32_t(std::lround(sum[2] / n));
  // The text colour: the pixel that stands out the most, first in the
  // whole region, then again within the text's line once found (a
  // button's lit edge in the region is brighter than its text).
  std::vector<int> rows(std::size_t(s.bottom - s.top), 0);
  std::vector<double> cover(rows.size(), 0.0);
  double d[3] = {0, 0, 0};
  double length2 = 0.0;
  const auto pass = [&](int top, int bottom) {
    s.textColor = s.background;
    s.contrast = 1.0;
    for (int y = top; y < bottom; ++y)
      for (int x = s.left; x < s.right; ++x)
        if (const double c = contrastRatio(picture.pixel(x, y), s.background); c > s.contrast) {
          s.contrast = c;
          s.textColor = picture.pixel(x, y) & 0xffffffu;
        }
    d[0] = double(component(s.textColor, 16) - component(s.background, 16));
    d[1] = double(component(s.textColor, 8) - component(s.background, 8));
    d[2] = double(component(s.textColor, 0) - component(s.background, 0));
    length2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    // Per row: its glyph pixels (at least half way to the text colour)
    // and its fullest coverage.
    std::fill(rows.begin(), rows.end(), 0);
    std::fill(cover.begin(), cover.end(), 0.0);
    if (length2 < 1.0)
      return;
    for (int y = s.top; y < s.bottom; ++y)
      for (int x = s.left; x < s.right; ++x) {
        const double c = coverageAt(picture.pixel(x, y), s.background, d, length2);
        rows[std::size_t(y - s.top)] += c >= 0.5;
        cover[std::size_t(y - s.top)] = std::max(cover[std::size_t(y - s.top)], c);
      }
  };
  // The text's line: the rows a glyph covers at least a fifth, a
  // single row short of that (the gap under an i's dot) bridged; of
  // several such runs (the lines of a paragraph, a hairline crossing the
  // region) the one of the most glyph pixels.
  std::size_t first = rows.size(), end = rows.size();
  const auto findLine = [&] {
    const auto inked = [&](std::size_t r) { return cover[r] >= 0.2; };
    first = end = rows.size();
    int most = 0;
    for (std::size_t r = 0; r < rows.size();) {
      if (!inked(r)) {
        ++r;
        continue;
      }
      std::size_t e = r;
      int pixels = 0;
      while (e < rows.size() && (inked(e) || (e + 1 < rows.size() && inked(e + 1))))
        pixels += rows[e++];
      if (pixels > most)
        most = pixels, first = r, end = e;
      r = e;
    }
    return most > 0;
  };
  pass(s.top, s.bottom);
  if (!findLine())
    return false;
  pass(s.top + int(first), s.top + int(end));
  if (!findLine())
    return false;
  const int fullest = *std::max_element(rows.begin() + std::ptrdiff_t(first), rows.begin() + std::ptrdiff_t(end));
  std::size_t baseline = end - 1;
  if (s.text.find_first_of("gjpqy,;()[]{}|_Q@$") != std::string::npos) {
    baseline = first;
    for (std::size_t r = first; r < end; ++r)
      if (3 * rows[r] >= fullest)
        baseline = r;
  }
  const bool hasLetterOrDigit =
      std::any_of(s.text.begin(), s.text.end(), [](char c) { return std::isalnum((unsigned char)c) || (c & 0x80); });
  int height = 0;
  for (std::size_t r = first; r <= baseline; ++r)
    height += cover[r] >= 0.2;
  s.capHeight = hasLetterOrDigit ? height : 0;
  s.inkLeft = s.right, s.inkRight = s.left;
  for (int y = s.top; y < s.bottom; ++y)
    for (int x = s.left; x < s.right; ++x)
      if (coverageAt(picture.pixel(x, y), s.background, d, length2) >= 0.5)
        s.inkLeft = std::min(s.inkLeft, x), s.inkRight = std::max(s.inkRight, x + 1);
  return true;
}

double relativeLuminance(std::uint32_t rgb) {
  return 0.2126 * channel(rgb >> 16) + 0.7152 * channel(rgb >> 8) + 0.0722 * channel(rgb);
}

double contrastRatio(std::uint32_t a, std::uint32_t b) {
  const double la = relativeLuminance(a), lb = relativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

void expectLegible(const std::vector<TextSample>& samples, int leastCapHeight, double leastContrast) {
  for (const TextSample& s : samples) {
    if (s.capHeight > 0) { // letters or digits
      EXPECT_GE(s.capHeight, leastCapHeight) << s.view << " \"" << s.text << "\"";
    }
    EXPECT_GE(s.contrast, leastContrast) << s.view << " \"" << s.text << "\" #" << std::hex << s.textColor << " on #"
                                         << s.background;
  }
}

std::string textClassTable(const std::vector<TextSample>& samples) {
  struct Row {
    int count = 0;
    const TextSample* leastCap = nullptr;
    const TextSample* leastContrast = nullptr;
  };
  std::map<std::string, Row> rows;
  for (const TextSample& s : samples) {
    Row& row = rows[s.fontName + " / " + s.colorName];
    ++row.count;
    if (s.capHeight > 0 && (!row.leastCap || s.capHeight < row.leastCap->capHeight))
      row.leastCap = &s;
    if (!row.leastContrast || s.contrast < row.leastContrast->contrast)
      row.leastContrast = &s;
  }
  std::string out;
  char line[512];
  for (const auto& [name, row] : rows) {
    std::snprintf(line, sizeof line, "%-44s %3d  cap %2d px (\"%s\")  contrast %.2f:1 (\"%s\" #%06X on #%06X)\n",
                  name.c_str(), row.count, row.leastCap ? row.leastCap->capHeight : 0,
                  row.leastCap ? row.leastCap->text.c_str() : "-", row.leastContrast->contrast,
                  row.leastContrast->text.c_str(), row.leastContrast->textColor, row.leastContrast->background);
    out += line;
  }
  return out;
}

} // namespace lmx::test
