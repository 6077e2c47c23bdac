/*
 * Lets AngelScript scripts work on the model's objects through plain functions, and binds those
 * functions to script types. A script call lands in a function here, which checks the proxy's
 * kind, fetches the live interface behind it and acts on it; when there is none, the access is
 * reported and the call yields a neutral value or writes nothing. Registration runs the other way:
 * RegisterModelType sets the namespace, RegisterChain picks a step by kind, and that step descends
 * to RegisterObject, which creates the type, before methods are added on the way back up. The
 * declarations name string, dictionary and the Wk base types, so the engine must know those first.
 * The kind is stamped on the finished type, where KindOfType reads it back.
 */
#include "Wicker/AngelScriptEngine/ScriptModelTypes.h"

#include <cstdint>
#include <string>

#include <scriptdictionary.h>

#include "Wicker/AngelScriptEngine/CASDictionaryDataStreams.h"
#include "Wicker/AngelScriptEngine/CASProxies.h"
#include "Wicker/DataModel/Objects/GenericPropertyValueWrapper.h"
#include "Wicker/Serialization/IValueSerializable.h"

namespace Wicker::AppEngineAngelScript {

using namespace AngelScript;
using namespace DataModel;

namespace {

// Every operation is a plain function taking the script object (its proxy
// at the block's start) last. The proxy is the one of the type's kind: the
// application engine builds each object with the proxy of its class's kind.
using P = CASProxyBase;

// Tests for either of two kinds, and is false when Find yields no proxy. Callers that accept a
// single kind pass it twice. The static_casts that follow rely on this test, because the kind
// alone tells which proxy class the pointer really is.
bool IsOneOf(const P* object, int a, int b) {
  const P* proxy = P::Find(object);
  return proxy != nullptr && (proxy->GetKind() == a || proxy->GetKind() == b);
}

// The live interfaces of a proxy, null when dead (or of another kind).
IConstCaptureParam* ConstParamOf(const P* p) {
  // Reading accepts both kinds, since the writable proxy is also reached through the const proxy's
  // GetConst.
  return IsOneOf(p, kParamKind, kConstParamKind) ? static_cast<const CASConstCaptureParamProxy*>(p)->GetConst()
                                                 : nullptr;
}
ICaptureParam* ParamOf(const P* p) {
  // Writing accepts the writable kind alone: a proxy of kConstParamKind gives null here, although
  // ConstParamOf would accept it. The string, curve and surface pairs below follow the same
  // pattern.
  return IsOneOf(p, kParamKind, kParamKind) ? static_cast<const CASCaptureParamProxy*>(p)->GetWritable() : nullptr;
}
IConstCaptureString* ConstStringOf(const P* p) {
  return IsOneOf(p, kStringKind, kConstStringKind) ? static_cast<const CASConstCaptureStringProxy*>(p)->GetConst()
                                                   : nullptr;
}
ICaptureString* StringOf(const P* p) {
  return IsOneOf(p, kStringKind, kStringKind) ? static_cast<const CASCaptureStringProxy*>(p)->GetWritable() : nullptr;
}
IConstCaptureCurve* ConstCurveOf(const P* p) {
  return IsOneOf(p, kCurveKind, kConstCurveKind) ? static_cast<const CASConstCaptureCurveProxy*>(p)->GetConst()
                                                 : nullptr;
}
ICaptureCurve* CurveOf(const P* p) {
  return IsOneOf(p, kCurveKind, kCurveKind) ? static_cast<const CASCaptureCurveProxy*>(p)->GetWritable() : nullptr;
}
IConstCaptureSurface* ConstSurfaceOf(const P* p) {
  return IsOneOf(p, kSurfaceKind, kConstSurfaceKind) ? static_cast<const CASConstCaptureSurfaceProxy*>(p)->GetConst()
                                                     : nullptr;
}
ICaptureSurface* SurfaceOf(const P* p) {
  return IsOneOf(p, kSurfaceKind, kSurfaceKind) ? static_cast<const CASCaptureSurfaceProxy*>(p)->GetWritable()
                                                : nullptr;
}
Runtime::IDynamicObject* PropertyObjectOf(const P* p) {
  return IsOneOf(p, kPropertyKind, kConstPropertyKind)
             ? static_cast<const CASConstCaptureCustomPropertyProxy*>(p)->GetObject()
             : nullptr;
}

// Passes an interface through and reports a null one on the way. RaiseDeadObjectAccess returns to
// its caller, so null still comes back and callers have to test the result before using it.
template <class T> T* Live(T* face) {
  if (face == nullptr)
    RaiseDeadObjectAccess();
  return face;
}

// Object.
void AddRef(P* object) {
  // References are counted on the proxy's tree, not on the single object, so a script handle to
  // one object holds a reference to the whole tree. Release must stay the exact mirror of this.
  if (P* p = P::Find(object))
    p->GetTree()->AddRef();
}
void Release(P* object) {
  if (P* p = P::Find(object))
    p->GetTree()->Release();
}
// Serves all the opImplCast methods. The block stays the same and just the script's static type
// changes, so the pointer is returned as it came from Find.
P* Cast(P* object) {
  P* p = P::Find(object);
  // A handle returned by a function declared with a plain @ carries a reference that the script
  // gives up later. Without this AddRef that later release would take away a reference somebody
  // else holds.
  if (p != nullptr)
    p->GetTree()->AddRef();
  return p;
}

// ConstParam and Param.
double ParamValue(const P* p) {
  const IConstCaptureParam* param = Live(ConstParamOf(p));
  // A dead param reads as 0.0 after the report, so the arithmetic below still has a number to work
  // with.
  return param != nullptr ? param->GetValue() : 0.0;
}
double ParamAdd(double x, const P* p) {
  return ParamValue(p) + x;
}
double ParamSub(double x, const P* p) {
  // The object comes last in the C++ arguments but is the left operand in the script: for a param
  // of 10, "p - 3" arrives as x = 3 and gives 10 - 3 = 7.
  return ParamValue(p) - x;
}
double ParamMul(double x, const P* p) {
  return ParamValue(p) * x;
}
double ParamDiv(double x, const P* p) {
  // Same operand order as ParamSub: a param of 10 and x = 4 give 2.5.
  return ParamValue(p) / x;
}
void SetParam(P* p, double value) {
  if (ICaptureParam* param = Live(ParamOf(p)))
    param->SetValue(value);
}
P* ParamAssign(double x, P* p) {
  SetParam(p, x);
  return p;
}
P* ParamAssignBool(bool x, P* p) {
  // A param holds a double, so true is stored as 1.0 and false as 0.0.
  SetParam(p, x ? 1.0 : 0.0);
  return p;
}
// Returns the param itself and not its earlier value, so an expression using the result reads what
// the param holds after the step: from 4, 5 is written.
P* ParamPostInc(P* p) {
  SetParam(p, ParamValue(p) + 1.0);
  return p;
}
P* ParamPostDec(P* p) {
  SetParam(p, ParamValue(p) - 1.0);
  return p;
}
P* ParamAddAssign(double x, P* p) {
  // Read and write are two separate lookups. On a dead param the read reports and gives 0.0, then
  // SetParam finds no writable interface either, so that sum is never stored.
  SetParam(p, ParamValue(p) + x);
  return p;
}
P* ParamSubAssign(double x, P* p) {
  SetParam(p, ParamValue(p) - x);
  return p;
}
P* ParamMulAssign(double x, P* p) {
  SetParam(p, ParamValue(p) * x);
  return p;
}
P* ParamDivAssign(double x, P* p) {
  SetParam(p, ParamValue(p) / x);
  return p;
}

// ConstString and String.
std::string StringText(const P* p) {
  const IConstCaptureString* text = Live(ConstStringOf(p));
  // Two cases end as an empty string: a dead object, which has been reported, and a live one whose
  // text is null, which has not. std::string must not be built from a null pointer.
  const char* value = text != nullptr ? text->GetValue() : nullptr;
  return value != nullptr ? value : "";
}
std::string StringAddString(const P* other, const P* p) {
  // The object is the left operand, so its text goes first: "ab" + "cd" gives "abcd".
  return StringText(p) + StringText(other);
}
std::string StringAddText(const std::string& text, const P* p) {
  return StringText(p) + text;
}
void SetString(P* p, const std::string& text) {
  if (ICaptureString* string = Live(StringOf(p)))
    string->SetValue(text.c_str());
}
P* StringAssignText(const std::string& text, P* p) {
  SetString(p, text);
  return p;
}
P* StringAssignString(const P* other, P* p) {
  // Both are checked: a dead source writes nothing.
  ICaptureString* target = Live(StringOf(p));
  // Both lookups run before either result is tested, so a dead target does not hide a dead source.
  const IConstCaptureString* source = Live(ConstStringOf(other));
  if (target != nullptr && source != nullptr) {
    const char* value = source->GetValue();
    target->SetValue(value != nullptr ? value : "");
  }
  return p;
}
P* StringAddAssignString(const P* other, P* p) {
  ICaptureString* target = Live(StringOf(p));
  const IConstCaptureString* source = Live(ConstStringOf(other));
  // Tested before the texts are joined, because StringText turns a dead source into an empty
  // string and the target would then be rewritten for nothing. The joined temporary lives until
  // SetValue returns, which keeps its c_str pointer valid for the call.
  if (target != nullptr && source != nullptr)
    target->SetValue((StringText(p) + StringText(other)).c_str());
  return p;
}
P* StringAddAssignText(const std::string& text, P* p) {
  // The argument is a plain string that cannot be dead, so SetString's own check of the target is
  // enough to prevent a write.
  SetString(p, StringText(p) + text);
  return p;
}

// Curves and surfaces.
double CurveCall(double x, const P* p) {
  const IConstCaptureCurve* curve = Live(ConstCurveOf(p));
  return curve != nullptr ? curve->GetValue().Evaluate(x) : 0.0;
}
P* CurveAssign(const P* other, P* p) {
  ICaptureCurve* target = Live(CurveOf(p));
  const IConstCaptureCurve* source = Live(ConstCurveOf(other));
  // The value is fetched only once both ends are known to be live; SurfaceAssign keeps the same
  // order.
  if (target != nullptr && source != nullptr)
    target->SetValue(source->GetValue());
  return p;
}
double SurfaceCall(double x, double y, const P* p) {
  const IConstCaptureSurface* surface = Live(ConstSurfaceOf(p));
  return surface != nullptr ? surface->GetValue().Evaluate(x, y) : 0.0;
}
P* SurfaceAssign(const P* other, P* p) {
  ICaptureSurface* target = Live(SurfaceOf(p));
  const IConstCaptureSurface* source = Live(ConstSurfaceOf(other));
  if (target != nullptr && source != nullptr)
    target->SetValue(source->GetValue());
  return p;
}

// Custom properties.
bool PropertySaveTo(CScriptDictionary& dictionary, const P* p) {
  Runtime::IDynamicObject* object = Live(PropertyObjectOf(p));
  // The stream needs the script engine, which is taken from the context running on this thread.
  // Called outside a running script there is no such context, and the result is false.
  asIScriptContext* context = asGetActiveContext();
  auto* writer = Runtime::GetInterface<Serialization::IValueSerialize>(object);
  if (writer == nullptr || context == nullptr)
    return false;
  AngelScriptEngine::CASDictionaryWriteDataStream stream(context->GetEngine(), &dictionary);
  return writer->Serialize(&stream);
}
bool PropertyLoadFrom(const CScriptDictionary& dictionary, P* p) {
  // PropertyObjectOf also accepts the const kind, so the narrower test comes first: loading
  // changes the property, and a const one is treated like a dead one.
  Runtime::IDynamicObject* object = Live(IsOneOf(p, kPropertyKind, kPropertyKind) ? PropertyObjectOf(p) : nullptr);
  asIScriptContext* context = asGetActiveContext();
  auto* reader = Runtime::GetInterface<Serialization::IValueDeSerialize>(object);
  if (reader == nullptr || context == nullptr)
    return false;
  AngelScriptEngine::CASDictionaryReadDataStream stream(context->GetEngine(), &dictionary);
  return reader->DeSerialize(&stream);
}
ICaptureCustomProperty* WritablePropertyOf(const P* p) {
  // Null has two causes here, the wrong kind or an object that does not offer the writable
  // interface. Live reports both in the same way.
  return IsOneOf(p, kPropertyKind, kPropertyKind) ? Runtime::GetInterface<ICaptureCustomProperty>(PropertyObjectOf(p))
                                                  : nullptr;
}
P* PropertyAssignProperty(const P* other, P* p) {
  ICaptureCustomProperty* target = Live(WritablePropertyOf(p));
  const auto* source = Live(Runtime::GetInterface<IConstCaptureCustomProperty>(PropertyObjectOf(other)));
  if (target != nullptr && source != nullptr)
    target->SetValue(source->GetValue());
  return p;
}
P* PropertyAssignCurve(const P* other, P* p) {
  ICaptureCustomProperty* target = Live(WritablePropertyOf(p));
  const IConstCaptureCurve* source = Live(ConstCurveOf(other));
  if (target != nullptr && source != nullptr) {
    // A property takes its value through a wrapper, so the curve's function is wrapped by address.
    // The wrapper is a local that ends with this block, and it stays valid throughout the SetValue
    // call.
    const Objects::GenericPropertyValueWrapper<Math::IFunction> value(&source->GetValue());
    target->SetValue(value);
  }
  return p;
}

// Actions and events.
void ActionCall(P* p) {
  auto* action =
      Live(IsOneOf(p, kActionKind, kActionKind) ? static_cast<CASConstActionProxy*>(p)->GetAction() : nullptr);
  if (action != nullptr)
    action->Execute();
}
P* EventAdd(asIScriptFunction* callback, P* p) {
  // A callback passed as a plain @ handle brings a reference that the called function has to
  // settle. On this path the handle goes on to the proxy's Add with no release here.
  if (IsOneOf(p, kEventKind, kEventKind)) {
    static_cast<CASEventProviderProxy*>(p)->Add(callback);
  } else {
    RaiseDeadObjectAccess();
    // Nobody took the callback, so its reference is dropped here; otherwise the script function
    // would leak. A script may pass a null handle, hence the test. EventRemove does the same.
    if (callback != nullptr)
      callback->Release();
  }
  return p;
}
P* EventRemove(asIScriptFunction* callback, P* p) {
  if (IsOneOf(p, kEventKind, kEventKind)) {
    static_cast<CASEventProviderProxy*>(p)->Remove(callback);
  } else {
    RaiseDeadObjectAccess();
    if (callback != nullptr)
      callback->Release();
  }
  return p;
}

// Collections.
void* CollectionAt(std::uint32_t index, const P* p) {
  // Bound to both the const and the non-const opIndex. The pointer returned is what the script
  // sees as the element reference, and it is null after a report.
  if (!IsOneOf(p, kCollectionKind, kCollectionKind)) {
    RaiseDeadObjectAccess();
    return nullptr;
  }
  return static_cast<const CASCollectionProxy*>(p)->At(index);
}

/// One registration step: the engine and the type worked on.
struct SScope {
  // Borrowed pointers: the engine and the name have to outlive the registration call, which they
  // do because scopes are passed down the chain and not stored.
  asIScriptEngine* engine;
  const char* type;
  // False just at the top of a base type's own registration, where a cast would lead from the type
  // to itself.
  bool named;

  void Method(const char* declaration, const asSFuncPtr& function) const {
    // asCALL_CDECL_OBJLAST is why the functions above take the object as their last parameter. A
    // function bound here with another order would receive its arguments swapped.
    engine->RegisterObjectMethod(type, declaration, function, asCALL_CDECL_OBJLAST);
  }
  /// The same type seen from the kind it extends: named, so that it casts
  /// to every base type of the chain.
  SScope Parent() const { return {engine, type, true}; }
  // For the base type Param the scope starts unnamed, so "Param" is skipped, while Parent() scopes
  // add the casts to ConstParam and Object. A generated type of the same kind starts named and
  // gets all three.
  void CastTo(const char* kindName) const {
    if (named)
      Method((std::string("Wk::") + kindName + "@ opImplCast()").c_str(), asFUNCTION(Cast));
  }
};

void RegisterChain(const SScope& s, int kind, const std::string& elementDecl);

void RegisterObject(const SScope& s) {
  // Creates the type, so it has to run before any method is attached; that is why the steps below
  // register their parent first. As a reference type it has size 0 and lives through the two
  // counting behaviours.
  s.engine->RegisterObjectType(s.type, 0, asOBJ_REF);
  s.engine->RegisterObjectBehaviour(s.type, asBEHAVE_ADDREF, "void f()", asFUNCTION(AddRef), asCALL_CDECL_OBJLAST);
  s.engine->RegisterObjectBehaviour(s.type, asBEHAVE_RELEASE, "void f()", asFUNCTION(Release), asCALL_CDECL_OBJLAST);
  s.CastTo("Object");
}

void RegisterConstParam(const SScope& s) {
  // The parent step works on the same script type, not on a base one: AngelScript registration has
  // no inheritance here, so the inherited methods are registered again on s.type.
  RegisterObject(s.Parent());
  s.Method("double opImplConv() const", asFUNCTION(ParamValue));
  s.Method("double opAdd(double) const", asFUNCTION(ParamAdd));
  s.Method("double opSub(double) const", asFUNCTION(ParamSub));
  s.Method("double opMul(double) const", asFUNCTION(ParamMul));
  s.Method("double opDiv(double) const", asFUNCTION(ParamDiv));
  s.CastTo("ConstParam");
}

void RegisterParam(const SScope& s) {
  RegisterConstParam(s.Parent());
  // Assignments return Wk::Param even when the type being registered is a generated one, which
  // works because the block behind both is the same.
  s.Method("Wk::Param &opAssign(double)", asFUNCTION(ParamAssign));
  s.Method("Wk::Param &opAssign(bool)", asFUNCTION(ParamAssignBool));
  s.Method("Wk::Param &opPostInc()", asFUNCTION(ParamPostInc));
  s.Method("Wk::Param &opPostDec()", asFUNCTION(ParamPostDec));
  s.Method("Wk::Param &opAddAssign(double)", asFUNCTION(ParamAddAssign));
  s.Method("Wk::Param &opSubAssign(double)", asFUNCTION(ParamSubAssign));
  s.Method("Wk::Param &opMulAssign(double)", asFUNCTION(ParamMulAssign));
  s.Method("Wk::Param &opDivAssign(double)", asFUNCTION(ParamDivAssign));
  s.CastTo("Param");
}

void RegisterConstString(const SScope& s) {
  RegisterObject(s.Parent());
  s.Method("string opImplConv() const", asFUNCTION(StringText));
  // ConstString has no Wk:: in front, so its lookup starts from the default namespace that
  // RegisterModelType has set.
  s.Method("string opAdd(const ConstString &in) const", asFUNCTION(StringAddString));
  s.Method("string opAdd(const string &in) const", asFUNCTION(StringAddText));
  s.CastTo("ConstString");
}

void RegisterString(const SScope& s) {
  RegisterConstString(s.Parent());
  s.Method("String &opAssign(const string&)", asFUNCTION(StringAssignText));
  s.Method("String &opAssign(const ConstString&)", asFUNCTION(StringAssignString));
  s.Method("String &opAddAssign(const ConstString&)", asFUNCTION(StringAddAssignString));
  s.Method("String &opAddAssign(const string&)", asFUNCTION(StringAddAssignText));
  s.CastTo("String");
}

void RegisterConstCurve(const SScope& s) {
  RegisterObject(s.Parent());
  s.Method("double opCall(double)const", asFUNCTION(CurveCall));
  s.CastTo("ConstCurve");
}

void RegisterCurve(const SScope& s) {
  RegisterConstCurve(s.Parent());
  s.Method("Wk::Curve &opAssign(const ConstCurve & )", asFUNCTION(CurveAssign));
  s.CastTo("Curve");
}

void RegisterConstSurface(const SScope& s) {
  RegisterObject(s.Parent());
  s.Method("double opCall(double,double)const", asFUNCTION(SurfaceCall));
  s.CastTo("ConstSurface");
}

void RegisterSurface(const SScope& s) {
  RegisterConstSurface(s.Parent());
  s.Method("Wk::Surface &opAssign(const ConstSurface & )", asFUNCTION(SurfaceAssign));
  s.CastTo("Surface");
}

void RegisterConstProperty(const SScope& s) {
  RegisterObject(s.Parent());
  s.Method("bool SaveTo(dictionary&)const", asFUNCTION(PropertySaveTo));
  s.CastTo("ConstProperty");
}

void RegisterProperty(const SScope& s) {
  RegisterConstProperty(s.Parent());
  s.Method("bool LoadFrom(const dictionary&)", asFUNCTION(PropertyLoadFrom));
  s.Method("Wk::Property &opAssign(const ConstProperty & )", asFUNCTION(PropertyAssignProperty));
  // A second opAssign overload, chosen by the script compiler when the right side is a curve,
  // since a curve needs wrapping before a property can take it.
  s.Method("Wk::Property &opAssign(const ConstCurve & )", asFUNCTION(PropertyAssignCurve));
  s.CastTo("Property");
}

void RegisterAction(const SScope& s) {
  RegisterObject(s.Parent());
  s.Method("void opCall()", asFUNCTION(ActionCall));
  s.CastTo("Action");
}

void RegisterEvent(const SScope& s) {
  // Refused on every registration after the first: ignored.
  s.engine->RegisterFuncdef("void CallbackFunc()");
  RegisterObject(s.Parent());
  s.Method("Wk::Event& opAddAssign(CallbackFunc@ cb)", asFUNCTION(EventAdd));
  s.Method("Wk::Event& opSubAssign(CallbackFunc@ cb)", asFUNCTION(EventRemove));
  s.CastTo("Event");
}

void RegisterCollection(const SScope& s, const std::string& elementDecl) {
  RegisterObject(s.Parent());
  // Without an element type there is nothing to index, and the type keeps just what RegisterObject
  // gave it.
  if (elementDecl.empty())
    return;
  // With elementDecl "Wk::Param" this becomes "Wk::Param& opIndex(uint)", and the next line gives
  // its const twin.
  s.Method((elementDecl + "& opIndex(uint)").c_str(), asFUNCTION(CollectionAt));
  s.Method(("const " + elementDecl + "& opIndex(uint)const").c_str(), asFUNCTION(CollectionAt));
}

void RegisterChain(const SScope& s, int kind, const std::string& elementDecl) {
  switch (kind) {
  case kParamKind:
    return RegisterParam(s);
  case kConstParamKind:
    return RegisterConstParam(s);
  case kStringKind:
    return RegisterString(s);
  case kConstStringKind:
    return RegisterConstString(s);
  case kCurveKind:
    return RegisterCurve(s);
  case kConstCurveKind:
    return RegisterConstCurve(s);
  case kSurfaceKind:
    return RegisterSurface(s);
  case kConstSurfaceKind:
    return RegisterConstSurface(s);
  case kPropertyKind:
    return RegisterProperty(s);
  case kConstPropertyKind:
    return RegisterConstProperty(s);
  case kActionKind:
    return RegisterAction(s);
  case kCollectionKind:
    return RegisterCollection(s, elementDecl);
  case kEventKind:
    return RegisterEvent(s);
  // A kind without a case of its own gets reference counting and, if named, the cast to Object.
  default:
    return RegisterObject(s);
  }
}

} // namespace

bool RegisterModelType(asIScriptEngine* engine, int kind, const char* typeName, const char* ns,
                       const std::string& elementDecl) {
  if (engine == nullptr)
    return false;
  // Copied into a string, because the pointer refers to the engine's own text and the default
  // namespace is about to change.
  const std::string saved = engine->GetDefaultNamespace();
  engine->SetDefaultNamespace(ns != nullptr ? ns : "");
  const char* name = typeName != nullptr ? typeName : KindName(kind);
  RegisterChain({engine, name, typeName != nullptr}, kind, elementDecl);
  // The lookup uses the default namespace, so it has to come before the namespace is restored. The
  // added 1 keeps kind 0 apart from an empty slot, which reads as null.
  if (asITypeInfo* type = engine->GetTypeInfoByName(name))
    type->SetUserData(reinterpret_cast<void*>(static_cast<std::intptr_t>(kind + 1)), kKindUserData);
  engine->SetDefaultNamespace(saved.c_str());
  return true;
}

int KindOfType(const asITypeInfo* type) {
  if (type == nullptr)
    return -1;
  // Undoes the stamp: a stored 1 gives kind 0, and a type that was never stamped holds null, so 0
  // - 1 gives -1.
  return static_cast<int>(reinterpret_cast<std::intptr_t>(type->GetUserData(kKindUserData))) - 1;
}

} // namespace Wicker::AppEngineAngelScript
