// The graph elements of skins: RULER, COLOR_SCALE, GRID, CURVE_GRAPH,
// XY_CURVES_GRAPH, CURVE_GRID, CURVE_XSCALE, CURVE_YSCALE,
// SURFACE_COLORMAP_2DPLOT and CURVE_OVER_TIME_COLOR_MAP. Each opens its
// style scope, makes its graph widget, binds it to the parameter
// descriptions, curve or surface it names (when the model links), reads its
// axes and drawing attributes, publishes its values under "id" and places
// it as a light widget. The end is EndWidget's.

#include <cmath>
#include <string>

#include "Wicker/AppEngine/AttributeReaders.h"
#include "Wicker/AppEngine/AttributeVocabularies.h"
#include "Wicker/AppEngine/CSkinUIElementsHandler.h"
#include "Wicker/AppEngine/ISkinModel.h"
#include "Wicker/AppEngine/TConnectCommand.h"
#include "Wicker/DataModel/TCaptureValueWrapper.h"
#include "Wicker/GUI/SkinWidgets/CGUIGraphWidgets.h"
#include "Wicker/GUI/SkinWidgets/GraphSampling.h"

namespace Wicker::AppEngine {

using namespace DataModel::GUIWidgets;
namespace Controls = DataModel::Controls;

namespace {

int RoundHalfAway(double v) {
  return static_cast<int>(v < 0 ? v - 0.5 : v + 0.5);
}

Graphics::CByteColor Byte(CRGBColor c) {
  return {c.red, c.green, c.blue};
}

HSVColorGradient::TRGB Triple(CRGBColor c) {
  return {c.red, c.green, c.blue};
}

/// The "id" when present and not empty, else null.
const char* NonEmptyId(const Containers::IConstNamedAttributes& attributes) {
  // An empty id counts as none, because the published names are built as id, dot, value name and
  // would otherwise begin with the dot.
  const char* id = attributes.GetValue("id");
  return id != nullptr && *id != 0 ? id : nullptr;
}

/// "anti_alias": on unless "false"; "anti_alias_mode": 4 for "fast", else 6.
bool ReadAntiAlias(const Containers::IConstNamedAttributes& attributes) {
  return !AttributeEquals(attributes, "anti_alias", "false");
}
int ReadAntiAliasMode(const Containers::IConstNamedAttributes& attributes) {
  return AttributeEquals(attributes, "anti_alias_mode", "fast") ? 4 : 6;
}

} // namespace

// Each row ties an element name to its start method and to the shared EndWidget. A start method
// must therefore open the style scope and the widget levels that EndWidget closes, which the
// methods below do through StartElementScope and AddLightWidget.
void CSkinUIElementsHandler::AddGraphRows(std::vector<SRow>& rows) {
  using H = CSkinUIElementsHandler;
  rows.push_back({"RULER", &H::StartRuler, &H::EndWidget});
  rows.push_back({"COLOR_SCALE", &H::StartColorScale, &H::EndWidget});
  rows.push_back({"GRID", &H::StartGrid, &H::EndWidget});
  rows.push_back({"CURVE_GRAPH", &H::StartCurveGraph, &H::EndWidget});
  rows.push_back({"XY_CURVES_GRAPH", &H::StartXYCurvesGraph, &H::EndWidget});
  rows.push_back({"CURVE_GRID", &H::StartCurveGrid, &H::EndWidget});
  rows.push_back({"CURVE_XSCALE", &H::StartCurveXScale, &H::EndWidget});
  rows.push_back({"CURVE_YSCALE", &H::StartCurveYScale, &H::EndWidget});
  rows.push_back({"SURFACE_COLORMAP_2DPLOT", &H::StartSurfaceColormap2DPlot, &H::EndWidget});
  rows.push_back({"CURVE_OVER_TIME_COLOR_MAP", &H::StartCurveOverTimeColorMap, &H::EndWidget});
}

// The fallback makes the trip through CRGBColor because the attribute reader works in that type.
// Its three channels come back unchanged when it is used.
Graphics::CByteColor CSkinUIElementsHandler::ReadGraphColor(const TAttributes& attributes, const char* name,
                                                            Graphics::CByteColor fallback) const {
  return Byte(GetColorAttribute(attributes, name, CRGBColor{fallback.red, fallback.green, fallback.blue}));
}

// The current text color is packed with red in the lowest byte: 0x332211 gives red 0x11, green
// 0x22 and blue 0x33. Bits above the third byte are dropped.
Graphics::CByteColor CSkinUIElementsHandler::CurrentTextByteColor() const {
  const unsigned c = GetCurrentTextColor();
  return {static_cast<unsigned char>(c & 0xff), static_cast<unsigned char>((c >> 8) & 0xff),
          static_cast<unsigned char>((c >> 16) & 0xff)};
}

// The command keeps the viewer's address until the model links, so the viewer has to live at least
// that long. Passing false leaves its ownership with the widget it is a part of; the model only
// disconnects it.
void CSkinUIElementsHandler::ConnectCurveViewer(Controls::CCurveViewer& viewer, const TAttributes& attributes,
                                                const char* name) {
  mModelFactory.QueueLinkCommand(new TConnectCommand<Controls::CCurveViewer, DataModel::IConstCaptureCurve>(
      mModelFactory.GetFinder(), &viewer, &Controls::CCurveViewer::Connect, attributes.GetValue(name)));
  mModelFactory.GetTargetModel().AddDisconnectable(&viewer, false);
}

// The message names the element and the attribute; the capped figure is the
// caller's, so the attributes themselves are not read here.
void CSkinUIElementsHandler::WarnOfCappedSamples(const TAttributes&, const char* name, double samples) {
  // A figure exactly at the bound gives no warning. This method only logs: the value the caller
  // hands to its graph is not changed here.
  if (samples <= kMaxSamplesPerAxis)
    return;
  mModelFactory.Log(Core::IMessageLog::kWarning, std::string(mParser->GetCurrentElementName()) + ", " + name +
                                                     " asks for more samples than a graph computes (at most " +
                                                     std::to_string(kMaxSamplesPerAxis) + " per axis, 4 per pixel)");
}

// Without an id there is nothing to publish under, which counts as success. The getters are called
// later, whenever the values are read, so what they refer to must outlive this call.
bool CSkinUIElementsHandler::PublishExtraPixels(const TAttributes& attributes, std::function<double()> x,
                                                std::function<double()> y, Core::IEventProvider* changed) {
  const char* id = NonEmptyId(attributes);
  if (id == nullptr)
    return true;
  const std::string base = std::string(id) + ".";
  // Whole pixels, never below 0: the zoom is at least 1.
  auto whole = [](std::function<double()> f) { return [f] { return std::trunc(f()); }; };
  // Both publications are made before their results are combined, so a failure for x does not keep
  // y from being published. No setter is passed for either value.
  const bool a = PublishValue(base + "x_extra_pixels", "graph", "x_extra_pixels", whole(x), nullptr, 0, 2147483647,
                              nullptr, std::numeric_limits<double>::quiet_NaN(), changed);
  const bool b = PublishValue(base + "y_extra_pixels", "graph", "y_extra_pixels", whole(y), nullptr, 0, 2147483647,
                              nullptr, std::numeric_limits<double>::quiet_NaN(), changed);
  return a && b;
}

// Shared last step of the graph elements other than RULER. An absent or negative size becomes 0
// with its automatic flag set, a given one is cut to kMaxExtent. The graphics take pixels while
// AddLightWidget takes skin units: at scale 1.5 a width of 100 sets 150 pixels on the graphics and
// passes 100 on.
bool CSkinUIElementsHandler::PlaceGraphWidget(GUI::CLightWidget* widget, const TAttributes& attributes, bool result) {
  const int width = GetIntAttribute(attributes, "width", -1);
  const int height = GetIntAttribute(attributes, "height", -1);
  const int w = width < 0 ? 0 : std::min(width, kMaxExtent), h = height < 0 ? 0 : std::min(height, kMaxExtent);
  const double scale = GetPixelScale();
  widget->GetGraphics()->SetSize(Core::C2DSize(RoundHalfAway(w * scale), RoundHalfAway(h * scale)));
  // AddLightWidget comes first in the && so that the widget is placed, and its levels opened for
  // EndWidget, even when an earlier step has failed.
  return AddLightWidget(widget, attributes, false, w, h, width < 0, height < 0, true, false) && result;
}

// The ruler does its own placing instead of using PlaceGraphWidget, because its missing height
// comes from the label text. Font, number format, alignment and margin must therefore all be set
// before the natural size is taken.
bool CSkinUIElementsHandler::StartRuler(const TAttributes& attributes) {
  // The scope is opened first because the defaults read further down, such as the current text
  // color, depend on the style in force.
  StartElementScope(attributes);
  auto* widget = new CGUIRuler;
  mModelFactory.QueueLinkCommand(new TConnectCommand<CGUIRuler, DataModel::Objects::IConstParamInfo>(
      mModelFactory.GetFinder(), widget, &CGUIRuler::ConnectParamInfo, attributes.GetValue("param_info_id")));
  mModelFactory.GetTargetModel().AddDisconnectable(&widget->GetConfig(), false);
  bool result = ReadParamViewerConfig(widget->GetConfig(), attributes, nullptr);
  CGUIRulerGraphics& g = widget->GetGraph();
  mModelFactory.ReadValueFormat(g.GetTextViewer().GetViewer().GetTextConverter().GetNumberSettings(), attributes);
  result = ReadTextAttributes(g.GetTextDrawer(), attributes) && result;
  g.SetColor(ReadGraphColor(attributes, "color", CurrentTextByteColor()));
  const bool vertical = AttributeEquals(attributes, "orientation", "vertical");
  // The options are copied after ReadTextAttributes has filled them, changed in one field and
  // written back whole. Copying them earlier would overwrite what the attributes set.
  Graphics::CTextOptions options = g.GetTextDrawer().GetTextOptions();
  // Only the alignment across the ruler's axis gets a default of its own here, and only when its
  // attribute is absent. A given "text_h_align" or "text_v_align" stays as it was read.
  if (vertical) {
    g.SetOrientation(1);
    if (attributes.GetValue("text_h_align") == nullptr)
      options.horizontalAlignment = 2;
  } else if (attributes.GetValue("text_v_align") == nullptr) {
    options.verticalAlignment = 0;
  }
  g.GetTextDrawer().SetTextOptions(options);
  const int margin = GetIntAttribute(attributes, "margin", 0);
  // The margin of the ruler's own direction wins over the general "margin", which in turn defaults
  // to 0. It is scaled to pixels: 5 at scale 1.5 is 7.5 and rounds to 8.
  g.SetMargin(RoundHalfAway(GetIntAttribute(attributes, vertical ? "v_margin" : "h_margin", margin) * GetPixelScale()));
  // Centering follows the alignment along the axis, so a vertical ruler looks at "text_v_align"
  // and a horizontal one at "text_h_align".
  g.SetCentered(AttributeEquals(attributes, vertical ? "text_v_align" : "text_h_align", "center"));
  // This has to run after the text and margin settings and before GetSize, which supplies the
  // natural size.
  g.UpdateSize();
  // The natural size is one label's height; the width follows the cell
  // unless given.
  const double scale = GetPixelScale();
  const Core::C2DSize natural = g.GetSize();
  const int width = GetIntAttribute(attributes, "width", -1), height = GetIntAttribute(attributes, "height", -1);
  // A missing size is the natural one taken back to skin units: 18 pixels at scale 1.5 give 12. A
  // scale that is not positive gives 0 instead of a division by zero.
  const int w = width >= 0 ? std::min(width, kMaxExtent) : (scale > 0 ? RoundHalfAway(natural.GetWidth() / scale) : 0);
  const int h =
      height >= 0 ? std::min(height, kMaxExtent) : (scale > 0 ? RoundHalfAway(natural.GetHeight() / scale) : 0);
  // The pixels are worked out again from the rounded skin units, so they may differ slightly from
  // the natural size: 16 pixels at scale 1.5 become 11 units and then 17 pixels.
  g.SetSize(Core::C2DSize(RoundHalfAway(w * scale), RoundHalfAway(h * scale)));
  // Only the width can be automatic. The height is passed as fixed even when it was not given,
  // since it then holds the natural height found above.
  return AddLightWidget(widget, attributes, false, w, h, width < 0, false, true, false) && result;
}

bool CSkinUIElementsHandler::StartColorScale(const TAttributes& attributes) {
  StartElementScope(attributes);
  auto* widget = new CGUIColorScaleViewer;
  mModelFactory.QueueLinkCommand(new TConnectCommand<CGUIColorScaleViewer, DataModel::Objects::IConstParamInfo>(
      mModelFactory.GetFinder(), widget, &CGUIColorScaleViewer::ConnectParamInfo,
      attributes.GetValue("param_info_id")));
  mModelFactory.GetTargetModel().AddDisconnectable(&widget->GetConfig(), false);
  const bool result = ReadParamViewerConfig(widget->GetConfig(), attributes, nullptr);
  CColorScaleGraphics& g = widget->GetGraph();
  // With neither color given the scale runs from black to white.
  g.SetLowColor(Triple(GetColorAttribute(attributes, "low_color", CRGBColor{0, 0, 0})));
  g.SetHighColor(Triple(GetColorAttribute(attributes, "high_color", CRGBColor{255, 255, 255})));
  if (AttributeEquals(attributes, "orientation", "vertical"))
    g.SetOrientation(1);
  return PlaceGraphWidget(widget, attributes, result);
}

// Shared by GRID and CURVE_GRID. The subdivision color falls back to the main color, which itself
// falls back to the current text color. The origin color is left to the callers, because their
// fallbacks differ.
bool CSkinUIElementsHandler::ReadGridPens(CGridGraphics& g, const TAttributes& attributes, bool widths) {
  const Graphics::CByteColor color = ReadGraphColor(attributes, "color", CurrentTextByteColor());
  g.SetColor(color);
  g.SetPenStyle(ReadPenStyle(attributes, "pen_style"));
  g.SetOriginPenStyle(ReadPenStyle(attributes, "origin_pen_style"));
  g.SetSubdivColor(ReadGraphColor(attributes, "subdiv_color", color));
  g.SetSubdivPenStyle(ReadPenStyle(attributes, "subdiv_pen_style"));
  g.SetXSubdivCount(GetIntAttribute(attributes, "x_subdiv_count", 0));
  g.SetYSubdivCount(GetIntAttribute(attributes, "y_subdiv_count", 0));
  // A caller passing false keeps the line widths the graphics already have, and the width
  // attributes are not read.
  if (!widths)
    return true;
  const double scale = GetPixelScale();
  // The main width is kept unscaled because it is also the default of the other two, which are
  // scaled on their own lines. With only "line_width" 2 at scale 1.5, all three come to 3; a
  // scaled default would be multiplied twice.
  const double width = GetDoubleAttribute(attributes, "line_width", 1.0);
  g.SetLineWidth(width * scale);
  g.SetOriginLineWidth(GetDoubleAttribute(attributes, "origin_line_width", width) * scale);
  g.SetSubdivLineWidth(GetDoubleAttribute(attributes, "subdiv_line_width", width) * scale);
  return true;
}

// Each axis is bound on its own, so a grid may follow one parameter only. The test is for
// presence: an empty id still counts as given and queues a connection.
bool CSkinUIElementsHandler::StartGrid(const TAttributes& attributes) {
  StartElementScope(attributes);
  auto* widget = new CGUIGrid;
  CGridGraphics& g = widget->GetGraph();
  const char* xId = attributes.GetValue("x_param_info_id");
  const char* yId = attributes.GetValue("y_param_info_id");
  using TBind = TConnectCommand<CGUIGrid, DataModel::Objects::IConstParamInfo>;
  if (xId != nullptr) {
    mModelFactory.QueueLinkCommand(new TBind(mModelFactory.GetFinder(), widget, &CGUIGrid::ConnectXParamInfo, xId));
    mModelFactory.GetTargetModel().AddDisconnectable(&widget->GetXConfig(), false);
    ReadParamViewerConfig(widget->GetXConfig(), attributes, "x_");
  } else {
    // An axis without a parameter has nothing to place its lines by, so they are hidden and its
    // "x_" attributes are not read.
    g.SetXLinesVisible(false);
  }
  if (yId != nullptr) {
    mModelFactory.QueueLinkCommand(new TBind(mModelFactory.GetFinder(), widget, &CGUIGrid::ConnectYParamInfo, yId));
    mModelFactory.GetTargetModel().AddDisconnectable(&widget->GetYConfig(), false);
    ReadParamViewerConfig(widget->GetYConfig(), attributes, "y_");
  } else {
    g.SetYLinesVisible(false);
  }
  // This is only a warning: the grid is still built, published and placed, with the lines of both
  // axes hidden.
  if (xId == nullptr && yId == nullptr)
    mModelFactory.Log(Core::IMessageLog::kWarning, std::string(mParser->GetCurrentElementName()) +
                                                       ", not connected to any parameter information (x or y)");
  ReadGridPens(g, attributes, true);
  // The origin lines take "origin_color", then "color", then the current text color.
  g.SetOriginColor(
      ReadGraphColor(attributes, "origin_color", ReadGraphColor(attributes, "color", CurrentTextByteColor())));
  // The lambdas here and below capture g, a reference into the widget on the heap and not to a
  // local object. They stay valid after this method returns, for as long as the widget lives.
  bool result = PublishExtraPixels(
      attributes, [&g] { return g.GetXExtraPixels(); }, [&g] { return g.GetYExtraPixels(); },
      g.GetValuesChangedEvent());
  if (const char* id = NonEmptyId(attributes)) {
    const std::string base = std::string(id) + ".";
    // The setter takes a double, as the published values are doubles. A value that ParamToInt
    // cannot convert is ignored and the old count stays.
    result = PublishValue(
                 base + "x_subdiv_count", "grid", "x_subdiv_count", [&g] { return double(g.GetXSubdivCount()); },
                 [&g](double v) {
                   if (int n = 0; DataModel::ParamToInt(v, n))
                     g.SetXSubdivCount(n);
                 },
                 0, 2147483647) &&
             result;
    result = PublishValue(
                 base + "y_subdiv_count", "grid", "y_subdiv_count", [&g] { return double(g.GetYSubdivCount()); },
                 [&g](double v) {
                   if (int n = 0; DataModel::ParamToInt(v, n))
                     g.SetYSubdivCount(n);
                 },
                 0, 2147483647) &&
             result;
  }
  return PlaceGraphWidget(widget, attributes, result);
}

// One viewer serves both axes of the graph: it is bound to the curve, and its two configurations
// are read without a prefix.
bool CSkinUIElementsHandler::StartCurveGraph(const TAttributes& attributes) {
  StartElementScope(attributes);
  auto* widget = new CGUICurveViewer;
  ConnectCurveViewer(widget->GetViewer(), attributes, "curve_id");
  bool result = ReadXYViewerConfigs(widget->GetViewer(), attributes, nullptr);
  CCurveGraphics& g = widget->GetGraph();
  g.SetColor(ReadGraphColor(attributes, "color", CurrentTextByteColor()));
  g.SetPenStyle(ReadPenStyle(attributes, "pen_style"));
  g.SetGraphStyle(ReadGraphStyle(attributes));
  g.SetAntiAlias(ReadAntiAlias(attributes));
  g.SetAntiAliasMode(ReadAntiAliasMode(attributes));
  const double rate = GetDoubleAttribute(attributes, "sample_rate", 1.0);
  // The rate is per pixel but the warning compares with the bound per axis, so it is converted
  // first. With 4 per pixel, a rate of 4 gives exactly the bound and no warning, while 5 gives
  // 1.25 times the bound and warns.
  WarnOfCappedSamples(attributes, "sample_rate", rate * kMaxSamplesPerAxis / kMaxSamplesPerPixel);
  // The rate goes to the graphics as it was read, also after a warning.
  g.SetSampleRate(float(rate));
  g.SetLineWidth(GetDoubleAttribute(attributes, "line_width", 1.0) * GetPixelScale());
  result = PublishExtraPixels(
               attributes, [&g] { return g.GetXExtraPixels(); }, [&g] { return g.GetYExtraPixels(); },
               g.GetValuesChangedEvent()) &&
           result;
  // Antialiasing can be changed after the build through this value. The antialiasing mode is not
  // published and stays as the attribute set it.
  if (const char* id = NonEmptyId(attributes))
    result = PublishValue(
                 std::string(id) + ".anti_alias", "graph", "anti_alias", [&g] { return g.GetAntiAlias() ? 1.0 : 0.0; },
                 [&g](double v) { g.SetAntiAlias(DataModel::ParamToBool(v)); }, 0, 1) &&
             result;
  return PlaceGraphWidget(widget, attributes, result);
}

// Two curves are bound here, one for each coordinate. Each has its own viewer, so each viewer has
// an x and a y configuration of its own, told apart by the prefixes "x_curve." and "y_curve.".
bool CSkinUIElementsHandler::StartXYCurvesGraph(const TAttributes& attributes) {
  StartElementScope(attributes);
  auto* widget = new CXYCurvesViewer;
  ConnectCurveViewer(widget->GetXViewer(), attributes, "x_curve_id");
  ConnectCurveViewer(widget->GetYViewer(), attributes, "y_curve_id");
  bool result = ReadXYViewerConfigs(widget->GetXViewer(), attributes, "x_curve.");
  // The read stands before the && so that the second curve's attributes are taken even if the
  // first's failed.
  result = ReadXYViewerConfigs(widget->GetYViewer(), attributes, "y_curve.") && result;
  CXYCurvesGraphics& g = widget->GetGraph();
  g.SetColor(ReadGraphColor(attributes, "color", CurrentTextByteColor()));
  g.SetPenStyle(ReadPenStyle(attributes, "pen_style"));
  // Only "curve" selects the joined style; an absent or unknown value gives dots.
  g.SetGraphStyle(AttributeEquals(attributes, "graph_style", "curve") ? kXYCurve : kXYDots);
  g.SetAntiAlias(ReadAntiAlias(attributes));
  g.SetAntiAliasMode(ReadAntiAliasMode(attributes));
  g.SetLineWidth(GetFloatAttribute(attributes, "line_width", 1.0f) * GetPixelScale());
  const int count = GetIntAttribute(attributes, "positions_count", 1024);
  // The count is already a figure per axis, so it goes to the check without the conversion a
  // sample rate needs.
  WarnOfCappedSamples(attributes, "positions_count", count);
  g.SetPositionsCount(count);
  result =
      PublishExtraPixels(
          attributes, [&g] { return g.GetXExtraPixels(); }, [&g] { return g.GetYExtraPixels(); }, g.GetExtentEvent()) &&
      result;
  if (const char* id = NonEmptyId(attributes)) {
    const std::string base = std::string(id) + ".";
    result = PublishValue(
                 base + "anti_alias", "graph", "anti_alias", [&g] { return g.GetAntiAlias() ? 1.0 : 0.0; },
                 [&g](double v) { g.SetAntiAlias(DataModel::ParamToBool(v)); }, 0, 1) &&
             result;
    // The style is published as its number, and the setter passes on whatever integer it gets. The
    // bounds 0 and 1 are given to PublishValue and are not tested here.
    result = PublishValue(
                 base + "graph_style", "xy_graph", "graph_style", [&g] { return double(g.GetGraphStyle()); },
                 [&g](double v) {
                   if (int n = 0; DataModel::ParamToInt(v, n))
                     g.SetGraphStyle(n);
                 },
                 0, 1) &&
             result;
    // A script may write any count: the drawing holds it to the bound.
    result =
        PublishValue(
            base + "positions_count", "xy_graph", "positions_count", [&g] { return double(g.GetPositionsCount()); },
            [&g](double v) {
              if (int n = 0; DataModel::ParamToInt(v, n))
                g.SetPositionsCount(n);
            },
            0, 2147483647) &&
        result;
  }
  return PlaceGraphWidget(widget, attributes, result);
}

// The grid is laid out from a curve's axes instead of from parameter descriptions, so one
// connection covers both directions and no lines are hidden here.
bool CSkinUIElementsHandler::StartCurveGrid(const TAttributes& attributes) {
  StartElementScope(attributes);
  auto* widget = new CGUICurveGridViewer;
  ConnectCurveViewer(widget->GetViewer(), attributes, "curve_id");
  bool result = ReadXYViewerConfigs(widget->GetViewer(), attributes, nullptr);
  CGridGraphics& g = widget->GetGraph();
  // False leaves out the line widths, so "line_width" and its variants have no effect on this
  // element.
  ReadGridPens(g, attributes, false);
  // Unlike in GRID, a missing "origin_color" goes straight to the current text color, even when
  // "color" is given.
  g.SetOriginColor(ReadGraphColor(attributes, "origin_color", CurrentTextByteColor()));
  result = PublishExtraPixels(
               attributes, [&g] { return g.GetXExtraPixels(); }, [&g] { return g.GetYExtraPixels(); },
               g.GetValuesChangedEvent()) &&
           result;
  return PlaceGraphWidget(widget, attributes, result);
}

// Does the common work of CURVE_XSCALE and CURVE_YSCALE. The ruler's graphics and its viewer are
// passed separately because the two widget types differ. Both axes' attributes are read whichever
// direction is drawn; vertical only picks the margin and alignment attributes.
bool CSkinUIElementsHandler::ReadCurveScale(CGUIRulerGraphics& g, Controls::CCurveViewer& viewer,
                                            const TAttributes& attributes, bool vertical) {
  ConnectCurveViewer(viewer, attributes, "curve_id");
  const bool result = ReadXYViewerConfigs(viewer, attributes, nullptr);
  mModelFactory.ReadValueFormat(g.GetTextViewer().GetViewer().GetTextConverter().GetNumberSettings(), attributes);
  // The current font (and the text attributes' defaults) for the labels.
  ReadTextAttributes(g.GetTextDrawer(), attributes);
  g.SetColor(ReadGraphColor(attributes, "color", CurrentTextByteColor()));
  // In skin pixels at every zoom: these margins are not scaled.
  g.SetMargin(GetIntAttribute(attributes, vertical ? "v_margin" : "h_margin", 0));
  g.SetCentered(AttributeEquals(attributes, vertical ? "text_v_align" : "text_h_align", "center"));
  return result;
}

bool CSkinUIElementsHandler::StartCurveXScale(const TAttributes& attributes) {
  StartElementScope(attributes);
  auto* widget = new CGUIXCurveRuler;
  const bool result = ReadCurveScale(widget->GetGraph(), widget->GetViewer(), attributes, false);
  // With no size given both directions are automatic. The label height is not used as it is for
  // RULER.
  return PlaceGraphWidget(widget, attributes, result);
}

bool CSkinUIElementsHandler::StartCurveYScale(const TAttributes& attributes) {
  StartElementScope(attributes);
  auto* widget = new CGUIYCurveRuler;
  const bool result = ReadCurveScale(widget->GetGraph(), widget->GetViewer(), attributes, true);
  return PlaceGraphWidget(widget, attributes, result);
}

// The surface viewer has three axes, so its attributes go through the XYZ reader. The connection
// is queued here directly, because ConnectCurveViewer takes curve viewers only.
bool CSkinUIElementsHandler::StartSurfaceColormap2DPlot(const TAttributes& attributes) {
  StartElementScope(attributes);
  auto* widget = new CGUISurfaceColorMap;
  mModelFactory.QueueLinkCommand(new TConnectCommand<Controls::CSurfaceViewer, DataModel::IConstCaptureSurface>(
      mModelFactory.GetFinder(), &widget->GetViewer(), &Controls::CSurfaceViewer::Connect,
      attributes.GetValue("surface_id")));
  mModelFactory.GetTargetModel().AddDisconnectable(&widget->GetViewer(), false);
  bool result = ReadXYZViewerConfigs(widget->GetViewer(), attributes, nullptr);
  CGUISurfaceColorMapDrawer& g = widget->GetGraph();
  g.SetLowColor(Triple(GetColorAttribute(attributes, "low_color", CRGBColor{0, 0, 0})));
  g.SetHighColor(Triple(GetColorAttribute(attributes, "high_color", CRGBColor{255, 255, 255})));
  g.SetAntiAlias(ReadAntiAlias(attributes));
  if (AttributeEquals(attributes, "orientation", "vertical"))
    g.SetOrientation(1);
  const float density = GetFloatAttribute(attributes, "sample_rate", 1.0f);
  // The density is widened to double before the multiplication, so the converted figure is not
  // rounded to float precision. The conversion is the one CURVE_GRAPH uses for its rate.
  WarnOfCappedSamples(attributes, "sample_rate", double(density) * kMaxSamplesPerAxis / kMaxSamplesPerPixel);
  g.SetDensity(density);
  result =
      PublishExtraPixels(
          attributes, [&g] { return g.GetXExtraPixels(); }, [&g] { return g.GetYExtraPixels(); }, g.GetExtentEvent()) &&
      result;
  return PlaceGraphWidget(widget, attributes, result);
}

// The widget is given the target model's timer provider when it is made, since this map shows a
// curve over time. The time axis has no attributes with a prefix; its length comes from
// "duration_ms".
bool CSkinUIElementsHandler::StartCurveOverTimeColorMap(const TAttributes& attributes) {
  StartElementScope(attributes);
  auto* widget = new CGUICurveOverTimeColorMap(mModelFactory.GetTargetModel().GetTimerProvider());
  ConnectCurveViewer(widget->GetViewer(), attributes, "curve_id");
  // The curve's input axis takes "y_", its value "z_".
  bool result = ReadParamViewerConfig(widget->GetViewer().GetXConfig(), attributes, "y_");
  // The read comes before the && so that the "z_" attributes are applied even when reading the
  // "y_" ones failed.
  result = ReadParamViewerConfig(widget->GetViewer().GetYConfig(), attributes, "z_") && result;
  CGUICurveOverTimeColorMapDrawer& g = widget->GetGraph();
  g.SetLowColor(Triple(GetColorAttribute(attributes, "low_color", CRGBColor{0, 0, 0})));
  g.SetHighColor(Triple(GetColorAttribute(attributes, "high_color", CRGBColor{255, 255, 255})));
  g.SetAntiAlias(ReadAntiAlias(attributes));
  if (AttributeEquals(attributes, "orientation", "vertical"))
    g.SetOrientation(1);
  // Without the attribute the map covers 5000 ms, which is five seconds.
  g.SetDurationMs(GetIntAttribute(attributes, "duration_ms", 5000));
  // The map runs unless the attribute is "true". This is only the starting state, as the value
  // published below can change it later.
  g.SetPaused(AttributeEquals(attributes, "paused", "true"));
  const float density = GetFloatAttribute(attributes, "sample_rate", 1.0f);
  WarnOfCappedSamples(attributes, "sample_rate", double(density) * kMaxSamplesPerAxis / kMaxSamplesPerPixel);
  g.SetDensity(density);
  result =
      PublishExtraPixels(
          attributes, [&g] { return g.GetXExtraPixels(); }, [&g] { return g.GetYExtraPixels(); }, g.GetExtentEvent()) &&
      result;
  // The pause state can be read and written under the id. The duration and the colors are not
  // published, so they stay as the attributes set them.
  if (const char* id = NonEmptyId(attributes))
    result = PublishValue(
                 std::string(id) + ".paused", "color_map", "paused", [&g] { return g.IsPaused() ? 1.0 : 0.0; },
                 [&g](double v) { g.SetPaused(DataModel::ParamToBool(v)); }, 0, 1) &&
             result;
  return PlaceGraphWidget(widget, attributes, result);
}

} // namespace Wicker::AppEngine
