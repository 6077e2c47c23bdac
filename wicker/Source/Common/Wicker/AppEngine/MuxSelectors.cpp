/*
 * Turns the "mux_function" attribute into the combiner of several linked values. Parameters
 * delegate the word to ParseMuxFunction, while curves compare it here, character for character,
 * and get a heap-allocated operation.
 */
#include "Wicker/AppEngine/MuxSelectors.h"

#include <cstring>

#include "Wicker/Math/TFunctionsOperation.h"

namespace Wicker::AppEngine {

DataModel::Objects::TMuxFunction SelectParamMux(const Containers::IConstNamedAttributes& attributes) {
  return DataModel::Objects::ParseMuxFunction(attributes.GetValue("mux_function"));
}

Math::TNFunctionsAggregate* SelectCurveMux(const Containers::IConstNamedAttributes& attributes) {
  using namespace Math;
  const char* word = attributes.GetValue("mux_function");
  // An absent attribute must leave before the comparisons, because strcmp may not be given null.
  if (word == nullptr)
    return nullptr;
  if (std::strcmp(word, "+") == 0)
    return new TFunctionsOperation<FunctionsLibrary::Sum>;
  if (std::strcmp(word, "-") == 0)
    return new TFunctionsOperation<FunctionsLibrary::Difference>;
  if (std::strcmp(word, "/") == 0)
    return new TFunctionsOperation<FunctionsLibrary::Division>;
  if (std::strcmp(word, "*") == 0)
    return new TFunctionsOperation<FunctionsLibrary::Product>;
  return nullptr;
}

} // namespace Wicker::AppEngine
