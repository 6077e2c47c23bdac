#include "Wicker/PluginGUI/SkinModelMirroring.h"

#include <memory>
#include <string>
#include <vector>

namespace Wicker::AppEngine {

std::string MirroredName(const ISkinModel& source, const char* id) {
  const char* name = source.GetName();
  if (name == nullptr || *name == '\0')
    return id;
  return std::string(name) + "." + id;
}

bool MirrorObjects(ISkinModel& target, ISkinModel& source, const ISkinModelExposure* exposure) {
  IAppObjectsDictionary& objects = source.GetObjects();
  std::unique_ptr<Containers::IIterator<Runtime::IDynamicObject>> it(objects.CreateIterator());
  std::unique_ptr<Containers::IConstValueIterator<const char*>> ids(objects.CreateIdIterator());
  if (!it || !ids)
    return true;
  bool ok = true;
  // Side by side until either ends.
  for (it->First(), ids->First(); !it->IsEnd() && !ids->IsEnd(); it->Next(), ids->Next()) {
    const std::string name = MirroredName(source, ids->GetValue());
    if (exposure != nullptr && !exposure->IsExposed(name.c_str()))
      continue;
    ok = target.GetObjects().AddObject(name.c_str(), it->GetValue(), 0) && ok;
  }
  return ok;
}

void RemoveMirroredObjects(ISkinModel& parent, ISkinModel& item) {
  // Names first: removing may change what the parent's iteration sees.
  std::vector<std::string> names;
  std::unique_ptr<Containers::IConstValueIterator<const char*>> ids(item.GetObjects().CreateIdIterator());
  if (!ids)
    return;
  for (ids->First(); !ids->IsEnd(); ids->Next())
    names.push_back(MirroredName(item, ids->GetValue()));
  for (const std::string& name : names)
    parent.RemoveObject(name.c_str());
}

} // namespace Wicker::AppEngine
