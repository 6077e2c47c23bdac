#pragma once

#include "Wicker/Containers/IConstValueVector.h"
#include "Wicker/Containers/IConstVector.h"

#include <exception>
#include <memory>
#include <vector>

namespace Wicker::Audio::DSP {

/// An owning, growable list of description records C read as a vector of
/// their interface I. Records are copied record by record.
template <class C, class I> class TDescriptionCollection : public virtual Containers::IConstVector<I> {
public:
  TDescriptionCollection() = default;
  TDescriptionCollection(const TDescriptionCollection& other) : Containers::IConstCount() { Assign(other); }
  TDescriptionCollection& operator=(const TDescriptionCollection& other) {
    if (this != &other)
      Assign(other);
    return *this;
  }
  /// Copies every item of any vector of the interface.
  TDescriptionCollection& operator=(const Containers::IConstVector<I>& source) {
    if (&source != this) {
      std::vector<std::unique_ptr<C>> items;
      for (int i = 0; i < source.GetCount(); ++i)
        items.push_back(std::make_unique<C>(&source.GetItem(i)));
      mItems.swap(items);
    }
    return *this;
  }

  int GetCount() const override { return static_cast<int>(mItems.size()); }
  const I& GetItem(int index) const override { return *mItems[static_cast<std::size_t>(index)]; }
  C& At(int index) { return *mItems[static_cast<std::size_t>(index)]; }
  void Add(const C& record) { mItems.push_back(std::make_unique<C>(record)); }

private:
  void Assign(const TDescriptionCollection& other) {
    std::vector<std::unique_ptr<C>> items;
    for (const auto& item : other.mItems)
      items.push_back(std::make_unique<C>(*item));
    mItems.swap(items);
  }
  std::vector<std::unique_ptr<C>> mItems;
};

/// An always-empty vector of I (descriptions of kinds a filter does not
/// have); GetItem is never reached by callers that respect the count.
template <class I> class TEmptyVector : public virtual Containers::IConstVector<I>, public virtual Containers::IVector<I> {
public:
  int GetCount() const override { return 0; }
  const I& GetItem(int) const override { std::terminate(); }
  I& GetItem(int) override { std::terminate(); }
  /// The process-wide instance.
  static TEmptyVector& GetInstance() {
    static TEmptyVector instance;
    return instance;
  }
};

/// An always-empty value vector.
template <class T> class TEmptyValueVector : public virtual Containers::IConstValueVector<T> {
public:
  int GetCount() const override { return 0; }
  T GetValue(int) const override { std::terminate(); }
  static const TEmptyValueVector& GetInstance() {
    static const TEmptyValueVector instance;
    return instance;
  }
};

} // namespace Wicker::Audio::DSP
