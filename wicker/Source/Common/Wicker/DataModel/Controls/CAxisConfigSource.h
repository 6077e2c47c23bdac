#pragma once
// A viewer configuration as the 3-D data objects read an axis: the same
// counts, positions and change event under the names they use.

#include "Wicker/DataModel/Controls/CParamViewerConfig.h"
#include "Wicker/DataModel/GUIWidgets/I3DAxisSources.h"

namespace Wicker::DataModel::Controls {

/// Holds the configuration unowned; one thread, as the configuration.
class CAxisConfigSource : public GUIWidgets::I3DAxisConfig {
public:
  explicit CAxisConfigSource(CParamViewerConfig& config) : mConfig(config) {}

  int GetZoomedPositionsCount() const override { return mConfig.GetZoomedPositionsCount(); }
  /// The visible positions count.
  double GetPositionsCount() const override { return mConfig.GetVisiblePositionsCount(); }
  double GetRangeStartPosition(bool clamp) const override { return mConfig.GetRangeStartPosition(clamp); }
  double GetRangeEndPosition(bool clamp) const override { return mConfig.GetRangeEndPosition(clamp); }
  double GetDefaultPosition(bool clamp) const override { return mConfig.GetDefaultPosition(clamp); }
  Core::IEventProvider* GetConfigChangedEvent() override { return mConfig.GetConfigChangedEvent(); }

private:
  CParamViewerConfig& mConfig;
};

} // namespace Wicker::DataModel::Controls
