#pragma once

// A small metadata object for tests: a named-objects factory that counts its
// live instances, so tests can check descriptions clone and destroy it.

#include "Wicker/Runtime/INamedObjectsFactory.h"

#include <string>

namespace Wicker::DataModel::Testing {

class CTestMetadata : public Runtime::IClonableNamedObjectsFactory {
public:
  static inline int sAlive = 0;
  explicit CTestMetadata(std::string tag) : mTag(std::move(tag)) { ++sAlive; }
  CTestMetadata(const CTestMetadata& other) : IClonableNamedObjectsFactory(), mTag(other.mTag) { ++sAlive; }
  ~CTestMetadata() override { --sAlive; }
  void* CreateObject(const char*, const char*, System::IThreadInvoker*) const override { return nullptr; }
  bool DestroyObject(void*, const char*) const override { return false; }
  Containers::IConstValueIterator<const char*>* CreateNamesIterator() const override { return nullptr; }
  IClonableNamedObjectsFactory* Clone() const override { return new CTestMetadata(*this); }
  std::string mTag;
};

} // namespace Wicker::DataModel::Testing
