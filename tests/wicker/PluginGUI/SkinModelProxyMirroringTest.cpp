// Mirroring across threads and watching persistent values: the proxies a
// source model on its own thread gets in a skin model (which face, under
// which name, the by-name factory entry, a name already taken), the
// excluding filter of the named mirroring, and the persistent values of a
// description's metadata tree running the callbacks.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ProxyThreads.h"
#include "Wicker/AppEngine/CSkinModel.h"
#include "Wicker/AppEngine/CSkinModelExposure.h"
#include "Wicker/DataModel/Objects/CAction.h"
#include "Wicker/DataModel/Objects/CCaptureParam.h"
#include "Wicker/DataModel/Objects/CCaptureString.h"
#include "Wicker/DataModel/Objects/CMTSharedMetadata.h"
#include "Wicker/DataModel/Objects/CParamInfo.h"
#include "Wicker/PluginGUI/SkinModelMirroring.h"
#include "Wicker/Runtime/CDynamicObject.h"
#include "Wicker/Runtime/INamedObjectsFactory.h"

namespace Wicker::AppEngine {
namespace {

using DataModel::ICaptureParam;
using DataModel::IConstCaptureParam;
using DataModel::Objects::CCaptureParam;
using Runtime::GetInterface;

template <class I> I* Face(ISkinModel& model, const char* id) {
  Runtime::IDynamicObject* object = model.GetObjects().FindObject(id);
  return object != nullptr ? GetInterface<I>(object) : nullptr;
}

/// Exactly the ids added: no parent of an id is exposed with it.
class CExactIds : public ISkinModelExposure {
public:
  void AddId(const char* id) override { mIds.insert(id); }
  bool IsExposed(const char* id) const override { return mIds.count(id) != 0; }
  void CopyTo(ISkinModelExposure&, const char*, const char*) const override {}

private:
  std::set<std::string> mIds;
};

enum class EShown { kAbsent, kWritable, kReadOnly, kString };

struct SProxyCase {
  const char* label;
  const char* sourceName;
  std::vector<std::string> exposed; ///< empty: no exposure
  const char* taken;                ///< a name the target holds already, or null
  bool result;
  bool factoryEntry;
  std::vector<std::pair<std::string, EShown>> shown;
};

class ProxyMirroring : public testing::TestWithParam<SProxyCase> {};

// The source model: a parameter (writable and read-only faces), a meter
// (read-only only), a string and an action (no value face), all on the
// source's thread.
TEST_P(ProxyMirroring, EachObjectGetsOneProxyOfItsFirstFace) {
  const SProxyCase& c = GetParam();
  DataModel::Testing::CSourceThread thread;
  CSkinModel source{nullptr, thread.invoker.get(), nullptr, nullptr};
  source.SetName(c.sourceName);
  auto* gain = new CCaptureParam();
  gain->GetEditableInfo().SetMax(1.0);
  ASSERT_TRUE(source.AddParam("gain", gain, nullptr, true));
  ASSERT_TRUE(source.AddConstParam("meter", static_cast<IConstCaptureParam*>(new CCaptureParam()), nullptr, true));
  ASSERT_TRUE(source.AddString("name", new DataModel::Objects::CCaptureString(), nullptr, true));
  ASSERT_TRUE(source.AddAction("go", new DataModel::Objects::CAction(nullptr, false), nullptr, true));
  CExactIds exposure;
  for (const std::string& id : c.exposed)
    exposure.AddId(id.c_str());
  CSkinModel target{nullptr, nullptr, nullptr, nullptr};
  if (c.taken != nullptr) {
    ASSERT_TRUE(target.AddParam(c.taken, new CCaptureParam(), nullptr, true));
  }

  EXPECT_EQ(MirrorObjectsThroughProxies(target, source, c.exposed.empty() ? nullptr : &exposure), c.result);

  for (const auto& [id, shown] : c.shown) {
    SCOPED_TRACE(id);
    auto* writable = Face<ICaptureParam>(target, id.c_str());
    auto* readOnly = Face<IConstCaptureParam>(target, id.c_str());
    auto* text = Face<DataModel::IConstCaptureString>(target, id.c_str());
    switch (shown) {
    case EShown::kAbsent:
      EXPECT_EQ(target.GetObjects().FindObject(id.c_str()), nullptr);
      break;
    case EShown::kWritable:
      ASSERT_NE(writable, nullptr);
      EXPECT_NE(writable, static_cast<ICaptureParam*>(gain)) << "a proxy, not the source's object";
      // Both ways through the proxy: the source's change read on this
      // thread, this thread's write seen on the source's.
      thread.Run([gain] { gain->SetValue(0.25); });
      EXPECT_DOUBLE_EQ(writable->GetValue(), 0.25);
      writable->SetValue(0.75);
      thread.Run([gain] { EXPECT_DOUBLE_EQ(gain->GetValue(), 0.75); });
      break;
    case EShown::kReadOnly:
      EXPECT_EQ(writable, nullptr);
      EXPECT_NE(readOnly, nullptr);
      break;
    case EShown::kString:
      EXPECT_NE(Face<DataModel::ICaptureString>(target, id.c_str()), nullptr);
      EXPECT_NE(text, Face<DataModel::IConstCaptureString>(source, "name"));
      break;
    }
  }

  Runtime::IDynamicObject* entry = target.GetObjects().FindObject(c.sourceName);
  auto* factory =
      entry != nullptr
          ? static_cast<Runtime::INamedObjectsFactory*>(entry->GetInterface(Runtime::kNamedObjectsFactoryId))
          : nullptr;
  EXPECT_EQ(factory != nullptr, c.factoryEntry);
  if (factory != nullptr) {
    // By name: a proxy of the source's object, ended by the factory.
    const char* paramId = Runtime::TTypeInfo<ICaptureParam>::GetId();
    auto* byName = static_cast<ICaptureParam*>(factory->CreateObject("gain", paramId, 0));
    ASSERT_NE(byName, nullptr);
    EXPECT_NE(byName, static_cast<ICaptureParam*>(gain));
    EXPECT_DOUBLE_EQ(byName->GetValue(), c.taken != nullptr ? 0.0 : 0.75);
    EXPECT_TRUE(factory->DestroyObject(byName, paramId));
    EXPECT_EQ(factory->CreateObject("nothing", paramId, 0), nullptr);
  }
  target.Clear(); // the proxies end while the source and its thread live
}

INSTANTIATE_TEST_SUITE_P(
    SkinModelMirroring, ProxyMirroring,
    testing::Values(
        SProxyCase{"AllExposed",
                   "dsp",
                   {},
                   nullptr,
                   true,
                   true,
                   {{"dsp.gain", EShown::kWritable},
                    {"dsp.meter", EShown::kReadOnly},
                    {"dsp.name", EShown::kString},
                    {"dsp.go", EShown::kAbsent},
                    {"gain", EShown::kAbsent}}},
        // The exposure leaves out the model's own name: no factory entry,
        // still the objects it names.
        SProxyCase{"OnlyGain",
                   "dsp",
                   {"dsp.gain"},
                   nullptr,
                   true,
                   false,
                   {{"dsp.gain", EShown::kWritable}, {"dsp.meter", EShown::kAbsent}, {"dsp.name", EShown::kAbsent}}},
        SProxyCase{"NameTaken",
                   "dsp",
                   {},
                   "dsp.gain",
                   false,
                   true,
                   {{"dsp.meter", EShown::kReadOnly}, {"dsp.name", EShown::kString}}},
        SProxyCase{"NoSourceName",
                   "",
                   {},
                   nullptr,
                   true,
                   false,
                   {{"gain", EShown::kWritable}, {"meter", EShown::kReadOnly}, {"dsp.gain", EShown::kAbsent}}}),
    [](const testing::TestParamInfo<SProxyCase>& info) { return std::string(info.param.label); });

TEST(SkinModelMirroring, ASourceWithoutAThreadGetsNoProxies) {
  CSkinModel source{nullptr, nullptr, nullptr, nullptr};
  source.SetName("dsp");
  ASSERT_TRUE(source.AddParam("gain", new CCaptureParam(), nullptr, true));
  CSkinModel target{nullptr, nullptr, nullptr, nullptr};
  EXPECT_FALSE(MirrorObjectsThroughProxies(target, source, nullptr));
  EXPECT_EQ(target.GetObjects().FindObject("dsp.gain"), nullptr);
  EXPECT_EQ(target.GetObjects().FindObject("dsp"), nullptr);
}

TEST(SkinModelMirroring, TheNamedMirroringLeavesOutWhatTheExcludingFilterNames) {
  CSkinModel source{nullptr, nullptr, nullptr, nullptr};
  source.SetName("fx");
  for (const char* id : {"gain", "mix", "tone"})
    ASSERT_TRUE(source.AddParam(id, new CCaptureParam(), nullptr, true));
  CSkinModelExposure exposure, excluding;
  exposure.AddId("fx.gain");
  exposure.AddId("fx.mix");
  excluding.AddId("fx.mix");
  CSkinModel target{nullptr, nullptr, nullptr, nullptr};
  EXPECT_TRUE(MirrorNamedObjects(target, source, &exposure, &excluding));
  EXPECT_EQ(target.GetObjects().FindObject("fx.gain"), source.GetObjects().FindObject("gain"));
  EXPECT_EQ(target.GetObjects().FindObject("fx.mix"), nullptr) << "excluded";
  EXPECT_EQ(target.GetObjects().FindObject("fx.tone"), nullptr) << "not exposed";
  EXPECT_FALSE(MirrorNamedObjects(target, source, nullptr, &excluding)) << "gain is there; the walk goes on";
  EXPECT_NE(target.GetObjects().FindObject("fx.tone"), nullptr);
  EXPECT_EQ(target.GetObjects().FindObject("fx.mix"), nullptr) << "still excluded";
  EXPECT_FALSE(MirrorNamedObjects(target, source, nullptr, nullptr)) << "gain and tone are there";
  EXPECT_EQ(target.GetObjects().FindObject("fx.mix"), source.GetObjects().FindObject("mix"));
  RemoveMirroredObjects(target, source);
  EXPECT_EQ(target.GetObjects().FindObject("fx.mix"), nullptr);
}

// A command that counts its runs.
struct CCount : Core::ICommand {
  void Execute() override { ++runs; }
  int runs = 0;
};

ICaptureParam* Item(const Runtime::IClonableNamedObjectsFactory* metadata, const char* name) {
  auto* shared = dynamic_cast<const DataModel::Objects::CMTSharedMetadata*>(metadata);
  Runtime::IDynamicObject* item = shared != nullptr ? shared->FindItem(name) : nullptr;
  return item != nullptr ? GetInterface<ICaptureParam>(item) : nullptr;
}

struct SWatchCase {
  const char* label;
  bool first, second;
  int ownedAdded; ///< the model's new owned objects
};

class WatchPersistent : public testing::TestWithParam<SWatchCase> {};

// The description's metadata: "locked" (a persistent value) and "depth",
// whose own description carries a "locked" of its own one level down.
TEST_P(WatchPersistent, EveryPersistentValueOfTheTreeRunsTheCallbacks) {
  const SWatchCase& c = GetParam();
  DataModel::Objects::CMTSharedMetadata inner;
  ASSERT_TRUE(inner.AddLocked(false));
  DataModel::Objects::CParamInfo depthInfo;
  depthInfo.SetMetadata(&inner);
  DataModel::Objects::CMTSharedMetadata outer;
  ASSERT_TRUE(outer.AddLocked(false));
  ASSERT_TRUE(outer.AddParam("depth", &depthInfo));
  DataModel::Objects::CParamInfo info;
  info.SetMetadata(&outer);

  CCount first, second;
  {
    CSkinModel target{nullptr, nullptr, nullptr, nullptr};
    const SModelListsMark before = target.MarkLists();
    WatchPersistentValues(target, info, c.first ? &first : nullptr, c.second ? &second : nullptr);
    EXPECT_EQ(static_cast<int>(target.MarkLists().owned - before.owned), c.ownedAdded);

    ICaptureParam* locked = Item(info.GetMetadata(), "locked");
    ASSERT_NE(locked, nullptr);
    locked->SetValue(1.0);
    auto* depth = dynamic_cast<const DataModel::Objects::CMTSharedMetadata*>(info.GetMetadata())->FindItem("depth");
    ASSERT_NE(depth, nullptr);
    ICaptureParam* nested = Item(GetInterface<ICaptureParam>(depth)->GetInfo()->GetMetadata(), "locked");
    ASSERT_NE(nested, nullptr);
    nested->SetValue(1.0);
    // Three values (outer "locked", "depth", inner "locked"); two changed.
    EXPECT_EQ(first.runs, c.first ? 2 : 0);
    EXPECT_EQ(second.runs, c.second ? 2 : 0);
  }
  // The model gone, so are its listeners.
  Item(info.GetMetadata(), "locked")->SetValue(0.0);
  EXPECT_EQ(first.runs, c.first ? 2 : 0);
  EXPECT_EQ(second.runs, c.second ? 2 : 0);
}

INSTANTIATE_TEST_SUITE_P(SkinModelMirroring, WatchPersistent,
                         testing::Values(SWatchCase{"Both", true, true, 9}, SWatchCase{"FirstOnly", true, false, 6},
                                         SWatchCase{"SecondOnly", false, true, 6},
                                         SWatchCase{"Neither", false, false, 0}),
                         [](const testing::TestParamInfo<SWatchCase>& info) { return std::string(info.param.label); });

// A model with a thread of its own hears its persistent values there: a
// change made on another thread reaches the callback on the model's thread
// afterwards, one made on the model's thread at once.
TEST(WatchPersistentOnItsThread, TheCallbacksRunOnTheTargetModelsThread) {
  DataModel::Objects::CMTSharedMetadata metadata;
  ASSERT_TRUE(metadata.AddLocked(false));
  DataModel::Objects::CParamInfo info;
  info.SetMetadata(&metadata);
  DataModel::Testing::CSourceThread modelThread;
  System::IThreadInvoker* invoker = modelThread.invoker.get();
  struct CWhere : Core::ICommand {
    explicit CWhere(System::IThreadInvoker* i) : invoker(i) {}
    void Execute() override {
      onModelThread = invoker->IsInvokerThread();
      ++runs;
    }
    System::IThreadInvoker* invoker;
    std::atomic<int> runs{0};
    std::atomic<bool> onModelThread{false};
  } where(invoker);
  std::unique_ptr<CSkinModel> target;
  modelThread.Run([&] {
    target = std::make_unique<CSkinModel>(nullptr, invoker, nullptr, nullptr);
    WatchPersistentValues(*target, info, &where, nullptr);
  });
  ICaptureParam* locked = Item(info.GetMetadata(), "locked");
  ASSERT_NE(locked, nullptr);

  locked->SetValue(1.0); // this thread is not the model's
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (where.runs.load() == 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  ASSERT_EQ(where.runs.load(), 1);
  EXPECT_TRUE(where.onModelThread.load()) << "the callback ran on the changing thread";

  int atOnce = 0;
  modelThread.Run([&] {
    locked->SetValue(0.0);
    atOnce = where.runs.load();
  });
  EXPECT_EQ(atOnce, 2) << "a change on the model's own thread is heard at once";
  EXPECT_TRUE(where.onModelThread.load());
  modelThread.Run([&] { target.reset(); });
}

} // namespace
} // namespace Wicker::AppEngine
