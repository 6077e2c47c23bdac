#pragma once

#include "Wicker/Math/FunctionsLibrary.h"
#include "Wicker/Math/TNFunctionsAggregate.h"

namespace Wicker::Math {

/// The class ids of the function operations, by law.
template <class TLaw> struct TFunctionsOperationId;
template <> struct TFunctionsOperationId<FunctionsLibrary::Sum> {
  static constexpr const char* kId = "{B8280134-87FF-44ae-809E-1B645160B214}";
};
template <> struct TFunctionsOperationId<FunctionsLibrary::Product> {
  static constexpr const char* kId = "{3D5E106B-C306-476c-8817-24E755168A5C}";
};
template <> struct TFunctionsOperationId<FunctionsLibrary::Difference> {
  static constexpr const char* kId = "{F95377FF-6828-4a2d-8CB9-2A63C47EA65D}";
};
template <> struct TFunctionsOperationId<FunctionsLibrary::Division> {
  static constexpr const char* kId = "{41B8F3B2-540C-4c85-B874-FFA435C71129}";
};

/// The entries' values at x combined left to right with a two-variable law:
/// acc = f0(x) (0 when there is no entry or entry 0 is null), then
/// acc = law(acc, fi(x)) for every present entry i >= 1. Factory-made: no
/// entries, not owning.
template <class TLaw> class TFunctionsOperation : public TNFunctionsAggregate {
public:
  static const char* GetClassId() { return TFunctionsOperationId<TLaw>::kId; }

  explicit TFunctionsOperation(int count = 0, bool owns = false) : TNFunctionsAggregate(count, owns) {}
  TFunctionsOperation(const TFunctionsOperation& other) = default;

  double Evaluate(double x) const override {
    double acc = 0.0;
    if (!mList.items.empty() && mList.items[0] != nullptr)
      acc = mList.items[0]->Evaluate(x);
    for (std::size_t i = 1; i < mList.items.size(); ++i)
      if (mList.items[i] != nullptr)
        acc = TLaw::Evaluate(acc, mList.items[i]->Evaluate(x));
    return acc;
  }
  IFunction* Clone() const override { return new TFunctionsOperation(*this); }
  const char* GetTypeId() const override { return GetClassId(); }

  // Older names of the entry accessors.
  const IFunction* GetItem(int index) const { return GetFunctionAt(index); }
};

} // namespace Wicker::Math
