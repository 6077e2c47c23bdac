#pragma once

#include <cstdint>

#include "Wicker/Math/FunctionStorage.h"
#include "Wicker/Math/SharedFunctions.h"

namespace Wicker::Math {

/// The three parts of a combination and the one flag saying whether the
/// combination owns them; a copy owns clones of them.
template <class T> struct TCombinationParts {
  TCombinationParts(const T* f1, const T* f2, const IBinaryFunction* combine, bool owns)
      : func1(f1), func2(f2), combineFunction(combine), ownsParts(owns ? 1 : 0) {}
  TCombinationParts(const TCombinationParts& other)
      : func1(CloneOf(other.func1)), func2(CloneOf(other.func2)), combineFunction(CloneOf(other.combineFunction)),
        ownsParts(1) {}
  TCombinationParts& operator=(const TCombinationParts&) = delete;
  ~TCombinationParts() {
    if (ownsParts == 1) {
      delete func1;
      delete func2;
      delete combineFunction;
    }
  }
  template <class U> static U* CloneOf(const U* part) { return part != nullptr ? part->Clone() : nullptr; }

  const T* func1;
  const T* func2;
  const IBinaryFunction* combineFunction;
  std::int32_t ownsParts;
};

/// combineFunction applied to the values of func1 (left operand) and func2,
/// for operands of interface T (IConstant, IFunction or IBinaryFunction).
/// Stored as "func1", "func2", "combineFunction", typed pointers. After any
/// read, and in every copy, it owns its parts. No lock.
template <class T> class TNFunctionsCombination : public T {
public:
  TNFunctionsCombination(const T* func1, const T* func2, const IBinaryFunction* combine, bool owns)
      : mParts(func1, func2, combine, owns) {}

  const T* GetFunc1() const { return mParts.func1; }
  const T* GetFunc2() const { return mParts.func2; }
  const IBinaryFunction* GetCombineFunction() const { return mParts.combineFunction; }
  bool OwnsParts() const { return mParts.ownsParts == 1; }

  /// A new part for a missing operand; the caller owns it.
  virtual T* CreateDefaultPart() const = 0;

  bool Serialize(Serialization::IWriteDataStream* stream) const override {
    if (stream == nullptr)
      return false;
    bool ok = WriteTypedFunction(*stream, "func1", mParts.func1);
    ok = WriteTypedFunction(*stream, "func2", mParts.func2) && ok;
    ok = WriteTypedFunction(*stream, "combineFunction", mParts.combineFunction) && ok;
    return ok;
  }

  bool DeSerialize(Serialization::IReadDataStream* stream) override {
    if (stream == nullptr)
      return false;
    const bool partial = stream->IsPartial();
    if (mParts.ownsParts != 1 && partial) {
      // Parts that belong to others are never changed in place.
      mParts.func1 = TCombinationParts<T>::CloneOf(mParts.func1);
      mParts.func2 = TCombinationParts<T>::CloneOf(mParts.func2);
      mParts.combineFunction = TCombinationParts<T>::CloneOf(mParts.combineFunction);
      mParts.ownsParts = 1;
    }
    const bool owned = mParts.ownsParts == 1;
    // Owned parts were created non-const (clones, readers, builders).
    T* new1 = owned ? const_cast<T*>(mParts.func1) : nullptr;
    T* new2 = owned ? const_cast<T*>(mParts.func2) : nullptr;
    IBinaryFunction* newCombine = owned ? const_cast<IBinaryFunction*>(mParts.combineFunction) : nullptr;
    const bool ok1 = ReadTypedFunction(*stream, "func1", new1);
    if (!ok1 && !partial)
      new1 = CreateDefaultPart();
    const bool ok2 = ReadTypedFunction(*stream, "func2", new2);
    if (!ok2 && !partial)
      new2 = CreateDefaultPart();
    const bool ok3 = ReadTypedFunction(*stream, "combineFunction", newCombine);
    if (!ok3 && !partial)
      newCombine = SharedAverage().Clone();
    Replace(mParts.func1, new1, owned);
    Replace(mParts.func2, new2, owned);
    Replace(mParts.combineFunction, newCombine, owned);
    mParts.ownsParts = 1;
    return (ok1 && ok2 && ok3) || partial;
  }

protected:
  TCombinationParts<T> mParts;

private:
  // A present new value replaces the part (deleting an owned old one); an
  // empty one keeps the part, as an owned copy when it belonged to others.
  template <class U> static void Replace(const U*& part, U* next, bool owned) {
    if (next != nullptr) {
      if (owned && part != nullptr && part != next)
        delete part;
      part = next;
    } else if (!owned && part != nullptr) {
      part = part->Clone();
    }
  }
};

/// A constant: combineFunction(func1, func2). Factory-made: two shared
/// constants 0.0 and the shared Average, not owned (value 0.0).
class CConstantsCombination : public TNFunctionsCombination<IConstant> {
public:
  static const char* GetClassId() { return "{5145420A-1DCF-449e-8AC4-0006CF96D0F2}"; }
  CConstantsCombination() : TNFunctionsCombination(&SharedZeroConstant(), &SharedZeroConstant(), &SharedAverage(), false) {}
  CConstantsCombination(const IConstant* a, const IConstant* b, const IBinaryFunction* combine, bool owns)
      : TNFunctionsCombination(a, b, combine, owns) {}
  double GetValue() const override {
    const double a = mParts.func1->GetValue();
    const double b = mParts.func2->GetValue();
    return mParts.combineFunction->Evaluate(a, b);
  }
  IConstant* Clone() const override { return new CConstantsCombination(*this); }
  const char* GetTypeId() const override { return GetClassId(); }
  IConstant* CreateDefaultPart() const override { return new CConstant(0.0); }
};

/// f(x) = combineFunction(func1(x), func2(x)). Factory-made: the shared
/// Identity twice and the shared Average, not owned (value x).
class CFunctionsCombination : public TNFunctionsCombination<IFunction> {
public:
  static const char* GetClassId() { return "{FA439331-DF20-4e00-8922-1FEEE83F9B39}"; }
  CFunctionsCombination() : TNFunctionsCombination(&SharedIdentity(), &SharedIdentity(), &SharedAverage(), false) {}
  CFunctionsCombination(const IFunction* a, const IFunction* b, const IBinaryFunction* combine, bool owns)
      : TNFunctionsCombination(a, b, combine, owns) {}
  double Evaluate(double x) const override {
    const double a = mParts.func1->Evaluate(x);
    const double b = mParts.func2->Evaluate(x);
    return mParts.combineFunction->Evaluate(a, b);
  }
  IFunction* Clone() const override { return new CFunctionsCombination(*this); }
  const char* GetTypeId() const override { return GetClassId(); }
  IFunction* CreateDefaultPart() const override { return SharedIdentity().Clone(); }
};

/// f(x, y) = combineFunction(func1(x, y), func2(x, y)). Factory-made: the
/// shared Average three times, not owned (value (x + y) / 2).
class CBinaryFunctionsCombination : public TNFunctionsCombination<IBinaryFunction> {
public:
  static const char* GetClassId() { return "{A8FBFEF4-0FFE-41a6-83AC-D8B94B84AABF}"; }
  CBinaryFunctionsCombination() : TNFunctionsCombination(&SharedAverage(), &SharedAverage(), &SharedAverage(), false) {}
  CBinaryFunctionsCombination(const IBinaryFunction* a, const IBinaryFunction* b, const IBinaryFunction* combine,
                              bool owns)
      : TNFunctionsCombination(a, b, combine, owns) {}
  double Evaluate(double x, double y) const override {
    const double a = mParts.func1->Evaluate(x, y);
    const double b = mParts.func2->Evaluate(x, y);
    return mParts.combineFunction->Evaluate(a, b);
  }
  IBinaryFunction* Clone() const override { return new CBinaryFunctionsCombination(*this); }
  const char* GetTypeId() const override { return GetClassId(); }
  IBinaryFunction* CreateDefaultPart() const override { return SharedAverage().Clone(); }
};

} // namespace Wicker::Math
