// Controls bound to the model objects a skin element names: the binding is
// queued with the model factory and runs when the model links; the skin
// model disconnects the control.
#include <string>

#include "Wicker/AppEngine/CSkinUIElementsHandler.h"
#include "Wicker/AppEngine/ISkinModel.h"
#include "Wicker/AppEngine/TConnectCommand.h"
#include "Wicker/DataModel/Controls/CActionControl.h"
#include "Wicker/DataModel/Controls/CBaseParamViewer.h"
#include "Wicker/DataModel/Controls/CParamControl.h"
#include "Wicker/DataModel/Controls/CStringControl.h"

namespace Wicker::AppEngine {

std::string CSkinUIElementsHandler::BindingAttributeName(const char* name, const TAttributes& attributes,
                                                         const char* prefix) {
  const std::string base = prefix != nullptr ? prefix : "";
  if (std::string(name) == "action_id") {
    // "action" stands in for "action_id" and wins when both are given.
    if (attributes.GetValue((base + "action").c_str()) != nullptr)
      return base + "action";
    return base + "action_id";
  }
  return base + name;
}

namespace {
template <class TControl, class TSource>
void QueueBinding(CSkinModelFactory& factory, TControl& control, void (TControl::*connect)(TSource*),
                  const Containers::IConstNamedAttributes& attributes, const std::string& name) {
  factory.QueueLinkCommand(new TConnectCommand<TControl, TSource>(factory.GetFinder(), &control, connect,
                                                                  attributes.GetValue(name.c_str())));
  factory.GetTargetModel().AddDisconnectable(&control, false);
}
} // namespace

void CSkinUIElementsHandler::BindControl(const char* name, DataModel::Controls::CParamControl& control,
                                         const TAttributes& attributes, const char* prefix) {
  QueueBinding(mModelFactory, control, &DataModel::Controls::CParamControl::Connect, attributes,
               BindingAttributeName(name, attributes, prefix));
}

void CSkinUIElementsHandler::BindControl(const char* name, DataModel::Controls::CStringControl& control,
                                         const TAttributes& attributes, const char* prefix) {
  QueueBinding(mModelFactory, control, &DataModel::Controls::CStringControl::Connect, attributes,
               BindingAttributeName(name, attributes, prefix));
  // An edit of the string is a gesture of the skin.
  AddChildCapture(control);
}

void CSkinUIElementsHandler::BindControl(const char* name, DataModel::Controls::CActionControl& control,
                                         const TAttributes& attributes, const char* prefix) {
  QueueBinding(mModelFactory, control, &DataModel::Controls::CActionControl::Connect, attributes,
               BindingAttributeName(name, attributes, prefix));
  // A press of the button is a gesture of the skin.
  AddChildCapture(control);
}

void CSkinUIElementsHandler::BindControl(const char* name, DataModel::Controls::CParamViewer& viewer,
                                         const TAttributes& attributes, const char* prefix) {
  QueueBinding(mModelFactory, viewer, &DataModel::Controls::CParamViewer::Connect, attributes,
               BindingAttributeName(name, attributes, prefix));
}

} // namespace Wicker::AppEngine
