/*
 * Builds the dictionary of model objects that the script engine tests run against, and prints what
 * an engine declared for it. Each adder makes a model object, wraps it in a dynamic object under
 * the interface of its kind and hands the wrapper to Add, which keeps it and enters it in the
 * dictionary. The pointer an adder returns lets a test set or read the object from C++ while
 * scripts reach it through the dictionary. The listing walks the engine's registered types and
 * global properties and gives text that can be compared as a whole.
 */
#pragma once

// A small data model for the application script engine: model objects of
// every kind under their ids in one dictionary, and the script-visible
// declarations an engine generated for them.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <angelscript.h>

#include "Wicker/AngelScriptEngine/CASProxies.h"
#include "Wicker/AngelScriptEngine/ScriptModelTypes.h"
#include "Wicker/AppEngine/CAppObjectsDictionary.h"
#include "Wicker/Core/CEventProvider.h"
#include "Wicker/Core/TArgEventProvider.h"
#include "Wicker/DataModel/CaptureDynamicObjects.h"
#include "Wicker/DataModel/ICollection.h"
#include "Wicker/DataModel/Objects/CAction.h"
#include "Wicker/DataModel/Objects/CCaptureCurve.h"
#include "Wicker/DataModel/Objects/CCaptureParam.h"
#include "Wicker/DataModel/Objects/CCaptureString.h"
#include "Wicker/DataModel/Objects/CCaptureSurface.h"
#include "Wicker/Runtime/CDynamicObject.h"

namespace Wicker::AppEngineAngelScript::Testing {

/// A command running a function.
class CFunctionCommand : public Core::ICommand {
public:
  // The function is kept by value, but what it captures by reference must outlive the command.
  explicit CFunctionCommand(std::function<void()> function) : mFunction(std::move(function)) {}
  void Execute() override { mFunction(); }

private:
  std::function<void()> mFunction;
};

/// A collection whose count the test sets: the count event before, the
/// change event after.
class CTestCollection : public virtual DataModel::ICollection {
public:
  int GetCount() const override { return mCount; }
  void SetCount(int count) override {
    // Listeners get the new count as the argument while GetCount still gives the old one; onCount,
    // below, already sees the new one.
    countChanging.Notify(count);
    mCount = count;
    if (onCount)
      onCount(count);
    // Comes last, so that items added by onCount are in the dictionary when the listeners look for
    // them.
    changed.Notify();
  }
  Core::TIArgEventProvider<int>* GetCountChangingEvent() override { return &countChanging; }
  Core::IEventProvider* GetChangedEvent() override { return &changed; }
  bool Compile() override { return true; }
  void Disconnect() override {}

  Core::TArgEventProvider<int> countChanging;
  Core::CEventProvider changed;
  /// Runs between the two events (the model adds or drops items there).
  std::function<void(int)> onCount;

private:
  int mCount = 0;
};

/// Objects under their ids; the dictionary does not own them, this does.
class CTestModel {
public:
  DataModel::Objects::CCaptureParam* AddParam(const char* id, double value, bool writable = true) {
    auto* param = new DataModel::Objects::CCaptureParam();
    // The operator tests count on this range: a script's p = 150 reads back as 100.
    param->GetEditableInfo().SetMin(-100.0);
    param->GetEditableInfo().SetMax(100.0);
    param->SetValue(value);
    // The flag chooses the interface scripts get, the writable or the const one. The caller can
    // write through the returned pointer in both cases.
    Add(id, writable ? DataModel::CreateCaptureDynamicObject(static_cast<DataModel::ICaptureParam*>(param), true, 0)
                     : DataModel::CreateConstCaptureDynamicObject(static_cast<DataModel::IConstCaptureParam*>(param),
                                                                  true, 0));
    return param;
  }
  DataModel::Objects::CCaptureString* AddString(const char* id, const char* text, bool writable = true) {
    auto* string = new DataModel::Objects::CCaptureString(text);
    Add(id, writable ? DataModel::CreateCaptureDynamicObject(static_cast<DataModel::ICaptureString*>(string), true, 0)
                     : DataModel::CreateConstCaptureDynamicObject(static_cast<DataModel::IConstCaptureString*>(string),
                                                                  true, 0));
    return string;
  }
  DataModel::Objects::CCaptureCurve* AddCurve(const char* id, const Math::IFunction& function) {
    // The clone lets callers pass a temporary such as CConstantFunction(7.0).
    auto* curve = new DataModel::Objects::CCaptureCurve(function.Clone(), true);
    Add(id, DataModel::CreateCaptureDynamicObject(static_cast<DataModel::ICaptureCurve*>(curve), true, 0));
    return curve;
  }
  DataModel::Objects::CCaptureSurface* AddSurface(const char* id, const Math::IBinaryFunction& function) {
    auto* surface = new DataModel::Objects::CCaptureSurface(function.Clone(), true);
    Add(id, DataModel::CreateCaptureDynamicObject(static_cast<DataModel::ICaptureSurface*>(surface), true, 0));
    return surface;
  }
  DataModel::Objects::CAction* AddAction(const char* id, Core::ICommand* command) {
    // The command stays the caller's: tests pass the address of a local one, or null for an action
    // they never run. The action itself is held by a unique_ptr, so the address given to the
    // wrapper and the caller holds when the vector grows.
    mActions.push_back(std::make_unique<DataModel::Objects::CAction>(command, false));
    auto* object = new Runtime::CDynamicObject();
    object->AddInterfaceOf<DataModel::Objects::IConstAction>(mActions.back().get(), false);
    Add(id, object);
    return mActions.back().get();
  }
  Core::CEventProvider* AddEvent(const char* id) {
    mEvents.push_back(std::make_unique<Core::CEventProvider>());
    auto* object = new Runtime::CDynamicObject();
    object->AddInterfaceOf<Core::IEventProvider>(mEvents.back().get(), false);
    Add(id, object);
    return mEvents.back().get();
  }
  CTestCollection* AddCollection(const char* id) {
    mCollections.push_back(std::make_unique<CTestCollection>());
    auto* object = new Runtime::CDynamicObject();
    // Scripts get the const interface only; the test changes the count through the returned
    // CTestCollection.
    object->AddInterfaceOf<DataModel::IConstCollection>(mCollections.back().get(), false);
    Add(id, object);
    return mCollections.back().get();
  }
  // Takes ownership of object, which must come from new. Tests with an interface that no adder
  // covers call this directly.
  void Add(const char* id, Runtime::IDynamicObject* object) {
    mObjects.emplace_back(object);
    dictionary.AddObject(id, object, 0);
  }
  // Only the dictionary entry goes. The wrapper stays in mObjects until the model is destroyed, so
  // pointers to it hold, and the id can be added again with an object of another kind.
  void Remove(const char* id) { dictionary.RemoveObject(id); }

  AppEngine::CAppObjectsDictionary dictionary;

private:
  std::vector<std::unique_ptr<DataModel::Objects::CAction>> mActions;
  std::vector<std::unique_ptr<Core::CEventProvider>> mEvents;
  std::vector<std::unique_ptr<CTestCollection>> mCollections;
  // Declared last and so destroyed first: the wrappers go before the actions, events and
  // collections they point to.
  std::vector<std::unique_ptr<Runtime::IDynamicObject>> mObjects;
};

/// The generated classes (name, kind, members, element access) and the
/// global variables of model types, in registration order, one per line.
inline std::string DeclarationListing(AngelScript::asIScriptEngine& engine) {
  std::string listing;
  for (AngelScript::asUINT i = 0; i < engine.GetObjectTypeCount(); ++i) {
    AngelScript::asITypeInfo* type = engine.GetObjectTypeByIndex(i);
    const int kind = KindOfType(type);
    const std::string ns = type->GetNamespace();
    const std::string name = type->GetName();
    // Leaves out types without a model kind and the fixed types of the Wk namespace. Generated
    // classes there start with an underscore, so Wk::_ObjectClass1 is listed and Wk::Param is not.
    if (kind < 0 || (ns == "Wk" && name.front() != '_'))
      continue;
    listing += "class " + (ns.empty() ? name : ns + "::" + name) + " (" + KindName(kind) + ")\n";
    for (AngelScript::asUINT p = 0; p < type->GetPropertyCount(); ++p)
      listing += "  " + std::string(type->GetPropertyDeclaration(p, true)) + "\n";
    for (AngelScript::asUINT m = 0; m < type->GetMethodCount(); ++m) {
      AngelScript::asIScriptFunction* method = type->GetMethodByIndex(m);
      // Of the methods only the element access is listed, since it shows the element type of a
      // collection.
      if (std::string(method->GetName()) == "opIndex")
        listing += "  " + std::string(method->GetDeclaration(false, true)) + "\n";
    }
  }
  // These are the properties registered with the engine; variables declared in a script belong to
  // its module and do not show up here.
  for (AngelScript::asUINT g = 0; g < engine.GetGlobalPropertyCount(); ++g) {
    const char* name = nullptr;
    int typeId = 0;
    engine.GetGlobalPropertyByIndex(g, &name, nullptr, &typeId);
    if (KindOfType(engine.GetTypeInfoById(typeId)) >= 0)
      listing += "global " + std::string(engine.GetTypeDeclaration(typeId, true)) + " " + name + "\n";
  }
  return listing;
}

} // namespace Wicker::AppEngineAngelScript::Testing
