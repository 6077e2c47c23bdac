/*
 * Turns the extension of a path into the name of a loader, has the property's own metadata create
 * that loader, and passes the value it makes to the property. The initialiser, when there is one,
 * is connected to the property's description first and then handed to the loader. A step that
 * yields nothing ends the load with false before SetValue is reached.
 */
#include "Wicker/DataModel/CCustomPropertyFileLoader.h"

#include <cctype>
#include <string>

#include "Wicker/DataModel/Objects/IDynamicPropertyValueLoader.h"
#include "Wicker/Runtime/TTypeInfo.h"
#include "Wicker/System/PathFunctions.h"

namespace Wicker::DataModel {

using Objects::IDynamicPropertyValue;
using Objects::IDynamicPropertyValueLoader;

CCustomPropertyFileLoader::CCustomPropertyFileLoader(ICaptureCustomProperty* property,
                                                     Objects::ICustomPropertyInit* init)
    : mProperty(property), mInit(init) {}

CCustomPropertyFileLoader::~CCustomPropertyFileLoader() = default;

bool CCustomPropertyFileLoader::Load(const char* path) {
  if (mProperty == nullptr || path == nullptr)
    return false;
  const Runtime::IClonableNamedObjectsFactory* metadata = mProperty->GetInfo()->GetMetadata();
  if (metadata == nullptr)
    return false;
  // From the last dot of the whole path, so a dot in a folder name counts.
  const std::unique_ptr<char[]> extension(System::GetFileExtension(path));
  std::string name = extension.get();
  // Below two characters there is no extension or only a dot; ".PNG" goes on and becomes
  // "png_file_loader".
  if (name.size() < 2)
    return false;
  name = name.substr(1) + "_file_loader";
  for (char& c : name)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const char* loaderId = Runtime::TTypeInfo<IDynamicPropertyValueLoader>::GetId();
  auto* loader = static_cast<IDynamicPropertyValueLoader*>(metadata->CreateObject(name.c_str(), loaderId, nullptr));
  // The first name was lower-cased as a whole, so an extension "any" does not reach this
  // upper-case fallback by itself.
  if (loader == nullptr)
    loader = static_cast<IDynamicPropertyValueLoader*>(metadata->CreateObject("ANY_file_loader", loaderId, nullptr));
  if (loader == nullptr)
    return false;
  const std::unique_ptr<IDynamicPropertyValueLoader> owned(loader);
  if (mInit != nullptr)
    mInit->Connect(mProperty->GetInfo());
  // Declared after owned, so the value is destroyed before the loader that made it.
  const std::unique_ptr<IDynamicPropertyValue> value(loader->Load(path, mInit.get()));
  if (value == nullptr)
    return false;
  // The property keeps a copy of its own.
  mProperty->SetValue(*value);
  return true;
}

} // namespace Wicker::DataModel
