// The document walk: inherited presentation state per element, shapes into
// outlines, gradient definitions collected and resolved once the whole
// document is read (a gradient may be defined after its first use).
#include "platform/svg/SvgImage.h"

#include "PathData.h"
#include "SvgImageStore.h"
#include "SvgValues.h"
#include "XmlScan.h"

#include <platform/os/File.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace platform::svg {

namespace {

// nsvgParse accepts a text of exactly this many bytes and refuses one more; the file reader gets
// the same limit.
constexpr std::size_t kMaxDocumentBytes = 16u << 20;
constexpr int kMaxDepth = 256;
constexpr std::size_t kMaxPoints = 1000000;
constexpr int kMaxHrefSteps = 32;

enum class PaintKind { None, Colour, CurrentColour, Reference };

// A paint as written, before gradients are looked up. The default kind is None, which is why State
// needs an explicit black for fill but none for stroke.
struct PaintValue {
  PaintKind kind = PaintKind::None;
  std::uint32_t colour = 0xFF000000u;
  std::string reference;                 // gradient id
  std::optional<std::uint32_t> fallback; // "url(#id) red"
};

// What an element passes on to its children.
struct State {
  // User space of the element to pixels. A child's transform is multiplied on the right, so it
  // acts on a point before those of its ancestors.
  Affine ctm;
  PaintValue fill{PaintKind::Colour, 0xFF000000u, {}, {}};
  PaintValue stroke;
  double fillOpacity = 1;
  double strokeOpacity = 1;
  double opacity = 1; // the product of the ancestors' opacities
  double strokeWidth = 1;
  char fillRule = NSVG_FILLRULE_NONZERO;
  bool visible = true;   // visibility
  bool displayed = true; // no ancestor with display="none"
  std::uint32_t colour = 0xFF000000u;
  double fontSize = 16;
  // Not inherited; read by stops.
  std::uint32_t stopColour = 0xFF000000u;
  double stopOpacity = 1;
};

// Decides what happens below an element. Container draws its shapes; NonRendering is still walked,
// so gradients inside defs are collected, but its shapes are not drawn; Skipped ignores the whole
// subtree; Gradient is non-rendering and also receives stops.
enum class Role { Container, NonRendering, Skipped, Gradient };

// Fields are optional so that an absent or malformed attribute differs from one set to its
// default: makeGradient fills only the empty ones from the href chain and applies defaults after
// that.
struct GradientDef {
  bool radial = false;
  std::optional<Length> x1, y1, x2, y2, cx, cy, r, fx, fy;
  std::optional<bool> userSpace;
  std::optional<Affine> transform;
  std::optional<char> spread;
  std::vector<NSVGgradientStop> stops;
  std::string href;
};

// What finish() needs to resolve a shape's paints once the walk is over. The element's State has
// been popped by then, so the values are copies; `shape` points into the image store.
struct PendingShape {
  NSVGshape* shape;
  PaintValue fill, stroke;
  double fillOpacity, strokeOpacity;
  Affine ctm;
  double bbox[4]; // in user space
};

// Drops a namespace prefix: "svg:rect" gives "rect". Prefixes are not checked against a namespace.
std::string_view localName(std::string_view name) {
  const auto colon = name.rfind(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// Reads an opacity or offset: "50%" gives 0.5 and "1.5" is held to 1. Anything left after the
// number other than a percent sign makes the whole value invalid, so callers can keep their old
// one.
std::optional<double> parseFraction(std::string_view s) {
  s = trim(s);
  auto v = readNumber(s);
  if (!v) {
    return std::nullopt;
  }
  if (trim(s) == "%") {
    *v /= 100.0;
  } else if (!trim(s).empty()) {
    return std::nullopt;
  }
  return std::clamp(*v, 0.0, 1.0);
}

// An empty result means "leave the inherited paint alone", which differs from "none", returned as
// a PaintValue of kind None.
std::optional<PaintValue> parsePaint(std::string_view s) {
  s = trim(s);
  PaintValue p;
  if (s == "none") {
    return p;
  }
  if (s == "currentColor") {
    p.kind = PaintKind::CurrentColour;
    return p;
  }
  if (s.substr(0, 4) == "url(") {
    const auto close = s.find(')');
    if (close == std::string_view::npos) {
      return std::nullopt;
    }
    // Starts after the four characters of "url(". Quotes are stripped as a pair, and what remains
    // must be a local "#id"; a reference to another document is rejected.
    std::string_view ref = trim(s.substr(4, close - 4));
    if (ref.size() >= 2 && (ref.front() == '\'' || ref.front() == '"') && ref.back() == ref.front()) {
      ref = ref.substr(1, ref.size() - 2);
    }
    if (ref.empty() || ref.front() != '#') {
      return std::nullopt;
    }
    p.kind = PaintKind::Reference;
    p.reference = std::string(ref.substr(1));
    const std::string_view rest = trim(s.substr(close + 1));
    // With "none" or nothing after the reference the fallback stays empty, and an unusable
    // gradient then paints nothing.
    if (!rest.empty() && rest != "none") {
      p.fallback = parseColour(rest);
    }
    return p;
  }
  const auto c = parseColour(s);
  if (!c) {
    return std::nullopt; // an invalid paint is ignored: the inherited one stays
  }
  p.kind = PaintKind::Colour;
  p.colour = *c;
  return p;
}

// Replaces the alpha byte instead of multiplying it, so a caller that must keep an existing alpha
// passes the product. Opacity 0.5 gives lround(127.5) = 128, turning 0xFF0000FF into 0x800000FF.
std::uint32_t withAlpha(std::uint32_t abgr, double opacity) {
  const auto a = std::uint32_t(std::lround(std::clamp(opacity, 0.0, 1.0) * 255.0));
  return (abgr & 0x00FFFFFFu) | a << 24;
}

// Extremes of a cubic along one axis, at t = 0, 1 and where its derivative
// vanishes.
void cubicRange(double p0, double p1, double p2, double p3, double& lo, double& hi) {
  // lo and hi are widened, not reset, so one pair can gather several segments; the caller sets
  // them to inverted infinities first.
  const double endLo = std::min(p0, p3), endHi = std::max(p0, p3);
  lo = std::min(lo, endLo);
  hi = std::max(hi, endHi);
  if (p1 >= endLo && p1 <= endHi && p2 >= endLo && p2 <= endHi) {
    return; // control points inside the end points' span: no extreme beyond them
  }
  // a t² + b t + c is a third of the cubic's derivative. For 0, 1, 1, 0 this gives a = 0, b = -2,
  // c = 1, so the linear branch below finds t = 0.5 and the value there is 0.75, well below the
  // control points' 1.
  const double a = -p0 + 3 * p1 - 3 * p2 + p3;
  const double b = 2 * (p0 - 2 * p1 + p2);
  const double c = p1 - p0;
  double roots[2];
  int n = 0;
  // A nearly zero leading term would blow up the quadratic formula, so the equation is solved as
  // linear; if b vanishes too, the derivative is constant and the end points suffice.
  if (std::fabs(a) < 1e-12) {
    if (std::fabs(b) > 1e-12) {
      roots[n++] = -c / b;
    }
  } else {
    const double disc = b * b - 4 * a * c;
    if (disc >= 0) {
      const double sq = std::sqrt(disc);
      roots[n++] = (-b + sq) / (2 * a);
      roots[n++] = (-b - sq) / (2 * a);
    }
  }
  for (int i = 0; i < n; ++i) {
    const double t = roots[i];
    // Roots outside the open interval lie on the curve's extension, not on the segment; t = 0 and
    // 1 are already covered by the end points.
    if (t > 0 && t < 1) {
      const double u = 1 - t;
      const double v = u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
  }
}

// Writes min x, min y, max x, max y. An empty list leaves the inverted infinities, which shape()
// recognises as not finite.
void outlineBounds(const std::vector<double>& pts, double b[4]) {
  b[0] = b[1] = HUGE_VAL;
  b[2] = b[3] = -HUGE_VAL;
  const std::size_t n = pts.size() / 2;
  if (n == 0) {
    return;
  }
  if (n == 1) {
    b[0] = b[2] = pts[0];
    b[1] = b[3] = pts[1];
  }
  // Neighbouring segments share a point, hence steps of three: 7 points are two cubics, starting
  // at points 0 and 3. A lone point does not enter the loop.
  for (std::size_t i = 0; i + 3 < n; i += 3) {
    const double* p = &pts[i * 2];
    cubicRange(p[0], p[2], p[4], p[6], b[0], b[2]);
    cubicRange(p[1], p[3], p[5], p[7], b[1], b[3]);
  }
}

// Receives the XML events and builds the image. startElement pushes a State derived from the
// parent's and hands shapes to shape() and gradients to gradient() and stop(); endElement undoes
// the push. finish() runs once after the scan: it settles the size, resolves the paints and gives
// the image away.
class Document final : public XmlSink {
public:
  Document(const char* units, float dpi)
      : mDpi(std::isfinite(dpi) && dpi > 0 ? dpi : 96.0), mStore(std::make_unique<ImageStore>()) {
    // The base state must exist before unitInPixels runs, because lengthContext reads
    // mStates.back(). It also stays below the root element's state for the whole walk.
    mStates.emplace_back();
    // Coordinates are computed in px and divided by the output unit's size at the end: at 96 dpi
    // "in" gives a scale of 1/96.
    mOutputScale = 1.0 / unitInPixels(units ? units : "px");
  }

  NSVGimage* finish();
  bool failed() const { return mFailed; }

  bool startElement(std::string_view rawName, const std::vector<XmlAttribute>& attributes) override;
  bool endElement(std::string_view) override;

private:
  double unitInPixels(std::string_view unit) const {
    // "1" followed by the unit, read as a length (appended, not concatenated:
    // GCC 12 warns falsely about the temporary of an operator+ here).
    std::string one(1, '1');
    one.append(unit.data(), std::min<std::size_t>(unit.size(), 8));
    const auto l = parseLength(one);
    // Relative units have no meaning for the output, so they count as px, as do names parseLength
    // refuses.
    const double px = l && l->unit != LengthUnit::Percent && l->unit != LengthUnit::Em && l->unit != LengthUnit::Ex
                          ? toPixels(*l, lengthContext(0))
                          : 1.0;
    return px > 0 ? px : 1.0;
  }
  LengthContext lengthContext(double percentOf) const { return {mDpi, mStates.back().fontSize, percentOf}; }
  // The reference for percentages that belong to neither axis, such as a circle's r. A 100 by 100
  // viewport gives 100, and 300 by 400 gives about 353.6.
  double diagonal() const { return std::sqrt((mViewW * mViewW + mViewH * mViewH) / 2); }
  // A length attribute in user units; `fallback` when absent or malformed.
  double length(const std::vector<XmlAttribute>& attrs, std::string_view name, double percentOf,
                double fallback = 0) const {
    for (const auto& a : attrs) {
      if (a.name == name) {
        if (const auto l = parseLength(a.value)) {
          return toPixels(*l, lengthContext(percentOf));
        }
      }
    }
    return fallback;
  }
  static const std::string* find(const std::vector<XmlAttribute>& attrs, std::string_view name) {
    for (const auto& a : attrs) {
      if (a.name == name) {
        return &a.value;
      }
    }
    return nullptr;
  }

  void applyProperty(State& s, std::string_view name, std::string_view value);
  void applyPresentation(State& s, const std::vector<XmlAttribute>& attrs);
  void rootSvg(const std::vector<XmlAttribute>& attrs);
  void gradient(bool radial, const std::vector<XmlAttribute>& attrs);
  void stop(const std::vector<XmlAttribute>& attrs);
  bool shape(std::string_view name, const std::vector<XmlAttribute>& attrs);
  void resolvePaint(NSVGpaint& out, const PaintValue& paint, double paintOpacity, const PendingShape& shape,
                    const Affine& post);
  /// Null for no gradient; `solid` is set when the gradient paints one colour.
  NSVGgradient* makeGradient(const std::string& id, double paintOpacity, const PendingShape& shape, const Affine& post,
                             bool& radial, std::optional<std::uint32_t>& solid);

  double mDpi;
  double mOutputScale = 1;
  std::unique_ptr<ImageStore> mStore;
  // The back is the innermost element that is not inside a skipped one. The first entry is the
  // base state and is not popped.
  std::vector<State> mStates;
  // One entry per open element, skipped ones included, so its size is the nesting depth and can
  // exceed the number of element states.
  std::vector<Role> mRoles;
  // The number of open NonRendering and Gradient elements; shapes are drawn only while it is zero.
  // mSkipped counts open Skipped elements in the same way.
  int mNonRendering = 0;
  int mSkipped = 0;
  bool mFailed = false;
  bool mSeenRoot = false;
  double mWidth = 0, mHeight = 0; // from the root's attributes, 0 when absent
  bool mHasViewBox = false;
  double mViewW = 0, mViewH = 0; // the viewport percentages refer to
  // makeGradient and mCurrentGradient hold pointers to the values. They stay valid while entries
  // are added because a std::map does not move its nodes.
  std::map<std::string, GradientDef, std::less<>> mGradients;
  GradientDef* mCurrentGradient = nullptr;
  std::vector<PendingShape> mPending;
  // Points of the outlines taken so far over the whole document, checked against kMaxPoints.
  std::size_t mPoints = 0;
  NSVGshape* mLastShape = nullptr;
};

// Changes `s`, a copy of the parent's state that is not on the stack yet. An invalid value leaves
// what was inherited, and a name that matches no branch is ignored.
void Document::applyProperty(State& s, std::string_view name, std::string_view value) {
  value = trim(value);
  // The value ends at the marker: "red !important" is read as "red".
  if (const auto bang = value.find("!important"); bang != std::string_view::npos) {
    value = trim(value.substr(0, bang));
  }
  if (value == "inherit") {
    return; // the copied parent state is the inherited value
  }
  if (name == "fill") {
    if (auto p = parsePaint(value)) {
      s.fill = std::move(*p);
    }
  } else if (name == "stroke") {
    if (auto p = parsePaint(value)) {
      s.stroke = std::move(*p);
    }
  } else if (name == "fill-opacity") {
    s.fillOpacity = parseFraction(value).value_or(s.fillOpacity);
  } else if (name == "stroke-opacity") {
    s.strokeOpacity = parseFraction(value).value_or(s.strokeOpacity);
  } else if (name == "opacity") {
    // Multiplied into the ancestors' product: 0.5 inside 0.5 gives 0.25. An invalid value counts
    // as 1.
    s.opacity *= parseFraction(value).value_or(1.0);
  } else if (name == "stroke-width") {
    if (const auto l = parseLength(value); l && l->value >= 0) {
      s.strokeWidth = toPixels(*l, lengthContext(diagonal()));
    }
  } else if (name == "fill-rule") {
    if (value == "evenodd" || value == "nonzero") {
      s.fillRule = value == "evenodd" ? char(NSVG_FILLRULE_EVENODD) : char(NSVG_FILLRULE_NONZERO);
    }
  } else if (name == "display") {
    // Once off it stays off for the whole subtree, whereas a descendant can turn visibility on
    // again.
    s.displayed = s.displayed && value != "none";
  } else if (name == "visibility") {
    s.visible = value == "visible" ? true : (value == "hidden" || value == "collapse") ? false : s.visible;
  } else if (name == "color") {
    s.colour = parseColour(value).value_or(s.colour);
  } else if (name == "font-size") {
    if (const auto l = parseLength(value); l && l->value > 0) {
      // The stack's back is still the parent here, so em and percent both refer to the parent's
      // font size.
      s.fontSize = toPixels(*l, lengthContext(s.fontSize));
    }
  } else if (name == "stop-color") {
    s.stopColour = value == "currentColor" ? s.colour : parseColour(value).value_or(s.stopColour);
  } else if (name == "stop-opacity") {
    s.stopOpacity = parseFraction(value).value_or(s.stopOpacity);
  }
}

void Document::applyPresentation(State& s, const std::vector<XmlAttribute>& attrs) {
  for (const auto& a : attrs) {
    if (a.name == "transform") {
      if (const auto t = parseTransform(a.value)) {
        // A transform that does not parse leaves the parent's matrix in force.
        s.ctm = s.ctm * *t;
      }
    } else if (a.name != "style") {
      // Geometry and names such as x or id pass through here too and fall out of applyProperty
      // unused.
      applyProperty(s, a.name, a.value);
    }
  }
  // Declarations of the style attribute win over the attributes.
  if (const std::string* style = find(attrs, "style")) {
    std::string_view rest = *style;
    while (!rest.empty()) {
      // "fill:red;stroke:blue" gives two declarations. Without a semicolon the rest of the text is
      // the last one, and a piece without a colon is passed over.
      const auto semi = rest.find(';');
      const std::string_view decl = rest.substr(0, semi);
      rest = semi == std::string_view::npos ? std::string_view() : rest.substr(semi + 1);
      const auto colon = decl.find(':');
      if (colon != std::string_view::npos) {
        applyProperty(s, trim(decl.substr(0, colon)), decl.substr(colon + 1));
      }
    }
  }
}

// The outermost svg: its size, and the view box mapped onto it.
void Document::rootSvg(const std::vector<XmlAttribute>& attrs) {
  std::vector<double> vb;
  if (const std::string* v = find(attrs, "viewBox")) {
    vb = parseNumberList(*v);
  }
  // A view box needs exactly four numbers and a positive size, since the code below divides by its
  // width and height.
  mHasViewBox = vb.size() == 4 && vb[2] > 0 && vb[3] > 0;
  // Percentages of the root's own size have nothing to refer to: left out.
  const auto rootLength = [&](std::string_view name) {
    const std::string* v = find(attrs, name);
    const auto l = v ? parseLength(*v) : std::nullopt;
    // Zero stands for "absent", which is also the result for a percentage. width="100%" and
    // height="100%" with a 24 by 24 view box therefore give a 24 by 24 image.
    return l && l->unit != LengthUnit::Percent ? std::max(0.0, toPixels(*l, lengthContext(0))) : 0.0;
  };
  mWidth = rootLength("width");
  mHeight = rootLength("height");
  if (!mHasViewBox) {
    mViewW = mWidth;
    mViewH = mHeight;
    return;
  }
  // One missing side follows the view box's proportions: width 400 with a view box of 200 by 100
  // gives height 200.
  if (mWidth > 0 && mHeight == 0) {
    mHeight = mWidth * vb[3] / vb[2];
  } else if (mHeight > 0 && mWidth == 0) {
    mWidth = mHeight * vb[2] / vb[3];
  } else if (mWidth == 0 && mHeight == 0) {
    mWidth = vb[2];
    mHeight = vb[3];
  }
  // Inside a view box, percentages refer to its size and not to the image's, because the mapping
  // below already scales them.
  mViewW = vb[2];
  mViewH = vb[3];
  // preserveAspectRatio: [defer] <align> [meet | slice]
  double ax = 0.5, ay = 0.5;
  bool none = false, slice = false;
  if (const std::string* par = find(attrs, "preserveAspectRatio")) {
    std::string_view p = trim(*par);
    if (p.substr(0, 5) == "defer") {
      p = trim(p.substr(5));
    }
    const std::string_view align = p.substr(0, std::min(p.find(' '), p.size()));
    const std::string_view mode = trim(p.substr(align.size()));
    if (align == "none") {
      none = true;
    } else if (align.size() == 8 && align[0] == 'x' && align[4] == 'Y') {
      const auto pos = [](std::string_view w) { return w == "Min" ? 0.0 : w == "Max" ? 1.0 : 0.5; };
      ax = pos(align.substr(1, 3));
      ay = pos(align.substr(5, 3));
    }
    slice = mode == "slice";
  }
  double sx = mWidth / vb[2], sy = mHeight / vb[3];
  double tx = 0, ty = 0;
  if (!none) {
    // meet takes the smaller scale so that everything fits, slice the larger so that the image is
    // covered. A 100 by 100 view box in 300 by 100 has scales 3 and 1: meet uses 1 and centres
    // with tx = 100, slice uses 3 with ty = -100.
    const double s = slice ? std::max(sx, sy) : std::min(sx, sy);
    tx = (mWidth - vb[2] * s) * ax;
    ty = (mHeight - vb[3] * s) * ay;
    sx = sy = s;
  }
  // Changes the base state, from which startElement then copies the matrix. Subtracting the scaled
  // view box origin puts its corner at the aligned position.
  mStates.back().ctm = mStates.back().ctm * Affine{sx, 0, 0, sy, tx - vb[0] * sx, ty - vb[1] * sy};
}

void Document::gradient(bool radial, const std::vector<XmlAttribute>& attrs) {
  const std::string* id = find(attrs, "id");
  GradientDef def;
  def.radial = radial;
  for (const auto& a : attrs) {
    const std::string_view n = a.name;
    std::optional<Length>* slot = nullptr;
    if (!radial) {
      // Each gradient type collects its own coordinates only, so an x1 on a radialGradient is
      // ignored.
      slot = n == "x1" ? &def.x1 : n == "y1" ? &def.y1 : n == "x2" ? &def.x2 : n == "y2" ? &def.y2 : nullptr;
    } else {
      slot = n == "cx"   ? &def.cx
             : n == "cy" ? &def.cy
             : n == "r"  ? &def.r
             : n == "fx" ? &def.fx
             : n == "fy" ? &def.fy
                         : nullptr;
    }
    if (slot) {
      *slot = parseLength(a.value);
    } else if (n == "gradientUnits") {
      def.userSpace = a.value == "userSpaceOnUse"      ? std::optional<bool>(true)
                      : a.value == "objectBoundingBox" ? std::optional<bool>(false)
                                                       : std::nullopt;
    } else if (n == "gradientTransform") {
      def.transform = parseTransform(a.value);
    } else if (n == "spreadMethod") {
      def.spread = a.value == "pad"       ? std::optional<char>(NSVG_SPREAD_PAD)
                   : a.value == "reflect" ? std::optional<char>(NSVG_SPREAD_REFLECT)
                   : a.value == "repeat"  ? std::optional<char>(NSVG_SPREAD_REPEAT)
                                          : std::nullopt;
    } else if ((n == "xlink:href" || n == "href") && !a.value.empty() && a.value[0] == '#') {
      def.href = a.value.substr(1);
    }
  }
  // Cleared before the id is checked: stops of a gradient with no id or a repeated one must not be
  // added to an earlier gradient.
  mCurrentGradient = nullptr;
  if (id && !id->empty() && !mGradients.count(*id)) {
    mCurrentGradient = &(mGradients[*id] = std::move(def)); // the first of equal ids counts
  }
}

void Document::stop(const std::vector<XmlAttribute>& attrs) {
  if (!mCurrentGradient) {
    return;
  }
  // Reads the stop's own state, so startElement has to push it before calling here.
  const State& s = mStates.back();
  double offset = 0;
  if (const std::string* o = find(attrs, "offset")) {
    offset = parseFraction(*o).value_or(0.0);
  }
  auto& stops = mCurrentGradient->stops;
  if (!stops.empty()) {
    // After a stop at 0.6, one written as 0.4 is stored at 0.6, which keeps the order promised for
    // NSVGgradientStop.
    offset = std::max(offset, double(stops.back().offset)); // offsets never go back
  }
  // Further stops are dropped without failing the document.
  if (stops.size() < 4096) {
    stops.push_back({withAlpha(s.stopColour, s.stopOpacity), float(offset)});
  }
}

// Builds the outlines in user space, measures them, moves them to pixels and appends the result to
// the image. False is returned only when the document exceeds its point limit; an element that
// draws nothing gives true.
bool Document::shape(std::string_view name, const std::vector<XmlAttribute>& attrs) {
  const State& s = mStates.back();
  // The matrix's scale lets arcs be split according to their size in pixels, although the builder
  // works in user units.
  OutlineBuilder b(s.ctm.scale());
  const double w = mViewW, h = mViewH, diag = diagonal();
  const auto len = [&](std::string_view n, double ref) { return length(attrs, n, ref); };
  if (name == "path") {
    if (const std::string* d = find(attrs, "d")) {
      // Passes on what is left of the document's allowance. The min keeps the unsigned subtraction
      // from wrapping.
      parsePathData(*d, b, kMaxPoints - std::min(kMaxPoints, mPoints));
    }
  } else if (name == "rect") {
    const std::string* rx = find(attrs, "rx");
    const std::string* ry = find(attrs, "ry");
    // An absent radius is passed as -1, which makes rectOutline take the other one; a 0 written in
    // the document also counts as not positive there.
    rectOutline(b, len("x", w), len("y", h), len("width", w), len("height", h), rx ? len("rx", w) : -1,
                ry ? len("ry", h) : -1);
  } else if (name == "circle") {
    const double r = len("r", diag);
    ellipseOutline(b, len("cx", w), len("cy", h), r, r);
  } else if (name == "ellipse") {
    ellipseOutline(b, len("cx", w), len("cy", h), len("rx", w), len("ry", h));
  } else if (name == "line") {
    b.moveTo(len("x1", w), len("y1", h));
    b.lineTo(len("x2", w), len("y2", h));
  } else if (name == "polyline" || name == "polygon") {
    if (const std::string* p = find(attrs, "points")) {
      polyOutline(b, *p, name == "polygon");
    }
  } else {
    return true;
  }
  std::vector<Outline> outlines = b.take();
  if (outlines.empty()) {
    return true;
  }
  PendingShape pending{};
  double ub[4] = {HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
  NSVGpath* first = nullptr;
  // `link` is the address of the pointer to fill next, first `first` and then each path's `next`,
  // so paths keep document order without a special case for the head.
  NSVGpath** link = &first;
  for (auto& o : outlines) {
    mPoints += o.pointCount();
    if (mPoints > kMaxPoints) {
      mFailed = true; // the document's cap: refused as a whole
      return false;
    }
    double ob[4];
    // Must come before the points are transformed in place below: this box, in user space, is what
    // objectBoundingBox gradients are measured by.
    outlineBounds(o.pts, ob);
    // Transformed into pixels; an outline with a non-finite point is left out.
    bool finite = true;
    std::vector<float> pts(o.pts.size());
    for (std::size_t i = 0; i < o.pts.size(); i += 2) {
      double& x = o.pts[i];
      double& y = o.pts[i + 1];
      s.ctm.apply(x, y);
      // The 1e30 limit keeps the conversion to float in range and leaves headroom for the later
      // output scale.
      finite = finite && std::isfinite(x) && std::isfinite(y) && std::fabs(x) < 1e30 && std::fabs(y) < 1e30;
      pts[i] = float(x);
      pts[i + 1] = float(y);
    }
    // One infinite or NaN bound makes the sum infinite or NaN, so one test covers the four. Only
    // this outline is dropped; its points still count towards the limit.
    if (!finite || !std::isfinite(ob[0] + ob[1] + ob[2] + ob[3])) {
      continue;
    }
    double pb[4]; // in pixels: a curve's bounds do not follow its transform
    outlineBounds(o.pts, pb);
    ub[0] = std::min(ub[0], ob[0]);
    ub[1] = std::min(ub[1], ob[1]);
    ub[2] = std::max(ub[2], ob[2]);
    ub[3] = std::max(ub[3], ob[3]);
    // The lists link these elements by address, so the stores must not move them when they grow.
    NSVGpath& p = mStore->pathStore.emplace_back();
    p = NSVGpath{};
    auto& stored = mStore->pointStore.emplace_back(std::move(pts));
    // Points into the stored vector's buffer, so that vector must keep its size from here on.
    // finish() rewrites the coordinates in place.
    p.pts = stored.data();
    p.npts = int(stored.size() / 2);
    p.closed = o.closed ? 1 : 0;
    for (int k = 0; k < 4; ++k) {
      p.bounds[k] = float(pb[k]);
    }
    *link = &p;
    link = &p.next;
  }
  // With every outline dropped no shape is created, so a stored shape has at least one path.
  if (!first) {
    return true;
  }
  NSVGshape& sh = mStore->shapeStore.emplace_back();
  sh = NSVGshape{};
  if (const std::string* id = find(attrs, "id")) {
    // Cuts an id longer than 63 bytes and always ends it with a zero. Gradient references use the
    // full ids in mGradients instead.
    std::snprintf(sh.id, sizeof sh.id, "%s", id->c_str());
  }
  sh.opacity = float(std::clamp(s.opacity, 0.0, 1.0));
  const double strokeWidth = s.strokeWidth * s.ctm.scale();
  // Anything not finite or too large becomes 0 instead of reaching the float field.
  sh.strokeWidth = std::isfinite(strokeWidth) && strokeWidth < 1e30 ? float(strokeWidth) : 0.0f;
  sh.fillRule = s.fillRule;
  sh.flags = s.visible && s.displayed ? NSVG_FLAGS_VISIBLE : 0;
  sh.paths = first;
  (mLastShape ? mLastShape->next : mStore->shapes) = &sh;
  // The tail of the list, so that appending a shape takes no walk and the list keeps document
  // order.
  mLastShape = &sh;
  pending.shape = &sh;
  pending.fill = s.fill;
  pending.stroke = s.stroke;
  pending.fillOpacity = s.fillOpacity;
  pending.strokeOpacity = s.strokeOpacity;
  pending.ctm = s.ctm;
  std::copy(ub, ub + 4, pending.bbox);
  mPending.push_back(std::move(pending));
  return true;
}

// The gradient's attributes through its href chain: each from the first
// definition that has it (a cycle or a chain longer than 32 steps ends it).
NSVGgradient* Document::makeGradient(const std::string& id, double paintOpacity, const PendingShape& shape,
                                     const Affine& post, bool& radial, std::optional<std::uint32_t>& solid) {
  const auto it = mGradients.find(id);
  if (it == mGradients.end()) {
    return nullptr;
  }
  // Copied because the chain fills in its gaps; the stored definition must stay as written for
  // other gradients that refer to it.
  GradientDef g = it->second; // the element that names the type
  radial = g.radial;
  std::vector<const GradientDef*> chain{&it->second};
  for (std::string next = it->second.href; !next.empty() && int(chain.size()) < kMaxHrefSteps;) {
    const auto n = mGradients.find(next);
    if (n == mGradients.end() || std::find(chain.begin(), chain.end(), &n->second) != chain.end()) {
      break;
    }
    const GradientDef& d = n->second;
    chain.push_back(&d);
    const auto inherit = [](auto& mine, const auto& theirs) {
      if (!mine && theirs) {
        mine = theirs;
      }
    };
    inherit(g.x1, d.x1), inherit(g.y1, d.y1), inherit(g.x2, d.x2), inherit(g.y2, d.y2);
    inherit(g.cx, d.cx), inherit(g.cy, d.cy), inherit(g.r, d.r), inherit(g.fx, d.fx), inherit(g.fy, d.fy);
    inherit(g.userSpace, d.userSpace), inherit(g.transform, d.transform), inherit(g.spread, d.spread);
    // Stops are taken as a whole list from the first definition that has some, not merged.
    if (g.stops.empty()) {
      g.stops = d.stops;
    }
    next = d.href;
  }
  if (g.stops.empty()) {
    return nullptr; // no stops: painted as none
  }
  const bool user = g.userSpace.value_or(false);
  // Lengths of the gradient: user units (percentages of the viewport), or
  // fractions of the bounding box.
  const auto value = [&](const std::optional<Length>& l, double fallbackFraction, double percentOf) {
    if (!l) {
      // The default is a fraction of the reference length: an absent x2 in user space with a 200
      // wide viewport gives 200, and against a bounding box it gives 1.
      return user ? fallbackFraction * percentOf : fallbackFraction;
    }
    if (!user) {
      return l->unit == LengthUnit::Percent ? l->value / 100.0 : toPixels(*l, {mDpi, 16, 1});
    }
    return toPixels(*l, {mDpi, 16, percentOf});
  };
  const double w = mViewW, h = mViewH, diag = diagonal();
  Affine space = shape.ctm;
  if (!user) {
    const double bw = shape.bbox[2] - shape.bbox[0], bh = shape.bbox[3] - shape.bbox[1];
    // A horizontal or vertical line ends up here. The null result without `solid` lets
    // resolvePaint use the paint's fallback colour.
    if (!(bw > 0) || !(bh > 0)) {
      return nullptr; // a bounding box without area has no gradient space
    }
    // Takes the unit square onto the bounding box. With a box from (10, 20) to (110, 70), the
    // point (0.5, 0.5) lands on (60, 45).
    space = space * Affine{bw, 0, 0, bh, shape.bbox[0], shape.bbox[1]};
  }
  // Read from right to left: gradientTransform, then the bounding box, the shape's matrix and last
  // the output placement. Leaving out `post` would separate the gradient from points that finish()
  // moves.
  space = post * space * g.transform.value_or(Affine{});
  Affine unit; // gradient space to the gradient's coordinate system
  double fx = 0, fy = 0;
  if (!radial) {
    const double x1 = value(g.x1, 0, w), y1 = value(g.y1, 0, h), x2 = value(g.x2, 1, w), y2 = value(g.y2, 0, h);
    const double dx = x2 - x1, dy = y2 - y1;
    if (dx == 0 && dy == 0) {
      solid = g.stops.back().color; // a vector of no length paints its last stop
    }
    // (0, 1) runs along the gradient vector, (1, 0) across it.
    unit = {dy, -dx, dx, dy, x1, y1};
  } else {
    const double cx = value(g.cx, 0.5, w), cy = value(g.cy, 0.5, h), r = value(g.r, 0.5, diag);
    // An absent focal point falls back to the centre, not to one half, so it follows a centre that
    // was set.
    fx = g.fx ? value(g.fx, 0.5, w) : cx;
    fy = g.fy ? value(g.fy, 0.5, h) : cy;
    unit = {r, 0, 0, r, cx, cy};
    if (!(r > 0)) {
      solid = g.stops.back().color; // so does a circle of no radius
    }
  }
  if (solid) {
    // The stop's own alpha and the paint's opacity are multiplied. Null with `solid` set tells
    // resolvePaint to use a plain colour.
    solid = withAlpha(*solid, double(*solid >> 24) / 255.0 * paintOpacity);
    return nullptr;
  }
  const Affine toPixels = space * unit;
  // A determinant this close to zero means the gradient space collapses to a line or point, and
  // the inverse stored in xform would not exist.
  if (!toPixels.isFinite() || std::fabs(toPixels.a * toPixels.d - toPixels.b * toPixels.c) < 1e-20) {
    return nullptr;
  }
  const Affine inv = toPixels.inverse();
  const double m[6] = {inv.a, inv.b, inv.c, inv.d, inv.e, inv.f};
  // Written as a negated comparison so that NaN is caught as well as large values.
  if (std::any_of(std::begin(m), std::end(m), [](double v) { return !(std::fabs(v) < 1e30); })) {
    return nullptr; // beyond what the single-precision fields hold
  }
  NSVGgradient& out = mStore->gradientStore.emplace_back();
  out = NSVGgradient{};
  for (int i = 0; i < 6; ++i) {
    out.xform[i] = float(m[i]);
  }
  out.spread = g.spread.value_or(NSVG_SPREAD_PAD);
  if (radial) {
    // The drawing side applies only the linear part L of the gradient-to-pixel
    // transform to (fx, fy); storing L^-1 of the true pixel focal point makes
    // that land on it under any translation.
    double px = fx, py = fy;
    // With an identity `space`, centre (100, 100), r = 50 and focal point (120, 100), the pixel
    // point is (120, 100) and the stored one (2.4, 2): multiplied by 50 it gives (120, 100) again.
    space.apply(px, py);
    const Affine linear{toPixels.a, toPixels.b, toPixels.c, toPixels.d, 0, 0};
    const Affine back = linear.inverse();
    back.apply(px, py);
    const bool finite = std::fabs(px) < 1e30 && std::fabs(py) < 1e30;
    out.fx = finite ? float(px) : 0.0f; // the origin when the point cannot be held
    out.fy = finite ? float(py) : 0.0f;
  }
  // A copy for each use, since the paint's opacity goes into the colours and two shapes may share
  // a gradient at different opacities. A stop alpha of 128 at opacity 0.5 becomes 64.
  auto& stops = mStore->stopStore.emplace_back(g.stops);
  for (auto& st : stops) {
    const double alpha = double(st.color >> 24) / 255.0 * paintOpacity;
    st.color = withAlpha(st.color, alpha);
  }
  out.stops = stops.data();
  out.nstops = int(stops.size());
  return &out;
}

void Document::resolvePaint(NSVGpaint& out, const PaintValue& paint, double paintOpacity, const PendingShape& shape,
                            const Affine& post) {
  out = NSVGpaint{NSVG_PAINT_NONE, 0, nullptr};
  switch (paint.kind) {
  case PaintKind::None:
    return;
  case PaintKind::Colour:
  case PaintKind::CurrentColour:
    out.type = NSVG_PAINT_COLOR;
    // For CurrentColour the colour was already filled in by startElement.
    out.color = withAlpha(paint.colour, paintOpacity);
    return;
  case PaintKind::Reference: {
    bool radial = false;
    std::optional<std::uint32_t> solid;
    // The order matters: a real gradient first, then the single colour of a degenerate one, then
    // the fallback. If none applies the paint stays NONE.
    if (NSVGgradient* g = makeGradient(paint.reference, paintOpacity, shape, post, radial, solid)) {
      out.type = radial ? NSVG_PAINT_RADIAL_GRADIENT : NSVG_PAINT_LINEAR_GRADIENT;
      out.gradient = g;
    } else if (solid) {
      out.type = NSVG_PAINT_COLOR;
      out.color = *solid;
    } else if (paint.fallback) {
      out.type = NSVG_PAINT_COLOR;
      out.color = withAlpha(*paint.fallback, paintOpacity);
    }
    return;
  }
  }
}

bool Document::startElement(std::string_view rawName, const std::vector<XmlAttribute>& attributes) {
  // Counts elements already open, so 256 levels pass and the next one fails the document, also
  // inside skipped content.
  if (int(mRoles.size()) >= kMaxDepth) {
    mFailed = true;
    return false;
  }
  const std::string_view name = localName(rawName);
  if (mSkipped > 0) {
    // Inside a skipped subtree only the role is recorded and no state is pushed; endElement relies
    // on this when it decides whether to pop.
    mRoles.push_back(Role::Skipped);
    ++mSkipped;
    return true;
  }
  State state = mStates.back();
  if (name == "svg" && !mSeenRoot) {
    mSeenRoot = true;
    rootSvg(attributes);
    // The copy above was made before rootSvg changed the base state, so the matrix is fetched
    // again before the element's own transform is applied.
    state.ctm = mStates.back().ctm;
  } else if (name == "svg") {
    // A nested svg is placed like a group at its x, y (its own view box is not applied).
    state.ctm = state.ctm * Affine::translate(length(attributes, "x", mViewW), length(attributes, "y", mViewH));
  }
  applyPresentation(state, attributes);
  // currentColor takes the colour in force at the element that uses it.
  for (PaintValue* p : {&state.fill, &state.stroke}) {
    // Done after all attributes are read, so their order does not matter. The kind stays
    // CurrentColour, so a child with another colour resolves it again.
    if (p->kind == PaintKind::CurrentColour) {
      p->colour = state.colour;
    }
  }
  Role role = Role::Container;
  if (name == "defs" || name == "clipPath" || name == "mask" || name == "pattern" || name == "marker" ||
      name == "symbol") {
    role = Role::NonRendering;
  } else if (name == "title" || name == "desc" || name == "metadata" || name == "style" || name == "script" ||
             name == "text" || name == "foreignObject" || name == "image" || name == "use") {
    role = Role::Skipped;
  } else if (name == "linearGradient" || name == "radialGradient") {
    role = Role::Gradient;
    gradient(name == "radialGradient", attributes);
  } else if (name == "stop") {
    // Handled apart because the state must be on the stack before stop() runs, and a stop is not a
    // candidate for shape().
    mStates.push_back(state);
    mRoles.push_back(Role::Container);
    stop(attributes);
    return true;
  }
  // Pushed before shape(), which reads the element's values from the back of the stack. A skipped
  // element pushes a state too; only its descendants do not.
  mStates.push_back(std::move(state));
  mRoles.push_back(role);
  mNonRendering += role == Role::NonRendering || role == Role::Gradient;
  mSkipped += role == Role::Skipped;
  // Shapes under display="none" are kept with their visible flag cleared.
  if (role == Role::Container && mNonRendering == 0) {
    return shape(name, attributes);
  }
  return true;
}

bool Document::endElement(std::string_view) {
  if (mRoles.empty()) {
    return true;
  }
  const Role role = mRoles.back();
  mRoles.pop_back();
  // For text holding a tspan the count goes 1, 2: closing the tspan leaves 1 and returns here,
  // closing the text leaves 0 and goes on to pop the state it pushed.
  if (role == Role::Skipped) {
    --mSkipped;
    if (mSkipped > 0 || mStates.size() <= 1) {
      return true; // an element inside a skipped one pushed no state
    }
  }
  if (role == Role::NonRendering || role == Role::Gradient) {
    --mNonRendering;
  }
  if (role == Role::Gradient) {
    mCurrentGradient = nullptr;
  }
  if (mStates.size() > 1) {
    mStates.pop_back();
  }
  return true;
}

// May be called once, as it releases the store. Gradients are looked up here because by now every
// definition has been read.
NSVGimage* Document::finish() {
  if (mFailed) {
    return nullptr;
  }
  // The image's size: the document's, else the view box (in rootSvg), else
  // the shapes' bounds, then the shapes moved to begin at the origin.
  double minX = HUGE_VAL, minY = HUGE_VAL, maxX = -HUGE_VAL, maxY = -HUGE_VAL;
  for (NSVGshape* sh = mStore->shapes; sh; sh = sh->next) {
    for (NSVGpath* p = sh->paths; p; p = p->next) {
      minX = std::min(minX, double(p->bounds[0]));
      minY = std::min(minY, double(p->bounds[1]));
      maxX = std::max(maxX, double(p->bounds[2]));
      maxY = std::max(maxY, double(p->bounds[3]));
    }
  }
  // False when there is no shape, as the limits are still inverted; a missing size then stays 0.
  const bool haveBounds = minX <= maxX && minY <= maxY;
  double width = mWidth, height = mHeight, shiftX = 0, shiftY = 0;
  // Shapes are shifted only when both sizes are missing. Bounds from (10, 20) to (110, 70) then
  // give 100 by 50 and a shift of (-10, -20); with height 80 alone, the width is 110 and nothing
  // moves.
  if (width <= 0 && haveBounds) {
    shiftX = mHeight > 0 ? 0 : -minX;
    width = mHeight > 0 ? maxX : maxX - minX;
  }
  if (height <= 0 && haveBounds) {
    shiftY = mWidth > 0 ? 0 : -minY;
    height = mWidth > 0 ? maxY : maxY - minY;
  }
  // The shift is in px and so must act before the scale to the output unit.
  const Affine post = Affine::scaling(mOutputScale, mOutputScale) * Affine::translate(shiftX, shiftY);
  const bool moves = mOutputScale != 1 || shiftX != 0 || shiftY != 0; // pixels at the origin stay as they are
  for (PendingShape& ps : mPending) {
    NSVGshape& sh = *ps.shape;
    resolvePaint(sh.fill, ps.fill, ps.fillOpacity, ps, post);
    resolvePaint(sh.stroke, ps.stroke, ps.strokeOpacity, ps, post);
    // A width has no position, so it takes the scale without the shift.
    sh.strokeWidth = float(sh.strokeWidth * mOutputScale);
    // The final placement is a positive scale and a shift: bounds map as points.
    double sb[4] = {HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    for (NSVGpath* p = sh.paths; p; p = p->next) {
      for (int i = 0; i < p->npts && moves; ++i) {
        double x = p->pts[i * 2], y = p->pts[i * 2 + 1];
        post.apply(x, y);
        p->pts[i * 2] = float(x);
        p->pts[i * 2 + 1] = float(y);
      }
      double b0 = p->bounds[0], b1 = p->bounds[1], b2 = p->bounds[2], b3 = p->bounds[3];
      post.apply(b0, b1);
      post.apply(b2, b3);
      p->bounds[0] = float(b0);
      p->bounds[1] = float(b1);
      p->bounds[2] = float(b2);
      p->bounds[3] = float(b3);
      sb[0] = std::min(sb[0], b0);
      sb[1] = std::min(sb[1], b1);
      sb[2] = std::max(sb[2], b2);
      sb[3] = std::max(sb[3], b3);
    }
    // These are finite because each pending shape has at least one path.
    for (int k = 0; k < 4; ++k) {
      sh.bounds[k] = float(sb[k]);
    }
  }
  width *= mOutputScale;
  height *= mOutputScale;
  mStore->width = std::isfinite(width) && width > 0 && width < 1e30 ? float(width) : 0.0f;
  mStore->height = std::isfinite(height) && height > 0 && height < 1e30 ? float(height) : 0.0f;
  // Ownership passes to the caller, who frees the image with nsvgDelete. The shapes, paths, points
  // and gradients it links to live in the same store.
  return mStore.release();
}

} // namespace

} // namespace platform::svg

NSVGimage* nsvgParse(char* input, const char* units, float dpi) {
  if (!input) {
    return nullptr;
  }
  // Looks at one byte more than the limit, which is enough to tell an oversized text without
  // running through the rest of it.
  const std::size_t size = strnlen(input, platform::svg::kMaxDocumentBytes + 1);
  if (size > platform::svg::kMaxDocumentBytes) {
    return nullptr;
  }
  platform::svg::Document doc(units, dpi);
  if (!platform::svg::scanXml(std::string_view(input, size), doc) || doc.failed()) {
    return nullptr;
  }
  return doc.finish();
}

NSVGimage* nsvgParseFromFile(const char* filename, const char* units, float dpi) {
  if (!filename) {
    return nullptr;
  }
  // Opened without waiting: a pipe or device is refused, not read.
  std::string text;
  if (platform::os::readRegularFile(filename, platform::svg::kMaxDocumentBytes, text) != 0) {
    return nullptr;
  }
  // The text ends at its first zero byte, so anything after one inside the file is not parsed.
  return nsvgParse(text.data(), units, dpi);
}
