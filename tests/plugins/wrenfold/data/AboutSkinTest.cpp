// wrenfold's about skin through the skin loader, with the texts the about
// dialog defines and its "CloseWindow" action in the model: no message in
// the log at error or warning level, every line shows its text, and the
// Close button is bound to that action (without it the load reports the
// missing action).
#include "SkinUITestSupport.h"

#include "Wicker/DataModel/Objects/CAction.h"
#include "Wicker/GUI/LightWidgets/CTextLightWidget.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace Wicker::AppEngine::Testing {
namespace {

const std::string kAboutSkin = std::string(WRENFOLD_DATA_SOURCE) + "/About/about.xml";

/// The definitions of a dialog for wrenfold with its dark default skin.
const std::vector<std::pair<const char*, const char*>> kDefinitions = {
    {"SOFTWARE_NAME", "Fennick's Viriro 4 (Stereo)"},
    {"SOFTWARE_VERSION", "4.3"},
    {"SOFTWARE_COPYRIGHT", "(c) Fennick Audio. All rights reserved."},
    {"SOFTWARE_COMMENT", "A stereo modulated delay"},
    {"SKIN_NAME", "Compact Light"},
    {"SKIN_AUTHOR", "Lanternmix"},
    {"SKIN_ENGINE_VERSION", "2.4"},
};

struct SAboutSkin : SSkinFixture {
  bool Load(bool withCloseAction) {
    for (const auto& [name, value] : kDefinitions)
      Handler().GetModelFactory().SetDefine(name, value);
    if (withCloseAction)
      ui.model.AddAction(
          "CloseWindow",
          static_cast<DataModel::Objects::IConstAction*>(new DataModel::Objects::CAction(nullptr, false)), nullptr,
          true);
    return factory->ParseSkinFile(kAboutSkin.c_str(), nullptr);
  }
  std::string Text(const char* id) {
    auto* text = dynamic_cast<GUI::LightWidgets::CTextLightWidget*>(ui.lightWidgets[id]);
    if (text == nullptr)
      return "(no text " + std::string(id) + ")";
    const char* value = text->GetText().GetValue();
    return value != nullptr ? value : "(null)";
  }
};

TEST(WrenfoldAboutSkin, LoadsCleanlyAndShowsTheProductAndSkinTexts) {
  SAboutSkin skin;
  ASSERT_TRUE(skin.Load(true)) << skin.log.Lines(0);
  EXPECT_EQ(skin.log.Lines(0), "") << "errors";
  EXPECT_EQ(skin.log.Lines(1), "") << "warnings";
  const std::pair<const char*, const char*> shown[] = {
      {"about.product", "wrenfold"},
      {"about.software_name", "Fennick's Viriro 4 (Stereo)"},
      {"about.software_version", "Version 4.3"},
      {"about.software_copyright", "Copyright (c) Fennick Audio. All rights reserved."},
      {"about.software_comment", "A stereo modulated delay"},
      {"about.skin_name", "Skin: Compact Light"},
      {"about.skin_author", "Skin design: Lanternmix"},
      {"about.skin_engine", "SKARN engine version: 2.4"},
      {"about.close_label", "Close"},
  };
  for (const auto& [id, text] : shown)
    EXPECT_EQ(skin.Text(id), text) << id;
  // The box has the size its layout gives, whatever the texts' widths.
  ASSERT_FALSE(skin.ui.topLevel.empty());
  const Core::C2DSize size = skin.ui.topLevel.front()->GetSize();
  EXPECT_EQ(size.GetWidth(), 380);
  EXPECT_GE(size.GetHeight(), 200);
  EXPECT_LE(size.GetHeight(), 260);
}

TEST(WrenfoldAboutSkin, TheCloseButtonNeedsTheDialogsCloseAction) {
  SAboutSkin skin;
  skin.Load(false);
  EXPECT_NE(skin.log.Lines(0).find("CloseWindow"), std::string::npos) << skin.log.Lines(0);
}

} // namespace
} // namespace Wicker::AppEngine::Testing
