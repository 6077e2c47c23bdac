#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <angelscript.h>

#include "Wicker/AngelScriptEngine/CASEngine.h"
#include "Wicker/AngelScriptEngine/CASObjectTree.h"
#include "Wicker/AppEngine/IAppScriptEngine.h"
#include "Wicker/Core/TCommand.h"

namespace AngelScript {
class CScriptHandle;
}

namespace Wicker::AppEngineAngelScript {

/// The script engine of one skin: its data model seen by scripts. Init sets
/// up one CASEngine with the base types of the model in namespace "Wk" and
/// "ref@ getObjectById(const string &in)". While the skin is parsed it
/// collects the script sections, the object classes declared by the skin
/// and the script commands; then the model build calls, in order:
/// - PreCompile (the preparation of the script model): the objects' ids make
///   a tree; one script class is generated per distinct shape of the tree
///   ("_<Kind>Class<n>" in "Wk", reused for every node of the same
///   signature, or the skin's own class) and every top-level name gets its
///   class;
/// - BuildModel (the attachment): the objects are laid out as script objects
///   of those classes in one CASObjectTree and the top-level ones published
///   as global variables;
/// - Compile (the build): the module is built once and every pending
///   command compiled.
/// Classes stay registered until Disconnect, so a second preparation (a
/// skin builds its model again when its GUI has added objects) reuses them.
/// Disconnect kills every proxy (scripts holding handles then meet "Dead
/// object access"), deletes every compiled command script and shuts the
/// AngelScript engine down; Init starts over. The model's thread only.
///
/// Each script object is sized from the member list its class registered,
/// and a member the attached objects lack keeps a null handle: a dictionary
/// at BuildModel that differs from the one at PreCompile never makes a
/// script read past an object. Objects of a kind other than their class's
/// get a dead proxy of the class's kind unless they offer its interface.
class CASAppScriptEngine : public virtual AppEngine::IAppScriptEngine {
public:
  CASAppScriptEngine();
  ~CASAppScriptEngine() override;
  CASAppScriptEngine(const CASAppScriptEngine&) = delete;
  CASAppScriptEngine& operator=(const CASAppScriptEngine&) = delete;

  /// Disconnect, then a new engine with the model's base types; false when
  /// the engine cannot be made.
  bool Init();

  bool LoadScriptFile(const char* path, Core::IMessageLog* log) override;
  bool LoadScriptText(const char* section, const char* text, Core::IMessageLog* log, int firstLine) override;
  /// A command (owned by the caller) that the next Compile gives its script.
  /// With a this name, every whole word "this" of text is replaced by it
  /// first (ReplaceThis). The command may be deleted before or after the
  /// engine; it runs with the log handed to the Compile that compiled it.
  Core::ICommand* CreateScriptCommand(const char* text, const char* thisName, const char* section,
                                      int firstLine) override;
  /// Builds the module (once, on the first call), then compiles every
  /// pending command without script. True when both succeeded.
  bool Compile(Core::IMessageLog* log) override;
  /// Loads "OpenGL" or "Wk::Graphics" into the engine.
  bool RequireInterface(const char* name);

  /// Records className for the objects matching objectId ("[]" for each
  /// index); the first record of a pattern wins.
  bool SetObjectClass(const char* objectId, const char* className) override;
  /// Generates the classes of objects' id tree (warnings go to log).
  bool PreCompile(const AppEngine::IConstAppObjectsDictionary& objects, Core::IMessageLog* log) override;
  /// Lays objects out as script objects and publishes the top-level ones;
  /// objects is remembered for collection refreshes and must outlive the
  /// next Disconnect. A second call keeps the published objects (refreshed)
  /// and publishes only the new top-level ones.
  bool BuildModel(const AppEngine::IConstAppObjectsDictionary& objects) override;
  void SetFileFolders(const std::vector<std::string>& folders) override { mEngine.SetFileFolders(folders); }
  void Disconnect() override;

  /// code with every whole word "this" replaced by name: an occurrence
  /// whose neighbours are not letters, digits or '_'. Literals and comments
  /// are not told apart.
  static std::string ReplaceThis(const std::string& code, const std::string& name);

  AngelScriptEngine::CASEngine& GetEngine() { return mEngine; }
  /// The current tree (null before BuildModel and after Disconnect).
  CASObjectTree* GetTree() const { return mTree; }
  /// The blocks PreCompile reserved for the next tree.
  int GetBlockCount() const { return mBlockCount; }
  int GetChangeDepth() const { return mChangeDepth; }

private:
  struct CObjectNode;
  struct SMember;
  class CPendingCommand;
  struct SPendingScript {
    std::string thisName;
    std::string code;
    std::string section;
    int lineOffset = 0;
    CPendingCommand* command = nullptr;
  };

  std::unique_ptr<CObjectNode> MakeIdTree(const Runtime::IConstDynamicObjectsDictionary& objects) const;
  void AddEntry(CObjectNode& root, const std::string& id, Runtime::IDynamicObject* object) const;
  /// (declaration, block count) of node.
  std::pair<std::string, int> Generate(CObjectNode& node, Core::IMessageLog* log);
  /// False, with a warning, for a name scripts cannot use.
  bool IsVisible(const std::string& name, const CObjectNode& node, Core::IMessageLog* log) const;
  /// False (with a warning) when a top-level object's name is a type or a
  /// function the scripts already know.
  bool IsFreeGlobalName(const std::string& name, const CObjectNode& node, Core::IMessageLog* log) const;
  int RegisterClass(int kind, const std::string& name, const char* ns, const std::vector<SMember>& members,
                    const std::string& elementDecl);
  void* BuildRoot(CObjectNode& root, CASObjectTree& tree);
  /// Builds node as the global variable name of its generated class.
  void* Publish(const std::string& name, CObjectNode& node, CASObjectTree& tree);
  void* BuildNode(CObjectNode& node, AngelScript::asITypeInfo* type, CASObjectTree& tree);
  void BuildElements(CObjectNode& node, AngelScript::asITypeInfo* type, void* block, bool refresh);
  void Refresh(CObjectNode& node, void* address, AngelScript::asITypeInfo* type);
  void BeginChange() { ++mChangeDepth; }
  void EndChange();
  void Forget(CPendingCommand* command);
  AngelScript::CScriptHandle GetObjectById(const std::string& id);

  int mClassCounter = 0;
  std::unordered_map<std::string, std::string> mGlobalClasses;
  std::unordered_map<std::string, int> mCollectionElementCounts;
  std::unordered_map<std::string, std::string> mObjectClasses;
  std::unordered_map<std::string, std::string> mClassesBySignature;
  std::unordered_map<std::string, std::string> mUserClassSignatures;
  AngelScriptEngine::CASEngine mEngine;
  CASObjectTree* mTree = nullptr;
  // The published top-level objects of mTree: address and class.
  std::map<std::string, std::pair<void*, AngelScript::asITypeInfo*>> mGlobals;
  int mBlockCount = 0;
  const Runtime::IConstDynamicObjectsDictionary* mDictionary = nullptr;
  Core::TCommand<CASAppScriptEngine> mBeginChangeCommand;
  Core::TCommand<CASAppScriptEngine> mEndChangeCommand;
  int mChangeDepth = 0;
  std::vector<SPendingScript> mPendingScripts;
  bool mBuilt = false;
};

} // namespace Wicker::AppEngineAngelScript
