#pragma once

// The pre-parse check of a formula object: a formula that did not build is
// reported, and every object it names becomes a required id so that it is
// built even when nothing else refers to it.

#include <memory>
#include <string>

#include "Wicker/AppEngine/ISkinModelExposure.h"
#include "Wicker/AppEngine/Formula/TIParametrizedFunction.h"
#include "Wicker/Core/IMessageLog.h"

namespace Wicker::AppEngine {

/// function null: logs "<id>: cannot create object (invalid formula)" as an
/// error (log may be null) and answers false. Otherwise records the names
/// of its parameters, curves and surfaces, in that order, in required.
template <class T> bool CheckFormulaReferences(const char* id, const Math::TIParametrizedFunction<T>* function,
                                               ISkinModelExposure& required, Core::IMessageLog* log) {
  if (function == nullptr) {
    if (log != nullptr)
      log->Log(Core::IMessageLog::kError,
               (std::string(id != nullptr ? id : "") + ": cannot create object (invalid formula)").c_str(), 0);
    return false;
  }
  using TNames = Containers::IConstValueIterator<const char*>;
  for (TNames* names : {function->CreateParameterNamesIterator(), function->CreateFunctionParameterNamesIterator(),
                        function->CreateBinaryFunctionParameterNamesIterator()}) {
    std::unique_ptr<TNames> owned(names);
    for (; owned && !owned->IsEnd(); owned->Next())
      required.AddId(owned->GetValue());
  }
  return true;
}

} // namespace Wicker::AppEngine
