// The skin widget's definitions: every load hands them to the skin's parser
// before it reads, so the pre-parse already knows the ids they spell (the
// model publisher sees them required) and the build shows their values; a
// name set again takes its new value, and they stay for later loads until
// cleared.
#include <gtest/gtest.h>

#include "WidgetTestScene.h"
#include "Wicker/AppEngine/CGUISkinWidget.h"
#include "Wicker/AppEngine/CSkinModel.h"
#include "Wicker/DataModel/Objects/CAction.h"
#include "Wicker/System/CScriptedMessageBoxService.h"

#include <string>
#include <vector>

namespace Wicker::AppEngine {
namespace {

// The skin's name and its button's action come from definitions.
constexpr const char* kSkin = "<SKIN name='$WHO$ skin'>"
                              "<INVISIBLE_ACTION_BUTTON id='b' action_id='$ACTION$' width='20' height='10'/></SKIN>";

struct SRecordedBoxes {
  System::CScriptedMessageBoxService service;
  System::IMessageBoxService* previous;
  SRecordedBoxes() : previous(System::SetMessageBoxService(&service)) { service.SetEchoUnanswered(false); }
  ~SRecordedBoxes() { System::SetMessageBoxService(previous); }
};

class SkinWidgetDefinitionsTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The publisher adds the action the pre-parse found required, as an
    // editor publishes only what its skin names.
    widget.SetModelPublisher([this](CSkinModel& model) {
      ISkinModelExposure& required = model.GetRequiredObjects();
      for (const char* id : {"close.now", "close.later"})
        if (required.IsExposed(id)) {
          published.emplace_back(id);
          model.AddAction(
              id, static_cast<DataModel::Objects::IConstAction*>(new DataModel::Objects::CAction(nullptr, false)),
              &required, true);
        }
    });
  }
  SRecordedBoxes boxes;
  CGUISkinWidget widget;
  std::vector<std::string> published;
};

TEST_F(SkinWidgetDefinitionsTest, EachLoadSeesTheDefinitionsOfTheMoment) {
  struct SStep {
    const char* who;
    const char* action;
    const char* name;
  };
  const SStep steps[] = {
      {"Fennick", "close.now", "Fennick skin"},
      {"Wren", "close.later", "Wren skin"}, // both names set again
      {nullptr, nullptr, "Wren skin"},      // nothing set: the last values stay
  };
  for (const SStep& step : steps) {
    SCOPED_TRACE(step.name);
    if (step.who != nullptr) {
      widget.SetDefinition("WHO", step.who);
      widget.SetDefinition("ACTION", step.action);
    }
    published.clear();
    ASSERT_TRUE(widget.LoadSkinString(kSkin, 1.0))
        << (boxes.service.GetRecords().empty() ? "" : boxes.service.GetRecords().back().text);
    EXPECT_EQ(widget.GetSkinDescription(0), step.name);
    ASSERT_EQ(published.size(), 1u);
    EXPECT_EQ(published[0], step.who != nullptr ? step.action : "close.later");
  }
  EXPECT_EQ(widget.GetDefinitions().GetCount(), 2u);
}

TEST_F(SkinWidgetDefinitionsTest, WithoutTheDefinitionsTheSkinNamesNoKnownActionAndFails) {
  widget.SetDefinition("ACTION", "close.now");
  widget.SetDefinition("", "ignored");
  widget.SetDefinition(nullptr, "ignored");
  EXPECT_EQ(widget.GetDefinitions().GetCount(), 1u);
  widget.ClearDefinitions();
  EXPECT_EQ(widget.GetDefinitions().GetCount(), 0u);
  EXPECT_FALSE(widget.LoadSkinString(kSkin, 1.0));
  EXPECT_TRUE(published.empty());
  EXPECT_FALSE(widget.IsLoaded());
}

} // namespace
} // namespace Wicker::AppEngine
