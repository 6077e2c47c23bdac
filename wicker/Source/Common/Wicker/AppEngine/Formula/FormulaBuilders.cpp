/*
 * Turns formula text into trees of function objects. Build parses the text and walks the syntax
 * tree through BuildNode, which hands each node to a constant, variable, operator or call step; a
 * null from any step makes the whole build null. The derived builders supply the object types for
 * their result, while the parametrized ones first try the plain meaning and then register a
 * placeholder or proxy in mTarget, which is set only during BuildParametrized. The Create
 * functions at the end run one builder per call and log failures.
 */
#include "FormulaBuilders.h"

#include <cstring>
#include <memory>
#include <new>

#include <platform/os/ClassicLocale.h>

#include "Wicker/Math/CFunctionsComposition.h"
#include "Wicker/Math/FunctionsLibrary.h"
#include "Wicker/Math/TNFunctionsCombination.h"

using namespace Wicker::Math;
using namespace Wicker::AppEngine::Formula;
namespace Lib = Wicker::Math::FunctionsLibrary;

namespace {

constexpr double kPi = 3.141592653589793;

// Combine and ApplyFunction delete the law they receive when a build fails, so they must get a
// clone; passing the shared instance itself would destroy it for every other user.
template <class TLaw> IFunction* CopyOf() { return SharedFunction<TLaw>().Clone(); }
template <class TLaw> IBinaryFunction* CopyOfBinary() { return SharedBinaryFunction<TLaw>().Clone(); }

// The binary law of an operator token, a copy of the shared instance.
IBinaryFunction* OperatorLaw(int type) {
  switch (type) {
  case kOr: return CopyOfBinary<Lib::Or>();
  case kAnd: return CopyOfBinary<Lib::And>();
  case kEquals: return CopyOfBinary<Lib::Equality>();
  case kNotEquals: return CopyOfBinary<Lib::NotEqual>();
  case kLth: return CopyOfBinary<Lib::LowerThan>();
  case kLtEq: return CopyOfBinary<Lib::LowerThanEqual>();
  case kGt: return CopyOfBinary<Lib::GreaterThan>();
  case kGtEq: return CopyOfBinary<Lib::GreaterThanEqual>();
  case kPlus: return CopyOfBinary<Lib::Sum>();
  case kMinus: return CopyOfBinary<Lib::Difference>();
  case kMult: return CopyOfBinary<Lib::Product>();
  case kDiv: return CopyOfBinary<Lib::Division>();
  case kMod: return CopyOfBinary<Lib::Modulo>();
  case kPow: return CopyOfBinary<Lib::Power>();
  default: return nullptr;
  }
}

// The one-argument built-ins, compared exactly and case-sensitively.
IFunction* BuiltinFunction(const char* name) {
  // The table holds makers, not objects, so a lookup clones only the law that matches.
  struct SEntry {
    const char* name;
    IFunction* (*make)();
  };
  static const SEntry kEntries[] = {
      {"exp", CopyOf<Lib::Exp>},     {"log", CopyOf<Lib::Log>},        {"cosh", CopyOf<Lib::Cosh>},
      {"sinh", CopyOf<Lib::Sinh>},   {"tanh", CopyOf<Lib::Tanh>},      {"sqrt", CopyOf<Lib::SquareRoot>},
      {"cos", CopyOf<Lib::Cos>},     {"sin", CopyOf<Lib::Sin>},        {"tan", CopyOf<Lib::Tan>},
      {"floor", CopyOf<Lib::Floor>}, {"ceil", CopyOf<Lib::Ceil>},      {"round", CopyOf<Lib::Round>},
      {"abs", CopyOf<Lib::Abs>},
  };
  for (const SEntry& e : kEntries)
    if (std::strcmp(name, e.name) == 0)
      return e.make();
  // Null fails the formula in a plain builder, but lets a parametrized builder turn the name into
  // a function parameter.
  return nullptr;
}

// The name of a PARAM node (its one IDENT child) or of a call (the node).
const char* ParameterName(pANTLR3_BASE_TREE node) {
  return NodeChildCount(node) == 1 ? NodeText(NodeChild(node, 0)) : nullptr;
}

} // namespace

template <class T> T* TLocalFormulaBuilder<T>::Build(const char* text, std::string* error) {
  if (text == nullptr) {
    if (error != nullptr)
      *error = "no formula";
    return nullptr;
  }
  try {
    CFormulaParse parse(text);
    if (!parse.IsValid()) {
      if (error != nullptr)
        *error = parse.GetError();
      return nullptr;
    }
    // The walk must finish while parse is alive, because the node texts belong to it. Names needed
    // later are copied into the std::string keys of the parameter tables.
    T* root = BuildNode(parse.GetTree());
    // The walk reports failure only as null, so one message covers every cause. On success *error
    // is left untouched.
    if (root == nullptr && error != nullptr)
      *error = "unknown name, call or literal";
    return root;
  } catch (const std::bad_alloc&) {
    if (error != nullptr)
      *error = "out of memory";
    return nullptr;
  }
}

// Recursion goes through Combine and ApplyFunction, and its depth is bounded by the parser's tree
// limit. For the tree kPlus(kMult(2, x), 1), Combine builds the product first, then the constant
// 1, then joins both under Lib::Sum.
template <class T> T* TLocalFormulaBuilder<T>::BuildNode(TNode node) {
  const int type = NodeType(node);
  switch (type) {
  case kParam:
    return BuildParameter(node);
  case kNegate:
    return ApplyFunction(node, CopyOf<Lib::Negate>());
  case kNot:
    return ApplyFunction(node, CopyOf<Lib::Not>());
  case kInteger:
  case kFloat: {
    const char* text = NodeText(node);
    if (text == nullptr)
      return nullptr;
    char* end = nullptr;
    const double value = platform::os::parseDoubleClassic(text, &end);
    // An end pointer still at the start means no number was read, so the literal is refused
    // instead of becoming 0.
    if (end == text)
      return nullptr;
    return NewConstant(value);
  }
  case kBoolean: {
    const char* text = NodeText(node);
    if (text == nullptr)
      return nullptr;
    // Function trees carry only doubles, so a truth value becomes 1.0 or 0.0 and can be mixed with
    // arithmetic.
    if (std::strcmp(text, "true") == 0)
      return NewConstant(1.0);
    if (std::strcmp(text, "false") == 0)
      return NewConstant(0.0);
    return nullptr;
  }
  case kIdent:
    return BuildCall(node);
  default:
    // This test relies on the two-operand operators having consecutive token numbers, kOr (7) to
    // kPow (20). kString (6) and kNot (21) lie just outside; an operator numbered elsewhere would
    // need its own case.
    if (type >= kOr && type <= kPow)
      return Combine(node, OperatorLaw(type));
    return nullptr; // strings, dates, anything else
  }
}

template <class T> T* TLocalFormulaBuilder<T>::Combine(TNode node, IBinaryFunction* op) {
  // Ownership is taken before any check, so each early return below also frees the law. The same
  // holds for the first operand when the second fails to build.
  std::unique_ptr<IBinaryFunction> law(op);
  if (law == nullptr || NodeChildCount(node) != 2)
    return nullptr;
  std::unique_ptr<T> first(BuildNode(NodeChild(node, 0)));
  if (first == nullptr)
    return nullptr;
  std::unique_ptr<T> second(BuildNode(NodeChild(node, 1)));
  if (second == nullptr)
    return nullptr;
  return NewCombination(first.release(), second.release(), law.release());
}

template <class T> T* TLocalFormulaBuilder<T>::BuildCall(TNode node) {
  // The argument count alone picks the step, so one name can mean different things with one and
  // with two arguments. A call without arguments is refused here.
  switch (NodeChildCount(node)) {
  case 1: return BuildCall1(node);
  case 2: return BuildCall2(node);
  case 3: return BuildCall3(node);
  default: return nullptr;
  }
}

template <class T> T* TLocalFormulaBuilder<T>::BuildParameter(TNode node) {
  const char* name = ParameterName(node);
  if (name == nullptr)
    return nullptr;
  // Tested before the variables, so "pi" stays the constant even if a builder's variable has that
  // name.
  if (std::strcmp(name, "pi") == 0)
    return NewConstant(kPi);
  return BuildVariable(name);
}

template <class T> T* TLocalFormulaBuilder<T>::ApplyFunction(TNode node, IFunction* f) {
  std::unique_ptr<IFunction> function(f);
  if (function == nullptr || NodeChildCount(node) != 1)
    return nullptr;
  // BuildNode is common to all builders but calls virtual steps, so an argument inside a built-in
  // can itself hold parameters: sin(a) works in a parametrized builder.
  T* inner = BuildNode(NodeChild(node, 0));
  if (inner == nullptr)
    return nullptr;
  return NewComposition(function.release(), inner);
}

template <class T> T* TLocalFormulaBuilder<T>::BuildCall1(TNode node) {
  const char* name = NodeText(node);
  if (name == nullptr || NodeChildCount(node) != 1)
    return nullptr;
  IFunction* f = BuiltinFunction(name);
  return f != nullptr ? ApplyFunction(node, f) : nullptr;
}

template <class T> T* TLocalFormulaBuilder<T>::BuildCall2(TNode node) {
  const char* name = NodeText(node);
  if (name == nullptr || NodeChildCount(node) != 2)
    return nullptr;
  // A two-argument call has the same two-child shape as an operator node, so max(2, 5) is built
  // just like 2 + 5, only with another law.
  if (std::strcmp(name, "min") == 0)
    return Combine(node, CopyOfBinary<Lib::Min>());
  if (std::strcmp(name, "max") == 0)
    return Combine(node, CopyOfBinary<Lib::Max>());
  return nullptr;
}

// The parametrized builder does not override this, so an unknown name with three arguments is an
// error there too, not a parameter.
template <class T> T* TLocalFormulaBuilder<T>::BuildCall3(TNode) { return nullptr; }

// The template members are defined in this source, so other sources can link only against the
// result types instantiated here.
template class TLocalFormulaBuilder<IConstant>;
template class TLocalFormulaBuilder<IFunction>;
template class TLocalFormulaBuilder<IBinaryFunction>;

// Combine has already released all three pointers, so the object made here has to take them over;
// nothing else would delete them.
IConstant* CConstantFormulaBuilder::NewCombination(IConstant* first, IConstant* second, IBinaryFunction* op) {
  return new CConstantsCombination(first, second, op, true);
}
IConstant* CConstantFormulaBuilder::NewComposition(IFunction* f, IConstant* inner) {
  return new CConstantComposition(f, inner, true);
}

IFunction* CFunctionFormulaBuilder::NewCombination(IFunction* first, IFunction* second, IBinaryFunction* op) {
  return new CFunctionsCombination(first, second, op, true);
}
// The argument first, then the function: f(inner(x)).
IFunction* CFunctionFormulaBuilder::NewComposition(IFunction* f, IFunction* inner) {
  auto* chain = new CFunctionsComposition(2, true);
  // Slot 0 is applied first. For sin(x + 1) it holds the sum and slot 1 the sine; swapped, the
  // chain would compute sin(x) + 1.
  chain->SetFunctionAt(0, inner);
  chain->SetFunctionAt(1, f);
  return chain;
}
IFunction* CFunctionFormulaBuilder::BuildVariable(const char* name) {
  // With variable "x", the k in "k*x" gives null here: the plain builder then fails, while the
  // parametrized one makes k a parameter.
  return mVariable == name ? CopyOf<Lib::Identity>() : nullptr;
}

IBinaryFunction* CBinaryFunctionFormulaBuilder::NewCombination(IBinaryFunction* first, IBinaryFunction* second,
                                                               IBinaryFunction* op) {
  return new CBinaryFunctionsCombination(first, second, op, true);
}
IBinaryFunction* CBinaryFunctionFormulaBuilder::NewComposition(IFunction* f, IBinaryFunction* inner) {
  return new CBinaryFunctionComposition(f, inner, true);
}
IBinaryFunction* CBinaryFunctionFormulaBuilder::BuildVariable(const char* name) {
  if (mFirst == name)
    return CopyOfBinary<Lib::X>();
  if (mSecond == name)
    return CopyOfBinary<Lib::Y>();
  return nullptr;
}

template <class T> bool TParametrizedFunction<T>::SetParameterValue(const char* name, double value) {
  // Checked before find, which builds a std::string key from the pointer and must not get null.
  if (name == nullptr)
    return false;
  auto it = mParameters.find(name);
  if (it == mParameters.end() || it->second.empty())
    return false;
  // Each occurrence of a name has its own placeholder: "a*x + a" lists two under "a", and both
  // must change together.
  for (TPlaceholder* placeholder : it->second)
    placeholder->SetValue(value);
  return true;
}

template class TParametrizedFunction<IConstant>;
template class TParametrizedFunction<IFunction>;
template class TParametrizedFunction<IBinaryFunction>;

template <class TPlain, class T>
TIParametrizedFunction<T>* TParametrizedFunctionFormulaBuilder<TPlain, T>::BuildParametrized(const char* text,
                                                                                              std::string* error) {
  // Created before the walk, because the overrides below register parameters in it through mTarget
  // as they meet them.
  auto* result = new TParametrizedFunction<T>();
  mTarget = result;
  T* root = this->Build(text, error);
  // Build returns null on bad_alloc instead of throwing, so this reset is reached then too. With
  // mTarget null, the overrides accept only what the plain builder knows.
  mTarget = nullptr;
  if (root == nullptr) {
    // After a failed walk the tables may point to placeholders and proxies already deleted with
    // their partial trees. That does no harm, since the destructor clears the tables without
    // following the pointers.
    delete result;
    return nullptr;
  }
  result->SetFunction(root);
  return result;
}

template <class TPlain, class T> T* TParametrizedFunctionFormulaBuilder<TPlain, T>::BuildParameter(TNode node) {
  // The plain meaning goes first, so pi and the builder's variables never become parameters.
  if (T* plain = TPlain::BuildParameter(node))
    return plain;
  const char* name = ParameterName(node);
  if (mTarget == nullptr || name == nullptr || *name == '\0')
    return nullptr;
  // Until SetParameterValue is called the parameter counts as 0, so "2*k" starts out as 0. The
  // tree owns the placeholder; the table only refers to it.
  auto* placeholder = new typename TParametrizedFunction<T>::TPlaceholder(0.0);
  mTarget->AddParameter(name, placeholder);
  return placeholder;
}

template <class TPlain, class T> T* TParametrizedFunctionFormulaBuilder<TPlain, T>::BuildCall1(TNode node) {
  if (T* plain = TPlain::BuildCall1(node))
    return plain;
  const char* name = NodeText(node);
  if (mTarget == nullptr || name == nullptr || *name == '\0' || NodeChildCount(node) != 1)
    return nullptr;
  // Every call site gets its own proxy, so g(x) + g(2) lists two under "g", and
  // SetFunctionParameter later points both to one copy.
  auto* proxy = new CFunctionProxy();
  mTarget->AddFunctionParameter(name, proxy);
  // ApplyFunction owns the proxy from here and deletes it if the argument fails to build.
  return this->ApplyFunction(node, proxy);
}

template <class TPlain, class T> T* TParametrizedFunctionFormulaBuilder<TPlain, T>::BuildCall2(TNode node) {
  if (T* plain = TPlain::BuildCall2(node))
    return plain;
  const char* name = NodeText(node);
  if (mTarget == nullptr || name == nullptr || *name == '\0' || NodeChildCount(node) != 2)
    return nullptr;
  // Registered before the arguments are built; parameters inside them, such as the a in h(x, 2*a),
  // are added during Combine.
  auto* proxy = new CBinaryFunctionProxy();
  mTarget->AddBinaryFunctionParameter(name, proxy);
  return this->Combine(node, proxy);
}

template class TParametrizedFunctionFormulaBuilder<CConstantFormulaBuilder, IConstant>;
template class TParametrizedFunctionFormulaBuilder<CFunctionFormulaBuilder, IFunction>;
template class TParametrizedFunctionFormulaBuilder<CBinaryFunctionFormulaBuilder, IBinaryFunction>;

namespace {

template <class R> R* Logged(R* result, const char* formula, const std::string& error, Wicker::Core::IMessageLog* log) {
  if (result == nullptr && log != nullptr) {
    // The text is outside data: quote a bounded part of it.
    std::string shown = formula != nullptr ? std::string(formula).substr(0, 200) : std::string();
    const std::string message = "'" + shown + "' is an invalid formula (" + error + ").";
    log->Log(Wicker::Core::IMessageLog::kError, message.c_str(), 0);
  }
  return result;
}

} // namespace

IConstant* CreateConstantFromFormula(const char* formula, Wicker::Core::IMessageLog* log) {
  std::string error;
  CConstantFormulaBuilder builder;
  // Logged takes error by reference, so it sees what Build wrote, whichever argument is evaluated
  // first.
  return Logged(builder.Build(formula, &error), formula, error, log);
}

IFunction* CreateFunctionFromFormula(const char* formula, const char* variable, Wicker::Core::IMessageLog* log) {
  std::string error;
  CFunctionFormulaBuilder builder(variable);
  return Logged(builder.Build(formula, &error), formula, error, log);
}

TIParametrizedFunction<IConstant>* CreateParametrizedConstantFromFormula(const char* formula,
                                                                         Wicker::Core::IMessageLog* log) {
  std::string error;
  CParametrizedConstantFormulaBuilder builder;
  return Logged(builder.BuildParametrized(formula, &error), formula, error, log);
}

TIParametrizedFunction<IFunction>* CreateParametrizedFunctionFromFormula(const char* formula, const char* variable,
                                                                         Wicker::Core::IMessageLog* log) {
  std::string error;
  CParametrizedFunctionFormulaBuilder builder(variable);
  return Logged(builder.BuildParametrized(formula, &error), formula, error, log);
}

TIParametrizedFunction<IBinaryFunction>* CreateParametrizedBinaryFunctionFromFormula(const char* formula,
                                                                                     const char* first,
                                                                                     const char* second,
                                                                                     Wicker::Core::IMessageLog* log) {
  std::string error;
  CParametrizedBinaryFunctionFormulaBuilder builder(first, second);
  // With variables x and y, "s(x, y) * a" yields the binary-function parameter s and the numeric
  // parameter a.
  return Logged(builder.BuildParametrized(formula, &error), formula, error, log);
}
