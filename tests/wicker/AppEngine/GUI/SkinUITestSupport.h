#pragma once
// A skin UI for the GUI element handler's tests: it owns the model and the
// top-level cells, records the cells placed for elements and the window it
// is given, and gives a pixel scale and a level. A fixture loads skin text
// through a CSkinUIFactory on a parser of its own.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "../SkinModelFactoryTestSupport.h"
#include "Wicker/AppEngine/CSkinUIFactory.h"
#include "Wicker/AppEngine/ISkinUI.h"
#include "Wicker/AppEngine/ISkinWidgetOpenList.h"
#include "Wicker/Core/CCapture.h"
#include "Wicker/Layout/ILayoutCell.h"

namespace Wicker::AppEngine::Testing {

class CRecordingOpenList : public ISkinWidgetOpenList {
public:
  ~CRecordingOpenList() override {
    for (auto& [command, owned] : commands)
      if (owned)
        delete command;
  }
  void AddCommand(TCommand* command, bool owned) override { commands.emplace_back(command, owned); }
  void SetOpened(bool on) override { opened = on; }
  bool IsOpened() const override { return opened; }
  bool Execute() override { return true; }
  void CloseAll() override {}
  std::vector<std::pair<TCommand*, bool>> commands;
  bool opened = false;
};

class CTestSkinUI : public ISkinUI, public ISkinWidget {
public:
  explicit CTestSkinUI(Core::IMessageLog* log) : log(log), model(nullptr, nullptr, nullptr, log) {}
  ~CTestSkinUI() override {
    // The model (with its collections' items, which take their cells out of
    // the layout) goes before the cells.
    model.Clear();
    // A child's cells go with it: the top-level skin forgets them.
    if (root != nullptr)
      std::erase_if(root->order, [this](const auto& entry) { return own.count(entry.second) != 0; });
  }
  ISkinModel* GetSkinModel() override { return &model; }
  Core::ICapture* GetCapture() override { return &capture; }
  void SetWindow(GUI::IWindow* window) override {
    ++windowCalls;
    lastWindow = window;
  }
  void AddTopLevelCell(Layout::ILayoutCell* cell) override { topLevel.emplace_back(cell); }
  void RegisterElementCell(const char* id, Layout::ILayoutCell* cell) override {
    // A child's cells are found through the top-level skin.
    CTestSkinUI& top = root != nullptr ? *root : *this;
    if (id != nullptr && *id != 0)
      top.cells[id] = cell;
    top.order.emplace_back(id != nullptr ? id : "", cell);
    own.insert(cell);
    ++top.registered;
  }
  void RegisterElementWidget(const char* id, GUI::IWidgetBase* widget) override {
    widgets[id != nullptr ? id : ""] = widget;
  }
  void RegisterElementLightWidget(const char* id, GUI::CLightWidget* widget) override {
    lightWidgets[id != nullptr ? id : ""] = widget;
  }
  void RegisterFont(const char* path) override { fonts.emplace_back(path); }
  void RegisterElementWindow(const char* id, GUI::IWindow* window) override {
    windows[id != nullptr ? id : ""] = window;
  }
  ISkinUI* CreateChild() override {
    auto* child = new CTestSkinUI(log);
    child->root = root != nullptr ? root : this;
    child->pixelScale = pixelScale;
    ++children;
    return child;
  }
  void SetOpened() override { opened = true; }
  void AddChildCapture(Core::IConstCapture* capture) override { childCaptures.push_back(capture); }
  void RemoveChildCapture(Core::IConstCapture* capture) override { std::erase(childCaptures, capture); }
  // What the SKIN element tells its widget.
  void SetSkinDescription(const char* name, const char* author, const char* comment, const char* engine,
                          const char* language) override {
    description.clear();
    for (const char* text : {name, author, comment, engine, language})
      description += std::string(text != nullptr ? text : "(null)") + ";";
  }
  void SetShowInfo(bool on) override { showInfo = on; }
  void SetShowWarnings(bool on) override { showWarnings = on; }
  void SetRefreshPriority(int priority) override { refreshPriority = priority; }
  bool IsNestedSkin() const override { return nested; }
  void SetSkinOpacity(double value) override { skinOpacity = value; }
  double GetSkinOpacity() const override { return skinOpacity; }
  void SetRightClickCommand(Core::ICommand* command, bool owned) override {
    ++rightClickCalls;
    rightClick.reset();
    rightClickRaw = command;
    if (owned)
      rightClick.reset(command);
  }
  Core::ICommand* GetRightClickCommand() const override { return rightClickRaw; }
  double GetPixelScale() const override { return pixelScale; }
  int GetLevel() const override { return level; }
  ISkinWidgetOpenList* GetOpenList() override { return &openList; }
  ISkinUI* GetSkinUI() override { return this; }

  Layout::ILayoutCell* Cell(const std::string& id) const {
    auto it = cells.find(id);
    return it == cells.end() ? nullptr : it->second;
  }

  Core::IMessageLog* log;
  CTestSkinUI* root = nullptr;
  int children = 0;
  bool opened = false;
  CSkinModel model;
  Core::CCapture capture;
  /// The controls' captures registered as the skin's gestures, in order.
  std::vector<Core::IConstCapture*> childCaptures;
  CRecordingOpenList openList;
  std::vector<std::unique_ptr<Layout::ILayoutCell>> topLevel;
  std::map<std::string, Layout::ILayoutCell*> cells;
  /// Every registered cell with its id (maybe empty), in build order.
  std::vector<std::pair<std::string, Layout::ILayoutCell*>> order;
  /// The cells this skin registered (with its top-level skin for a child).
  std::set<Layout::ILayoutCell*> own;
  std::map<std::string, GUI::IWidgetBase*> widgets;
  std::map<std::string, GUI::IWindow*> windows;
  std::map<std::string, GUI::CLightWidget*> lightWidgets;
  std::vector<std::string> fonts;
  int registered = 0;
  int windowCalls = 0;
  GUI::IWindow* lastWindow = nullptr;
  double pixelScale = 1.0;
  std::string description;
  bool showInfo = false;
  bool showWarnings = false;
  int refreshPriority = -1;
  bool nested = false;
  double skinOpacity = -1.0;
  int rightClickCalls = 0;
  Core::ICommand* rightClickRaw = nullptr;
  std::unique_ptr<Core::ICommand> rightClick;
  /// 1 for a skin of its own, above for one inside another skin.
  int level = 1;
};

/// The skin UI, a parser rooted in a folder of its own and a loader.
struct SSkinFixture {
  std::filesystem::path folder;
  CFactoryLog log;
  CSkinParser parser{&log};
  CTestSkinUI ui{&log};
  std::unique_ptr<CSkinUIFactory> factory;

  SSkinFixture() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder = std::filesystem::path(::testing::TempDir()) /
             ("lmx_skin_ui_" + std::string(info->test_suite_name()) + "_" + info->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    parser.SetRootFolder(folder.c_str());
    factory = std::make_unique<CSkinUIFactory>(&log, &parser, &ui, nullptr, nullptr);
  }
  ~SSkinFixture() {
    factory.reset();
    std::filesystem::remove_all(folder);
  }
  std::string Write(const std::string& name, const std::string& text) const {
    const std::filesystem::path path = folder / name;
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }
  CSkinUIElementsHandler& Handler() { return factory->GetElementsHandler(); }
  /// The required ids in byte order, one a line.
  std::string RequiredIds() const {
    struct SRecord : ISkinModelExposure {
      void AddId(const char* id) override { ids.insert(id); }
      bool IsExposed(const char*) const override { return false; }
      void CopyTo(ISkinModelExposure&, const char*, const char*) const override {}
      std::set<std::string> ids;
    } record;
    factory->GetElementsHandler().GetModelFactory().GetRequiredIds().CopyTo(record, nullptr, nullptr);
    std::string all;
    for (const std::string& id : record.ids)
      all += id + "\n";
    return all;
  }
  /// The level-2 messages, one a line.
  std::string Stages() const { return log.Lines(2); }
};

} // namespace Wicker::AppEngine::Testing
