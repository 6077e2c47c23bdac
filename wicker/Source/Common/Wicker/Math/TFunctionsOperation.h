#pragma once

#include <vector>

#include "Wicker/Math/IFunctionsAggregate.h"
#include "Wicker/Math/FunctionsLibrary.h"

namespace Wicker::Math {

/// The class ids of the function aggregates, by law.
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

/// A function combining item functions with a two-variable law, left to
/// right: f(x) = law(...law(f0(x), f1(x))..., fn(x)); 0 without items, and a
/// missing item counts as 0. With owned items, replacing an item or
/// shrinking the count destroys it; copies clone owned items.
template <class TLaw> class TFunctionsOperation : public IFunction, public virtual IFunctionsAggregate {
public:
  static const char* GetClassId() { return TFunctionsOperationId<TLaw>::kId; }

  explicit TFunctionsOperation(bool ownsItems = true) : mOwned(ownsItems) {}
  TFunctionsOperation(const TFunctionsOperation& other)
      : Containers::IConstCount(), Containers::ICount(), IFunctionsAggregate(), IFunction(), mOwned(other.mOwned) {
    for (const IFunction* item : other.mItems)
      mItems.push_back(item == nullptr || !mOwned ? item : item->Clone());
  }
  TFunctionsOperation& operator=(const TFunctionsOperation&) = delete;
  ~TFunctionsOperation() override { SetCount(0); }

  double Evaluate(double x) const override {
    if (mItems.empty())
      return 0.0;
    double y = Value(mItems[0], x);
    for (std::size_t i = 1; i < mItems.size(); ++i)
      y = TLaw::Evaluate(y, Value(mItems[i], x));
    return y;
  }
  IFunction* Clone() const override { return new TFunctionsOperation(*this); }

  int GetCount() const override { return static_cast<int>(mItems.size()); }
  void SetCount(int count) override {
    const std::size_t n = count < 0 ? 0 : static_cast<std::size_t>(count);
    if (mOwned)
      for (std::size_t i = n; i < mItems.size(); ++i)
        delete mItems[i];
    mItems.resize(n, nullptr);
  }
  /// Takes the item (index below the count); an owned old one is destroyed.
  void SetItem(int index, const IFunction* item) override {
    const IFunction*& slot = mItems[static_cast<std::size_t>(index)];
    if (mOwned && slot != item)
      delete slot;
    slot = item;
  }
  const IFunction* GetItem(int index) const { return mItems[static_cast<std::size_t>(index)]; }
  void SetOwned(bool owned) { mOwned = owned; }

private:
  static double Value(const IFunction* item, double x) { return item == nullptr ? 0.0 : item->Evaluate(x); }

  std::vector<const IFunction*> mItems;
  bool mOwned;
};

} // namespace Wicker::Math
