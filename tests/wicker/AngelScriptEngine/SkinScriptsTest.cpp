// A skin model with scripts, parsed by the model factory with the script
// engine every top-level model receives: the three script stages run in
// order and the skin's action moves its parameters through the scripts.
#include <string>

#include <gtest/gtest.h>

#include "Wicker/AppEngine/CSkinModel.h"
#include "Wicker/AppEngine/CSkinModelFactory.h"
#include "Wicker/AppEngine/CSkinParser.h"
#include "Wicker/DataModel/CaptureTypes.h"
#include "Wicker/DataModel/Objects/CAction.h"

#include "../AppEngine/SkinModelFactoryTestSupport.h"

namespace Wicker::AppEngine {
namespace {

using Testing::CFactoryLog;

const std::string kFixtures = LMX_SCRIPT_FIXTURES;

TEST(SkinScripts, TheModelCompilesItsScriptsAndAScriptActionMovesItsParameters) {
  CFactoryLog log;
  CSkinParser parser(&log);
  parser.SetRootFolder(kFixtures.c_str());
  CSkinModel model(nullptr, nullptr, nullptr, &log);
  CSkinModelFactory factory(&log, &parser, &model, nullptr);
  ASSERT_TRUE(factory.ParseModel((kFixtures + "/scripted.model").c_str(), false)) << log.Lines(0);
  EXPECT_EQ(log.Count(0), 0) << log.Lines(0);
  const std::string stages = log.Lines(2);
  const auto prepare = stages.find("Pre-Compiling Script Model...\n");
  const auto attach = stages.find("Building Script Model...\n");
  const auto build = stages.find("Compiling Scripts...\n");
  ASSERT_NE(build, std::string::npos) << stages;
  EXPECT_LT(prepare, attach);
  EXPECT_LT(attach, build);

  const auto param = [&](const char* id) {
    return Runtime::GetInterface<DataModel::IConstCaptureParam>(model.GetObjects().FindObject(id));
  };
  auto* press = Runtime::GetInterface<DataModel::Objects::IConstAction>(model.GetObjects().FindObject("press"));
  ASSERT_NE(press, nullptr);
  ASSERT_NE(param("gain"), nullptr);
  press->Execute();
  press->Execute();
  EXPECT_DOUBLE_EQ(param("gain")->GetValue(), 1.0);
  EXPECT_DOUBLE_EQ(param("echo")->GetValue(), 2.0);
  EXPECT_DOUBLE_EQ(param("dsp.mix")->GetValue(), 2.0);
  EXPECT_DOUBLE_EQ(param("dsp.width")->GetValue(), 0.0);
  EXPECT_EQ(log.Count(0), 0) << log.Lines(0);
  model.DisconnectAll();
}

} // namespace
} // namespace Wicker::AppEngine
