#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Wicker::Audio::Plugin {

class CAudioPluginInternals;

/// One preset as the editor's menu uses it.
class IPreset {
public:
  virtual const char* GetName() const = 0;
  virtual bool Load() = 0;
  virtual ~IPreset() = default;
};

/// A ".preset" file of the plug-in's factory or user list: loads itself
/// into its owner (the combined index tells the owner which one it is).
class CXMLPresetFile : public virtual IPreset {
public:
  const char* GetName() const override { return mName.c_str(); }
  bool Load() override { return LoadWithContext(nullptr); }
  /// Null context: "Preset".
  virtual bool LoadWithContext(const char* context);

  void SetOwner(CAudioPluginInternals* owner) { mOwner = owner; }
  const char* GetPath() const { return mPath.c_str(); }
  std::int32_t GetIndex() const { return mIndex; }
  /// The name is the file name without its last extension.
  void SetFile(std::int32_t index, const char* path);

private:
  std::string mPath;
  std::string mName;
  std::int32_t mIndex = -1;
  CAudioPluginInternals* mOwner = nullptr;
};

/// A menu folder of presets: sub-folders and items (positions in the list
/// the folder belongs to).
struct CPresetFolder {
  std::string name;
  std::vector<CPresetFolder> folders;
  std::vector<int> items;
  void Clear() {
    folders.clear();
    items.clear();
  }
};

} // namespace Wicker::Audio::Plugin
