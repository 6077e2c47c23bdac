#pragma once
// Shared pieces of the model factory tests: a log keeping every message, a
// script engine that records what it is asked, and a fixture with its own
// folder, parser, model and factory.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "SkinModelListing.h"
#include "Wicker/AppEngine/CSkinModel.h"
#include "Wicker/AppEngine/CSkinModelFactory.h"
#include "Wicker/AppEngine/CSkinParser.h"

namespace Wicker::AppEngine::Testing {

class CFactoryLog : public Core::IMessageLog {
public:
  struct SEntry {
    int level;
    std::string text;
  };
  // A null text is kept as an empty one, since a std::string cannot be built from a null pointer.
  void Log(int severity, const char* text, unsigned) override { entries.push_back({severity, text ? text : ""}); }
  /// The texts of one level, one a line.
  std::string Lines(int level) const {
    // Each text ends in a newline, the last one too: "a" and "b" give "a\nb\n", and a level
    // without entries gives an empty string.
    std::string all;
    for (const SEntry& e : entries)
      if (e.level == level)
        all += e.text + "\n";
    return all;
  }
  // The whole text must match, not a part of it. Any negative level means every level; 0 cannot
  // serve for that because it is a level of its own.
  bool Has(const std::string& text, int level = -1) const {
    for (const SEntry& e : entries)
      if (e.text == text && (level < 0 || e.level == level))
        return true;
    return false;
  }
  int Count(int level) const {
    int n = 0;
    for (const SEntry& e : entries)
      n += e.level == level ? 1 : 0;
    return n;
  }
  std::vector<SEntry> entries;
};

/// Records every call as a line.
class CScriptRecorder : public IAppScriptEngine {
public:
  // Both vectors are borrowed. The call list is written without a check and must not be null,
  // while a null second vector just turns off the collecting of ids.
  explicit CScriptRecorder(std::vector<std::string>* calls, std::vector<std::string>* preCompiled = nullptr)
      : mCalls(calls), mPreCompiled(preCompiled) {}
  // Leaves no line, and neither does SetFileFolders, so expected call lists must not mention them.
  void Disconnect() override {}
  bool LoadScriptFile(const char* path, Core::IMessageLog*) override {
    mCalls->push_back(std::string("file ") + path);
    return true;
  }
  bool LoadScriptText(const char* section, const char* text, Core::IMessageLog*, int line) override {
    mCalls->push_back(std::string("text ") + section + " " + std::to_string(line) + " " + text);
    return true;
  }
  // The request is recorded but no command is made, so callers get null here. A null section or
  // text shows up as "-".
  Core::ICommand* CreateScriptCommand(const char* text, const char* section, const char*, int) override {
    mCalls->push_back(std::string("command ") + (section ? section : "-") + " " + (text ? text : "-"));
    return nullptr;
  }
  bool Compile(Core::IMessageLog*) override {
    mCalls->push_back("compile");
    return true;
  }
  bool SetObjectClass(const char* id, const char* name) override {
    mCalls->push_back(std::string("class ") + (id ? id : "-") + " " + (name ? name : "-"));
    return true;
  }
  bool PreCompile(const IConstAppObjectsDictionary& objects, Core::IMessageLog*) override {
    mCalls->push_back("precompile");
    if (mPreCompiled != nullptr) {
      // The caller owns the iterator, hence the unique_ptr, and a dictionary may return none. The
      // ids are copied into strings and so outlive it.
      std::unique_ptr<Containers::IConstValueIterator<const char*>> ids(objects.CreateIdIterator());
      for (; ids && !ids->IsEnd(); ids->Next())
        mPreCompiled->push_back(ids->GetValue());
    }
    return true;
  }
  void SetFileFolders(const std::vector<std::string>&) override {}
  bool BuildModel(const IConstAppObjectsDictionary&) override {
    mCalls->push_back("build");
    return true;
  }

private:
  std::vector<std::string>* mCalls;
  std::vector<std::string>* mPreCompiled;
};

/// Keeps the period of every running command.
class CTimerRecorder : public System::ITimerProvider {
public:
  bool StartTimer(int periodMs, Core::ICommand* command) override {
    // Starting a command that already runs replaces its period, so a command has one entry at
    // most.
    periods[command] = periodMs;
    return true;
  }
  bool StopTimer(Core::ICommand* command, bool deleteCommand) override {
    // The entry is erased while the pointer is still valid as a key. Deletion depends on the flag
    // alone, so a command that was not running is deleted too, and the result is then false.
    const bool found = periods.erase(command) != 0;
    if (deleteCommand)
      delete command;
    return found;
  }
  std::map<Core::ICommand*, int> periods;
};

// All engines made here append to the same two lists, in the order of their calls.
class CScriptRecorderFactory : public IAppScriptEngineFactory {
public:
  IAppScriptEngine* Create() override { return new CScriptRecorder(&calls, &preCompiled); }
  std::vector<std::string> calls;
  /// The ids the script model was pre-compiled against.
  std::vector<std::string> preCompiled;
};

/// A folder of its own (removed at the end), a parser rooted there, a
/// model and a factory over both.
struct SFactoryFixture {
  // Member order matters: the parser and the model take the address of the log, so it is built
  // before them and destroyed after them.
  std::filesystem::path folder;
  CFactoryLog log;
  CSkinParser parser{&log};
  CSkinModel model;
  std::unique_ptr<CSkinModelFactory> factory;

  explicit SFactoryFixture(ISkinModel* parent = nullptr, System::ITimerProvider* timers = nullptr)
      : model(timers, nullptr, nullptr, &log) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Suite "A" and test "B" give the folder "lmx_model_A_B". Two fixtures alive in one test would
    // share it, and the second would empty the folder of the first.
    folder = std::filesystem::path(::testing::TempDir()) /
             ("lmx_model_" + std::string(info->test_suite_name()) + "_" + info->name());
    // Files left by an interrupted run must not be found by this one.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    parser.SetRootFolder(folder.c_str());
    factory = std::make_unique<CSkinModelFactory>(&log, &parser, &model, parent);
  }
  ~SFactoryFixture() {
    // The factory goes while the parser and model it points to still exist, and before its folder
    // is deleted.
    factory.reset();
    std::filesystem::remove_all(folder);
  }
  std::string Write(const std::string& name, const std::string& text) const {
    const std::filesystem::path path = folder / name;
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the path is returned. Binary mode keeps line ends as they were given.
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }
  /// The text as a model file, parsed with or without the pre-parse.
  bool Parse(const std::string& text, bool preParse = false) {
    // Each call overwrites the same model.xml, while the model and the factory stay the same ones.
    return factory->ParseModel(Write("model.xml", text).c_str(), preParse);
  }
  bool Has(const char* id) const { return model.GetObjects().FindObject(id) != nullptr; }
  template <class T> T* Get(const char* id) const {
    return Runtime::GetInterface<T>(model.GetObjects().FindObject(id));
  }
};

} // namespace Wicker::AppEngine::Testing
