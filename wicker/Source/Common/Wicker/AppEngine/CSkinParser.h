#pragma once

#include <boost/unordered_map.hpp>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Wicker/AppEngine/CDefineParser.h"
#include "Wicker/AppEngine/CTemplateParser.h"
#include "Wicker/AppEngine/IParserElementHandler.h"
#include "Wicker/Containers/CNamedAttributes.h"
#include "Wicker/Core/CCharString.h"
#include "Wicker/Core/CTextHash.h"
#include "Wicker/Core/IMessageLog.h"
#include "Wicker/Core/TReturnCommand.h"
#include "Wicker/Serialization/ISerializable.h"

namespace Wicker::AppEngine {

class CXMLNamedAttributes;

namespace detail {
class CXercesReader;
class CSaxAdapter;
} // namespace detail

/// The SKARN preprocessor. Reads a skin or model file (or an XML text) and
/// expands INCLUDE, INCLUDE_ONCE, DEFINE, UNDEFINE, TEMPLATE, VARIABLE,
/// LOCAL_VARIABLE, REPEAT and "$NAME$" references; every other element goes
/// to the start and end handlers registered under its name. Handler results
/// are ANDed into the parse's result without stopping it; crossing one of
/// the limits of SkinLimits.h stops it (WasStopped). Files are read only
/// inside the root folder and the allowed folders. Never changes the process
/// locale: numbers are read and written in the "C" locale on the calling
/// thread. Texts are UTF-8. One thread at a time; a parser takes no lock, and
/// parsers on different threads are independent.
class CSkinParser : public IParserElementHandler {
public:
  using TStartHandler = Core::TIArgReturnCommand<bool, const Containers::IConstNamedAttributes&>;
  using TEndHandler = Core::TIReturnCommand<bool>;
  class CPublicState;
  class CImportContext;

  /// The log is not owned and receives every message (may be null).
  explicit CSkinParser(Core::IMessageLog* log);
  ~CSkinParser() override;
  CSkinParser(const CSkinParser&) = delete;
  CSkinParser& operator=(const CSkinParser&) = delete;

  /// Replaces (and destroys) a handler of the name; takes the command in
  /// every case. A null name destroys the command and answers false.
  bool RegisterStartHandler(const char* name, TStartHandler* command);
  bool RegisterEndHandler(const char* name, TEndHandler* command);
  template <class T>
  bool RegisterStartHandler(const char* name, T* owner, bool (T::*member)(const Containers::IConstNamedAttributes&)) {
    return RegisterStartHandler(
        name, new Core::TArgReturnCommand<T, bool, const Containers::IConstNamedAttributes&>(owner, member));
  }
  template <class T> bool RegisterEndHandler(const char* name, T* owner, bool (T::*member)()) {
    return RegisterEndHandler(name, new Core::TReturnCommand<T, bool>(owner, member));
  }
  void ClearElementHandlers();
  void RegisterPreprocessorHandlers();
  void ResetElementHandlers();

  /// The name the first element must carry; empty: no check.
  void SetRootElementName(const char* name);
  /// The folder relative paths are resolved against ("/" forms).
  void SetRootFolder(const char* folder);
  const char* GetRootFolder() const { return mRootFolder.CStr(); }
  /// A further folder files may be read from (the plug-in's data folder).
  void AddAllowedFolder(const char* folder);
  /// The folder of the skin this one was copied from (a factory skin's,
  /// for a copy in the user's skins folder): a file the skin names that it
  /// does not carry is read from the same place relative to that folder,
  /// which files may be read from too. Empty: none. Kept across parses.
  void SetCompanionFolder(const char* folder);
  /// path when it is an existing file (IsExistingFile), else its place
  /// under the companion folder (SkinPaths::SamePlaceUnder from the root
  /// folder) when a file is there, else path.
  std::string LocateFile(const std::string& path);
  /// Changes when a parse begins or ends and whenever the root folder or
  /// the allowed folders change. While it stays the same, the file lookups
  /// below give the same answers for the same attribute values, so their
  /// results may be kept (the existence cache keeps its own answers for the
  /// parser's life in any case).
  std::uint64_t GetFileLookupSerial() const { return mFileLookupSerial; }

  bool ParseFile(const char* path);
  /// Null: false. The root folder is whatever was set.
  bool ParseString(const char* text);
  /// True when the latest parse crossed a limit.
  bool WasStopped() const { return mStoppedParse; }

  void SetVariable(const char* name, const char* value);
  const Containers::CNamedAttributes& GetVariables() const { return mVariables; }
  const CDefineParser& GetDefinitions() const { return mDefinitions; }
  const CTemplateParser& GetTemplates() const { return mTemplates; }
  const char* GetCurrentFile() const { return mCurrentFile.CStr(); }
  int GetCurrentLine() const;
  const char* GetCurrentElementName() const { return mCurrentElementName.CStr(); }

  /// The text with the parameters of the innermost template instance (and
  /// the REPEAT iterations inside it) and then the variables expanded;
  /// new[], the caller delete[]s it.
  char* ResolveText(const char* text) const;
  /// Starts recording the following elements (not owned map, handed back by
  /// TakeRecordedContent); ignored while a recording runs.
  void BeginRecordingContent(Containers::INamedAttributes* attributes);
  /// The recorded content (owned by the caller), or null without a recording.
  IParsedTemplate* TakeRecordedContent(Containers::INamedAttributes*& attributes);
  /// A view of the state for another parser (the caller owns it); flags: 1
  /// paths, 2 variables, 4 templates, 8 definitions.
  CPublicState* CreatePublicState(int flags);
  /// What a nested skin's parser starts with, taken from this one now and
  /// shared by whoever holds it (the element that makes the nested skin, the
  /// nested skin): mask 1 always (the paths), 2 leaves the variables out, 4
  /// the templates, 8 the definitions.
  std::shared_ptr<const CImportContext> CreateImportContext(int mask);

  /// A regular file inside the root folder or an allowed folder (links
  /// resolved). Existence is cached for the parser's life.
  bool IsExistingFile(const char* path);
  /// The path of name + suffix, else (with a fallback suffix) the path of
  /// name with the fallback before its extension; new[] or null.
  char* GetFileAttribute(const Containers::IConstNamedAttributes& attributes, const char* name, const char* suffix,
                         const char* fallbackSuffix);
  /// The attribute named by the joined parts, else the first existing split
  /// (a shorter attribute name with the remaining parts before its
  /// extension); new[] or null.
  char* FindFileAttribute(const Containers::IConstNamedAttributes& attributes, const std::vector<const char*>& parts);
  char* FindFileAttributeWithSuffix(const Containers::IConstNamedAttributes& attributes,
                                    const std::vector<const char*>& parts, const std::vector<const char*>& suffixes);

  /// A number or a constant formula. Absent or empty: value unchanged, true.
  /// An invalid formula logs "Line n:'text' is an invalid formula.", false.
  bool GetNumberAttribute(const Containers::IConstNamedAttributes& attributes, const char* name, double& value);
  /// An integer or a constant formula truncated toward zero (absent: 0).
  bool GetIntegerAttribute(const Containers::IConstNamedAttributes& attributes, const char* name, int& value);

  bool StartElement(const char* name, Containers::INamedAttributes& attributes) override;
  bool EndElement(const char* name) override;
  bool IsReadingStopped() const override { return mStopped; }
  /// Logs the text at level 0 (nothing when it is empty: a stop already
  /// reported, by a parser reading inside this one) and stops every reader
  /// and playback; the parse answers false. Once per parse.
  void StopReading(const std::string& text);
  bool ExpandParameters(const Containers::IConstNamedAttributes& parameters,
                        Containers::CNamedAttributes& attributes) override;

protected:
  /// Called when a reader has been made, before it reads.
  virtual void OnReaderCreated() {}
  /// The registered start handler, else the unknown-tag message (true).
  virtual bool DispatchStartElement(const char* name, Containers::INamedAttributes& attributes);
  /// The registered end handler, else true.
  virtual bool DispatchEndElement(const char* name);
  /// Reads one file in place (the root file and every include).
  bool ParseFileContent(const char* path);
  /// True when a start handler is registered under the name.
  bool HasStartHandler(const char* name) const;
  void Log(int level, const std::string& text) const;

private:
  friend class detail::CSaxAdapter;
  friend class CPublicState;
  enum class EReaderMessage { Warning, Error, Fatal };

  using THandlerKey = Core::CCharString;
  template <class T>
  using THandlerMap = boost::unordered_map<THandlerKey, std::unique_ptr<T>, Core::CTextHash, Core::CTextEqual>;
  struct SRepeatState {
    long long count = 0;
    long long start = 0;
    Core::CCharString indexList;
    Core::CCharString indexName;
    bool hasIndexList = false;
    bool recording = false;
  };
  struct SFileCacheEntry {
    bool exists = false;
    std::string resolved; // the path with every link resolved
  };

  // Reader callbacks.
  void ReaderStartElement(const char* name, CXMLNamedAttributes& attributes);
  void ReaderEndElement(const char* name);
  void ReaderMessage(EReaderMessage kind, int line, const char* text);

  void BeginParse();
  bool EndParse();
  bool ReadText(const char* bytes, std::size_t length);
  bool StartElementRules(const char* name, Containers::INamedAttributes& attributes, int chain);
  bool EndElementRules(const char* name, int chain);
  bool ExpandVariables(Containers::INamedAttributes& attributes);
  bool InstantiateTemplate(CTemplateRootNode* root, const char* name, Containers::INamedAttributes& attributes);
  void FinishTemplateInstance();
  void CloseScopes();
  void SetFileVariables();
  void SetSystemVariables();
  /// Number or formula into a wide integer; false (logged) when invalid.
  bool ReadWideInteger(const Containers::IConstNamedAttributes& attributes, const char* name, long long& value,
                       bool& overflow);
  /// GetPathAttribute against the root folder, then LocateFile; new[] or null.
  char* LocatedPathAttribute(const Containers::IConstNamedAttributes& attributes, const char* name);
  char* FindExistingSplitFile(const Containers::IConstNamedAttributes& attributes,
                              const std::vector<const char*>& parts);
  void PlayRepeat(IParsedTemplate* body, const SRepeatState& state);

  // Preprocessor handlers.
  bool OnInclude(const Containers::IConstNamedAttributes& attributes);
  bool OnIncludeOnce(const Containers::IConstNamedAttributes& attributes);
  bool OnDefineStart(const Containers::IConstNamedAttributes&);
  bool OnDefineEnd();
  bool OnUndefineStart(const Containers::IConstNamedAttributes&);
  bool OnUndefineEnd();
  bool OnTemplateStart(const Containers::IConstNamedAttributes& attributes);
  bool OnTemplateEnd();
  bool OnVariable(const Containers::IConstNamedAttributes& attributes);
  bool OnLocalVariable(const Containers::IConstNamedAttributes& attributes);
  bool OnRepeatStart(const Containers::IConstNamedAttributes& attributes);
  bool OnRepeatEnd();
  bool ReturnTrue() { return true; }

  Core::IMessageLog* mLog;
  boost::unordered_map<Core::CCharString, SFileCacheEntry, Core::CTextHash, Core::CTextEqual> mFileCache;
  /// The root and allowed folders with their links resolved, as the file
  /// cache: for the parser's life.
  std::string ResolvedFolder(const std::string& folder);
  boost::unordered_map<std::string, std::string> mResolvedFolders;
  THandlerMap<TStartHandler> mStartHandlers;
  THandlerMap<TEndHandler> mEndHandlers;
  bool mSuccess = true;
  Core::CCharString mCurrentElementName;
  bool mRootSeen = false;
  CDefineParser mDefinitions;
  CTemplateParser mTemplates;
  CTemplateParser mRepeatRecorder;
  SRepeatState mRepeat;
  std::unique_ptr<CTemplateParser> mContentRecorder;
  Containers::INamedAttributes* mRecordedAttributes = nullptr;
  int mRecorderDepth = 0;
  bool mInDefine = false;
  bool mInUndefine = false;
  bool mRecordingTemplate = false;
  detail::CXercesReader* mCurrentReader = nullptr;
  // Readers kept between reads, one per level of nested files.
  std::vector<std::unique_ptr<detail::CXercesReader>> mReaders;
  std::size_t mReaderDepth = 0;
  Containers::CNamedAttributes mVariables;
  Core::CCharString mRootElementName;
  Core::CCharString mCurrentFile;
  Core::CCharString mRootFolder;
  std::set<std::string> mIncludeOnce;
  std::deque<IParsedTemplateInstance*> mTemplateInstances;
  std::vector<IParsedTemplateInstance*> mExpansionStack;
  std::deque<std::pair<int, Core::CCharString>> mLocalVariables;
  int mDepth = 0;

  // Bounds of one parse (SkinLimits.h).
  std::vector<std::string> mAllowedFolders;
  std::string mCompanionFolder;
  std::uint64_t mFileLookupSerial = 0;
  std::vector<std::string> mFilesBeingRead;
  bool mStopped = false;
  bool mStoppedParse = false;
  int mParseNesting = 0;
  int mOpenElements = 0;
  // Of those, template-instance elements (started, their end not yet read).
  int mOpenInstanceElements = 0;
  long mElementCount = 0;
  std::size_t mExpandedBytes = 0;
  bool mSystemFoldersKnown = false;
  std::string mProgramFilesFolder;
  std::string mDocumentsFolder;
};

} // namespace Wicker::AppEngine
