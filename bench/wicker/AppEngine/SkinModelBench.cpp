// A generated model (20 included files, 50 template instances, about 2 000
// MODEL elements of the parameter, curve and surface, string and property,
// link, action, trigger and timer, collection, group and list families, a
// fifth of them links) preprocessed alone into a counting
// handler, then pre-parsed and built through the model factory with its
// stages. Bytes per element are the heap bytes the built model keeps
// (glibc's count, allocator overhead included).

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <memory>
#include <string>

#include "TempFolder.h"
#include "TestFiles.h"
#include "Wicker/AppEngine/CSkinModel.h"
#include "Wicker/AppEngine/CSkinModelFactory.h"

using namespace Wicker;
using namespace Wicker::AppEngine;

namespace {

constexpr int kFiles = 20;
constexpr int kPerFile = 96;

std::size_t HeapInUse() {
  return mallinfo2().uordblks;
}

// One element of a family by its number; every fifth is a link from the
// parameter made four elements before.
std::string Element(int file, int i) {
  const std::string id = "f" + std::to_string(file) + "_" + std::to_string(i);
  // The parameter two elements before (elements 0, 5, 10, ... are ones).
  const std::string before = "f" + std::to_string(file) + "_" + std::to_string(i - 2);
  const std::string fileId = "f" + std::to_string(file) + "_";
  switch (i % 5) {
  case 0:
    return "<PARAM id='" + id + "' min='0' max='$RANGE$' default='1' persistent='true'/>";
  case 1:
    if (i % 10 == 1)
      return "<STRING id='" + id + "' default='text " + id + "' persistent='true'/>";
    return i % 20 == 6 ? "<CURVE id='" + id + "' persistent='true'/>"
                       : "<SURFACE id='" + id + "' z_default='0.5' persistent='true'/>";
  case 2:
    if (i % 10 == 2)
      return "<FORMULA_PARAM id='" + id + "' formula='2*" + before + "' max='100' persistent='true'/>";
    // Every other timer runs the action after it.
    return "<TIMER id='" + id + "' refresh_time_ms='100' enabled='false'/>" +
           (i % 20 == 7
                ? "<ACTION_TRIGGER event_id='" + id + ".elapsed' action_id='" + fileId + std::to_string(i + 1) + "'/>"
                : std::string());
  case 3:
    if (i % 20 == 13)
      return "<GROUP id='" + id + "' object_ids='" + fileId + std::to_string(i - 3) + "' persistent='true'/>";
    if (i % 20 == 18)
      return "<PROPERTY id='" + id + "' persistent='true'/>";
    return "<FUNCTION_INVOKE_ACTION id='" + id +
           "' function='OpenUrl' arg_url=\"'https://a.example/'\" "
           "persistent='true'/>";
  default:
    return "<PARAM_LINK from='" + fileId + std::to_string(i - 4) + "' to='" + id + "_t'/>" + "<PARAM id='" + id +
           "_t' max='$RANGE$' persistent='true'/>";
  }
}

// The elements Element(file, i) writes.
int ElementCount(int i) {
  return i % 5 == 4 || i % 20 == 7 ? 2 : 1;
}

struct SGeneratedModel {
  lmx::test::TempFolder folder{"modelbench"};
  std::string root;
  int elements = 0;

  SGeneratedModel() {
    root = folder.path() + "/root.model";
    std::string text = "<MODEL id='bench' refresh_time_ms='50'>\n<VARIABLE id='RANGE' value='10'/>\n";
    for (int t = 0; t < 5; ++t)
      text += "<TEMPLATE id='T" + std::to_string(t) + "'>\n<PARAM id='$id$' max='$RANGE$' persistent='true'/>" +
              "<STRING id='$id$_s' persistent='true'/>\n</TEMPLATE>\n";
    for (int f = 0; f < kFiles; ++f) {
      const std::string name = "part" + std::to_string(f) + ".model";
      text += "<INCLUDE file='" + name + "'/>\n";
      std::string part = "<MODEL_PART>\n";
      for (int i = 0; i < kPerFile; ++i) {
        part += Element(f, i) + "\n";
        elements += ElementCount(i);
      }
      // A collection of two items and an id list per file.
      const std::string fileId = "f" + std::to_string(f) + "_";
      part += "<COLLECTION id='" + fileId +
              "bands' count='2' persistent='true'><PARAM id='$item_id$.gain' "
              "persistent='true'/></COLLECTION>\n<EXPOSED_OBJECTS object_ids='" +
              fileId + "0;" + fileId + "5'/>\n";
      elements += 3;
      part += "</MODEL_PART>\n";
      lmx::test::writeFile(folder.path() + "/" + name, part);
    }
    for (int i = 0; i < 50; ++i) {
      text += "<T" + std::to_string(i % 5) + " id='tpl" + std::to_string(i) + "'/>\n";
      elements += 2;
    }
    text += "</MODEL>\n";
    lmx::test::writeFile(root, text);
  }
};

SGeneratedModel& Model() {
  static SGeneratedModel model;
  return model;
}

struct SCountingHandler {
  long starts = 0;
  bool Start(const Containers::IConstNamedAttributes&) {
    ++starts;
    return true;
  }
  bool End() { return true; }
};

void BM_PreprocessGeneratedModel(benchmark::State& state) {
  CSkinParser parser(nullptr);
  SCountingHandler counter;
  for (const char* name :
       {"MODEL", "PARAM", "STRING", "CURVE", "SURFACE", "FORMULA_PARAM", "TIMER", "ACTION_TRIGGER",
        "FUNCTION_INVOKE_ACTION", "GROUP", "PROPERTY", "PARAM_LINK", "COLLECTION", "EXPOSED_OBJECTS", "MODEL_PART"})
    parser.RegisterStartHandler(name, &counter, &SCountingHandler::Start);
  parser.SetRootElementName("MODEL");
  for (auto _ : state) {
    if (!parser.ParseFile(Model().root.c_str()))
      state.SkipWithError("the generated model did not parse");
  }
  state.counters["elements"] = static_cast<double>(counter.starts) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PreprocessGeneratedModel)->Unit(benchmark::kMillisecond);

void BM_PreParseAndBuildGeneratedModel(benchmark::State& state) {
  std::size_t kept = 0;
  std::size_t objects = 0;
  bool built = true;
  for (auto _ : state) {
    state.PauseTiming();
    CSkinParser parser(nullptr);
    auto model = std::make_unique<CSkinModel>(nullptr, nullptr, nullptr, nullptr);
    const std::size_t before = HeapInUse();
    state.ResumeTiming();
    {
      CSkinModelFactory factory(nullptr, &parser, model.get(), nullptr);
      built = factory.ParseModel(Model().root.c_str(), true) && built;
    }
    state.PauseTiming();
    kept = HeapInUse() - before;
    std::unique_ptr<Containers::IConstValueIterator<const char*>> ids(model->GetObjects().CreateIdIterator());
    objects = 0;
    for (; ids && !ids->IsEnd(); ids->Next())
      ++objects;
    model.reset();
    state.ResumeTiming();
  }
  if (!built)
    state.SkipWithError("the generated model did not build");
  state.counters["elements"] = Model().elements;
  state.counters["dictionary_entries"] = static_cast<double>(objects);
  state.counters["bytes_per_element"] = static_cast<double>(kept) / Model().elements;
}
BENCHMARK(BM_PreParseAndBuildGeneratedModel)->Unit(benchmark::kMillisecond);

} // namespace
