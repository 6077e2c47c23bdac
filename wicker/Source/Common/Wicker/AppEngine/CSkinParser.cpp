/*
 * Reads skin XML and turns it into calls to start and end handlers registered by element name,
 * resolving definitions, variables, templates and repeats on the way. A parse runs from BeginParse
 * through ReadText to EndParse; the reader calls back for each element, and StartElementRules and
 * EndElementRules decide whether it is recorded, renamed, expanded or dispatched. The two must
 * take matching paths, since the depth counters and the stack of template instances are raised by
 * one and lowered by the other. Errors gather in mSuccess while reading goes on, whereas
 * StopReading ends the parse for good.
 */
#include "Wicker/AppEngine/CSkinParser.h"

#include <algorithm>
#include <cstring>

#include <platform/os/ModulePath.h>

#include "Wicker/AppEngine/CXMLNamedAttributes.h"
#include "Wicker/AppEngine/ReferenceExpansion.h"
#include "Wicker/AppEngine/SkinLimits.h"
#include "Wicker/AppEngine/SkinPaths.h"
#include "Wicker/System/PathFunctions.h"
#include "detail/CXercesReader.h"
#include "detail/XercesPlatform.h"

namespace Wicker::AppEngine {

namespace {
// Compared with a root's count of live instances. The warning in InstantiateTemplate spells out
// 128 in its text, so the two have to change together.
constexpr int kMaxTemplateInstances = 128;

// The const interface is found by a cross cast. Attributes that do not offer it are read as an
// empty set, so callers always get a valid reference.
const Containers::IConstNamedAttributes& ReadView(Containers::INamedAttributes& attributes) {
  static const Containers::CNamedAttributes kEmpty;
  const auto* view = dynamic_cast<const Containers::IConstNamedAttributes*>(&attributes);
  return view != nullptr ? *view : kEmpty;
}

/// How deep a template's body nests the elements it plays: template
/// instances and the inner-content marker are not played as elements and
/// add nothing (an instance's own body is measured when it is played).
/// Recorded bodies are at most a file's element depth deep.
int PlayedDepth(const CTemplateNode& node, const CTemplateParser::CTemplatesMap& templates) {
  // The root itself bears a template name and adds nothing. A body where A holds B measures 2; if
  // B is a template instance instead, it measures 1 plus whatever is played inside B.
  int deepest = 0;
  for (const auto& child : node.GetChildren())
    deepest = std::max(deepest, PlayedDepth(*child, templates));
  const bool played = dynamic_cast<const CTemplateContentNode*>(&node) == nullptr &&
                      templates.FindRoot(node.GetName().CStr()) == nullptr;
  return deepest + (played ? 1 : 0);
}

// A null name counts as an empty one, so strcmp is never handed a null pointer.
bool Equals(const char* a, const char* b) { return std::strcmp(a != nullptr ? a : "", b != nullptr ? b : "") == 0; }

/// Removes an instance and the barrier in front of it (when there is one)
/// from the expansion stack.
void RemoveExpansion(std::vector<IParsedTemplateInstance*>& stack, IParsedTemplateInstance* instance, bool barrier) {
  // Searches from the back and turns the match into a forward iterator. With the stack null, A,
  // null, B, removing B finds position 3, sees the barrier at 2 and erases both, leaving null, A.
  auto found = std::find(stack.rbegin(), stack.rend(), instance);
  if (found == stack.rend())
    return;
  auto position = std::next(found).base();
  if (barrier && position != stack.begin() && *std::prev(position) == nullptr)
    stack.erase(std::prev(position), std::next(position));
  else
    stack.erase(position);
}
} // namespace

CSkinParser::CSkinParser(Core::IMessageLog* log)
    : mLog(log), mDefinitions(log), mTemplates(log, "TEMPLATE", "TEMPLATE_INNER_CONTENT"),
      mRepeatRecorder(log, "REPEAT", "") {
  // Has to come before the first reader is created; readers are made lazily in ReadText, so the
  // constructor is early enough.
  detail::EnsureXercesInitialized();
  // Handler lookups hash the name's bytes (FNV-1a) into 16 first buckets.
  mStartHandlers.max_load_factor(1.0f);
  mEndHandlers.max_load_factor(1.0f);
  mStartHandlers.rehash(16);
  mEndHandlers.rehash(16);
  RegisterPreprocessorHandlers();
}

// Covers a parser destroyed with instances still waiting. The list may hold null entries, which
// delete ignores.
CSkinParser::~CSkinParser() {
  for (IParsedTemplateInstance* instance : mTemplateInstances)
    delete instance;
}

// Owns the command from the first line, so a refused one is freed as well. A later registration
// replaces an earlier one and destroys its command, which means a handler must not replace itself
// while it is running.
bool CSkinParser::RegisterStartHandler(const char* name, TStartHandler* command) {
  std::unique_ptr<TStartHandler> owned(command);
  if (name == nullptr)
    return false;
  // The old entry is erased first because emplace leaves an existing key as it is, and the new
  // command would be dropped.
  mStartHandlers.erase(THandlerKey(name));
  mStartHandlers.emplace(THandlerKey(name), std::move(owned));
  return true;
}

bool CSkinParser::RegisterEndHandler(const char* name, TEndHandler* command) {
  std::unique_ptr<TEndHandler> owned(command);
  if (name == nullptr)
    return false;
  mEndHandlers.erase(THandlerKey(name));
  mEndHandlers.emplace(THandlerKey(name), std::move(owned));
  return true;
}

// Removes the preprocessor handlers too: until ResetElementHandlers is called, INCLUDE or DEFINE
// would be skipped as unknown tags.
void CSkinParser::ClearElementHandlers() {
  mStartHandlers.clear();
  mEndHandlers.clear();
}

// Elements with nothing to do at their end are given ReturnTrue. DEFINE, UNDEFINE, TEMPLATE and
// REPEAT have real end handlers, since they switch the parser into a mode that has to be left
// again.
void CSkinParser::RegisterPreprocessorHandlers() {
  RegisterStartHandler("INCLUDE", this, &CSkinParser::OnInclude);
  RegisterEndHandler("INCLUDE", this, &CSkinParser::ReturnTrue);
  RegisterStartHandler("INCLUDE_ONCE", this, &CSkinParser::OnIncludeOnce);
  RegisterEndHandler("INCLUDE_ONCE", this, &CSkinParser::ReturnTrue);
  RegisterStartHandler("DEFINE", this, &CSkinParser::OnDefineStart);
  RegisterEndHandler("DEFINE", this, &CSkinParser::OnDefineEnd);
  RegisterStartHandler("UNDEFINE", this, &CSkinParser::OnUndefineStart);
  RegisterEndHandler("UNDEFINE", this, &CSkinParser::OnUndefineEnd);
  RegisterStartHandler("TEMPLATE", this, &CSkinParser::OnTemplateStart);
  RegisterEndHandler("TEMPLATE", this, &CSkinParser::OnTemplateEnd);
  RegisterStartHandler("VARIABLE", this, &CSkinParser::OnVariable);
  RegisterEndHandler("VARIABLE", this, &CSkinParser::ReturnTrue);
  RegisterStartHandler("LOCAL_VARIABLE", this, &CSkinParser::OnLocalVariable);
  RegisterEndHandler("LOCAL_VARIABLE", this, &CSkinParser::ReturnTrue);
  RegisterStartHandler("REPEAT", this, &CSkinParser::OnRepeatStart);
  RegisterEndHandler("REPEAT", this, &CSkinParser::OnRepeatEnd);
}

void CSkinParser::ResetElementHandlers() {
  ClearElementHandlers();
  RegisterPreprocessorHandlers();
}

void CSkinParser::SetRootElementName(const char* name) { mRootElementName = name; }

void CSkinParser::SetRootFolder(const char* folder) {
  mRootFolder = folder;
  // Raising the serial marks file lookups made under the previous folders as out of date. Every
  // setter that changes where files are looked for does this.
  ++mFileLookupSerial;
}

// A null or relative folder is ignored without a message, and the list stays as it was.
void CSkinParser::AddAllowedFolder(const char* folder) {
  if (folder != nullptr && SkinPaths::IsAbsolute(folder)) {
    mAllowedFolders.push_back(SkinPaths::Normalize(folder));
    ++mFileLookupSerial;
  }
}

// Unlike AddAllowedFolder, a null or relative folder has an effect here: it clears the companion
// folder.
void CSkinParser::SetCompanionFolder(const char* folder) {
  mCompanionFolder = folder != nullptr && SkinPaths::IsAbsolute(folder) ? SkinPaths::Normalize(folder) : std::string();
  ++mFileLookupSerial;
}

// EndParse clears the variables, so values meant for a parse have to be set again before each one.
// BeginParse leaves them in place.
void CSkinParser::SetVariable(const char* name, const char* value) { mVariables.SetAttribute(name, value); }

int CSkinParser::GetCurrentLine() const { return mCurrentReader != nullptr ? mCurrentReader->GetLine() : 0; }

void CSkinParser::Log(int level, const std::string& text) const {
  if (mLog != nullptr)
    mLog->Log(level, text.c_str(), 0);
}

// Only the first call logs and counts; later ones return at once, so a stop reached while nested
// calls unwind is reported once. From then on StartElement and EndElement refuse their elements.
// An empty text stops without a message.
void CSkinParser::StopReading(const std::string& text) {
  if (mStopped)
    return;
  if (!text.empty())
    Log(Core::IMessageLog::kError, text);
  mStopped = true;
  mSuccess = false;
}

bool CSkinParser::ParseFile(const char* path) {
  BeginParse();
  // A relative path is resolved against the folder given by SetRootFolder, which is then replaced
  // by the file's own. EndParse empties the folder, so it has to be set again before another
  // relative path is parsed.
  const std::string full = SkinPaths::MakeAbsolute(path != nullptr ? path : "", mRootFolder.CStr());
  // Relative paths of the whole skin are resolved against the root file's
  // folder, whatever file names them.
  mRootFolder = SkinPaths::FolderOf(full).c_str();
  ++mFileLookupSerial;
  // The result is taken before EndParse, which resets mStopped.
  const bool result = ParseFileContent(full.c_str()) && !mStopped;
  EndParse();
  return result;
}

bool CSkinParser::ParseString(const char* text) {
  BeginParse();
  if (text == nullptr) {
    EndParse();
    return false;
  }
  const std::size_t length = std::strlen(text);
  bool result = false;
  if (length > SkinLimits::kMaxFileSize)
    StopReading(std::string("XML text") + SkinLimits::kFileTooLarge);
  else
    result = ReadText(text, length) && !mStopped;
  EndParse();
  return result;
}

bool CSkinParser::ReadText(const char* bytes, std::size_t length) {
  // An included file is read by a reader of its own while the including
  // file's reader waits; readers are kept for the next parse.
  if (mReaders.size() <= mReaderDepth)
    mReaders.push_back(std::make_unique<detail::CXercesReader>(*this));
  // The reference stays valid when a nested include makes mReaders grow, because the vector holds
  // pointers. The root file uses reader 0 and its includes reader 1; a second include beside the
  // first reuses reader 1.
  detail::CXercesReader& reader = *mReaders[mReaderDepth];
  ++mReaderDepth;
  detail::CXercesReader* previous = mCurrentReader;
  mCurrentReader = &reader;
  OnReaderCreated();
  // Runs the whole text: element callbacks arrive inside this call, and an include among them can
  // enter ReadText again. That is why the depth and current reader are set before it and put back
  // after it.
  const detail::CXercesReader::EResult read = reader.Parse(bytes, length);
  --mReaderDepth;
  switch (read) {
  case detail::CXercesReader::EResult::Read:
  // Needs no handling of its own, as StopReading has already logged the reason and cleared
  // mSuccess.
  case detail::CXercesReader::EResult::Stopped:
    break;
  case detail::CXercesReader::EResult::OutOfMemory:
    Log(Core::IMessageLog::kError, "Out of memory");
    mSuccess = false;
    break;
  case detail::CXercesReader::EResult::InternalError:
    Log(Core::IMessageLog::kError, "Internal error");
    mSuccess = false;
    break;
  }
  mCurrentReader = previous;
  // This is the success of the whole parse so far, so an included text can answer false because of
  // an error that came before it.
  return mSuccess;
}

void CSkinParser::BeginParse() {
  // Lookups kept from an earlier parse are not trusted in this one.
  ++mFileLookupSerial;
  mRepeatRecorder.Clear();
  mRepeat = SRepeatState{};
  mIncludeOnce.clear();
  mRootSeen = false;
  mInDefine = false;
  mInUndefine = false;
  mRecordingTemplate = false;
  mDepth = 0;
  mSuccess = true;
  mStopped = false;
  mStoppedParse = false;
  mOpenElements = 0;
  mOpenInstanceElements = 0;
  mElementCount = 0;
  mExpandedBytes = 0;
  mFilesBeingRead.clear();
  SetSystemVariables();
  // No locale is switched: numbers are read and written through the "C"
  // locale of the calling thread only, so the host's threads keep theirs.
}

bool CSkinParser::EndParse() {
  // Instances left waiting when a read stopped inside their element.
  for (IParsedTemplateInstance* instance : mTemplateInstances)
    delete instance;
  mTemplateInstances.clear();
  mExpansionStack.clear();
  mContentRecorder.reset();
  mRecordedAttributes = nullptr;
  mRecorderDepth = 0;
  mDefinitions.Clear();
  // Comes after the waiting instances are deleted, since those were made from the roots held here.
  mTemplates.Clear();
  mRepeatRecorder.Clear();
  mRepeat = SRepeatState{};
  mVariables.Clear();
  mLocalVariables.clear();
  mIncludeOnce.clear();
  mFilesBeingRead.clear();
  mRootSeen = false;
  mInDefine = false;
  mInUndefine = false;
  mRecordingTemplate = false;
  mRootFolder = "";
  ++mFileLookupSerial;
  mDepth = 0;
  mOpenElements = 0;
  mOpenInstanceElements = 0;
  // Saved before mStopped is reset, so that it can still be asked after the parse whether it was
  // cut short.
  mStoppedParse = mStopped;
  mStopped = false;
  return true;
}

namespace {
/// The folders of the system variables, looked up once per module (the
/// look-up touches the file system: the documents folder is created when
/// missing).
struct SSystemFolders {
  std::string programFiles;
  std::string documents;
  SSystemFolders() {
    // The folder above the module's stands for the program folders.
    const std::string module = platform::os::moduleFolder(platform::os::thisModulePath());
    // The dots are appended without a separator, so the module's folder is expected to end in one:
    // "C:\Apps\Synth\" becomes "C:\Apps\Synth\.." and normalises to the folder above, "Apps".
    programFiles = module.empty() ? std::string() : SkinPaths::Normalize(module + "..");
    documents = System::GetUserDocumentsFolder();
  }
};
} // namespace

void CSkinParser::SetSystemVariables() {
  if (!mSystemFoldersKnown) {
    // A function-local static is initialised once even when several threads arrive together. Each
    // parser then copies the two folders and does not come back here.
    static const SSystemFolders folders;
    mSystemFoldersKnown = true;
    mProgramFilesFolder = folders.programFiles;
    mDocumentsFolder = folders.documents;
  }
  mVariables.SetAttribute("_SYSTEM_TYPE_", "Windows");
  mVariables.SetAttribute("_PROGRAM_FILES_PATH_", mProgramFilesFolder.c_str());
  mVariables.SetAttribute("_PROGRAM_FILES_PATH_X86_", mProgramFilesFolder.c_str());
  mVariables.SetAttribute("_PROGRAM_FILES_PATH_X64_", mProgramFilesFolder.c_str());
  mVariables.SetAttribute("_USER_DOCUMENTS_PATH_", mDocumentsFolder.c_str());
  mVariables.SetAttribute("_PROCESSOR_ARCHITECTURE_", "x64");
}

void CSkinParser::ReaderStartElement(const char* name, CXMLNamedAttributes& attributes) {
  mCurrentElementName = name;
  // Checked on the raw values, before any reference is expanded. Expansion applies the same limit
  // again to what it produces.
  if (attributes.GetLongestValueLength() > SkinLimits::kMaxAttributeLength) {
    StopReading(std::string(attributes.GetLongestValueName()) + SkinLimits::kAttributeTooLong);
    return;
  }
  StartElement(name, attributes);
}

void CSkinParser::ReaderEndElement(const char* name) {
  mCurrentElementName = name;
  EndElement(name);
}

void CSkinParser::ReaderMessage(EReaderMessage kind, int line, const char* text) {
  const std::string file = SkinPaths::MakeRelative(mCurrentFile.CStr(), mRootFolder.CStr());
  const std::string tail = std::string(text != nullptr ? text : "") + " (" + file + ")";
  switch (kind) {
  case EReaderMessage::Warning:
    Log(Core::IMessageLog::kWarning, std::to_string(line) + ": " + tail);
    break;
  case EReaderMessage::Error:
    Log(Core::IMessageLog::kError, "line " + std::to_string(line) + ": " + tail);
    mSuccess = false;
    break;
  case EReaderMessage::Fatal:
    Log(Core::IMessageLog::kError, "Fatal error line " + std::to_string(line) + ": " + tail);
    mSuccess = false;
    break;
  }
}

// Two limits apply: one on the length of a single value, one on all the text expanded through here
// during the parse. The second catches many modest expansions that would each pass the first.
// Exceeding either stops the parse.
bool CSkinParser::ExpandParameters(const Containers::IConstNamedAttributes& parameters,
                                   Containers::CNamedAttributes& attributes) {
  if (mStopped)
    return false;
  Core::CString tooLong;
  std::size_t produced = 0;
  if (!ExpandAttributeReferences(parameters, attributes, '$', SkinLimits::kMaxAttributeLength, &tooLong, &produced)) {
    StopReading(std::string(tooLong.CStr()) + SkinLimits::kAttributeTooLong);
    return false;
  }
  mExpandedBytes += produced;
  if (mExpandedBytes > SkinLimits::kMaxExpandedText) {
    StopReading(SkinLimits::kExpansionTooLarge);
    return false;
  }
  return true;
}

// Attributes straight from the reader that hold no reference return at once. False means the parse
// has been stopped, so callers must give up on the element.
bool CSkinParser::ExpandVariables(Containers::INamedAttributes& attributes) {
  if (const auto* read = dynamic_cast<const CXMLNamedAttributes*>(&attributes); read && !read->MayHoldReferences())
    return true;
  auto* map = dynamic_cast<Containers::CNamedAttributes*>(&attributes);
  if (map != nullptr)
    return ExpandParameters(mVariables, *map);
  Core::CString tooLong;
  std::size_t produced = 0;
  if (!ExpandAttributeReferences(mVariables, attributes, '$', SkinLimits::kMaxAttributeLength, &tooLong, &produced)) {
    StopReading(std::string(tooLong.CStr()) + SkinLimits::kAttributeTooLong);
    return false;
  }
  return true;
}

bool CSkinParser::StartElement(const char* name, Containers::INamedAttributes& attributes) {
  if (mStopped)
    return false;
  if (++mElementCount > SkinLimits::kMaxElements) {
    StopReading(SkinLimits::kTooManyElements);
    return false;
  }
  // Template-instance elements are never dispatched: only what they play
  // nests, so a template that instantiates itself inside an element reaches
  // the recursion limit as one that does so beside it. (Recorded raw, an
  // instance is a node of the body like any other and counts.)
  const bool instance = !mRepeat.recording && !mRecordingTemplate && !mInDefine && !mInUndefine &&
                        mTemplates.GetTemplates().FindRoot(name) != nullptr;
  // With 5 elements open, 2 of them instances, a plain element gives 6 - 2 - 0 = 4, while a
  // template instance gives 6 - 2 - 1 = 3 and so does not count itself. InstantiateTemplate raises
  // the instance count later.
  if (++mOpenElements - mOpenInstanceElements - (instance ? 1 : 0) > SkinLimits::kMaxElementDepth) {
    StopReading(SkinLimits::kElementsTooDeep);
    return false;
  }
  const bool result = StartElementRules(name, attributes, 0);
  // The failure is remembered for the whole parse, while the caller is told only about this
  // element.
  mSuccess = mSuccess && result;
  return result;
}

bool CSkinParser::EndElement(const char* name) {
  if (mStopped)
    return false;
  if (mOpenElements > 0)
    --mOpenElements;
  const bool result = EndElementRules(name, 0);
  mSuccess = mSuccess && result;
  return result;
}

// The order of the checks matters. The recording modes come first, so that their content is stored
// untouched; definitions are resolved before variables and templates, so that a defined name can
// stand for a template. The chain argument counts the definitions followed so far for one element.
bool CSkinParser::StartElementRules(const char* name, Containers::INamedAttributes& attributes, int chain) {
  if (mRepeat.recording) {
    mRepeatRecorder.RecordStartElement(name, ReadView(attributes));
    return true;
  }
  if (mInDefine) {
    // Raised before the name is checked, because the element's end lowers the depth even when the
    // definition is refused.
    ++mDepth;
    if (HasStartHandler(name)) {
      Log(Core::IMessageLog::kError, std::string(name) +
                                         ": you cannot redefine reserved elements. Please choose another name for "
                                         "your definition");
      return false;
    }
    // Variables are resolved when the definition is made, so changing one later does not alter it.
    // Template bodies, in contrast, are recorded with their references intact.
    if (!ExpandVariables(attributes))
      return false;
    mDefinitions.AddDefinition(name, ReadView(attributes));
    return true;
  }
  if (mRecordingTemplate) {
    mTemplates.RecordStartElement(name, ReadView(attributes));
    return true;
  }
  if (mInUndefine) {
    ++mDepth;
    mDefinitions.Undefine(name);
    return true;
  }
  if (mRootElementName.GetLength() > 0) {
    // Only the first element to get this far is tested as the root. After that the root's name is
    // reserved and may not appear again.
    if (!mRootSeen) {
      mRootSeen = true;
      if (mRootElementName != name) {
        Log(Core::IMessageLog::kError,
            std::string("Invalid file: root element must be '") + mRootElementName.CStr() + "'");
        return false;
      }
    } else if (mRootElementName == name) {
      Log(Core::IMessageLog::kError,
          std::string("Invalid file: '") + mRootElementName.CStr() + "' is reserved for root element");
      return false;
    }
  }
  if (const char* base = mDefinitions.ApplyDefinition(name, attributes)) {
    if (chain >= SkinLimits::kMaxDefinitionChain) {
      StopReading(std::string(name) + SkinLimits::kDefinitionChainTooLong);
      return false;
    }
    // A copy: the element's handlers may change the definitions.
    const std::string baseType(base);
    // If A is defined as B and B as C, A arrives with chain 0, B with 1 and C with 2, where the
    // element is finally handled. A failure further down is kept in mSuccess, although this level
    // answers true.
    const bool result = StartElementRules(baseType.c_str(), attributes, chain + 1);
    mSuccess = mSuccess && result;
    return true;
  }
  if (!ExpandVariables(attributes))
    return false;
  if (CTemplateRootNode* root = mTemplates.GetTemplates().FindRoot(name))
    return InstantiateTemplate(root, name, attributes);
  if (mContentRecorder) {
    // Counts the open elements being recorded, so that EndElementRules can tell their ends from
    // the end of the element that owns the recorder.
    ++mRecorderDepth;
    mContentRecorder->RecordStartElement(name, ReadView(attributes));
    return true;
  }
  ++mDepth;
  return DispatchStartElement(name, attributes);
}

bool CSkinParser::EndElementRules(const char* name, int chain) {
  // The end of the outermost REPEAT is let through to its handler, which closes the recording;
  // ends of nested ones are recorded like other content. TEMPLATE follows the same rule below.
  if (mRepeat.recording && (!Equals(name, "REPEAT") || mRepeatRecorder.GetNestingCount() > 0)) {
    mRepeatRecorder.RecordEndElement(name);
    return true;
  }
  if (mRecordingTemplate && (!Equals(name, "TEMPLATE") || mTemplates.GetNestingCount() > 0)) {
    mTemplates.RecordEndElement(name);
    return true;
  }
  // Inside DEFINE and UNDEFINE the names are being declared, not used. Following them to their
  // base type could lead to a template or a handler that was never started.
  if (!mInDefine && !mInUndefine) {
    if (const char* base = mDefinitions.GetBaseType(name)) {
      if (chain >= SkinLimits::kMaxDefinitionChain) {
        StopReading(std::string(name) + SkinLimits::kDefinitionChainTooLong);
        return false;
      }
      const std::string baseType(base);
      const bool result = EndElementRules(baseType.c_str(), chain + 1);
      mSuccess = mSuccess && result;
      return true;
    }
  }
  if (mTemplates.GetTemplates().FindRoot(name) != nullptr) {
    FinishTemplateInstance();
    return true;
  }
  if (mContentRecorder && mRecorderDepth > 0) {
    --mRecorderDepth;
    mContentRecorder->RecordEndElement(name);
    return true;
  }
  bool result = true;
  if (mInDefine && !Equals(name, "DEFINE"))
    result = true;
  else if (mInUndefine && !Equals(name, "UNDEFINE"))
    result = true;
  else
    result = DispatchEndElement(name);
  --mDepth;
  // Must follow the decrement, since it drops the local variables that lie deeper than the new
  // depth.
  CloseScopes();
  return result;
}

bool CSkinParser::InstantiateTemplate(CTemplateRootNode* root, const char* name,
                                      Containers::INamedAttributes& attributes) {
  // Counted before the limits are tested, because FinishTemplateInstance lowers it at the
  // element's end for refused instances too. For the same reason every path below pushes exactly
  // one entry, null when nothing is left to play.
  ++mOpenInstanceElements;
  // With 128 instances alive the next one is refused. The message is only a warning, but the false
  // answer still makes the parse fail.
  if (root->GetInstanceCount() >= kMaxTemplateInstances) {
    Log(Core::IMessageLog::kWarning,
        std::string("Recursion detected: '") + name + " has been recursively instantiated more than 128 times.");
    mTemplateInstances.push_back(nullptr);
    return false;
  }
  // A recursion whose next level would nest its body past the element
  // depth bound ends here as at the live-instance limit, rather than
  // stopping the whole parse in the middle of its playback.
  if (root->GetInstanceCount() > 0 &&
      mOpenElements - mOpenInstanceElements + PlayedDepth(*root, mTemplates.GetTemplates()) >
          SkinLimits::kMaxElementDepth) {
    Log(Core::IMessageLog::kWarning, std::string("'") + name + "'" + SkinLimits::kRecursionTooDeep);
    mTemplateInstances.push_back(nullptr);
    return false;
  }
  ++mDepth;
  IParsedTemplateInstance* instance = root->Instantiate(&ReadView(attributes), this);
  mExpansionStack.push_back(nullptr);
  mExpansionStack.push_back(instance);
  IParsedTemplateInstance* waiting = nullptr;
  // True means the body has been played to its end, so the instance can go at once.
  if (instance->Play()) {
    RemoveExpansion(mExpansionStack, instance, true);
    delete instance;
  } else {
    // Stopped at the inner-content marker: the element's own children come
    // next, and its end plays the rest.
    waiting = instance;
  }
  --mDepth;
  CloseScopes();
  // Pushed only after playing, because instances inside the body push and pop entries of their own
  // meanwhile; pushed earlier, this one could not be told from theirs by position.
  mTemplateInstances.push_back(waiting);
  return true;
}

void CSkinParser::FinishTemplateInstance() {
  if (mTemplateInstances.empty())
    return;
  IParsedTemplateInstance* instance = mTemplateInstances.back();
  mTemplateInstances.pop_back();
  --mOpenInstanceElements;
  if (instance == nullptr)
    return;
  // Plays what follows the inner-content marker. The instance stays on the expansion stack until
  // this is done, as the rest of the body may still need it.
  instance->Play();
  RemoveExpansion(mExpansionStack, instance, true);
  delete instance;
}

// Stops at the first entry that is not too deep, so it relies on deeper variables having been
// added later. With a at depth 2 and b at 3, falling to 2 removes b and keeps a.
void CSkinParser::CloseScopes() {
  while (!mLocalVariables.empty() && mLocalVariables.back().first > mDepth) {
    mVariables.Remove(mLocalVariables.back().second.CStr());
    mLocalVariables.pop_back();
  }
}

// Makes a name reserved inside DEFINE, which covers handlers registered from outside as well as
// the preprocessor's. The lookup takes the raw text and needs no key to be built.
bool CSkinParser::HasStartHandler(const char* name) const {
  return name != nullptr && mStartHandlers.find(name, Core::CTextHash(), Core::CTextEqual()) != mStartHandlers.end();
}

bool CSkinParser::DispatchStartElement(const char* name, Containers::INamedAttributes& attributes) {
  auto found = mStartHandlers.find(name, Core::CTextHash(), Core::CTextEqual());
  if (found != mStartHandlers.end())
    return found->second->Execute(ReadView(attributes));
  // An unknown tag is only noted and is no failure. Its children are still read and dispatched as
  // usual.
  Log(Core::IMessageLog::kInformation, std::string("Skipping '") + name + "': unknown tag");
  return true;
}

bool CSkinParser::DispatchEndElement(const char* name) {
  auto found = mEndHandlers.find(name, Core::CTextHash(), Core::CTextEqual());
  // An element without an end handler succeeds, so a start handler may be registered alone.
  return found == mEndHandlers.end() ? true : found->second->Execute();
}

} // namespace Wicker::AppEngine
