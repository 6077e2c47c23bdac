#pragma once

#include "Wicker/DataModel/CaptureTypes.h"

namespace Wicker::AppEngine {

/// Where published objects go (a skin model) together with its exposure
/// record: which names the skin refers to.
class IPublishTarget {
public:
  /// True when the skin refers to the name; objects of other names are not
  /// made at all.
  virtual bool IsWanted(const char* name) const = 0;
  virtual bool HasObject(const char* name) const = 0;
  /// Adds a parameter object under name (writable or read-only face). Takes
  /// ownership of object also when it refuses the name (false).
  virtual bool AddParam(const char* name, DataModel::IConstCaptureParam* object, bool writable) = 0;
  /// As AddParam, for texts.
  virtual bool AddString(const char* name, DataModel::IConstCaptureString* object, bool writable) = 0;
  virtual ~IPublishTarget() = default;
};

} // namespace Wicker::AppEngine
