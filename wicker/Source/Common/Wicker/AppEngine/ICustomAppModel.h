#pragma once

// What the application adds to the model language: action types of its own
// that an ACTION element names by "type", and defines handed to every pass.

#include "Wicker/Containers/IConstNamedAttributes.h"
#include "Wicker/Core/ICommand.h"
#include "Wicker/Core/IMessageLog.h"
#include "Wicker/Runtime/IDynamicObject.h"
#include "Wicker/System/IThreadInvoker.h"
#include "Wicker/System/ITimerProvider.h"

#include <string>

namespace Wicker::AppEngine {

/// What a custom action sees of the model while it connects. Lives for one
/// call.
class IAppModelConnect {
public:
  /// The object of id, or null (in the pre-parse pass always null: the id
  /// is recorded as required instead).
  virtual Runtime::IDynamicObject* FindObject(const char* id) = 0;
  virtual System::IThreadInvoker* GetThreadInvoker() = 0;
  virtual System::ITimerProvider* GetTimerProvider() = 0;
  virtual ~IAppModelConnect() = default;
};

/// An action of an application type: the command the model runs, which
/// finds its objects through Connect.
class ICustomAction : public virtual Core::ICommand {
public:
  /// Answers the previous log (null allowed).
  virtual Core::IMessageLog* SetMessageLog(Core::IMessageLog* log) = 0;
  virtual bool Connect(IAppModelConnect& model) = 0;
  /// Forgets what Connect found.
  virtual void Release() = 0;
};

/// Makes the actions of one application type.
class ICustomActionFactory {
public:
  /// Answers the previous log.
  virtual Core::IMessageLog* SetMessageLog(Core::IMessageLog* log) = 0;
  /// A new action from the element's attributes (owned by the caller), or
  /// null when it cannot be made.
  virtual ICustomAction* CreateAction(const Containers::IConstNamedAttributes& attributes) = 0;
  /// CreateAction for an element of a file in folder (the skin's folder for
  /// the skin file's own elements), against which the relative paths of its
  /// attributes are read; the model's passes create actions through this.
  /// By default the folder is not used.
  virtual ICustomAction* CreateActionIn(const Containers::IConstNamedAttributes& attributes,
                                        const std::string& folder) {
    static_cast<void>(folder);
    return CreateAction(attributes);
  }
  virtual ~ICustomActionFactory() = default;
};

/// The hooks a model file's loader hands the application.
class ICustomAppModel {
public:
  /// False (the new factory released when owned) when the name is taken:
  /// the first registration stays.
  virtual bool RegisterCustomActionFactory(const char* type, ICustomActionFactory* factory, bool owned) = 0;
  /// Replaces an existing value; takes effect at the next pass.
  virtual void SetDefine(const char* name, const char* value) = 0;

protected:
  ~ICustomAppModel() = default;
};

} // namespace Wicker::AppEngine
