#pragma once

namespace Wicker::System {

/// Reads one kind of file into its owner (a hosted plug-in's preset files).
class IFileLoader {
public:
  /// The pattern list of the open dialog ("*.fxp;*.fxb").
  virtual const char* GetFileTypes() const = 0;
  /// Where the dialog starts when the caller has no folder of its own.
  virtual const char* GetDefaultFolder() const = 0;
  virtual bool Load(const char* path) = 0;
  virtual ~IFileLoader() = default;
};

/// Writes the same kind of file from its owner.
class IFileSaver {
public:
  virtual const char* GetFileTypes() const = 0;
  virtual const char* GetDefaultFolder() const = 0;
  virtual bool Save(const char* path) = 0;
  virtual ~IFileSaver() = default;
};

} // namespace Wicker::System
