// A widget's drag source and drop target from its element's attributes.
#include <cctype>
#include <string>

#include "Wicker/AppEngine/AddOwnedObject.h"
#include "Wicker/AppEngine/CDragDropConnects.h"
#include "Wicker/AppEngine/CModelDragDropCaptures.h"
#include "Wicker/AppEngine/CSkinUIElementsHandler.h"
#include "Wicker/AppEngine/ISkinUI.h"

namespace Wicker::AppEngine {

namespace {

// An absent attribute reads as an empty string. Callers can then test empty() or assign the result
// without a null check, and no std::string is ever built from a null pointer.
std::string Value(const Containers::IConstNamedAttributes& attributes, const char* name) {
  const char* value = attributes.GetValue(name);
  return value != nullptr ? value : "";
}

} // namespace

// The names are ORed into a mask in which copy is 1, move is 2 and link is 4, so "Copy;link" gives
// 5. Unknown names add 0, repeated ones change nothing, and a null text gives 0.
std::uint32_t CSkinUIElementsHandler::ParseDragOperations(const char* text) {
  std::uint32_t operations = 0;
  for (std::string token : SplitList(text != nullptr ? text : "", ';')) {
    // The cast to unsigned char is needed because tolower is undefined for negative char values,
    // which bytes above 127 can be.
    for (char& c : token)
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    operations |= token == "copy" ? 1u : token == "move" ? 2u : token == "link" ? 4u : 0u;
  }
  return operations;
}

bool CSkinUIElementsHandler::ReadDragDropAttributes(GUI::IWidgetBase& widget, const TAttributes& attributes,
                                                    Graphics::I2DGraphics* dragImage) {
  ISkinModel& model = mModelFactory.GetTargetModel();
  // The gesture is made on the first call and reused afterwards, so the source and target captures
  // that this handler sets up share one.
  if (!mGesture)
    mGesture = std::make_shared<CSkinGesture>(mSkinUI->GetCapture());
  const std::string id = Value(attributes, "id");
  bool result = true;
  if (const std::string sources = Value(attributes, "drag_source_ids"); !sources.empty()) {
    auto* capture = new CModelDragSourceCapture;
    AddOwnedObject(model, capture);
    // The allowed effects are set only when the attribute is present, otherwise the capture keeps
    // its own default. A present value without a known name sets the mask to 0.
    if (const char* operations = attributes.GetValue("drag_operations"))
      capture->SetAllowedEffects(ParseDragOperations(operations));
    capture->SetDragImage(dragImage);
    capture->SetGesture(mGesture);
    auto* connect = new CDragSourcesConnect(&model, mLog, capture, &widget);
    connect->context = Value(attributes, "drag_context");
    connect->applicativeTypes = Value(attributes, "drag_applicative_types");
    connect->sourceIds = sources;
    mModelFactory.QueueLinkCommand(connect);
    // The published values need an id to be named by. Without one the drag source still works and
    // the result stays true. The getters hold the raw capture pointer, so they rely on the model,
    // which was handed the capture above, to keep it alive.
    if (!id.empty()) {
      mModelFactory.ExposeEnabled(*capture, attributes, "drag_");
      // Both are attempted, whatever the first gives.
      const bool dragging = PublishValue(
          id + ".dragging", "drag_source", "dragging", [capture] { return capture->IsDragging() ? 1.0 : 0.0; }, nullptr,
          0, 1, nullptr, 0.0, capture->GetDraggingChangedEvent());
      const bool operation = PublishValue(
          id + ".drag_operation", "drag_source", "drag_operation",
          [capture] { return double(capture->GetDragOperation()); }, nullptr, 0, 4, nullptr, 0.0,
          capture->GetDragOperationChangedEvent());
      result = dragging && operation;
    }
  }
  // Presence alone decides here, unlike for the drag source: an empty "drop_target_ids" still
  // makes a capture and queues its connection.
  if (attributes.GetValue("drop_target_ids") != nullptr) {
    auto* capture = new CModelDropTargetCapture;
    AddOwnedObject(model, capture);
    capture->SetGesture(mGesture);
    auto* connect = new CDropTargetsConnect(&model, mLog, capture, &widget);
    connect->context = Value(attributes, "drop_context");
    connect->applicativeTypes = Value(attributes, "drop_applicative_types");
    connect->targetIds = Value(attributes, "drop_target_ids");
    connect->fileTypes = Value(attributes, "drop_file_types");
    connect->pathStringIds = Value(attributes, "dropped_file_path_string_ids");
    connect->nameStringIds = Value(attributes, "dropped_file_name_string_ids");
    connect->rootPaths = Value(attributes, "dropped_file_root_paths");
    mModelFactory.QueueLinkCommand(connect);
    if (!id.empty()) {
      mModelFactory.ExposeEnabled(*capture, attributes, "drop_");
      // PublishValue stands on the left of the && so that it runs even when an earlier publication
      // has failed.
      result = PublishValue(
                   id + ".dropping", "drop_target", "dropping", [capture] { return capture->IsDropping() ? 1.0 : 0.0; },
                   nullptr, 0, 1, nullptr, 0.0, capture->GetDroppingChangedEvent()) &&
               result;
      result = PublishValue(
                   id + ".drop_operation", "drop_target", "drop_operation",
                   [capture] { return double(capture->GetDropOperation()); }, nullptr, 0, 4, nullptr, 0.0,
                   capture->GetDropOperationChangedEvent()) &&
               result;
    }
  }
  return result;
}

} // namespace Wicker::AppEngine
