/*
 * Looks up model objects by id and wires each one into a widget's drag source or drop target
 * capture. Each Execute splits its ";" lists and walks them by one index, so entry i of every list
 * describes id i. The helper objects it creates are given to the model through AddOwnedObject
 * before the capture sees them. An id that cannot be used turns the result false and the loop
 * moves on. The capture is attached to the widget last, once it is filled, even if some ids
 * failed.
 */
#include "Wicker/AppEngine/CDragDropConnects.h"

#include "Wicker/AppEngine/AddOwnedObject.h"
#include "Wicker/AppEngine/CModelDragDropCaptures.h"
#include "Wicker/AppEngine/CObjectDataTransfer.h"
#include "Wicker/AppEngine/ISkinModel.h"
#include "Wicker/Core/IMessageLog.h"
#include "Wicker/GUI/IWidgetBase.h"
#include "Wicker/Serialization/IValueSerializable.h"

namespace Wicker::AppEngine {

namespace {

void LogError(Core::IMessageLog* log, const std::string& text) {
  if (log != nullptr)
    log->Log(Core::IMessageLog::kError, text.c_str(), 0);
}

/// The piece at index, or null past the end.
const std::string* Piece(const std::vector<std::string>& pieces, std::size_t index) {
  // The pointer refers into the caller's vector, so it is valid only while that list lives
  // unchanged. Null lets callers tell a list that is too short from an entry that is present but
  // empty.
  return index < pieces.size() ? &pieces[index] : nullptr;
}

} // namespace

std::vector<std::string> SplitList(const std::string& text, char separator) {
  std::vector<std::string> pieces;
  if (text.empty())
    return pieces;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(separator, start);
    pieces.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos)
      return pieces;
    // After a trailing separator start equals text.size(); find then returns npos and substr still
    // yields an empty string. So "a;" gives "a" and "", and "a;;b" gives "a", "" and "b".
    start = end + 1;
  }
}

bool CDragSourcesConnect::Execute() {
  const std::vector<std::string> ids = SplitList(sourceIds, ';');
  const std::vector<std::string> types = SplitList(applicativeTypes, ';');
  if (ids.empty()) {
    LogError(mLog, "drag_source_ids string is empty");
    return false;
  }
  bool result = true;
  const IConstAppObjectsDictionary& objects = mModel->GetObjects();
  // The types advance with every id token, empty ones included.
  for (std::size_t i = 0; i < ids.size(); ++i) {
    const std::string& id = ids[i];
    // Empty ids are skipped here rather than dropped while splitting, which keeps the lists
    // aligned: with ids "a;;b", the third type belongs to "b".
    if (id.empty())
      continue;
    Runtime::IDynamicObject* object = objects.GetTypedObject<Runtime::IDynamicObject>(id.c_str(), true);
    if (object == nullptr) {
      result = false;
      continue;
    }
    if (Runtime::GetInterface<Serialization::IValueSerialize>(object) == nullptr) {
      LogError(mLog, id + ": cannot use as drag source, object is not serializable.");
      result = false;
      continue;
    }
    auto* provider = new CObjectDataProvider;
    // The model takes the provider before AddDataProvider can refuse it, so the refusal path below
    // has nothing to delete.
    AddOwnedObject(*mModel, provider);
    provider->SetContext(context.c_str());
    // A types list shorter than the ids leaves the provider's applicative type unset, while an
    // empty entry inside the list is passed on as "".
    if (const std::string* type = Piece(types, i))
      provider->SetApplicativeType(type->c_str());
    provider->SetObject(object);
    // A drag carries one value per format: a second object of the same
    // data type and applicative type cannot travel with the first, which
    // keeps the format. The refusal fails the connection, said why.
    if (!mCapture->AddDataProvider(provider)) {
      LogError(mLog, id + ": another drag source id of this widget carries the same data; give it its own "
                          "drag_applicative_types entry.");
      result = false;
    }
    auto* reset = new CObjectResetCommand(mModel, object);
    AddOwnedObject(*mModel, reset);
    mCapture->AddMoveCommand(reset);
  }
  if (mWidget == nullptr)
    return false;
  mWidget->AddDragSource(mCapture);
  return result;
}

bool CDropTargetsConnect::Execute() {
  const std::vector<std::string> ids = SplitList(targetIds, ';');
  const std::vector<std::string> files = SplitList(fileTypes, ';');
  const std::vector<std::string> types = SplitList(applicativeTypes, ';');
  const std::vector<std::string> names = SplitList(nameStringIds, ';');
  const std::vector<std::string> paths = SplitList(pathStringIds, ';');
  const std::vector<std::string> roots = SplitList(rootPaths, ';');
  // Unlike the drag source command, an empty id list is no error here: the loop does nothing and
  // the capture is still added to the widget.
  bool result = true;
  const IConstAppObjectsDictionary& objects = mModel->GetObjects();
  for (std::size_t i = 0; i < ids.size(); ++i) {
    const std::string& id = ids[i];
    if (id.empty())
      continue;
    Runtime::IDynamicObject* object = objects.GetTypedObject<Runtime::IDynamicObject>(id.c_str(), true);
    if (object == nullptr) {
      result = false;
      continue;
    }
    if (Runtime::GetInterface<Serialization::IValueDeSerialize>(object) == nullptr) {
      LogError(mLog, id + ": cannot use as drop target, object is not deserializable.");
      result = false;
      continue;
    }
    const std::string* type = Piece(types, i);
    // The id "alive" is fixed, not taken from the element; the same parameter serves this target's
    // data receiver and its file loader.
    auto* alive = objects.GetTypedObject<DataModel::ICaptureParam>("alive", true);
    auto* receiver = new CObjectDataReceiver;
    AddOwnedObject(*mModel, receiver);
    receiver->SetContext(context.c_str());
    if (type != nullptr)
      receiver->SetApplicativeType(type->c_str());
    receiver->SetObject(object);
    receiver->SetAlive(alive);
    // The call stands left of && so that the receiver is added even when an earlier id has already
    // made result false.
    result = mCapture->AddDataReceiver(receiver, GUI::kDragCopy | GUI::kDragMove) && result;
    const std::string* fileToken = Piece(files, i);
    // Without file types the target takes model data only, and its name, path and root entries are
    // not read.
    if (fileToken == nullptr || fileToken->empty())
      continue;
    auto* fileReceiver = new CObjectFileDataReceiver;
    AddOwnedObject(*mModel, fileReceiver);
    // The loader is configured in place through the reference, with the same object, context, type
    // and alive parameter as the data receiver.
    CObjectFileLoader& loader = fileReceiver->GetLoader();
    if (type != nullptr)
      loader.SetApplicativeType(type->c_str());
    loader.SetContext(context.c_str());
    loader.SetAlive(alive);
    loader.SetObject(object);
    fileReceiver->SetFileTypes(fileToken->c_str());
    if (const std::string* name = Piece(names, i); name != nullptr && !name->empty())
      fileReceiver->SetNameString(objects.GetTypedObject<DataModel::ICaptureString>(name->c_str(), true));
    if (const std::string* path = Piece(paths, i); path != nullptr && !path->empty())
      fileReceiver->SetPathString(objects.GetTypedObject<DataModel::ICaptureString>(path->c_str(), true));
    // Two levels of lists: root paths "a,b;c" give the first target the folders "a" and "b", and
    // the second target "c".
    if (const std::string* root = Piece(roots, i); root != nullptr && !root->empty())
      fileReceiver->SetRootPaths(SplitList(*root, ','));
    // Files are accepted as a copy only, whereas model data may also be moved.
    result = mCapture->AddDataReceiver(fileReceiver, GUI::kDragCopy) && result;
  }
  if (mWidget == nullptr)
    return false;
  mWidget->AddDropTarget(mCapture);
  return result;
}

} // namespace Wicker::AppEngine
