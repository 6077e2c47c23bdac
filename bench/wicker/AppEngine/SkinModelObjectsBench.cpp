// The skin model's add and typed lookup: 2 000 parameters added with every
// sub-object wanted, and with a record of 200 required ids, beside inserting
// the same ids into a std::unordered_map; 100 000 typed lookups beside
// unordered_map::find of the same ids. Bytes per object are the heap bytes
// the model (or map) keeps.

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Wicker/AppEngine/CSkinModel.h"

namespace {
// Heap bytes in use (glibc): the difference over an add is what the model
// keeps per object, allocator overhead included.
std::size_t HeapInUse() {
  return mallinfo2().uordblks;
}
} // namespace

using namespace Wicker;
using AppEngine::CSkinModel;
using DataModel::Objects::CCaptureParam;

namespace {

constexpr int kObjects = 2000;
constexpr int kRequired = 200;
constexpr int kLookups = 100000;

std::vector<std::string> Ids() {
  std::vector<std::string> ids;
  for (int i = 0; i < kObjects; ++i)
    ids.push_back("param" + std::to_string(i));
  return ids;
}

CCaptureParam* NewParam(int i) {
  auto* p = new CCaptureParam;
  p->GetEditableInfo().SetName("Param");
  p->GetEditableInfo().SetMax(10.0 + i);
  return p;
}

void AddAll(benchmark::State& state, AppEngine::CSkinModelExposure* filter) {
  const std::vector<std::string> ids = Ids();
  std::size_t bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto model = std::make_unique<CSkinModel>(nullptr, nullptr, nullptr, nullptr);
    std::vector<CCaptureParam*> params;
    for (int i = 0; i < kObjects; ++i)
      params.push_back(NewParam(i));
    const std::size_t before = HeapInUse();
    state.ResumeTiming();
    for (int i = 0; i < kObjects; ++i)
      model->AddParam(ids[i].c_str(), params[i], filter, true);
    state.PauseTiming();
    bytes = HeapInUse() - before;
    model.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kObjects);
  state.counters["bytes_per_object"] = static_cast<double>(bytes) / kObjects;
  state.counters["ns_per_object"] = benchmark::Counter(static_cast<double>(state.iterations()) * kObjects,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_AddParamsEverySubObject(benchmark::State& state) {
  AddAll(state, nullptr);
}
BENCHMARK(BM_AddParamsEverySubObject)->Unit(benchmark::kMillisecond);

void BM_AddParamsWith200RequiredIds(benchmark::State& state) {
  AppEngine::CSkinModelExposure required;
  for (int i = 0; i < kRequired; ++i)
    required.AddId(("param" + std::to_string(i * (kObjects / kRequired)) + ".value_changed").c_str());
  AddAll(state, &required);
}
BENCHMARK(BM_AddParamsWith200RequiredIds)->Unit(benchmark::kMillisecond);

void BM_UnorderedMapInsert(benchmark::State& state) {
  const std::vector<std::string> ids = Ids();
  std::vector<CCaptureParam> params(1);
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::unordered_map<std::string, void*> map;
    const std::size_t before = HeapInUse();
    for (int i = 0; i < kObjects; ++i)
      map.emplace(ids[i], &params[0]);
    bytes = HeapInUse() - before;
    benchmark::DoNotOptimize(map.size());
  }
  state.SetItemsProcessed(state.iterations() * kObjects);
  state.counters["bytes_per_object"] = static_cast<double>(bytes) / kObjects;
  state.counters["ns_per_object"] = benchmark::Counter(static_cast<double>(state.iterations()) * kObjects,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UnorderedMapInsert)->Unit(benchmark::kMillisecond);

// The ids looked up, over a model that holds them with every sub-object
// (a dictionary ten times larger) or with none (the ids alone).
void TypedLookups(benchmark::State& state, AppEngine::CSkinModelExposure* filter) {
  const std::vector<std::string> ids = Ids();
  CSkinModel model(nullptr, nullptr, nullptr, nullptr);
  for (int i = 0; i < kObjects; ++i)
    model.AddParam(ids[i].c_str(), NewParam(i), filter, true);
  const AppEngine::IConstAppObjectsDictionary& objects = model.GetObjects();
  for (int i = 0; i < kObjects; ++i)
    if (objects.GetTypedObject<DataModel::ICaptureParam>(ids[i].c_str(), false) == nullptr)
      state.SkipWithError("an id was not found");
  for (auto _ : state)
    for (int i = 0; i < kLookups; ++i)
      benchmark::DoNotOptimize(objects.GetTypedObject<DataModel::ICaptureParam>(ids[i % kObjects].c_str(), true));
  state.SetItemsProcessed(state.iterations() * kLookups);
  state.counters["ns_per_lookup"] = benchmark::Counter(static_cast<double>(state.iterations()) * kLookups,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_TypedLookup(benchmark::State& state) {
  TypedLookups(state, nullptr);
}
BENCHMARK(BM_TypedLookup)->Unit(benchmark::kMillisecond);

void BM_TypedLookupIdsAlone(benchmark::State& state) {
  AppEngine::CSkinModelExposure only;
  for (const std::string& id : Ids())
    only.AddId(id.c_str());
  TypedLookups(state, &only);
}
BENCHMARK(BM_TypedLookupIdsAlone)->Unit(benchmark::kMillisecond);

// The plain hash lookup of the same ids, over a map of those ids alone or of
// every id the model holds with all sub-objects (the size of its dictionary).
void MapFinds(benchmark::State& state, bool modelSized) {
  const std::vector<std::string> ids = Ids();
  std::unordered_map<std::string, void*> map;
  CCaptureParam param;
  if (modelSized) {
    CSkinModel model(nullptr, nullptr, nullptr, nullptr);
    for (int i = 0; i < kObjects; ++i)
      model.AddParam(ids[i].c_str(), NewParam(i), nullptr, true);
    std::unique_ptr<Containers::IConstValueIterator<const char*>> it(model.GetObjects().CreateIdIterator());
    for (; !it->IsEnd(); it->Next())
      map.emplace(it->GetValue(), &param);
  } else {
    for (int i = 0; i < kObjects; ++i)
      map.emplace(ids[i], &param);
  }
  state.counters["entries"] = static_cast<double>(map.size());
  for (auto _ : state)
    for (int i = 0; i < kLookups; ++i)
      benchmark::DoNotOptimize(map.find(ids[i % kObjects]));
  state.SetItemsProcessed(state.iterations() * kLookups);
  state.counters["ns_per_lookup"] = benchmark::Counter(static_cast<double>(state.iterations()) * kLookups,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_UnorderedMapFind(benchmark::State& state) {
  MapFinds(state, false);
}
BENCHMARK(BM_UnorderedMapFind)->Unit(benchmark::kMillisecond);

void BM_UnorderedMapFindModelSized(benchmark::State& state) {
  MapFinds(state, true);
}
BENCHMARK(BM_UnorderedMapFindModelSized)->Unit(benchmark::kMillisecond);

} // namespace
