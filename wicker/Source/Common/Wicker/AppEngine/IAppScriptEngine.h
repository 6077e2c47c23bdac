#pragma once

#include "Wicker/AppEngine/CAppObjectsDictionary.h"
#include "Wicker/Core/ICommand.h"
#include "Wicker/Core/IEnable.h"
#include "Wicker/Core/IMessageLog.h"

#include <string>
#include <vector>

namespace Wicker::AppEngine {

/// Loads and compiles the scripts of a skin.
class IScriptLoader {
public:
  virtual bool LoadScriptFile(const char* path, Core::IMessageLog* log) = 0;
  virtual bool LoadScriptText(const char* section, const char* text, Core::IMessageLog* log, int firstLine) = 0;
  /// A new command running text (owned by the caller), or null.
  virtual Core::ICommand* CreateScriptCommand(const char* text, const char* section, const char* file,
                                              int firstLine) = 0;
  /// Compiles every script loaded so far.
  virtual bool Compile(Core::IMessageLog* log) = 0;
  virtual ~IScriptLoader() = default;
};

/// The script engine of one skin model; the model disconnects and destroys
/// it.
class IAppScriptEngine : public virtual Core::IDisconnect, public virtual IScriptLoader {
public:
  /// Records the script class of an object id; false when the id has one.
  virtual bool SetObjectClass(const char* objectId, const char* className) = 0;
  /// Compiles against the objects scripts may see.
  virtual bool PreCompile(const IConstAppObjectsDictionary& objects, Core::IMessageLog* log) = 0;
  /// Builds the script model over the objects.
  virtual bool BuildModel(const IConstAppObjectsDictionary& objects) = 0;
  /// The folders the scripts' files may lie in (the skin's own first), for
  /// every script run from now on; none: no file at all.
  virtual void SetFileFolders(const std::vector<std::string>& folders) = 0;
};

/// Makes script engines.
class IAppScriptEngineFactory {
public:
  /// A new engine (owned by the caller), or null.
  virtual IAppScriptEngine* Create() = 0;
  virtual ~IAppScriptEngineFactory() = default;
};

} // namespace Wicker::AppEngine
