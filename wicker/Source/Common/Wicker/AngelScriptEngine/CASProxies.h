#pragma once

// The proxies behind the script objects of a skin's model, one class per
// kind of model object. Each asks its model object once, at construction,
// for the interface its kind is named after; Kill forgets it, and every
// later script operation finds it missing and raises "Dead object access".

#include <cstddef>
#include <vector>

#include <angelscript.h>

#include "Wicker/AngelScriptEngine/CASObjectTree.h"
#include "Wicker/Core/IEventProvider.h"
#include "Wicker/Core/TCommand.h"
#include "Wicker/DataModel/CaptureTypes.h"
#include "Wicker/DataModel/ICollection.h"
#include "Wicker/DataModel/Objects/CAction.h"
#include "Wicker/Runtime/IDynamicObject.h"

namespace Wicker::AppEngineAngelScript {

/// The kinds of model objects, in the order an object is asked for them
/// (the first interface it offers decides). The numbers are fixed.
enum EScriptKind : int {
  kObjectKind = 0,
  kParamKind = 1,
  kConstParamKind = 2,
  kStringKind = 3,
  kConstStringKind = 4,
  kCurveKind = 5,
  kConstCurveKind = 6,
  kSurfaceKind = 7,
  kConstSurfaceKind = 8,
  kPropertyKind = 9,
  kConstPropertyKind = 10,
  kActionKind = 11,
  kCollectionKind = 12,
  kEventKind = 13,
};

/// The kind of object (kObjectKind for null or an object offering none).
int KindOf(const Runtime::IDynamicObject* object);
/// "Param", "ConstParam", ..., "Event"; "Object" for 0 and any number
/// outside 1..13.
const char* KindName(int kind);
/// The size of the kind's proxy: script members of every class of the kind
/// start right after it.
std::size_t ProxySize(int kind);
/// Constructs the proxy of kind at the start of block (at least
/// ProxySize(kind) bytes), bound to the interface of kind that object
/// offers (dead at once when it offers none), listed in tree.
CASProxyBase* ConstructProxy(int kind, void* block, CASObjectTree* tree, Runtime::IDynamicObject* object);

/// Raises "Dead object access" on the script context running on this
/// thread (nothing without one).
void RaiseDeadObjectAccess();

template <class TConst> class TASConstCaptureProxy : public CASProxyBase {
public:
  TASConstCaptureProxy(int kind, CASObjectTree* tree, TConst* object) : CASProxyBase(kind, tree), mConst(object) {}
  void Kill() override { mConst = nullptr; }
  /// Null when dead.
  TConst* GetConst() const { return mConst; }

private:
  TConst* mConst;
};

template <class TConst, class TWritable> class TASCaptureProxy : public TASConstCaptureProxy<TConst> {
public:
  TASCaptureProxy(int kind, CASObjectTree* tree, TWritable* object)
      : TASConstCaptureProxy<TConst>(kind, tree, object), mWritable(object) {}
  void Kill() override {
    TASConstCaptureProxy<TConst>::Kill();
    mWritable = nullptr;
  }
  /// Null when dead.
  TWritable* GetWritable() const { return mWritable; }

private:
  TWritable* mWritable;
};

using CASConstCaptureParamProxy = TASConstCaptureProxy<DataModel::IConstCaptureParam>;
using CASCaptureParamProxy = TASCaptureProxy<DataModel::IConstCaptureParam, DataModel::ICaptureParam>;
using CASConstCaptureStringProxy = TASConstCaptureProxy<DataModel::IConstCaptureString>;
using CASCaptureStringProxy = TASCaptureProxy<DataModel::IConstCaptureString, DataModel::ICaptureString>;
using CASConstCaptureCurveProxy = TASConstCaptureProxy<DataModel::IConstCaptureCurve>;
using CASCaptureCurveProxy = TASCaptureProxy<DataModel::IConstCaptureCurve, DataModel::ICaptureCurve>;
using CASConstCaptureSurfaceProxy = TASConstCaptureProxy<DataModel::IConstCaptureSurface>;
using CASCaptureSurfaceProxy = TASCaptureProxy<DataModel::IConstCaptureSurface, DataModel::ICaptureSurface>;

/// Custom properties: the model object itself, asked for the property
/// interfaces on every operation.
class CASConstCaptureCustomPropertyProxy : public CASProxyBase {
public:
  CASConstCaptureCustomPropertyProxy(int kind, CASObjectTree* tree, Runtime::IDynamicObject* object)
      : CASProxyBase(kind, tree), mObject(object) {}
  void Kill() override { mObject = nullptr; }
  Runtime::IDynamicObject* GetObject() const { return mObject; }

private:
  Runtime::IDynamicObject* mObject;
};

class CASCaptureCustomPropertyProxy : public CASConstCaptureCustomPropertyProxy {
public:
  using CASConstCaptureCustomPropertyProxy::CASConstCaptureCustomPropertyProxy;
};

class CASConstActionProxy : public CASProxyBase {
public:
  CASConstActionProxy(CASObjectTree* tree, DataModel::Objects::IConstAction* action)
      : CASProxyBase(kActionKind, tree), mAction(action) {}
  void Kill() override { mAction = nullptr; }
  DataModel::Objects::IConstAction* GetAction() const { return mAction; }

private:
  DataModel::Objects::IConstAction* mAction;
};

/// An event of the model with script callbacks: the provider is listened to
/// while the list is not empty; a notification runs every callback in list
/// order, nested in the script context active on the notifying thread (none
/// runs without one).
class CASEventProviderProxy : public CASProxyBase {
public:
  CASEventProviderProxy(CASObjectTree* tree, Core::IEventProvider* provider)
      : CASProxyBase(kEventKind, tree), mProvider(provider), mListener(this, &CASEventProviderProxy::OnEvent) {}
  ~CASEventProviderProxy() override { Kill(); }
  void Kill() override;
  /// Takes the handle passed in (released on every path).
  void Add(AngelScript::asIScriptFunction* callback);
  void Remove(AngelScript::asIScriptFunction* callback);
  Core::IEventProvider* GetProvider() const { return mProvider; }
  std::size_t GetCallbackCount() const { return mCallbacks.size(); }

private:
  void OnEvent();

  Core::IEventProvider* mProvider;
  Core::TCommand<CASEventProviderProxy> mListener;
  std::vector<AngelScript::asIScriptFunction*> mCallbacks;
};

/// A collection of the model: one tree per element (a slot may be empty),
/// resized with the collection's count and refreshed by the application
/// engine after the collection changed.
class CASCollectionProxy : public CASProxyBase {
public:
  CASCollectionProxy(CASObjectTree* tree, DataModel::IConstCollection* collection);
  ~CASCollectionProxy() override { Kill(); }
  /// The element block count and the engine's begin- and end-change
  /// commands (not owned, may be null).
  void Setup(int elementBlockCount, Core::ICommand* beginChange, Core::ICommand* endChange);
  void Kill() override;
  /// Drops the elements from count on (their proxies killed, their trees
  /// released); new slots receive new trees (not initialised).
  void Resize(std::size_t count);
  std::size_t GetSize() const { return mElements.size(); }
  /// Null for an empty slot or out of range.
  CASObjectTree* GetElement(std::size_t index) const { return index < mElements.size() ? mElements[index] : nullptr; }
  DataModel::IConstCollection* GetCollection() const { return mCollection; }
  /// The script object of element index, or null after raising "Index out
  /// of bounds" or "Uninitialized element at Index".
  void* At(std::uint32_t index) const;

private:
  void OnCountChanging(int count);
  void OnChanged();

  DataModel::IConstCollection* mCollection;
  int mElementBlockCount = 0;
  std::vector<CASObjectTree*> mElements;
  Core::TArgCommand<CASCollectionProxy, int> mCountListener;
  Core::TCommand<CASCollectionProxy> mChangeListener;
  Core::ICommand* mBeginChange = nullptr;
  Core::ICommand* mEndChange = nullptr;
};

} // namespace Wicker::AppEngineAngelScript
