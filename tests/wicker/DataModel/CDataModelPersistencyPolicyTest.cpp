#include "Wicker/AppEngine/CAppObjectsDictionary.h"
#include "Wicker/Core/CEventProvider.h"
#include "Wicker/DataModel/CDataModelPersistencyPolicy.h"
#include "Wicker/DataModel/CaptureTypes.h"
#include "Wicker/DataModel/Objects/CStringInfo.h"
#include "Wicker/DataModel/ParamTypeFromKeyword.h"
#include "Wicker/Runtime/CDynamicObject.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Wicker::DataModel {
namespace {

// Metadata answering "persistent"/"locked" as read-only params and
// "persistence_context"/"lock_context" as read-only strings.
class CItems : public Runtime::IClonableNamedObjectsFactory {
public:
  std::map<std::string, double> params;
  std::map<std::string, std::string> strings;
  mutable int alive = 0;

  void* CreateObject(const char* name, const char* typeId, System::IThreadInvoker*) const override {
    if (std::strcmp(typeId, Runtime::TTypeInfo<IConstCaptureParam>::GetId()) == 0 && params.count(name)) {
      ++alive;
      return static_cast<IConstCaptureParam*>(new CParam(params.at(name)));
    }
    if (std::strcmp(typeId, Runtime::TTypeInfo<IConstCaptureString>::GetId()) == 0 && strings.count(name)) {
      ++alive;
      return static_cast<IConstCaptureString*>(new CText(strings.at(name)));
    }
    return nullptr;
  }
  bool DestroyObject(void* object, const char* typeId) const override {
    --alive;
    if (std::strcmp(typeId, Runtime::TTypeInfo<IConstCaptureParam>::GetId()) == 0)
      delete static_cast<IConstCaptureParam*>(object);
    else
      delete static_cast<IConstCaptureString*>(object);
    return true;
  }
  Containers::IConstValueIterator<const char*>* CreateNamesIterator() const override { return nullptr; }
  IClonableNamedObjectsFactory* Clone() const override { return new CItems(*this); }

private:
  // Items answer only what the policy reads; their events are never used.
  struct CNoEvents : virtual Core::IValueChangedEventProvider, virtual Core::IConstCapture {
    Core::IEventProvider* GetValueChangedEvent() override { return &events; }
    Core::IEventProvider* GetBeginCaptureEvent() override { return &events; }
    Core::IEventProvider* GetEndCaptureEvent() override { return &events; }
    bool IsCapturing() const override { return false; }
    Core::CEventProvider events;
  };
  struct CParam : IConstCaptureParam, CNoEvents {
    explicit CParam(double v) : value(v) {}
    double GetValue() const override { return value; }
    const Objects::IConstParamInfo* GetInfo() const override { return nullptr; }
    double value;
  };
  struct CText : IConstCaptureString, CNoEvents {
    explicit CText(std::string v) : value(std::move(v)) {}
    const char* GetValue() const override { return value.c_str(); }
    const Objects::IConstStringInfo* GetInfo() const override { return nullptr; }
    std::string value;
  };
};

struct CContext : Containers::IConstNamedAttributes {
  std::optional<std::string> name;
  const char* GetValue(const char* key) const override {
    return name && std::strcmp(key, "ApplicativeContext") == 0 ? name->c_str() : nullptr;
  }
};

TEST(CDataModelPersistencyPolicy, ContextListTable) {
  struct Case { const char* list; const char* name; bool expected; };
  const Case cases[] = {
      {"Preset", "Preset", true},         {"Preset;Gui", "Gui", true},    {"-Preset", "Preset", false},
      {"-Preset", "Gui", true},           {"+Preset;Default", "Default", true}, {"+Preset;Default", "Def", false},
      {"", "Preset", false},              {"-", "Preset", true},          {"Presets", "Preset", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.list) + " / " + c.name);
    EXPECT_EQ(CDataModelPersistencyPolicy::MatchesContextList(c.list, c.name), c.expected);
  }
}

TEST(CDataModelPersistencyPolicy, DecisionTable) {
  struct Case {
    const char* what;
    std::map<std::string, double> params;
    std::map<std::string, std::string> strings;
    std::optional<std::string> context;
    // lockedItemWritten: the "locked" entry is left out of saves made in
    // a context where the lock applies ("Preset" unless a lock_context says).
    bool saved, restored, lockedItemWritten;
  };
  const std::vector<Case> cases = {
      {"no items", {}, {}, "Preset", true, true, false},
      {"not persistent", {{"persistent", 0}}, {}, "Preset", false, false, false},
      {"locked, default lock context", {{"locked", 1}}, {}, "Preset", true, false, false},
      {"locked, other context", {{"locked", 1}}, {}, "Gui", true, true, true},
      {"locked, no context", {{"locked", 1}}, {}, std::nullopt, true, true, true},
      {"locked 0", {{"locked", 0}}, {}, "Preset", true, true, false},
      {"excluded context", {}, {{"persistence_context", "-Preset"}}, "Preset", false, false, false},
      {"excluded, other", {}, {{"persistence_context", "-Preset"}}, "Gui", true, true, true},
      {"empty list", {}, {{"persistence_context", ""}}, "Preset", false, false, false},
      {"empty list, no context", {}, {{"persistence_context", ""}}, std::nullopt, true, true, true},
      {"own lock context", {{"locked", 1}}, {{"lock_context", "Gui"}}, "Gui", true, false, false},
  };
  const IDataModelPersistencyPolicy* policy = CDataModelPersistencyPolicy::GetDefault();
  ASSERT_EQ(policy, CDataModelPersistencyPolicy::GetDefault());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CItems items;
    items.params = c.params;
    items.strings = c.strings;
    CObjectInfo info("object", nullptr, &items);
    CContext context;
    context.name = c.context;
    const auto* metadata = static_cast<const CItems*>(info.GetMetadata());
    EXPECT_EQ(policy->IsSaved(&context, &info), c.saved);
    EXPECT_EQ(policy->IsRestored(&context, &info), c.restored);
    EXPECT_EQ(policy->IsMetadataItemSaved(&context, metadata, "locked"), c.lockedItemWritten);
    EXPECT_TRUE(policy->IsMetadataItemRestored(&context, metadata, "persistent"));
    EXPECT_EQ(metadata->alive, 0) << "every item read is handed back";
  }
  EXPECT_TRUE(policy->IsSaved(nullptr, nullptr));
  CObjectInfo bare("bare");
  EXPECT_TRUE(policy->IsRestored(nullptr, &bare));
}

struct CLog : Core::IMessageLog {
  void Log(int severity, const char* text, unsigned level) override {
    entries.push_back(std::to_string(severity) + "/" + std::to_string(level) + ":" + text);
  }
  std::vector<std::string> entries;
};

TEST(CAppObjectsDictionary, DuplicateIdIsLoggedAsError) {
  CLog log;
  AppEngine::CAppObjectsDictionary dictionary(&log);
  auto* first = new Runtime::CDynamicObject();
  EXPECT_TRUE(dictionary.AddObject("gain", first, 1));
  EXPECT_FALSE(dictionary.AddObject("gain", new Runtime::CDynamicObject(), 1));
  EXPECT_EQ(dictionary.FindObject("gain"), first);
  ASSERT_EQ(log.entries.size(), 1u);
  EXPECT_EQ(log.entries[0], "0/0:'gain' : this object identifier already exists, use another identifier.");
  CLog other;
  EXPECT_EQ(dictionary.SetMessageLog(&other), &log);
  EXPECT_EQ(dictionary.GetMessageLog(), &other);
  dictionary.SetMessageLog(nullptr);
  EXPECT_FALSE(dictionary.AddObject("gain", new Runtime::CDynamicObject(), 1));
  EXPECT_TRUE(other.entries.empty());
}

TEST(CStringInfo, DefaultTextAndEvents) {
  struct CCounter : Core::ICommand {
    void Execute() override { ++count; }
    int count = 0;
  } counter;
  Objects::CStringInfo info("s", nullptr, nullptr);
  EXPECT_STREQ(info.GetDefaultValue(), "");
  info.GetEventProvider()->AddListener(&counter);
  info.SetDefaultValue("x");
  info.SetDefaultValue("x");
  EXPECT_EQ(counter.count, 2);
  Objects::CStringInfo copy(&info);
  EXPECT_STREQ(copy.GetDefaultValue(), "x");
  Objects::CStringInfo other("o", "c", "y");
  info.CopyFrom(&other);
  EXPECT_EQ(counter.count, 3);
  EXPECT_STREQ(info.GetDefaultValue(), "y");
  EXPECT_STREQ(info.GetComment(), "c");
}

TEST(ParamTypeFromKeyword, KeywordTable) {
  struct CAttributes : Containers::IConstNamedAttributes {
    std::optional<std::string> type;
    const char* GetValue(const char* key) const override {
      return type && std::strcmp(key, "type") == 0 ? type->c_str() : nullptr;
    }
  };
  struct Case { std::optional<std::string> keyword; int expected; };
  const Case cases[] = {{"boolean", 0}, {"integer", 1}, {"enumeration", 1}, {"real", 2},
                        {"Boolean", 2}, {std::nullopt, 2}, {"", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keyword.value_or("(absent)"));
    CAttributes attributes;
    attributes.type = c.keyword;
    EXPECT_EQ(ParamTypeFromKeyword(&attributes, "type"), c.expected);
  }
  EXPECT_EQ(ParamTypeFromKeyword(nullptr, "type"), 2);
}

} // namespace
} // namespace Wicker::DataModel
