// A third-party skin is outside input. The input is loaded as skin text
// through the skin loader (pre-parse, build, post-open layout) into a skin
// that owns its cells, then the element handler is reset and everything
// destroyed: every stack, cell and queued command must go without a leak.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Wicker/AppEngine/CSkinModel.h"
#include "Wicker/AppEngine/CSkinUIFactory.h"
#include "Wicker/AppEngine/ISkinUI.h"
#include "Wicker/AppEngine/ISkinWidgetOpenList.h"
#include "Wicker/Core/CCapture.h"
#include "Wicker/Layout/ILayoutCell.h"

using namespace Wicker;
using namespace Wicker::AppEngine;

namespace {

struct CQuietLog : Core::IMessageLog {
  void Log(int, const char*, unsigned) override {}
};

class COpenList : public ISkinWidgetOpenList {
public:
  void AddCommand(TCommand* command, bool owned) override {
    if (owned)
      delete command;
  }
  void SetOpened(bool) override {}
  bool IsOpened() const override { return false; }
  bool Execute() override { return true; }
  void CloseAll() override {}
};

class CSkin : public ISkinUI, public ISkinWidget {
public:
  explicit CSkin(Core::IMessageLog* log) : mLog(log), mModel(nullptr, nullptr, nullptr, log) {}
  // The model (with the collections' items, which take their cells out of
  // the layout) goes before the cells.
  ~CSkin() override { mModel.Clear(); }
  ISkinModel* GetSkinModel() override { return &mModel; }
  Core::ICapture* GetCapture() override { return &mCapture; }
  void SetWindow(GUI::IWindow*) override {}
  void AddTopLevelCell(Layout::ILayoutCell* cell) override { mCells.emplace_back(cell); }
  void RegisterElementCell(const char*, Layout::ILayoutCell*) override {}
  double GetPixelScale() const override { return 1.5; }
  int GetLevel() const override { return 1; }
  ISkinWidgetOpenList* GetOpenList() override { return &mOpenList; }
  ISkinUI* GetSkinUI() override { return this; }
  ISkinUI* CreateChild() override { return new CSkin(mLog); }
  void SetOpened() override {}

private:
  Core::IMessageLog* mLog;
  CSkinModel mModel;
  Core::CCapture mCapture;
  COpenList mOpenList;
  std::vector<std::unique_ptr<Layout::ILayoutCell>> mCells;
};

// A collection may hold up to the loader's bound of live items (16 384),
// and building that many takes seconds under the sanitizers: longer than a
// fuzz input may run on a loaded machine. The bound itself is tested by the
// unit tests; here inputs naming larger counts are left out.
bool NamesALargeCount(const std::string& text) {
  constexpr long kMaxFuzzedCount = 1024;
  for (std::size_t at = text.find("count"); at != std::string::npos; at = text.find("count", at + 1)) {
    std::size_t p = at + 5;
    while (p < text.size() && p < at + 9 && !(text[p] >= '0' && text[p] <= '9'))
      ++p;
    long value = 0;
    for (int digits = 0; p < text.size() && text[p] >= '0' && text[p] <= '9' && digits < 12; ++p, ++digits)
      value = value * 10 + (text[p] - '0');
    if (value > kMaxFuzzedCount)
      return true;
  }
  return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (NamesALargeCount(text))
    return 0;
  CQuietLog log;
  CSkinParser parser(&log);
  CSkin skin(&log);
  {
    CSkinUIFactory factory(&log, &parser, &skin, nullptr, nullptr);
    factory.ParseSkinString(text.c_str(), nullptr);
    factory.GetElementsHandler().ResetContext();
  }
  return 0;
}
