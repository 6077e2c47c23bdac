/*
 * Fills the record through another record's getters, sharing its unowned pointers and taking its
 * options by value; an entry added to the interface needs its line here, or a copy keeps its
 * earlier pointer.
 */
#include "Wicker/PluginGUI/CGUIConnections.h"

namespace Wicker::Audio::Plugin {

void CGUIConnections::CopyFrom(const IPluginGUIConnections* other) {
  if (other == nullptr) {
    *this = CGUIConnections();
    return;
  }
  mHistory = other->GetHistory();
  mDefaultSettings = other->GetDefaultSettings();
  mPresets = other->GetPresetsManager();
  mDataPaths = other->GetDataPaths();
  mOptions = other->GetOptions();
  mPeriodic = other->GetPeriodicCommand();
  mMIDIController = other->GetMIDIController();
  mProduct = other->GetProductInfo();
  mState = other->GetStateObject();
  mModels = other->GetPluginModel();
}

} // namespace Wicker::Audio::Plugin
