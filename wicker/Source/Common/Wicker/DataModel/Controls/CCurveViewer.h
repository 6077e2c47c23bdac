#pragma once
// The controller of the curve widgets (graphs, rulers, grids, 3-D curves):
// it follows one curve (a one-variable function) and keeps an x and a y
// axis configuration on the curve description's axis descriptions.

#include "Wicker/Core/IEnable.h"
#include "Wicker/Core/TIConnect.h"
#include "Wicker/DataModel/CaptureTypes.h"
#include "Wicker/DataModel/Controls/CAxisConfigSource.h"
#include "Wicker/DataModel/Controls/TAxesViewer.h"

namespace Wicker::DataModel::Controls {

/// One thread, as the curve. Connecting announces the new curve through
/// each axis (axes changed, then changed) and a final changed event;
/// disconnecting notifies nothing.
class CCurveViewer : public TAxesViewer<IConstCaptureCurve, 2>,
                     public IXYViewer,
                     public GUIWidgets::I3DCurveSource,
                     public Core::TIConnect<IConstCaptureCurve>,
                     public Core::IDisconnect {
public:
  explicit CCurveViewer(IConstCaptureCurve* curve = nullptr) { Connect(curve); }
  ~CCurveViewer() override = default;

  void Connect(IConstCaptureCurve* curve) override;
  void Disconnect() override { Connect(nullptr); }
  IConstCaptureCurve* GetCurve() const { return GetObject(); }

  CParamViewerConfig& GetXConfig() override { return GetAxis(0); }
  CParamViewerConfig& GetYConfig() override { return GetAxis(1); }
  const CParamViewerConfig& GetXConfig() const { return GetAxis(0); }
  const CParamViewerConfig& GetYConfig() const { return GetAxis(1); }

  /// A flag the widgets read as their orientation (vertical when set); a
  /// change notifies the axes-changed and the changed events.
  void SetDisplayFlag(bool on);
  bool GetDisplayFlag() const { return mDisplayFlag; }
  void SetVertical(bool vertical) override { SetDisplayFlag(vertical); }
  bool IsVertical() const override { return mDisplayFlag; }

  /// The y position of the curve at an x position: the x axis's value of
  /// the position, the curve's function there, the y axis's position of
  /// the result (clamped when asked); 0 without a curve.
  double GetPositionAt(double x, bool clamp) const override;

  // The viewer as the 3-D curves read it.
  GUIWidgets::I3DAxisConfig& GetXAxisConfig() override { return mXSource; }
  GUIWidgets::I3DAxisConfig& GetYAxisConfig() override { return mYSource; }
  Core::IEventProvider* GetChangedEvent() override { return TAxesViewer::GetChangedEvent(); }

private:
  bool mDisplayFlag = false;
  CAxisConfigSource mXSource{GetAxis(0)};
  CAxisConfigSource mYSource{GetAxis(1)};
};

} // namespace Wicker::DataModel::Controls
