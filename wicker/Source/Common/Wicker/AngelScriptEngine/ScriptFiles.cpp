/*
 * Gives scripts a "filesystem" type and a file-opening function that work only within a list of
 * folders attached to the script engine. A name is first made absolute, then resolved through
 * links and compared with each folder, and only then handed to the add-on. The list is found
 * through the script context active on the thread, so without a running script every check
 * refuses. A refusal raises a script exception and also returns a failure value, because the C++
 * code continues after the exception is set.
 */
#include "Wicker/AngelScriptEngine/ScriptFiles.h"

#include <cassert>
#include <filesystem>
#include <system_error>

#include <datetime.h>
#include <scriptarray.h>
#include <scriptfile.h>
// Debian's header names the two above by paths of the upstream source tree;
// the build lays out forwarding headers at those paths (CMakeLists.txt).
#include <scriptfilesystem.h>

#include "platform/os/File.h"

namespace Wicker::AngelScriptEngine {

using namespace AngelScript;
namespace fs = std::filesystem;

namespace {

// The engine's user-data slot of the folders ('WkFF').
constexpr asPWORD kFoldersUserData = 0x576b4646;

// The engine stores only the pointer given to SetScriptFileFolders, so the vector must outlive its
// use by scripts. Null means that no list was set.
const std::vector<std::string>* FoldersOf(asIScriptEngine* engine) {
  return engine != nullptr ? static_cast<const std::vector<std::string>*>(engine->GetUserData(kFoldersUserData))
                           : nullptr;
}

const std::vector<std::string>* CurrentFolders() {
  asIScriptContext* context = asGetActiveContext();
  return context != nullptr ? FoldersOf(context->GetEngine()) : nullptr;
}

/// The path as the system walks it: the part that exists through its
/// links, the rest with "." and ".." taken out; empty when it cannot be.
std::string Resolved(const std::string& path) {
  // The error-code form reports failure without throwing, so no C++ exception passes through the
  // script engine from this call. If /skin/link points to /other, then /skin/link/x resolves to
  // /other/x and is judged by that real place.
  std::error_code error;
  const fs::path resolved = fs::weakly_canonical(fs::path(path), error);
  return error ? std::string() : resolved.lexically_normal().string();
}

// Compares whole path components, not text prefixes. For folder /skins/a, the path /skins/a/img/x
// gives img/x and is inside, while /skins/ab/x gives ../ab/x and is outside. The folder itself
// gives "." and counts as inside, which listing it requires. An empty result means the paths
// cannot be related.
bool IsInside(const std::string& resolved, const std::string& folder) {
  const fs::path below = fs::path(resolved).lexically_relative(folder);
  return !below.empty() && *below.begin() != "..";
}

/// name taken in base when it is relative.
std::string InFolder(const std::string& name, const std::string& base) {
  // An empty name stays empty and is later refused; joined with the base it would stand for the
  // folder itself.
  if (name.empty() || fs::path(name).is_absolute())
    return name;
  return (fs::path(base) / name).string();
}

/// Whether path lies in one of the running script's folders; else the
/// script's exception.
bool Allowed(const std::string& path) {
  if (const std::vector<std::string>* folders = CurrentFolders()) {
    // A path that is still relative here, for instance because there was no base folder, is
    // refused rather than taken against the process's working directory.
    const std::string real = fs::path(path).is_absolute() ? Resolved(path) : std::string();
    for (const std::string& folder : *folders) {
      // The folder goes through the same resolution as the path. If /skin is itself a link to
      // /data/skin, the path resolves below /data/skin and would not match the unresolved name. A
      // folder that cannot be resolved is skipped.
      const std::string base = real.empty() ? std::string() : Resolved(folder);
      if (!base.empty() && IsInside(real, base))
        return true;
    }
  }
  if (asIScriptContext* context = asGetActiveContext())
    context->SetException(("File access outside the skin's folders: " + path).c_str());
  return false;
}

std::string FirstFolder() {
  const std::vector<std::string>* folders = CurrentFolders();
  return folders != nullptr && !folders->empty() ? folders->front() : std::string();
}

/// The add-on's file system behind the folders' check. Relative paths are
/// made absolute here against its current path, which starts at the first
/// folder.
class CConfinedFileSystem {
public:
  CConfinedFileSystem() : mFileSystem(new CScriptFileSystem()) {
    // With no folder set, the add-on keeps its own starting path, and the later checks find no
    // folder to accept.
    const std::string first = FirstFolder();
    if (!first.empty())
      mFileSystem->ChangeCurrentPath(first);
  }
  void AddRef() { ++mReferences; }
  void Release() {
    if (--mReferences == 0)
      delete this;
  }

  bool ChangeCurrentPath(const std::string& path) {
    // The target is checked in absolute form before the add-on sees it, so a refused change leaves
    // the current path untouched. Later relative names are taken from the new path.
    const std::string target = Path(path);
    return Allowed(target) && mFileSystem->ChangeCurrentPath(target);
  }
  std::string GetCurrentPath() const { return mFileSystem->GetCurrentPath(); }
  // The check and the call build the same absolute path, since the current path does not change
  // between them. The methods below follow this pattern and return -1, an empty list or a default
  // date-time when refused.
  bool IsDir(const std::string& path) const { return Allowed(Path(path)) && mFileSystem->IsDir(Path(path)); }
  bool IsLink(const std::string& path) const { return Allowed(Path(path)) && mFileSystem->IsLink(Path(path)); }
  asINT64 GetSize(const std::string& path) const { return Allowed(Path(path)) ? mFileSystem->GetSize(Path(path)) : -1; }
  // The add-on lists its current directory and takes no path, so the current path is what gets
  // checked, again on each call.
  CScriptArray* GetFiles() const { return Allowed(GetCurrentPath()) ? mFileSystem->GetFiles() : EmptyList(); }
  CScriptArray* GetDirs() const { return Allowed(GetCurrentPath()) ? mFileSystem->GetDirs() : EmptyList(); }
  int MakeDir(const std::string& path) { return Allowed(Path(path)) ? mFileSystem->MakeDir(Path(path)) : -1; }
  int RemoveDir(const std::string& path) { return Allowed(Path(path)) ? mFileSystem->RemoveDir(Path(path)) : -1; }
  int DeleteFile(const std::string& path) { return Allowed(Path(path)) ? mFileSystem->DeleteFile(Path(path)) : -1; }
  int CopyFile(const std::string& source, const std::string& target) {
    // Both ends must pass. A refused source ends the test, so the exception names the source and
    // the target is not looked at.
    return Allowed(Path(source)) && Allowed(Path(target)) ? mFileSystem->CopyFile(Path(source), Path(target)) : -1;
  }
  int Move(const std::string& source, const std::string& target) {
    return Allowed(Path(source)) && Allowed(Path(target)) ? mFileSystem->Move(Path(source), Path(target)) : -1;
  }
  CDateTime GetCreateDateTime(const std::string& path) const {
    return Allowed(Path(path)) ? mFileSystem->GetCreateDateTime(Path(path)) : CDateTime();
  }
  CDateTime GetModifyDateTime(const std::string& path) const {
    return Allowed(Path(path)) ? mFileSystem->GetModifyDateTime(Path(path)) : CDateTime();
  }

private:
  // Private, so that objects end only through Release. The add-on's object is reference counted
  // too and is released, not deleted.
  ~CConfinedFileSystem() { mFileSystem->Release(); }
  std::string Path(const std::string& path) const { return InFolder(path, GetCurrentPath()); }
  static CScriptArray* EmptyList() {
    asIScriptContext* context = asGetActiveContext();
    // An array object needs its script type from the engine, so array and string must already be
    // registered. Without a context or that type the result is null.
    asITypeInfo* type = context != nullptr ? context->GetEngine()->GetTypeInfoByDecl("array<string>") : nullptr;
    return type != nullptr ? CScriptArray::Create(type) : nullptr;
  }

  // Starts at one because the factory hands this first reference to the script.
  int mReferences = 1;
  CScriptFileSystem* mFileSystem;
};

// A factory has to be registered as a callable function, and the address of a constructor cannot
// be taken.
CConfinedFileSystem* MakeFileSystem() {
  return new CConfinedFileSystem();
}

void Check(int result) {
  // AngelScript reports a failed registration as a negative number. The registration is evaluated
  // as the argument, so it still takes place in builds where assert is compiled out.
  assert(result >= 0);
  (void)result;
}

} // namespace

// The cast is needed only because user data is a plain void pointer; FoldersOf reads it back as
// const. Since the pointer is kept, changes to the vector apply from the next check on, and
// passing null makes every check refuse.
void SetScriptFileFolders(asIScriptEngine* engine, const std::vector<std::string>* folders) {
  if (engine != nullptr)
    engine->SetUserData(const_cast<std::vector<std::string>*>(folders), kFoldersUserData);
}

int OpenScriptFileConfined(const std::string& name, const std::string& mode, CScriptFile* file) {
  // Relative names start at the first folder, whatever current path a script's filesystem object
  // has.
  const std::string path = InFolder(name, FirstFolder());
  if (file == nullptr || !Allowed(path))
    return -1;
  // fopen would wait on a pipe for its other end.
  platform::os::FileStatus status;
  // A missing file passes, so that a writing mode can create it. Anything that exists but is not a
  // regular file, such as a directory or a pipe, returns -1 without a script exception.
  if (platform::os::statPath(path, status) == 0 && status.exists && !status.isRegular)
    return -1;
  return file->Open(path, mode);
}

// The type comes first because the behaviours and methods attach to it by name. The types string,
// array and datetime must exist before this call, as the declarations mention them. Each
// declaration has to match its C++ method in parameters and result, since the library calls
// through the pointer according to the text.
void RegisterScriptFileSystemConfined(asIScriptEngine* e) {
  using C = CConfinedFileSystem;
  Check(e->RegisterObjectType("filesystem", 0, asOBJ_REF));
  Check(e->RegisterObjectBehaviour("filesystem", asBEHAVE_FACTORY, "filesystem @f()", asFUNCTION(MakeFileSystem),
                                   asCALL_CDECL));
  Check(e->RegisterObjectBehaviour("filesystem", asBEHAVE_ADDREF, "void f()", asMETHOD(C, AddRef), asCALL_THISCALL));
  Check(e->RegisterObjectBehaviour("filesystem", asBEHAVE_RELEASE, "void f()", asMETHOD(C, Release), asCALL_THISCALL));
  Check(e->RegisterObjectMethod("filesystem", "bool changeCurrentPath(const string &in)",
                                asMETHOD(C, ChangeCurrentPath), asCALL_THISCALL));
  Check(e->RegisterObjectMethod("filesystem", "string getCurrentPath() const", asMETHOD(C, GetCurrentPath),
                                asCALL_THISCALL));
  Check(e->RegisterObjectMethod("filesystem", "array<string> @getDirs() const", asMETHOD(C, GetDirs), asCALL_THISCALL));
  Check(
      e->RegisterObjectMethod("filesystem", "array<string> @getFiles() const", asMETHOD(C, GetFiles), asCALL_THISCALL));
  Check(
      e->RegisterObjectMethod("filesystem", "bool isDir(const string &in) const", asMETHOD(C, IsDir), asCALL_THISCALL));
  Check(e->RegisterObjectMethod("filesystem", "bool isLink(const string &in) const", asMETHOD(C, IsLink),
                                asCALL_THISCALL));
  Check(e->RegisterObjectMethod("filesystem", "int64 getSize(const string &in) const", asMETHOD(C, GetSize),
                                asCALL_THISCALL));
  Check(e->RegisterObjectMethod("filesystem", "int makeDir(const string &in)", asMETHOD(C, MakeDir), asCALL_THISCALL));
  Check(e->RegisterObjectMethod("filesystem", "int removeDir(const string &in)", asMETHOD(C, RemoveDir),
                                asCALL_THISCALL));
  Check(e->RegisterObjectMethod("filesystem", "int deleteFile(const string &in)", asMETHOD(C, DeleteFile),
                                asCALL_THISCALL));
  Check(e->RegisterObjectMethod("filesystem", "int copyFile(const string &in, const string &in)", asMETHOD(C, CopyFile),
                                asCALL_THISCALL));
  Check(e->RegisterObjectMethod("filesystem", "int move(const string &in, const string &in)", asMETHOD(C, Move),
                                asCALL_THISCALL));
  Check(e->RegisterObjectMethod("filesystem", "datetime getCreateDateTime(const string &in) const",
                                asMETHOD(C, GetCreateDateTime), asCALL_THISCALL));
  Check(e->RegisterObjectMethod("filesystem", "datetime getModifyDateTime(const string &in) const",
                                asMETHOD(C, GetModifyDateTime), asCALL_THISCALL));
}

} // namespace Wicker::AngelScriptEngine
