// Palette init of 245 dynamic colours (every tenth a 16-step gradient,
// every fourth hoverable), the tree built from code: cold, with no cache,
// so every ramp is built; warm, with a cache of matching records, so none
// is (the palette tests count that).
#include "Core/CAppData.h"
#include "Core/CApplication.h"
#include "Core/CDebugLog.h"
#include "UI/Palette/CDynamicColor.h"
#include "UI/Palette/CDynamicPalette.h"
#include "UI/Params/CValueList.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// Times building and initialising a palette tree of 245 colours, with and without cached records.
// Store must be alive first: it registers the classes, silences the log and points the palette's
// cache at a temporary folder. openPalette then builds the tree parent first, and is the only
// timed step; reading the ramp count and destroying the tree happen while timing is paused.
// Destroying a palette can write the cache, which the cold run prevents and the warm run uses once
// before its loop.
constexpr int kColours = 245;

class Silent : public nrv::CLogSink {
public:
  void receive(const char*) override {}
};

nrv::CTextString T(const char* text) {
  return nrv::CTextString(text);
}

// The static initialiser runs once per process, so the second Store does not register again. The
// class records are static too, because the registrations keep using their addresses after the
// lambda returns.
void registerTags() {
  static const bool done = [] {
    static nrv::CClassRecord palette, colour, list, plain;
    nrv::CDynamicPalette::registerClass(palette);
    nrv::CDynamicColor::registerClass(colour);
    nrv::CValueList::registerClass(list);
    nrv::registerObjectClass(plain);
    delete nrv::registerCreator(T("ui:dynamic-palette"), &nrv::CDynamicPalette::create, &palette);
    delete nrv::registerCreator(T("ui:dynamic-color"), &nrv::CDynamicColor::create, &colour);
    delete nrv::registerCreator(T("ui:value-list-manual"), &nrv::CValueList::create, &list);
    delete nrv::registerCreator(
        T("core:object"), [] { return new nrv::CObject; }, &plain);
    return true;
  }();
  (void)done;
}

// Attributes are set before the caller runs init on the child. A failed addChild gives null, while
// an error from a single attribute is dropped and the build goes on.
nrv::CObject* add(nrv::CObject* parent, const char* tag, const std::string& name,
                  std::initializer_list<std::pair<const char*, std::string>> attrs) {
  nrv::CObject* child = nullptr;
  if (nrv::CError* error = parent->addChild(child, T(tag), T(name.c_str()), false)) {
    delete error;
    return nullptr;
  }
  for (const auto& [key, value] : attrs)
    delete child->setAttrText(T(key), T(value.c_str()), false);
  return child;
}

// Leaves initChilds to the caller, since the palette may run it only once its colours have been
// added.
bool finish(nrv::CObject* object) {
  nrv::CError* error = object->init();
  if (!error)
    error = object->createChilds();
  if (error) {
    delete error;
    return false;
  }
  return true;
}

/// The palette's tree; null when it could not be built.
nrv::CObject* openPalette() {
  auto* root = new nrv::CObject;
  root->initAsRoot(nullptr);
  nrv::CObject* palette = add(root, "ui:dynamic-palette", "palette", {{"color-list", ".color-list"}});
  // A failed step returns the tree as far as it was built, so the caller still has a root to
  // destroy.
  if (!palette || !finish(palette))
    return root;
  nrv::CObject* list = add(palette, "ui:value-list-manual", "color-list", {});
  if (!list || !finish(list) || nrv::discardError(list->initChilds()))
    return root;
  for (int i = 0; i < kColours; ++i) {
    char tone[8];
    // Six hex digits and the terminator fit in 8 bytes. Colour 1 gives 255b0d, colour 10 gives
    // 728e82; the odd factor 37 makes the first byte differ for all 245 colours.
    std::snprintf(tone, sizeof tone, "%02x%02x%02x", (i * 37) & 0xFF, (i * 91) & 0xFF, (i * 13) & 0xFF);
    nrv::CObject* c = add(palette, "ui:dynamic-color", "Colour" + std::to_string(i),
                          {{"palette", "palette"},
                           {"tone", tone},
                           {"tone2", i % 10 == 0 ? "000000" : ""},
                           {"brightness", std::to_string(i % 7)},
                           {"contrast", "0.5"},
                           {"opacity", "1.0"},
                           {"gradient-size", i % 10 == 0 ? "16" : "1"},
                           {"is-hoverable", i % 4 == 0 ? "true" : "false"},
                           {"is-editable", "true"},
                           {"title", "Colour"}});
    if (!c || !finish(c) || nrv::discardError(c->initChilds()))
      return root;
  }
  nrv::discardError(palette->initChilds());
  return root;
}

// The process id keeps parallel runs apart, and clearing the folder first removes records left
// under the same name. The destructor detaches the cache store before the member it points to goes
// away, so every tree has to be destroyed before the Store.
struct Store {
  Store() : store(T("palette-bench")) {
    static Silent silent;
    nrv::setLogSink(&silent);
    registerTags();
    folder = (std::filesystem::temp_directory_path() / ("lmx-palette-bench-" + std::to_string(::getpid()))).string();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    store.setRootFolders(T((folder + "/").c_str()), T(""));
    nrv::CDynamicPalette::setCacheStore(&store);
  }
  ~Store() {
    nrv::CDynamicPalette::setCacheStore(nullptr);
    nrv::setLogSink(nullptr);
    std::filesystem::remove_all(folder);
  }
  nrv::CAppDataLocal store;
  std::string folder;
};

// Null when the tree has no object of that name or it is of another type, as after a build that
// stopped early.
nrv::CDynamicPalette* paletteOf(nrv::CObject* root) {
  return dynamic_cast<nrv::CDynamicPalette*>(root->findObject(T("palette")));
}

void BM_PaletteInitCold(benchmark::State& state) {
  Store s;
  std::uint32_t builds = 0;
  for (auto _ : state) {
    nrv::CObject* root = openPalette();
    state.PauseTiming();
    if (nrv::CDynamicPalette* p = paletteOf(root)) {
      builds = p->rampBuildCount();
      // Has to come before destroyTree, or the next round would find records and no longer be
      // cold.
      p->isCacheDirty = false; // Stays cold: nothing is written.
    }
    nrv::CObject::destroyTree(root);
    state.ResumeTiming();
  }
  state.counters["ramps"] = builds;
}
BENCHMARK(BM_PaletteInitCold)->Unit(benchmark::kMillisecond);

void BM_PaletteInitWarm(benchmark::State& state) {
  Store s;
  nrv::CObject::destroyTree(openPalette()); // Writes the cache.
  std::uint32_t builds = 0;
  for (auto _ : state) {
    nrv::CObject* root = openPalette();
    state.PauseTiming();
    if (nrv::CDynamicPalette* p = paletteOf(root))
      builds = p->rampBuildCount();
    nrv::CObject::destroyTree(root);
    state.ResumeTiming();
  }
  // The count is that of the last round, not a sum; 0 is expected when the cached records match.
  state.counters["ramps"] = builds;
}
BENCHMARK(BM_PaletteInitWarm)->Unit(benchmark::kMillisecond);

} // namespace
