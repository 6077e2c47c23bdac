#include "Wicker/Hosting/FindTypedObject.h"

#include <string>

namespace Wicker::Audio::PluginHost {

void* FindObjectInterface(const Runtime::IConstDynamicObjectsDictionary* dictionary, const char* id,
                          Core::IMessageLog* log, const char* kind, const char* faceId) {
  const char* name = id != nullptr ? id : "";
  Runtime::IDynamicObject* object = dictionary != nullptr ? dictionary->FindObject(name) : nullptr;
  if (object == nullptr) {
    if (log != nullptr)
      log->Log(Core::IMessageLog::kError, (std::string(name) + ": Unknown identifier (object does not exist).").c_str(),
               0);
    return nullptr;
  }
  void* face = object->FindInterface(faceId, Core::HashText(faceId));
  if (face == nullptr && log != nullptr)
    log->Log(
        Core::IMessageLog::kError,
        (std::string(name) + ": Unknown " + (kind != nullptr ? kind : "") + " identifier (wrong object type).").c_str(),
        0);
  return face;
}

} // namespace Wicker::Audio::PluginHost
