#pragma once
// The windowless graph widgets of skins: each owns its data controller (a
// curve or surface viewer, or stand-alone axis configurations) and the
// graphics that draws it, follows the graphics' size and repaints, and
// takes no mouse input. The skin's element handler binds and configures
// them.

#include "Wicker/DataModel/Controls/CCurveViewer.h"
#include "Wicker/DataModel/Controls/CParamViewerConfig.h"
#include "Wicker/DataModel/Controls/CSurfaceViewer.h"
#include "Wicker/DataModel/ITimerProvider.h"
#include "Wicker/GUI/CLightWidget.h"
#include "Wicker/GUI/SkinWidgets/CColorScaleGraphics.h"
#include "Wicker/GUI/SkinWidgets/CCurveGraphics.h"
#include "Wicker/GUI/SkinWidgets/CGUICurveOverTimeColorMapDrawer.h"
#include "Wicker/GUI/SkinWidgets/CGUIRulerGraphics.h"
#include "Wicker/GUI/SkinWidgets/CGUISurfaceColorMapDrawer.h"
#include "Wicker/GUI/SkinWidgets/CGridGraphics.h"
#include "Wicker/GUI/SkinWidgets/CXYCurvesGraphics.h"

#include <utility>

namespace Wicker::DataModel::GUIWidgets {

/// Base of the graph widgets: T the graphics, built by the derived class
/// from its controller.
template <class TGraphics> class TGraphWidget : public GUI::CLightWidget {
public:
  ~TGraphWidget() override { DisconnectGraphics(); }
  Graphics::C2DGraphicsBase* GetGraphics() override { return &mGraphics; }
  TGraphics& GetGraph() { return mGraphics; }

protected:
  template <class... A> explicit TGraphWidget(A&&... args) : mGraphics(std::forward<A>(args)...) {
    SetMouseSensitive(false);
    ConnectGraphics();
  }

private:
  TGraphics mGraphics;
};

/// Holds a controller ahead of the graphics built on it.
template <class TController> struct TControllerHolder { TController controller; };

/// "CURVE_GRAPH".
class CGUICurveViewer : private TControllerHolder<Controls::CCurveViewer>, public TGraphWidget<CCurveGraphics> {
public:
  CGUICurveViewer() : TGraphWidget(controller) {}
  Controls::CCurveViewer& GetViewer() { return controller; }
};

/// "GRID": two stand-alone axes bound to parameter descriptions.
struct SGridAxes {
  Controls::CParamViewerConfig x;
  Controls::CParamViewerConfig y;
};
class CGUIGrid : private TControllerHolder<SGridAxes>, public TGraphWidget<CGridGraphics> {
public:
  CGUIGrid() : TGraphWidget(controller.x, controller.y) {}
  Controls::CParamViewerConfig& GetXConfig() { return controller.x; }
  Controls::CParamViewerConfig& GetYConfig() { return controller.y; }
  /// The binding targets of the element's "x_param_info_id"/"y_param_info_id".
  void ConnectXParamInfo(Objects::IConstParamInfo* info) { controller.x.SetParamInfo(info); }
  void ConnectYParamInfo(Objects::IConstParamInfo* info) { controller.y.SetParamInfo(info); }
};

/// "CURVE_GRID": the axes of a curve.
class CGUICurveGridViewer : private TControllerHolder<Controls::CCurveViewer>, public TGraphWidget<CGridGraphics> {
public:
  CGUICurveGridViewer() : TGraphWidget(controller.GetXConfig(), controller.GetYConfig()) {}
  Controls::CCurveViewer& GetViewer() { return controller; }
};

/// "RULER": a stand-alone axis.
class CGUIRuler : private TControllerHolder<Controls::CParamViewerConfig>, public TGraphWidget<CGUIRulerGraphics> {
public:
  CGUIRuler() : TGraphWidget(controller) {}
  Controls::CParamViewerConfig& GetConfig() { return controller; }
  void ConnectParamInfo(Objects::IConstParamInfo* info) { controller.SetParamInfo(info); }
};

/// "CURVE_XSCALE": a curve's x axis, horizontal.
class CGUIXCurveRuler : private TControllerHolder<Controls::CCurveViewer>, public TGraphWidget<CGUIRulerGraphics> {
public:
  CGUIXCurveRuler() : TGraphWidget(controller.GetXConfig(), 0) {}
  Controls::CCurveViewer& GetViewer() { return controller; }
};

/// "CURVE_YSCALE": a curve's y axis, vertical.
class CGUIYCurveRuler : private TControllerHolder<Controls::CCurveViewer>, public TGraphWidget<CGUIRulerGraphics> {
public:
  CGUIYCurveRuler() : TGraphWidget(controller.GetYConfig(), 1) {}
  Controls::CCurveViewer& GetViewer() { return controller; }
};

/// "COLOR_SCALE".
class CGUIColorScaleViewer : private TControllerHolder<Controls::CParamViewerConfig>,
                             public TGraphWidget<CColorScaleGraphics> {
public:
  CGUIColorScaleViewer() : TGraphWidget(controller) {}
  Controls::CParamViewerConfig& GetConfig() { return controller; }
  void ConnectParamInfo(Objects::IConstParamInfo* info) { controller.SetParamInfo(info); }
};

/// "SURFACE_COLORMAP_2DPLOT".
class CGUISurfaceColorMap : private TControllerHolder<Controls::CSurfaceViewer>,
                            public TGraphWidget<CGUISurfaceColorMapDrawer> {
public:
  CGUISurfaceColorMap() : TGraphWidget(controller) {}
  Controls::CSurfaceViewer& GetViewer() { return controller; }
};

/// "XY_CURVES_GRAPH".
struct SXYViewers {
  Controls::CCurveViewer x;
  Controls::CCurveViewer y;
};
class CXYCurvesViewer : private TControllerHolder<SXYViewers>, public TGraphWidget<CXYCurvesGraphics> {
public:
  CXYCurvesViewer() : TGraphWidget(controller.x, controller.y) {}
  Controls::CCurveViewer& GetXViewer() { return controller.x; }
  Controls::CCurveViewer& GetYViewer() { return controller.y; }
};

/// "CURVE_OVER_TIME_COLOR_MAP": ticks on the given timers (not owned; they
/// outlive the widget) every refresh period, 50 ms at first.
class CGUICurveOverTimeColorMap : private TControllerHolder<Controls::CCurveViewer>,
                                  public TGraphWidget<CGUICurveOverTimeColorMapDrawer> {
public:
  explicit CGUICurveOverTimeColorMap(ITimerProvider* timers, const IClock* clock = nullptr);
  ~CGUICurveOverTimeColorMap() override;
  Controls::CCurveViewer& GetViewer() { return controller; }
  /// Restarts the timer with the new period; nothing when unchanged.
  void SetRefreshPeriod(int ms);
  int GetRefreshPeriod() const { return mPeriodMs; }

private:
  void OnTimer() { GetGraph().Tick(); }

  ITimerProvider* mTimers;
  Core::ICommand* mTimerCommand = nullptr;
  int mPeriodMs = 0;
};

} // namespace Wicker::DataModel::GUIWidgets
