#pragma once
// The controller of the surface widgets (colour maps, 3-D surfaces): it
// follows one surface (a two-variable function) and keeps x, y and z axis
// configurations on the surface description's axis descriptions.

#include "Wicker/Core/IEnable.h"
#include "Wicker/Core/TIConnect.h"
#include "Wicker/DataModel/CaptureTypes.h"
#include "Wicker/DataModel/Controls/CAxisConfigSource.h"
#include "Wicker/DataModel/Controls/TAxesViewer.h"

namespace Wicker::DataModel::Controls {

/// One thread, as the surface. Connecting announces the new surface through
/// the axes (each: axes changed, then changed), without a final event of
/// its own; disconnecting notifies nothing.
class CSurfaceViewer : public TAxesViewer<IConstCaptureSurface, 3>,
                       public IXYZViewer,
                       public GUIWidgets::I3DSurfaceSource,
                       public Core::TIConnect<IConstCaptureSurface>,
                       public Core::IDisconnect {
public:
  explicit CSurfaceViewer(IConstCaptureSurface* surface = nullptr) { Connect(surface); }
  ~CSurfaceViewer() override = default;

  void Connect(IConstCaptureSurface* surface) override;
  void Disconnect() override { Connect(nullptr); }
  IConstCaptureSurface* GetSurface() const { return GetObject(); }

  CParamViewerConfig& GetXConfig() { return GetAxis(0); }
  CParamViewerConfig& GetYConfig() { return GetAxis(1); }
  CParamViewerConfig& GetZConfig() { return GetAxis(2); }
  /// axis 0, 1, 2: x, y, z.
  CParamViewerConfig& GetConfig(int axis) override { return GetAxis(static_cast<std::size_t>(axis)); }

  /// The z position of the surface at an x and a y position (each axis's
  /// value of its position, the surface's function there, the z axis's
  /// position of the result, clamped when asked); 0 without a surface.
  double GetPositionAt(double x, double y, bool clamp) const override;

  // The viewer as the 3-D surface reads it.
  GUIWidgets::I3DAxisConfig& GetXAxisConfig() override { return mXSource; }
  GUIWidgets::I3DAxisConfig& GetYAxisConfig() override { return mYSource; }
  GUIWidgets::I3DAxisConfig& GetValueAxisConfig() override { return mZSource; }
  Core::IEventProvider* GetChangedEvent() override { return TAxesViewer::GetChangedEvent(); }

private:
  CAxisConfigSource mXSource{GetAxis(0)};
  CAxisConfigSource mYSource{GetAxis(1)};
  CAxisConfigSource mZSource{GetAxis(2)};
};

} // namespace Wicker::DataModel::Controls
