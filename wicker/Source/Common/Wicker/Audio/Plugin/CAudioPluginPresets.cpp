// Presets and programs of the plug-in core: the factory and user lists,
// banks, the current preset, loading and saving preset files.

#include "Wicker/Audio/Plugin/CAudioPluginInternals.h"

#include "Wicker/Containers/CNamedAttributes.h"
#include "Wicker/Serialization/CXmlDataObject.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace Wicker::Audio::Plugin {

namespace {

// Holds a critical section for one scope, so early returns release it too. Several functions below
// take mPresetsLock again while a caller on the same thread already has it, so the section has to
// allow re-entry by its owner.
struct CHold {
  explicit CHold(System::CCriticalSection& s) : section(s) { section.Lock(); }
  ~CHold() { section.Unlock(); }
  System::CCriticalSection& section;
};

// Sub-folders deeper than this are not scanned (a guard against folder
// loops made of links as much as against absurd trees).
constexpr int kMaxPresetDepth = 8;

// The state version this core writes (CAudioPluginState.cpp).
constexpr int kStateVersion = 4;

/// Whether a preset document was written by this plug-in's state: one from
/// a newer version may mean anything, and one from a plug-in with another
/// parameter list would set our parameters from its own.
bool IsOwnPreset(const tinyxml2::XMLElement& root, const CPluginParameters* params) {
  // A missing version reads as 0 and passes, version 4 passes, and 5 is refused.
  if (root.IntAttribute("version", 0) > kStateVersion)
    return false;
  const tinyxml2::XMLElement* inputs = root.FirstChildElement("inputParams");
  // Without a parameter list on either side there is nothing to compare, so the document is
  // accepted.
  if (params == nullptr || inputs == nullptr || inputs->Attribute("count") == nullptr)
    return true;
  // A count that is not a number reads as -1, which matches no real parameter count.
  return inputs->IntAttribute("count", -1) == params->GetCount();
}

// Only the last dot counts and case matters: "Lead.preset" passes, "Lead.preset.bak" and
// "Lead.PRESET" do not.
bool IsPresetFile(const std::string& name) {
  const std::size_t dot = name.find_last_of('.');
  return dot != std::string::npos && name.compare(dot, std::string::npos, ".preset") == 0;
}

} // namespace

// Passes on the stored index, so the owner need not search the lists by path. A preset without an
// owner fails to load.
bool CXMLPresetFile::LoadWithContext(const char* context) {
  return mOwner != nullptr && mOwner->LoadPresetFileAt(mPath.c_str(), context, mIndex);
}

void CXMLPresetFile::SetFile(std::int32_t index, const char* path) {
  mIndex = index;
  mPath = path != nullptr ? path : "";
  mName = FileNameWithoutExtension(mPath);
}

// Recursively adds the presets under path to the flat list and mirrors the tree in folder,
// returning how many were added. When starts is given, each direct sub-folder opens a bank, even
// an empty one, and the loose files together form the last bank.
int CAudioPluginInternals::ScanPresetFolder(const std::string& path, CPresetFolder& folder,
                                            std::vector<CXMLPresetFile>& list, int base, std::vector<int>* starts,
                                            int depth) {
  if (path.empty() || depth > kMaxPresetDepth)
    return 0;
  std::vector<std::string> folders, files;
  std::error_code error;
  // A missing or unreadable folder sets error, which ends the loop instead of throwing.
  for (std::filesystem::directory_iterator it(path, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    std::error_code e;
    // Linked folders are not followed: no loops through links.
    if (it->is_directory(e) && !it->is_symlink(e))
      folders.push_back(name);
    else if (it->is_regular_file(e) && IsPresetFile(name))
      files.push_back(name);
  }
  // Name order, so that banks and program numbers are the same on every
  // machine whatever order the file system lists.
  std::sort(folders.begin(), folders.end());
  std::sort(files.begin(), files.end());
  int count = 0;
  for (const std::string& name : folders) {
    // The reference to this new entry stays valid during the recursion, which only grows the
    // child's own folder list.
    folder.folders.push_back(CPresetFolder{name, {}, {}});
    if (starts != nullptr)
      starts->push_back(base + static_cast<int>(list.size()));
    // Passing no starts keeps everything nested deeper inside the bank of its top-level folder.
    count += ScanPresetFolder(JoinPath(path, name), folder.folders.back(), list, base, nullptr, depth + 1);
  }
  bool first = true;
  for (const std::string& name : files) {
    if (starts != nullptr && first)
      starts->push_back(base + static_cast<int>(list.size()));
    first = false;
    CXMLPresetFile preset;
    preset.SetOwner(this);
    // The preset stores its index across both lists, while the folder item stores the position in
    // this list alone. With base 10, the third preset gets index 12 and item 2.
    preset.SetFile(base + static_cast<int>(list.size()), JoinPath(path, name).c_str());
    folder.items.push_back(static_cast<int>(list.size()));
    list.push_back(preset);
    ++count;
  }
  return count;
}

// Rebuilds the user list, its folders and bank starts from disk, then picks the default preset
// again. User indexes follow the factory ones, so the factory list must already be in place.
void CAudioPluginInternals::RefreshUserPresets() {
  {
    CHold hold(mPresetsLock);
    mUserPresets.clear();
    mUserFolder.Clear();
    mUserBankStarts.clear();
    ScanPresetFolder(mStatic->GetDataPath().GetUserPresetsFolder(), mUserFolder, mUserPresets,
                     static_cast<int>(mFactoryPresets.size()), &mUserBankStarts, 0);
    // This points into a preset vector, so the old value died with the clear above. It is set only
    // after the scan, because growing the vector moves its elements.
    mDefaultPreset = nullptr;
    // Only top-level items qualify, and a user "Default" wins over a factory one.
    for (int item : mUserFolder.items)
      if (std::strcmp(mUserPresets[static_cast<std::size_t>(item)].GetName(), "Default") == 0) {
        mDefaultPreset = &mUserPresets[static_cast<std::size_t>(item)];
        break;
      }
    if (mDefaultPreset == nullptr)
      for (int item : mFactoryFolder.items)
        if (std::strcmp(mFactoryPresets[static_cast<std::size_t>(item)].GetName(), "Default") == 0) {
          mDefaultPreset = &mFactoryPresets[static_cast<std::size_t>(item)];
          break;
        }
  }
  // Added or removed files shift positions, so the current preset is found again by its path.
  UpdateCurrentPresetIndex();
}

// All four copies are made under one hold, because folder items are positions in the lists and
// would point at the wrong presets if a refresh came in between.
void CAudioPluginInternals::CopyPresetLists(std::vector<CXMLPresetFile>& factory, CPresetFolder& factoryFolder,
                                            std::vector<CXMLPresetFile>& user, CPresetFolder& userFolder) const {
  CHold hold(mPresetsLock);
  factory = mFactoryPresets;
  factoryFolder = mFactoryFolder;
  user = mUserPresets;
  userFolder = mUserFolder;
}

std::string CAudioPluginInternals::GetProgramName() const {
  CHold hold(mPresetsLock);
  return mProgramName;
}

std::string CAudioPluginInternals::GetCurrentPresetPath() const {
  CHold hold(mPresetsLock);
  return mCurrentPresetPath;
}

// Derives the index from the current path. It is -1 when there is no path, when the path lies
// under neither preset root, or when the file is not listed.
void CAudioPluginInternals::UpdateCurrentPresetIndex() {
  int index = -1;
  {
    CHold hold(mPresetsLock);
    if (!mCurrentPresetPath.empty()) {
      std::string relative;
      const int root = RelativePresetPath(mCurrentPresetPath, relative);
      const std::vector<CXMLPresetFile>* list = root == 0 ? &mFactoryPresets : root == 1 ? &mUserPresets : nullptr;
      if (list != nullptr)
        for (std::size_t i = 0; i < list->size(); ++i)
          if (mCurrentPresetPath == (*list)[i].GetPath()) {
            // With 10 factory presets, the user preset at position 2 becomes index 12.
            index = static_cast<int>(i) + (root == 1 ? static_cast<int>(mFactoryPresets.size()) : 0);
            break;
          }
    }
  }
  SetCurrentPresetIndex(index);
}

// Stores the index and brings the program name and pending bank in line with it. Bank 0 stands for
// the factory presets and also for no listed preset; user banks count from 1.
void CAudioPluginInternals::SetCurrentPresetIndex(int index) {
  {
    CHold hold(mPresetsLock);
    mCurrentPresetIndex.store(index);
    const int f = static_cast<int>(mFactoryPresets.size());
    const int u = static_cast<int>(mUserPresets.size());
    if (index < 0) {
      mPendingBank.store(0);
      // A preset loaded from outside the lists still shows its file name; without a path the
      // previous name stays.
      if (!mCurrentPresetPath.empty())
        mProgramName = FileNameWithoutExtension(mCurrentPresetPath);
    } else if (index < f) {
      mPendingBank.store(0);
      mProgramName = mFactoryPresets[static_cast<std::size_t>(index)].GetName();
    } else if (index - f < u) {
      mProgramName = mUserPresets[static_cast<std::size_t>(index - f)].GetName();
      int bank = 0;
      // Counts the banks starting at or before index. With starts 10, 13, 13, index 11 gives bank
      // 1 and index 13 gives bank 3, since the empty second bank shares its start with the third.
      for (int start : mUserBankStarts) {
        if (start > index)
          break;
        ++bank;
      }
      mPendingBank.store(bank);
    } else {
      mPendingBank.store(0);
    }
  }
  mPresetChanged.Notify();
}

// Indexes outside the lists wrap around: with 5 presets, 5 loads the first and -1 the last.
void CAudioPluginInternals::LoadPresetByIndex(int index) {
  CHold hold(mPresetsLock);
  const int f = static_cast<int>(mFactoryPresets.size());
  const int total = f + static_cast<int>(mUserPresets.size());
  if (total == 0) {
    // No presets: there is no preset to make current, so the index stays
    // "none" rather than pointing past an empty list.
    mPresetChanged.Notify();
    return;
  }
  if (index >= total)
    index = 0;
  else if (index < 0)
    index = total - 1;
  CXMLPresetFile& preset = index < f ? mFactoryPresets[static_cast<std::size_t>(index)]
                                     : mUserPresets[static_cast<std::size_t>(index - f)];
  // The lock stays held during the load because preset refers into a vector, and a refresh on
  // another thread would clear the user one.
  preset.Load();
}

// With no current preset (-1), previous asks for -2 and wraps to the last preset, while next asks
// for 0, the first.
void CAudioPluginInternals::LoadPreviousPreset() { LoadPresetByIndex(mCurrentPresetIndex.load() - 1); }
void CAudioPluginInternals::LoadNextPreset() { LoadPresetByIndex(mCurrentPresetIndex.load() + 1); }

void CAudioPluginInternals::SelectPresetByBankAndProgram(int bank, int program) {
  if (bank < 0 || program < 0)
    return;
  int index = 0, end = 0;
  {
    CHold hold(mPresetsLock);
    // User banks are rescanned first, so that the numbers match the files now on disk. The factory
    // list is not rebuilt here.
    if (bank != 0)
      RefreshUserPresets();
    const int f = static_cast<int>(mFactoryPresets.size());
    const int total = f + static_cast<int>(mUserPresets.size());
    int first = 0;
    if (bank == 0) {
      end = f;
    } else if (static_cast<std::size_t>(bank - 1) < mUserBankStarts.size()) {
      // A bank runs up to the start of the next one, or to the end of the list. With starts 10 and
      // 13 and 15 presets in total, bank 2 program 1 is index 14. An unknown bank leaves first and
      // end at 0 and selects nothing.
      first = mUserBankStarts[static_cast<std::size_t>(bank - 1)];
      end = static_cast<std::size_t>(bank) < mUserBankStarts.size() ? mUserBankStarts[static_cast<std::size_t>(bank)]
                                                                    : total;
    }
    if (program > end - first)
      return; // beyond the bank (also keeps first + program from overflowing)
    index = first + program;
  }
  // Program 2 in that example gives 15, which is not below end, so nothing loads. An empty bank is
  // refused the same way.
  if (index < end)
    LoadPresetByIndex(index);
}

// Loads a preset file and makes it current; a negative index means the position is unknown and is
// looked up by path. The checks come before any change, so a refused file leaves the current
// preset and the values alone.
bool CAudioPluginInternals::LoadPresetFileAt(const char* path, const char* context, int index) {
  if (path == nullptr)
    return false;
  Containers::CNamedAttributes attributes;
  attributes.SetAttribute("ApplicativeContext", context != nullptr ? context : "Preset");
  Serialization::CXmlDataObject xml("Preset", 0);
  xml.SetContext(&attributes);
  if (!xml.LoadFile(path))
    return false;
  const tinyxml2::XMLElement* root = xml.GetElement();
  if (root == nullptr || std::strcmp(root->Name(), "Preset") != 0)
    return false; // a foreign document would reset every value
  if (!IsOwnPreset(*root, HostParams()))
    return false;
  {
    CHold hold(mPresetsLock);
    // Set before the index update, which searches by this path and may take the program name from
    // it.
    mCurrentPresetPath = path;
  }
  if (index < 0)
    UpdateCurrentPresetIndex();
  else
    SetCurrentPresetIndex(index);
  const bool ok = DeSerialize(&xml);
  // The index update has already notified once, but before the values were read; this second call
  // lets listeners see the loaded state.
  mPresetChanged.Notify();
  return ok;
}

bool CAudioPluginInternals::LoadPresetFile(const char* path, const char* context) {
  return LoadPresetFileAt(path, context, -1);
}

// Writes the current state to path and makes that file the current preset. On failure the previous
// name and path come back.
bool CAudioPluginInternals::SavePresetFile(const char* path, const char* context) {
  if (path == nullptr || *path == '\0' || !mOptions.saveState)
    return false; // without state a preset file would reset everything when loaded
  Containers::CNamedAttributes attributes;
  attributes.SetAttribute("ApplicativeContext", context != nullptr ? context : "Preset");
  Serialization::CXmlDataObject xml("Preset", 0);
  xml.SetContext(&attributes);
  // The name the preset will have is written with the state (outside the
  // "Preset" context); it becomes current only once the file is saved.
  std::string previousName, previousPath;
  {
    CHold hold(mPresetsLock);
    previousName = mProgramName;
    previousPath = mCurrentPresetPath;
    mProgramName = FileNameWithoutExtension(path);
    mCurrentPresetPath = path;
  }
  // The file is not touched when serializing fails.
  const bool ok = Serialize(&xml) && xml.SaveFile(path);
  if (!ok) {
    CHold hold(mPresetsLock);
    mProgramName = previousName;
    mCurrentPresetPath = previousPath;
    return false; // the replacing save kept the old file
  }
  // The rescan lists the new file and sets the current index from the path stored above.
  RefreshUserPresets();
  mPresetChanged.Notify();
  return true;
}

// The file goes directly into the user folder under the name that RefreshUserPresets looks for, so
// the refresh after saving makes it the default.
bool CAudioPluginInternals::SaveDefaultPreset() {
  const std::string folder = mStatic->GetDataPath().GetUserPresetsFolder();
  if (folder.empty())
    return false;
  return SavePresetFile(JoinPath(folder, "Default.preset").c_str(), "Init");
}

bool CAudioPluginInternals::LoadDefaultPreset() {
  const CXMLPresetFile* preset = nullptr;
  {
    CHold hold(mPresetsLock);
    preset = mDefaultPreset;
  }
  if (preset != nullptr)
    const_cast<CXMLPresetFile*>(preset)->LoadWithContext("Init");
  else
    ResetInputsToDefaults();
  return true;
}

void CAudioPluginInternals::DeleteDefaultPreset() {
  const std::string folder = mStatic->GetDataPath().GetUserPresetsFolder();
  if (!folder.empty())
    std::remove(JoinPath(folder, "Default.preset").c_str()); // a failure is ignored
  // Chooses the default again: a factory "Default" if there is one, otherwise none, and then
  // LoadDefaultPreset resets the inputs.
  RefreshUserPresets();
}

void CAudioPluginInternals::ResetInputsToDefaults() {
  // Input objects are reset even when there is no parameter list.
  ResetInputObjectsToDefaults();
  if (HostParams() == nullptr)
    return;
  for (int i = 0; i < HostParams()->GetCount(); ++i)
    HostParams()->At(i).SetValue(HostParams()->GetItem(i).GetInfo()->GetDefault());
}

} // namespace Wicker::Audio::Plugin
