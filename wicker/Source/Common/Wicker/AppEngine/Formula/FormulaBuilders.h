#pragma once

// Formula builders: a formula text (the language of Formula.g) becomes a
// tree of function objects, a constant, a one-variable function in a named
// variable or a two-variable function in two named variables. Operators and
// calls become combinations and compositions of the library's laws; the
// parametrized builders turn free names and unknown calls into parameters
// that can be set later. Builders are short-lived, keep nothing between
// builds and share nothing but the library's shared instances (which they
// only clone), so builds may run on several threads at once.

#include <string>
#include <vector>

#include <boost/unordered_map.hpp>

#include "CFormulaParse.h"
#include "TIParametrizedFunction.h"
#include "Wicker/Core/IMessageLog.h"
#include "Wicker/Math/CConstantFunction.h"
#include "Wicker/Math/CFunctionProxy.h"

/// What a builder of result T makes for constants and placeholders.
template <class T> struct TFormulaConstant;
template <> struct TFormulaConstant<Wicker::Math::IConstant> {
  using Type = Wicker::Math::CConstant;
};
template <> struct TFormulaConstant<Wicker::Math::IFunction> {
  using Type = Wicker::Math::CConstantFunction;
};
template <> struct TFormulaConstant<Wicker::Math::IBinaryFunction> {
  using Type = Wicker::Math::CConstantBinaryFunction;
};

/// The common walk over a syntax tree; every operation returns a new object
/// owned by the caller, or null (and then nothing it built survives).
template <class T> class TLocalFormulaBuilder {
public:
  using TNode = pANTLR3_BASE_TREE;
  virtual ~TLocalFormulaBuilder() = default;

  /// Parses and builds; null for a null text, an invalid formula or a tree
  /// that does not build. *error (when given) says why.
  T* Build(const char* text, std::string* error = nullptr);
  T* BuildNode(TNode node);
  /// op (owned by the call) over the node's two children.
  T* Combine(TNode node, Wicker::Math::IBinaryFunction* op);
  /// By the number of arguments: 1, 2 or 3; any other count gives null.
  T* BuildCall(TNode node);

  virtual T* BuildParameter(TNode node);
  /// f (owned by the call) applied to the node's one child.
  virtual T* ApplyFunction(TNode node, Wicker::Math::IFunction* f);
  virtual T* BuildCall1(TNode node);
  virtual T* BuildCall2(TNode node);
  /// Three-argument calls ("if" included) build nothing.
  virtual T* BuildCall3(TNode node);

protected:
  virtual T* NewCombination(T* first, T* second, Wicker::Math::IBinaryFunction* op) = 0;
  virtual T* NewComposition(Wicker::Math::IFunction* f, T* inner) = 0;
  /// The builder's variables; none for constants.
  virtual T* BuildVariable(const char*) { return nullptr; }
  T* NewConstant(double value) { return new typename TFormulaConstant<T>::Type(value); }
};

class CConstantFormulaBuilder : public TLocalFormulaBuilder<Wicker::Math::IConstant> {
protected:
  Wicker::Math::IConstant* NewCombination(Wicker::Math::IConstant* first, Wicker::Math::IConstant* second,
                                          Wicker::Math::IBinaryFunction* op) override;
  Wicker::Math::IConstant* NewComposition(Wicker::Math::IFunction* f, Wicker::Math::IConstant* inner) override;
};

class CFunctionFormulaBuilder : public TLocalFormulaBuilder<Wicker::Math::IFunction> {
public:
  explicit CFunctionFormulaBuilder(const char* variable = nullptr) : mVariable(variable != nullptr ? variable : "x") {}

protected:
  Wicker::Math::IFunction* NewCombination(Wicker::Math::IFunction* first, Wicker::Math::IFunction* second,
                                          Wicker::Math::IBinaryFunction* op) override;
  Wicker::Math::IFunction* NewComposition(Wicker::Math::IFunction* f, Wicker::Math::IFunction* inner) override;
  Wicker::Math::IFunction* BuildVariable(const char* name) override;

private:
  std::string mVariable;
};

class CBinaryFunctionFormulaBuilder : public TLocalFormulaBuilder<Wicker::Math::IBinaryFunction> {
public:
  CBinaryFunctionFormulaBuilder(const char* first = nullptr, const char* second = nullptr)
      : mFirst(first != nullptr ? first : "x"), mSecond(second != nullptr ? second : "y") {}

protected:
  Wicker::Math::IBinaryFunction* NewCombination(Wicker::Math::IBinaryFunction* first,
                                                Wicker::Math::IBinaryFunction* second,
                                                Wicker::Math::IBinaryFunction* op) override;
  Wicker::Math::IBinaryFunction* NewComposition(Wicker::Math::IFunction* f,
                                                Wicker::Math::IBinaryFunction* inner) override;
  /// The first name wins when both are equal.
  Wicker::Math::IBinaryFunction* BuildVariable(const char* name) override;

private:
  std::string mFirst;
  std::string mSecond;
};

/// A built formula of result T with its parameters. The tables refer to the
/// placeholders and proxies of the tree, which owns them.
template <class T> class TParametrizedFunction : public Wicker::Math::TIParametrizedFunction<T> {
public:
  using TPlaceholder = typename TFormulaConstant<T>::Type;
  template <class U> using TTable = boost::unordered_map<std::string, std::vector<U*>>;

  TParametrizedFunction() = default;
  TParametrizedFunction(const TParametrizedFunction&) = delete;
  TParametrizedFunction& operator=(const TParametrizedFunction&) = delete;
  ~TParametrizedFunction() override {
    mParameters.clear();
    mFunctionParameters.clear();
    mBinaryFunctionParameters.clear();
    delete mRoot;
  }

  /// Deletes the previous root and takes this one.
  virtual void SetFunction(T* root) {
    if (root != mRoot)
      delete mRoot;
    mRoot = root;
  }

  const T* GetFunction() const override { return mRoot; }
  bool SetParameterValue(const char* name, double value) override;
  bool SetFunctionParameter(const char* name, const Wicker::Math::IFunction* function) override {
    return Bind(mFunctionParameters, name, function);
  }
  bool SetBinaryFunctionParameter(const char* name, const Wicker::Math::IBinaryFunction* function) override {
    return Bind(mBinaryFunctionParameters, name, function);
  }
  Wicker::Containers::IConstValueIterator<const char*>* CreateParameterNamesIterator() const override {
    return Names(mParameters);
  }
  Wicker::Containers::IConstValueIterator<const char*>* CreateFunctionParameterNamesIterator() const override {
    return Names(mFunctionParameters);
  }
  Wicker::Containers::IConstValueIterator<const char*>* CreateBinaryFunctionParameterNamesIterator() const override {
    return Names(mBinaryFunctionParameters);
  }

  // What the parametrized builders register while they build.
  void AddParameter(const char* name, TPlaceholder* placeholder) { mParameters[name].push_back(placeholder); }
  void AddFunctionParameter(const char* name, Wicker::Math::CFunctionProxy* proxy) {
    mFunctionParameters[name].push_back(proxy);
  }
  void AddBinaryFunctionParameter(const char* name, Wicker::Math::CBinaryFunctionProxy* proxy) {
    mBinaryFunctionParameters[name].push_back(proxy);
  }

private:
  // One copy of function, owned by the name's first proxy and shared by the
  // others.
  template <class TProxy, class F> static bool Bind(TTable<TProxy>& table, const char* name, const F* function) {
    if (name == nullptr || function == nullptr)
      return false;
    auto it = table.find(name);
    if (it == table.end() || it->second.empty())
      return false;
    F* copy = function->Clone();
    bool first = true;
    for (TProxy* proxy : it->second) {
      proxy->SetTarget(copy, first);
      first = false;
    }
    return true;
  }
  template <class U> static Wicker::Containers::IConstValueIterator<const char*>* Names(const TTable<U>& table) {
    return Wicker::Containers::MakeStdIterator<const char*>(
        table, [](const typename TTable<U>::value_type& entry) { return entry.first.c_str(); });
  }

  TTable<TPlaceholder> mParameters;
  TTable<Wicker::Math::CFunctionProxy> mFunctionParameters;
  TTable<Wicker::Math::CBinaryFunctionProxy> mBinaryFunctionParameters;
  T* mRoot = nullptr;
};

/// A plain builder whose free names become numeric parameters, unknown
/// one-argument calls function parameters and unknown two-argument calls
/// binary-function parameters. Built-in names keep their meaning; a built-in
/// with another number of arguments becomes a parameter (sin with two
/// arguments is a binary-function parameter named sin).
template <class TPlain, class T> class TParametrizedFunctionFormulaBuilder : public TPlain {
public:
  using TNode = pANTLR3_BASE_TREE;
  using TPlain::TPlain;

  /// The parametrized function (owned by the caller), or null.
  Wicker::Math::TIParametrizedFunction<T>* BuildParametrized(const char* text, std::string* error = nullptr);

  T* BuildParameter(TNode node) override;
  T* BuildCall1(TNode node) override;
  T* BuildCall2(TNode node) override;

private:
  TParametrizedFunction<T>* mTarget = nullptr;
};

using CParametrizedConstantFormulaBuilder =
    TParametrizedFunctionFormulaBuilder<CConstantFormulaBuilder, Wicker::Math::IConstant>;
using CParametrizedFunctionFormulaBuilder =
    TParametrizedFunctionFormulaBuilder<CFunctionFormulaBuilder, Wicker::Math::IFunction>;
using CParametrizedBinaryFunctionFormulaBuilder =
    TParametrizedFunctionFormulaBuilder<CBinaryFunctionFormulaBuilder, Wicker::Math::IBinaryFunction>;

// The entry operations of the skin model. Each returns a new object owned by
// the caller, or null for an invalid formula; with a log, an invalid
// formula also leaves an error entry there (nothing is printed). A null
// variable name is "x" (and "y" for the second).
Wicker::Math::IConstant* CreateConstantFromFormula(const char* formula, Wicker::Core::IMessageLog* log = nullptr);
Wicker::Math::IFunction* CreateFunctionFromFormula(const char* formula, const char* variable = "x",
                                                   Wicker::Core::IMessageLog* log = nullptr);
Wicker::Math::TIParametrizedFunction<Wicker::Math::IConstant>*
CreateParametrizedConstantFromFormula(const char* formula, Wicker::Core::IMessageLog* log = nullptr);
Wicker::Math::TIParametrizedFunction<Wicker::Math::IFunction>*
CreateParametrizedFunctionFromFormula(const char* formula, const char* variable = "x",
                                      Wicker::Core::IMessageLog* log = nullptr);
Wicker::Math::TIParametrizedFunction<Wicker::Math::IBinaryFunction>*
CreateParametrizedBinaryFunctionFromFormula(const char* formula, const char* first = "x", const char* second = "y",
                                            Wicker::Core::IMessageLog* log = nullptr);
