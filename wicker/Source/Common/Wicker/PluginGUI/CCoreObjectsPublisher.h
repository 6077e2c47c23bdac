#pragma once
// The plug-in core's own objects in its editor's skin model: the core's
// registration (parameters, outputs, curves, strings, the scalars) over a
// view of the skin model, so that a skin binds its controls to the core.

#include "Wicker/PluginGUI/CGUIConnections.h"

namespace Wicker::Audio::Plugin {

class CAudioPluginInternals;

/// Holds the core, which outlives every editor attached to it (the core
/// detaches its editor before it goes). The objects made belong to the
/// skin model and go with it.
class CCoreObjectsPublisher : public IPluginObjectsPublisher {
public:
  explicit CCoreObjectsPublisher(CAudioPluginInternals& core) : mCore(core) {}
  /// Only the ids the skin names; nothing for a model without timers.
  void PublishPluginObjects(AppEngine::CSkinModel& model) override;

private:
  CAudioPluginInternals& mCore;
};

} // namespace Wicker::Audio::Plugin
