#pragma once

#include "Wicker/Containers/IConstValueIterator.h"
#include "Wicker/Math/IFunction.h"

namespace Wicker::Math {

/// A built formula with named parameters: numeric parameters (free names),
/// function parameters (unknown one-argument calls) and binary-function
/// parameters (unknown two-argument calls). The set of names is that of the
/// formula; setters refuse other names. No lock: the owner serialises
/// setting against evaluation of the root.
template <class T> class TIParametrizedFunction {
public:
  /// The root of the built tree, still owned by this object.
  virtual const T* GetFunction() const = 0;
  /// Sets every placeholder of the name; false for a null or unknown name.
  virtual bool SetParameterValue(const char* name, double value) = 0;
  /// Binds every call of the name to one copy of function (the caller keeps
  /// function); false for a null or unknown name.
  virtual bool SetFunctionParameter(const char* name, const IFunction* function) = 0;
  virtual bool SetBinaryFunctionParameter(const char* name, const IBinaryFunction* function) = 0;
  /// New iterators over each kind's names (owned by the caller; each name
  /// once, in no particular order); this object must outlive them.
  virtual Containers::IConstValueIterator<const char*>* CreateParameterNamesIterator() const = 0;
  virtual Containers::IConstValueIterator<const char*>* CreateFunctionParameterNamesIterator() const = 0;
  virtual Containers::IConstValueIterator<const char*>* CreateBinaryFunctionParameterNamesIterator() const = 0;
  /// Deletes the parameter tables, then the root with its whole tree.
  virtual ~TIParametrizedFunction() = default;
};

} // namespace Wicker::Math
