#pragma once
// Where a skin's scripts may reach files: the script types "file" and
// "filesystem" keep the add-ons' declarations, but every path they are given
// must lie, once resolved (links of the part that exists followed, "." and
// ".." taken out), inside one of the folders the engine was given (a skin's
// own folder and the plug-in's user data folder). A path outside them, or
// reached through "..", or through a link that leads out, is the script's
// exception "File access outside the skin's folders: <path>", and nothing
// is touched. A skin is a file users download: the add-ons let its global
// initialiser write, copy and list files anywhere the user may.
//
// A relative name is taken in the first folder ("file") or in the file
// system's current path, which starts there ("filesystem"). Opening a file
// that is no regular file (a pipe, a device) fails (-1) without waiting on it.
#include <string>
#include <vector>

#include <angelscript.h>

namespace AngelScript {
class CScriptFile;
}

namespace Wicker::AngelScriptEngine {

/// The folders the engine's file types may reach, in order (the first is
/// where relative names are taken); the vector is the caller's and must
/// outlive every script run of the engine. Null or empty: none at all.
void SetScriptFileFolders(AngelScript::asIScriptEngine* engine, const std::vector<std::string>* folders);

/// file::open as registered by RegisterScriptFileBounded: the add-on's open
/// after the folders' check.
int OpenScriptFileConfined(const std::string& name, const std::string& mode, AngelScript::CScriptFile* file);

/// Registers "filesystem" with the add-on's declarations, every path checked
/// as above; after "string", the array type and "datetime".
void RegisterScriptFileSystemConfined(AngelScript::asIScriptEngine* engine);

} // namespace Wicker::AngelScriptEngine
