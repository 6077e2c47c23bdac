#pragma once
// What every GUI action shares: the log it reports into while it connects,
// the typed lookup of the objects its attributes name by id, and the
// bracketed write of a result parameter.

#include <string>

#include "Wicker/AppEngine/ICustomAppModel.h"
#include "Wicker/Runtime/IDynamicObject.h"

namespace Wicker::AppEngine {

/// The object under id offering I, or null. With a log, a failed lookup is
/// reported at error level: "<id>: Unknown identifier (object does not
/// exist)." or "<id>: Unknown <kind> identifier (wrong object type).".
/// An empty id is no lookup: null, no message, ok untouched; a failed one
/// clears ok.
template <class I>
I* FindTypedObject(IAppModelConnect& model, const std::string& id, Core::IMessageLog* log, const char* kind, bool& ok) {
  if (id.empty())
    return nullptr;
  Runtime::IDynamicObject* object = model.FindObject(id.c_str());
  if (object == nullptr) {
    ok = false;
    if (log != nullptr)
      log->Log(Core::IMessageLog::kError, (id + ": Unknown identifier (object does not exist).").c_str(), 0);
    return nullptr;
  }
  I* found = Runtime::GetInterface<I>(object);
  if (found == nullptr) {
    ok = false;
    if (log != nullptr)
      log->Log(Core::IMessageLog::kError,
               (id + ": Unknown " + std::string(kind) + " identifier (wrong object type).").c_str(), 0);
  }
  return found;
}

/// Holds the log lent for a connection (not owned).
class CBaseCustomAction : public virtual ICustomAction {
public:
  Core::IMessageLog* SetMessageLog(Core::IMessageLog* log) override {
    Core::IMessageLog* previous = mLog;
    mLog = log;
    return previous;
  }

protected:
  template <class I> I* Find(IAppModelConnect& model, const std::string& id, const char* kind, bool& ok) {
    return FindTypedObject<I>(model, id, mLog, kind, ok);
  }

private:
  Core::IMessageLog* mLog = nullptr;
};

/// Writes value into a writable parameter as one user gesture (begin,
/// value, end); nothing for null.
template <class TParam> void WriteCaptured(TParam* param, double value) {
  if (param == nullptr)
    return;
  param->BeginCapture();
  param->SetValue(value);
  param->EndCapture();
}

} // namespace Wicker::AppEngine
