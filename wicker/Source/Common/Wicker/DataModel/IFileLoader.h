#pragma once
// A model object that reads a file of its own kind itself (a hosted
// plug-in's preset, a sample), asked before the framework's object file.

#include "Wicker/Runtime/TTypeInfo.h"

namespace Wicker::DataModel {

class IFileLoader {
public:
  /// True when the file was the object's kind and was loaded.
  virtual bool Load(const char* path) = 0;
  virtual ~IFileLoader() = default;
};

} // namespace Wicker::DataModel

WICKER_DECLARE_TYPE_INFO(Wicker::DataModel::IFileLoader, "IFileLoader", "{8F8BF8FC-C260-4D18-9054-A725DBF8F679}")
