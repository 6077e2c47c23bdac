#pragma once

#include <memory>

#include "Wicker/DataModel/CaptureTypes.h"
#include "Wicker/DataModel/IFileLoader.h"
#include "Wicker/DataModel/Objects/ICustomPropertyInit.h"

namespace Wicker::DataModel {

/// Loads a file into a custom property through the file-type loaders of the
/// property's metadata: the file's extension, lower-cased and followed by
/// "_file_loader", names the loader, else "ANY_file_loader". Answers false,
/// leaving the property unchanged, without metadata, without an extension,
/// without a loader for it or when the loader makes no value. The property
/// is not owned; the initialiser (may be null) is, and every loaded value
/// passes through it. One thread, the property's.
class CCustomPropertyFileLoader : public virtual IFileLoader {
public:
  CCustomPropertyFileLoader(ICaptureCustomProperty* property, Objects::ICustomPropertyInit* init);
  CCustomPropertyFileLoader(const CCustomPropertyFileLoader&) = delete;
  CCustomPropertyFileLoader& operator=(const CCustomPropertyFileLoader&) = delete;
  ~CCustomPropertyFileLoader() override;

  bool Load(const char* path) override;

private:
  ICaptureCustomProperty* mProperty;
  std::unique_ptr<Objects::ICustomPropertyInit> mInit;
};

} // namespace Wicker::DataModel
