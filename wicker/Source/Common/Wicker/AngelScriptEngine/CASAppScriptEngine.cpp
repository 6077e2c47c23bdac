/*
 * Makes the objects of a dictionary, keyed by ids such as "bank.gain" or "bank[2]", reachable from
 * AngelScript as typed global variables, and compiles script commands. Ids are sorted into a
 * short-lived node tree; PreCompile derives script classes from it, and BuildModel lays out proxy
 * blocks with matching member offsets and registers the top-level ones. The order is Init,
 * SetObjectClass, PreCompile, BuildModel, Compile, since classes must exist before objects, and
 * globals before the scripts that name them. The script engine keeps raw addresses into the block
 * tree, so later builds work on that tree in place until Disconnect drops it.
 */
#include "Wicker/AngelScriptEngine/CASAppScriptEngine.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <scripthandle.h>

#include "Wicker/AngelScriptEngine/CASProxies.h"
#include "Wicker/AngelScriptEngine/ScriptModelTypes.h"

namespace Wicker::AppEngineAngelScript {

using namespace AngelScript;

namespace {

constexpr const char* kWordSet = "qwertyuiopasdfghjklzxcvbnmQWERTYUIOPASDFGHJKLZXCVBNM_1234567890";
constexpr const char* kNamespace = "Wk";
// An element index of a collection beyond this is not laid out: ids come
// from the skin, and one id must not make the engine allocate without bound.
constexpr unsigned long kMaxElementIndex = 1ul << 16;

// strchr also finds the terminating zero of the set, so '\0' has to be ruled out first.
bool IsWordCharacter(char c) {
  return c != '\0' && std::strchr(kWordSet, c) != nullptr;
}

/// The pieces of an id: parts at '.', every part's pieces at '[' (each
/// further piece prefixed with "[" again).
std::vector<std::string> SplitId(const std::string& id) {
  // There is at least one piece, possibly empty, so callers may read front(). "bank[2].gain" gives
  // "bank", "[2]", "gain"; "a..b" has an empty piece in the middle and "[2]" an empty one in
  // front.
  std::vector<std::string> pieces;
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = id.find('.', start);
    const std::string part = id.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    std::size_t at = 0;
    bool first = true;
    while (true) {
      const std::size_t bracket = part.find('[', at);
      const std::string piece = part.substr(at, bracket == std::string::npos ? std::string::npos : bracket - at);
      // The split drops the opening bracket; it is put back because AddEntry tells an index from a
      // name by it.
      pieces.push_back(first ? piece : "[" + piece);
      first = false;
      if (bracket == std::string::npos)
        break;
      at = bracket + 1;
    }
    if (dot == std::string::npos)
      break;
    start = dot + 1;
  }
  return pieces;
}

/// n for a key "[n]" with a decimal n >= 0, else -1.
long IndexOfKey(const std::string& key) {
  if (key.size() < 3 || key.front() != '[' || key.back() != ']')
    return -1;
  const std::string digits = key.substr(1, key.size() - 2);
  if (digits.find_first_not_of("0123456789") != std::string::npos)
    return -1;
  // strtoul gives ULONG_MAX for digits that overflow, which the limit below turns into -1.
  // "[65536]" still passes, "[65537]" does not, and "[07]" gives the same 7 as "[7]".
  const unsigned long n = std::strtoul(digits.c_str(), nullptr, 10);
  return n > kMaxElementIndex ? -1 : static_cast<long>(n);
}

// The element type is what the class's first opIndex method returns; a class without one gives
// null.
asITypeInfo* ElementTypeOf(asITypeInfo* type) {
  if (type == nullptr)
    return nullptr;
  for (asUINT i = 0; i < type->GetMethodCount(); ++i) {
    asIScriptFunction* method = type->GetMethodByIndex(i);
    if (method != nullptr && std::strcmp(method->GetName(), "opIndex") == 0)
      return type->GetEngine()->GetTypeInfoById(method->GetReturnTypeId());
  }
  return nullptr;
}

/// True for a name the engine takes as one identifier (not a keyword):
/// any other would make its registration fail, and one failed registration
/// leaves the whole engine unable to build.
bool IsScriptIdentifier(asIScriptEngine* engine, const std::string& name) {
  if (engine == nullptr || name.empty())
    return false;
  // ParseToken reads just the first token, so its length is compared with the whole name:
  // "delay-time" starts with the identifier "delay", 5 of 10 characters, and is refused.
  asUINT length = 0;
  return engine->ParseToken(name.c_str(), name.size(), &length) == asTC_IDENTIFIER && length == name.size();
}

/// True when a global variable of this name would clash with a type or a
/// function the engine registered: the registration would fail and leave the
/// engine's configuration invalid, so that no script of the skin builds.
bool IsTakenGlobalName(asIScriptEngine* engine, const std::string& name) {
  if (engine->GetTypeInfoByName(name.c_str()) != nullptr)
    return true;
  for (asUINT i = 0; i < engine->GetGlobalFunctionCount(); ++i) {
    const asIScriptFunction* function = engine->GetGlobalFunctionByIndex(i);
    // Only a function in the global namespace can clash with a global variable; one inside a
    // namespace is passed over.
    const char* ns = function->GetNamespace();
    if ((ns == nullptr || *ns == '\0') && name == function->GetName())
      return true;
  }
  return false;
}

} // namespace

// One piece of an id with what hangs below it. It lives for one PreCompile, BuildModel or
// EndChange call; the lasting form is the CASObjectTree.
struct CASAppScriptEngine::CObjectNode {
  std::map<std::string, std::unique_ptr<CObjectNode>> named;
  // Keyed by the bracketed text, so the map runs in string order: "[10]" comes before "[2]".
  std::map<std::string, std::unique_ptr<CObjectNode>> indexed;
  // Stays null for a piece that occurs only as the front part of longer ids.
  Runtime::IDynamicObject* object = nullptr;
  // The names down to here with each index reduced to "[]", so the elements of a collection share
  // one path and, through it, one user class.
  std::string path;
  std::string userClass;
  bool root = false;
};

// One property of a class about to be registered; count is the number of proxy blocks its subtree
// takes, collection elements left out.
struct CASAppScriptEngine::SMember {
  std::string declaration;
  std::string name;
  int count = 0;
};

/// A command handed out by CreateScriptCommand: it unlists itself when its
/// owner deletes it first, and the engine detaches it when it goes first.
class CASAppScriptEngine::CPendingCommand : public AngelScriptEngine::CASCommand {
public:
  explicit CPendingCommand(CASAppScriptEngine* engine) : mEngine(engine) {}
  ~CPendingCommand() override {
    // Null once Detach has run, when there is no list left to be removed from.
    if (mEngine != nullptr)
      mEngine->Forget(this);
  }
  CPendingCommand(const CPendingCommand&) = delete;
  CPendingCommand& operator=(const CPendingCommand&) = delete;
  void Detach() { mEngine = nullptr; }

private:
  CASAppScriptEngine* mEngine;
};

CASAppScriptEngine::CASAppScriptEngine()
    : mBeginChangeCommand(this, &CASAppScriptEngine::BeginChange),
      mEndChangeCommand(this, &CASAppScriptEngine::EndChange) {}

CASAppScriptEngine::~CASAppScriptEngine() {
  Disconnect();
}

bool CASAppScriptEngine::Init() {
  // A second Init starts from nothing: commands, globals and the classes named through
  // SetObjectClass are dropped, so those calls belong after Init.
  Disconnect();
  if (!mEngine.Init(nullptr))
    return false;
  asIScriptEngine* engine = mEngine.GetEngine();
  bool result = true;
  // The call stands before "&& result", so a failed registration is remembered while the remaining
  // kinds still get theirs.
  for (int kind : {kObjectKind, kEventKind, kConstParamKind, kParamKind, kConstCurveKind, kCurveKind, kConstSurfaceKind,
                   kSurfaceKind, kConstPropertyKind, kPropertyKind, kConstStringKind, kStringKind, kActionKind})
    result = RegisterModelType(engine, kind, nullptr, kNamespace) && result;
  engine->RegisterGlobalFunction("ref@ getObjectById(const string &in)", asMETHOD(CASAppScriptEngine, GetObjectById),
                                 asCALL_THISCALL_ASGLOBAL, this);
  return result;
}

bool CASAppScriptEngine::LoadScriptFile(const char* path, Core::IMessageLog* log) {
  return mEngine.AddScriptFile(path, log);
}

bool CASAppScriptEngine::LoadScriptText(const char* section, const char* text, Core::IMessageLog* log, int firstLine) {
  return mEngine.AddScriptSection(section, text, log, firstLine);
}

bool CASAppScriptEngine::RequireInterface(const char* name) {
  return mEngine.RequireInterface(name);
}

std::string CASAppScriptEngine::ReplaceThis(const std::string& code, const std::string& name) {
  static const std::string kThis = "this";
  std::string result;
  std::size_t from = 0;
  while (true) {
    const std::size_t at = code.find(kThis, from);
    if (at == std::string::npos)
      break;
    const std::size_t end = at + kThis.size();
    // Replaces "this" just where no word character touches it: with the name gain,
    // "this.Set(thisValue)" becomes "gain.Set(thisValue)". The start and the end of the text count
    // as borders.
    const bool whole =
        (at == 0 || !IsWordCharacter(code[at - 1])) && (end >= code.size() || !IsWordCharacter(code[end]));
    result.append(code, from, at - from);
    result += whole ? name : kThis;
    from = end;
  }
  result.append(code, from, std::string::npos);
  return result;
}

Core::ICommand* CASAppScriptEngine::CreateScriptCommand(const char* text, const char* thisName, const char* section,
                                                        int firstLine) {
  // The text is only stored here; Compile turns it into a script later, when the globals it names
  // can exist. The caller owns the command, and the list keeps a plain pointer that Forget or
  // Disconnect removes.
  auto* command = new CPendingCommand(this);
  SPendingScript entry;
  entry.thisName = thisName != nullptr ? thisName : "";
  entry.code = text != nullptr ? text : "";
  if (!entry.thisName.empty())
    entry.code = ReplaceThis(entry.code, entry.thisName);
  entry.section = section != nullptr ? section : "";
  entry.lineOffset = firstLine;
  entry.command = command;
  mPendingScripts.push_back(std::move(entry));
  return command;
}

void CASAppScriptEngine::Forget(CPendingCommand* command) {
  // Called from the command's destructor, so the pointer is compared but not followed.
  std::erase_if(mPendingScripts, [command](const SPendingScript& entry) { return entry.command == command; });
}

bool CASAppScriptEngine::Compile(Core::IMessageLog* log) {
  // The added script sections are built once until Disconnect clears the flag; later calls go
  // straight to the pending commands.
  if (!mBuilt) {
    const bool built = mEngine.Build(log);
    mBuilt = true;
    if (!built)
      return false;
  }
  bool result = true;
  for (SPendingScript& entry : mPendingScripts) {
    // A command that already has its script is left alone, so Compile may run again after more
    // commands were created.
    if (entry.command == nullptr || entry.command->Get() != nullptr)
      continue;
    AngelScriptEngine::IASScript* script =
        mEngine.Compile(entry.code.c_str(), log, entry.section.c_str(), entry.lineOffset);
    entry.command->Set(script, true);
    entry.command->SetLog(log);
    entry.thisName.clear();
    entry.code.clear();
    // One script that fails makes the result false but does not keep the following ones from being
    // compiled.
    result = script != nullptr && result;
  }
  return result;
}

bool CASAppScriptEngine::SetObjectClass(const char* objectId, const char* className) {
  if (objectId == nullptr || className == nullptr)
    return false;
  // The id is matched against node paths, so the class of a collection's elements is set under
  // "bank[]", not "bank[2]". emplace keeps the first class given for an id and yields false for a
  // second one.
  return mObjectClasses.emplace(objectId, className).second;
}

std::unique_ptr<CASAppScriptEngine::CObjectNode>
CASAppScriptEngine::MakeIdTree(const Runtime::IConstDynamicObjectsDictionary& objects) const {
  auto root = std::make_unique<CObjectNode>();
  root->root = true;
  std::unique_ptr<Containers::IConstValueIterator<const char*>> ids(objects.CreateIdIterator());
  if (ids == nullptr)
    return root;
  for (ids->First(); !ids->IsEnd(); ids->Next()) {
    const char* id = ids->GetValue();
    if (id != nullptr)
      AddEntry(*root, id, objects.FindObject(id));
  }
  return root;
}

// Walks down from the root one piece at a time and creates missing nodes, so ids may come in any
// order: "bank.gain" makes a "bank" node whose object is filled in when the id "bank" itself
// arrives.
void CASAppScriptEngine::AddEntry(CObjectNode& root, const std::string& id, Runtime::IDynamicObject* object) const {
  CObjectNode* node = &root;
  std::string path;
  for (std::string piece : SplitId(id)) {
    // default is an AngelScript keyword and could not name a property, so scripts see such an
    // object as defaultValue.
    if (piece == "default")
      piece = "defaultValue";
    // An id with an empty piece or an unclosed bracket stores no object; the pieces before that
    // point keep their nodes.
    if (piece.empty())
      return;
    std::map<std::string, std::unique_ptr<CObjectNode>>* children = &node->named;
    if (piece.front() == '[') {
      if (piece.back() != ']')
        return;
      path += "[]";
      children = &node->indexed;
    } else {
      path += (path.empty() ? "" : ".") + piece;
    }
    std::unique_ptr<CObjectNode>& child = (*children)[piece];
    if (child == nullptr) {
      child = std::make_unique<CObjectNode>();
      const auto userClass = mObjectClasses.find(path);
      if (userClass != mObjectClasses.end())
        child->userClass = userClass->second;
    }
    child->path = path;
    node = child.get();
  }
  node->object = object;
}

bool CASAppScriptEngine::PreCompile(const AppEngine::IConstAppObjectsDictionary& objects, Core::IMessageLog* log) {
  std::unique_ptr<CObjectNode> root = MakeIdTree(objects);
  // The second value is the number of blocks under all accepted globals, by which BuildModel sizes
  // its tree. The declarations are left in mGlobalClasses for Publish.
  mBlockCount = Generate(*root, log).second;
  return true;
}

// Returns a node's script declaration and the number of proxy blocks its subtree needs. Children
// go first, because a class can be registered only when the engine knows the types of its
// properties. The root gets no class; it just records its children's declarations.
std::pair<std::string, int> CASAppScriptEngine::Generate(CObjectNode& node, Core::IMessageLog* log) {
  if (node.root) {
    int total = 0;
    for (auto& [name, child] : node.named) {
      if (!IsVisible(name, *child, log) || !IsFreeGlobalName(name, *child, log))
        continue;
      auto [declaration, count] = Generate(*child, log);
      if (count > 0 && !declaration.empty() && !name.empty()) {
        total += count;
        mGlobalClasses[name] = declaration;
      }
    }
    return {std::string(), total};
  }
  std::vector<SMember> members;
  for (auto& [name, child] : node.named) {
    if (!IsVisible(name, *child, log))
      continue;
    auto [declaration, count] = Generate(*child, log);
    if (count > 0 && !declaration.empty() && !name.empty())
      members.push_back({declaration, name, count});
  }
  std::string elementDecl;
  bool complete = false;
  if (!node.indexed.empty()) {
    // The first element in string order stands for all: its declaration becomes the collection's
    // element type. Elements live in trees of their own, so their block count is put aside by path
    // and not added to the count returned.
    auto& [key, first] = *node.indexed.begin();
    auto [declaration, count] = Generate(*first, log);
    complete = count > 0 && !declaration.empty() && !key.empty();
    if (complete) {
      elementDecl = declaration;
      if (KindOf(node.object) == kCollectionKind && !node.path.empty())
        mCollectionElementCounts[node.path] = count;
    }
  }
  const int kind = KindOf(node.object);
  // With nothing below it that scripts can reach, the node needs no class of its own and takes one
  // block.
  if (members.empty() && !complete)
    return {std::string("Wk::") + KindName(kind), 1};
  // The signature spells out kind and contents so that nodes of equal shape share a class. With K
  // as the kind's name and one leaf member gain of kind name P it reads "K{Wk::P gain;}"; if the
  // counter goes to 7, the new class is _KClass7.
  std::string signature = std::string(KindName(kind)) + "{";
  if (complete) {
    signature += elementDecl + "[];";
  } else {
    for (const SMember& member : members)
      signature += member.declaration + " " + member.name + ";";
  }
  signature += "}";
  std::string name;
  std::string ns = kNamespace;
  const auto known = mClassesBySignature.find(signature);
  if (known != mClassesBySignature.end()) {
    name = known->second;
  } else {
    name = "_" + std::string(KindName(kind)) + "Class" + std::to_string(++mClassCounter);
    mClassesBySignature[signature] = name;
    RegisterClass(kind, name, kNamespace, members, elementDecl);
  }
  // A class name from SetObjectClass is registered in the global namespace the first time and
  // reused by nodes with the same signature. An invalid name or a differing signature is only
  // logged, and the node keeps its generated class.
  if (!node.userClass.empty() && !IsScriptIdentifier(mEngine.GetEngine(), node.userClass)) {
    if (log != nullptr)
      log->Log(1, (node.path + ": " + node.userClass + " is not a valid script class name").c_str(), 0);
  } else if (!node.userClass.empty()) {
    const auto stored = mUserClassSignatures.find(node.userClass);
    if (stored == mUserClassSignatures.end()) {
      mUserClassSignatures[node.userClass] = signature;
      RegisterClass(kind, node.userClass, "", members, elementDecl);
      name = node.userClass;
      ns.clear();
    } else if (stored->second == signature) {
      name = node.userClass;
      ns.clear();
    } else if (log != nullptr) {
      const std::string warning = node.path + " is incompatible with previous definition of " + node.userClass + ":\n" +
                                  signature + "\nvs\n" + stored->second;
      log->Log(1, warning.c_str(), 0);
    }
  }
  // One block for the node itself plus those of its members: two leaf members give 3.
  int count = 1;
  for (const SMember& member : members)
    count += member.count;
  return {ns.empty() ? name : ns + "::" + name, count};
}

// Generate does not descend into a refused node, so everything below it is hidden from scripts
// too.
bool CASAppScriptEngine::IsVisible(const std::string& name, const CObjectNode& node, Core::IMessageLog* log) const {
  if (IsScriptIdentifier(mEngine.GetEngine(), name))
    return true;
  if (log != nullptr)
    log->Log(1, (node.path + ": " + name + " is not a valid script name, the object is not visible to scripts").c_str(),
             0);
  return false;
}

// Asked for top-level names only: lower ones become properties of a class and cannot clash with
// the engine's globals.
bool CASAppScriptEngine::IsFreeGlobalName(const std::string& name, const CObjectNode& node,
                                          Core::IMessageLog* log) const {
  // A name published by an earlier build of this model is ours, not a clash.
  if (mGlobals.count(name) != 0 || !IsTakenGlobalName(mEngine.GetEngine(), name))
    return true;
  if (log != nullptr)
    log->Log(1, (node.path + ": " + name + " is already a script name, the object is not visible to scripts").c_str(),
             0);
  return false;
}

int CASAppScriptEngine::RegisterClass(int kind, const std::string& name, const char* ns,
                                      const std::vector<SMember>& members, const std::string& elementDecl) {
  asIScriptEngine* engine = mEngine.GetEngine();
  RegisterModelType(engine, kind, name.c_str(), ns, elementDecl);
  int count = 1;
  if (engine == nullptr)
    return count;
  // Kept as a copy, since the engine's own string may change with the next call, and restored
  // below so that later registrations land in the same namespace as before.
  const std::string saved = engine->GetDefaultNamespace();
  engine->SetDefaultNamespace(ns);
  for (std::size_t i = 0; i < members.size(); ++i) {
    // Member slots follow the proxy without gaps: after a 32-byte proxy, with 8-byte pointers,
    // they sit at 32, 40, 48. The "@" makes each property a handle, so a slot holds a pointer,
    // which BuildNode writes at this offset.
    const int offset = static_cast<int>(ProxySize(kind) + i * sizeof(void*));
    engine->RegisterObjectProperty(name.c_str(), (members[i].declaration + "@ " + members[i].name).c_str(), offset);
    count += members[i].count;
  }
  engine->SetDefaultNamespace(saved.c_str());
  return count;
}

bool CASAppScriptEngine::BuildModel(const AppEngine::IConstAppObjectsDictionary& objects) {
  // Only the address is kept and EndChange reads through it, so the dictionary must stay alive
  // until Disconnect or the next BuildModel.
  mDictionary = &objects;
  std::unique_ptr<CObjectNode> root = MakeIdTree(objects);
  // A skin builds its model twice (at the end of its MODEL and again when
  // the skin ends, with the GUI's objects): the global variables of the
  // first attachment point into the tree and cannot be registered again, so
  // the tree stays, its objects are refreshed and only new top-level
  // objects are added.
  if (mTree == nullptr) {
    mTree = new CASObjectTree(static_cast<std::size_t>(std::max(0, mBlockCount)));
    mTree->SetInitialized();
    mTree->SetRoot(BuildRoot(*root, *mTree));
  } else {
    mTree->ReserveBlocks(mTree->GetBlockCount() + static_cast<std::size_t>(std::max(0, mBlockCount)));
    for (auto& [name, child] : root->named) {
      // A known name is walked with the address and type that Publish stored; a new one is built
      // and registered, provided PreCompile left its declaration.
      const auto global = mGlobals.find(name);
      if (global != mGlobals.end())
        Refresh(*child, global->second.first, global->second.second);
      else
        Publish(name, *child, *mTree);
    }
  }
  // Used up: another PreCompile is needed before a later build can publish new names.
  mGlobalClasses.clear();
  return true;
}

void* CASAppScriptEngine::Publish(const std::string& name, CObjectNode& node, CASObjectTree& tree) {
  asIScriptEngine* engine = mEngine.GetEngine();
  const auto declaration = mGlobalClasses.find(name);
  if (engine == nullptr || declaration == mGlobalClasses.end())
    return nullptr;
  asITypeInfo* type = engine->GetTypeInfoByDecl(declaration->second.c_str());
  void* object = BuildNode(node, type, tree);
  // The variable is declared by value, so the engine takes the block itself as the object and its
  // address must not change. Only a name that was registered enters mGlobals, by which later
  // refreshes and name checks go.
  if (object != nullptr && engine->RegisterGlobalProperty((declaration->second + " " + name).c_str(), object) >= 0)
    mGlobals[name] = {object, type};
  return object;
}

void* CASAppScriptEngine::BuildRoot(CObjectNode& root, CASObjectTree& tree) {
  if (root.named.empty() || mEngine.GetEngine() == nullptr)
    return nullptr;
  // One slot per top-level name, in map order; a name that Generate left out has null in its slot.
  auto* slots = static_cast<void**>(tree.AddBlock(root.named.size() * sizeof(void*)));
  std::size_t i = 0;
  for (auto& [name, child] : root.named)
    slots[i++] = Publish(name, *child, tree);
  return slots;
}

void* CASAppScriptEngine::BuildNode(CObjectNode& node, asITypeInfo* type, CASObjectTree& tree) {
  const int kind = KindOfType(type);
  if (kind < 0)
    return nullptr;
  // Sized from the class's registered members, not from the node's
  // children: the two may differ when the objects changed since PreCompile.
  const std::size_t proxySize = ProxySize(kind);
  // The proxy comes first, then one pointer per property: 32 bytes and two properties make 48
  // where pointers take 8.
  const std::size_t size = proxySize + type->GetPropertyCount() * sizeof(void*);
  void* block = tree.AddBlock(size);
  CASProxyBase* proxy = ConstructProxy(kind, block, &tree, node.object);
  if (kind == kCollectionKind) {
    // Looked up by the path without indexes, so collections at the same place in different
    // elements share an entry; 0 is used when PreCompile recorded none.
    const auto count = mCollectionElementCounts.find(node.path);
    static_cast<CASCollectionProxy*>(proxy)->Setup(count != mCollectionElementCounts.end() ? count->second : 0,
                                                   &mBeginChangeCommand, &mEndChangeCommand);
    BuildElements(node, type, block, false);
  }
  for (asUINT i = 0; i < type->GetPropertyCount(); ++i) {
    const char* name = nullptr;
    int typeId = 0;
    int offset = 0;
    if (type->GetProperty(i, &name, &typeId, nullptr, nullptr, &offset) < 0 || name == nullptr)
      continue;
    // Takes only slots past the proxy and wholly inside the block: with a 32-byte proxy and 48
    // bytes in all, offsets 32 and 40 pass, 48 does not.
    if (offset < static_cast<int>(proxySize) || static_cast<std::size_t>(offset) + sizeof(void*) > size)
      continue;
    const auto child = node.named.find(name);
    if (child == node.named.end())
      continue;
    void* member = BuildNode(*child->second, type->GetEngine()->GetTypeInfoById(typeId), tree);
    *reinterpret_cast<void**>(static_cast<std::byte*>(block) + offset) = member;
  }
  return block;
}

void CASAppScriptEngine::BuildElements(CObjectNode& node, asITypeInfo* type, void* block, bool refresh) {
  auto* collection = static_cast<CASCollectionProxy*>(block);
  asITypeInfo* elementType = ElementTypeOf(type);
  // Read before Resize, so that elements of an earlier build can be told from newly added ones.
  const std::size_t old = collection->GetSize();
  // Enough for indexes without gaps; with the keys "[0]" and "[5]" the size is first 2 and grows
  // to 6 in the loop.
  collection->Resize(node.indexed.size());
  for (auto& [key, child] : node.indexed) {
    const long n = IndexOfKey(key);
    if (n < 0)
      continue;
    const auto index = static_cast<std::size_t>(n);
    const bool existed = index < old && index < collection->GetSize() && collection->GetElement(index) != nullptr &&
                         collection->GetElement(index)->IsInitialized();
    // An element that is already built keeps its tree and its root address; only what lies below
    // is walked again.
    if (refresh && existed) {
      CASObjectTree* element = collection->GetElement(index);
      if (element->GetRoot() != nullptr)
        Refresh(*child, element->GetRoot(), elementType);
      continue;
    }
    if (index >= collection->GetSize())
      collection->Resize(index + 1);
    CASObjectTree* element = collection->GetElement(index);
    element->SetInitialized();
    element->SetRoot(BuildNode(*child, elementType, *element));
  }
}

void CASAppScriptEngine::EndChange() {
  // depth is the value before the decrement, so 1 means that the outermost change ends. With two
  // changes open, the first call only counts down and the second one refreshes.
  const int depth = mChangeDepth--;
  if (depth != 1 || mDictionary == nullptr || mTree == nullptr)
    return;
  std::unique_ptr<CObjectNode> root = MakeIdTree(*mDictionary);
  for (auto& [name, child] : root->named) {
    // Top-level objects that are new since the last build are not published here; that takes
    // PreCompile and BuildModel.
    const auto global = mGlobals.find(name);
    if (global != mGlobals.end())
      Refresh(*child, global->second.first, global->second.second);
  }
}

// Walks the nodes and the laid-out blocks side by side. The classes keep their shape: collections
// take in new elements, members are found by registered name, and a child with no property in the
// class is passed over.
void CASAppScriptEngine::Refresh(CObjectNode& node, void* address, asITypeInfo* type) {
  const int kind = KindOfType(type);
  if (kind < 0 || address == nullptr)
    return;
  if (kind == kCollectionKind)
    BuildElements(node, type, address, true);
  for (asUINT i = 0; i < type->GetPropertyCount(); ++i) {
    const char* name = nullptr;
    int typeId = 0;
    int offset = 0;
    if (type->GetProperty(i, &name, &typeId, nullptr, nullptr, &offset) < 0 || name == nullptr)
      continue;
    const auto child = node.named.find(name);
    void* member = *reinterpret_cast<void**>(static_cast<std::byte*>(address) + offset);
    if (child != node.named.end() && member != nullptr)
      Refresh(*child->second, member, type->GetEngine()->GetTypeInfoById(typeId));
  }
}

CScriptHandle CASAppScriptEngine::GetObjectById(const std::string& id) {
  CScriptHandle handle;
  asIScriptEngine* engine = mEngine.GetEngine();
  if (engine == nullptr)
    return handle;
  // The handle stays empty whenever a step fails. "bank.gain" starts at the global bank and
  // follows its property gain; a piece such as "[2]" matches no property name, so an id into a
  // collection gives an empty handle.
  const std::vector<std::string> pieces = SplitId(id);
  const int index = engine->GetGlobalPropertyIndexByName(pieces.front().c_str());
  if (index < 0)
    return handle;
  int typeId = 0;
  void* address = nullptr;
  if (engine->GetGlobalPropertyByIndex(index, nullptr, nullptr, &typeId, nullptr, nullptr, &address) < 0)
    return handle;
  for (std::size_t i = 1; i < pieces.size() && address != nullptr; ++i) {
    asITypeInfo* type = engine->GetTypeInfoById(typeId);
    if (type == nullptr || type->GetPropertyCount() == 0)
      return handle;
    bool found = false;
    for (asUINT p = 0; p < type->GetPropertyCount() && !found; ++p) {
      const char* name = nullptr;
      int propertyTypeId = 0;
      int offset = 0;
      if (type->GetProperty(p, &name, &propertyTypeId, nullptr, nullptr, &offset) >= 0 && name != nullptr &&
          pieces[i] == name) {
        // The global's address is the object itself, while a property slot holds a pointer to the
        // child, hence one dereference for each further piece.
        address = *reinterpret_cast<void**>(static_cast<std::byte*>(address) + offset);
        typeId = propertyTypeId;
        found = true;
      }
    }
    if (!found)
      return handle;
  }
  if (address != nullptr && (typeId & (asTYPEID_MASK_OBJECT | asTYPEID_OBJHANDLE)) != 0)
    handle.Set(address, engine->GetTypeInfoById(typeId));
  return handle;
}

void CASAppScriptEngine::Disconnect() {
  mBuilt = false;
  for (SPendingScript& entry : mPendingScripts) {
    // Commands may outlive this object, so they lose their scripts before the script engine shuts
    // down and are detached, which keeps their destructors from calling Forget.
    entry.command->Set(nullptr, false);
    entry.command->Detach();
  }
  mPendingScripts.clear();
  if (mTree != nullptr) {
    mTree->KillAll();
    mTree->Release();
    mTree = nullptr;
  }
  // The stored addresses point into the tree just released; left in place, they would make the
  // next BuildModel treat old names as already published.
  mGlobals.clear();
  mDictionary = nullptr;
  mBlockCount = 0;
  mChangeDepth = 0;
  mGlobalClasses.clear();
  mCollectionElementCounts.clear();
  mObjectClasses.clear();
  mClassesBySignature.clear();
  mUserClassSignatures.clear();
  mEngine.Shutdown();
}

} // namespace Wicker::AppEngineAngelScript
