// The file dialog opened on a folder of 10 000 files, from the call to its
// first present (listing, sorting, filtering, layout and the first paint),
// on the memory back end; and the listing of that folder alone.
#include <platform/gui/UiThread.h>
#include <platform/gui/dialogs/FileDialog.h>
#include <platform/gui/dialogs/FolderListing.h>
#include <platform/gui/memory/MemoryBackend.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

using namespace platform::gui;
using namespace platform::gui::dialogs;

// 10 000 files of mixed names and extensions in a private folder, made once.
class BigFolder {
public:
  BigFolder() {
    char tmpl[] = "/tmp/lmx-dialogs-bench-XXXXXX";
    if (const char* made = ::mkdtemp(tmpl))
      mPath = made;
    for (int i = 0; i < 10000; ++i) {
      char name[64];
      std::snprintf(name, sizeof name, "/Take %05d %s.%s", (i * 7919) % 10000, i % 3 ? "vocal" : "Drums",
                    i % 4 ? "wav" : "preset");
      const int fd = ::open((mPath + name).c_str(), O_CREAT | O_WRONLY, 0600);
      if (fd >= 0)
        ::close(fd);
    }
  }
  ~BigFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(mPath, ignored);
  }
  const std::string& path() const { return mPath; }

private:
  std::string mPath;
};

const BigFolder& bigFolder() {
  static BigFolder folder;
  return folder;
}

void BM_FileDialogOpenToFirstPresent(benchmark::State& state) {
  auto owned = std::make_unique<MemoryBackend>();
  MemoryBackend* backend = owned.get();
  auto ui = UiThread::adoptCurrent(std::move(owned));
  FileRequest r;
  r.initialFolder = bigFolder().path();
  r.filters = {{"Wave files", {"*.wav"}}, {"All files", {}}};
  for (auto _ : state) {
    auto d = FileDialog::open(*ui, r, {});
    ui->tree().paintAll();
    if (!d || backend->presentCount(d->window()->handle()) == 0)
      state.SkipWithError("no present");
    state.PauseTiming();
    d->cancel();
    ui->pumpUntilIdle();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FileDialogOpenToFirstPresent)->Unit(benchmark::kMillisecond);

void BM_ListFolderOf10000Files(benchmark::State& state) {
  for (auto _ : state) {
    FolderListing l = listFolder(bigFolder().path());
    benchmark::DoNotOptimize(l.entries.data());
  }
}
BENCHMARK(BM_ListFolderOf10000Files)->Unit(benchmark::kMillisecond);

} // namespace
