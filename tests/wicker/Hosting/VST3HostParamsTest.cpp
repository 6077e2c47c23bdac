// A hosted VST3 plug-in's parameters and our component handler, against
// the test module's controller: the list's length, values by id, the
// guard against counting an edit the controller reports back, gestures,
// types, texts and the handler's answers.
#include "Wicker/Hosting/VST3/CVST3PluginAdapter.h"

#include <gtest/gtest.h>

#include <cstring>

#include "VST3TestModule.h"
#include "Wicker/Core/ICommand.h"

using namespace Wicker::Audio::VST3Host;
using namespace lmx::vst3host;
using namespace platform::vst3;
namespace t = lmx::vst3test;

namespace {

// Counts without a lock, as these tests raise and read the events on one thread.
struct CCount : Wicker::Core::ICommand {
  void Execute() override { ++count; }
  int count = 0;
};

// Reports a failed load with its reason but still returns the null adapter, so each caller asserts
// the result before using it.
std::unique_ptr<CVST3PluginAdapter> Load(const Uid& cid) {
  std::string reason;
  auto adapter = LoadVST3Plugin(TestModulePath(), cid, &reason);
  EXPECT_TRUE(adapter) << reason;
  return adapter;
}

// The listed length is the index of the last automatable parameter plus one. A parameter that is
// not automatable is therefore listed when an automatable one follows it, as with program in Gain,
// and cut off when none does, as in Synth.
TEST(VST3HostParams, TheListRunsToTheLastAutomatableParameter) {
  // Gain: gain (automatable), program (not), bypass (automatable): 3.
  // Synth: gain, program: 1. The values and ids cover every parameter.
  struct Case {
    Uid cid;
    int listed;
    int all;
  };
  const Case cases[] = {{t::kGainClass, 3, 3}, {t::kSynthClass, 1, 2}};
  for (const Case& c : cases) {
    auto adapter = Load(c.cid);
    ASSERT_TRUE(adapter);
    // Two ways to the parameters: the general interface reports the listed length, while this one
    // covers all of them.
    auto& params = adapter->GetVST3Processor().GetVST3Params();
    EXPECT_EQ(c.listed, adapter->GetAudioProcessor().GetParams().GetCount());
    EXPECT_EQ(c.all, params.GetParamCount());
    EXPECT_EQ(static_cast<std::int32_t>(t::kGainParam), params.GetParamId(0));
    EXPECT_EQ(static_cast<std::int32_t>(t::kProgramParam), params.GetParamId(1));
    EXPECT_EQ(0, params.FindAutomatableIndex(t::kGainParam));
    // The same -1 stands for a parameter that exists but is not automatable and for an id nobody
    // has.
    EXPECT_EQ(-1, params.FindAutomatableIndex(t::kProgramParam));
    EXPECT_EQ(-1, params.FindAutomatableIndex(12345));
  }
  auto gain = Load(t::kGainClass);
  ASSERT_TRUE(gain);
  // The index counts all parameters, so bypass is 2 and not 1, although program before it is not
  // automatable.
  EXPECT_EQ(2, gain->GetVST3Processor().GetVST3Params().FindAutomatableIndex(t::kBypassParam));
}

TEST(VST3HostParams, APerformEditInsideSetParamNormalizedNotifiesOnce) {
  CTestModuleLog log;
  ASSERT_TRUE(log.IsValid());
  auto adapter = Load(t::kGainClass);
  ASSERT_TRUE(adapter);
  auto& params = adapter->GetVST3Processor().GetVST3Params();
  // A reference to an object the adapter owns, so it must not be used after the adapter is gone.
  auto& gain = params[0];
  CCount changed;
  gain.GetValueChangedEvent()->AddListener(&changed);
  EXPECT_DOUBLE_EQ(1.0, gain.GetValue()); // plain = 2 x normalised 0.5

  log.Clear();
  // Plain 1.5 of a maximum of 2 is 0.75 normalised, the value the controller's log line shows.
  gain.SetValue(1.5);
  // The controller reported the edit back from inside the set (see the
  // test controller): recorded, counted once.
  EXPECT_EQ(1, changed.count);
  // One line also means that the edit reported back is not sent to the controller a second time.
  EXPECT_EQ(1, CountLines(log, "controller.setParamNormalized 100 0.750000"));
  EXPECT_DOUBLE_EQ(1.5, gain.GetValue());
  EXPECT_EQ(0.75, params.GetNormalizedValue(0));

  // The value the controller already has changes nothing.
  log.Clear();
  gain.SetValue(1.5);
  EXPECT_EQ(1, changed.count);
  EXPECT_EQ(0, CountLines(log, "controller.setParamNormalized 100 0.750000"));

  // The plug-in's own edit notifies once; SetPlainValue sets silently.
  adapter->GetComponentHandler()->performEdit(t::kGainParam, 0.25);
  // performEdit speaks in normalised values: 0.25 is plain 0.5, the value SetParameter passes next
  // in plain form.
  EXPECT_EQ(2, changed.count);
  EXPECT_EQ(0.25, params.GetNormalizedValue(0));
  adapter->GetAudioProcessor().SetParameter(0, 0.5);
  EXPECT_EQ(2, changed.count);
  EXPECT_EQ(0.25, params.GetNormalizedValue(0));
  gain.GetValueChangedEvent()->RemoveListener(&changed);
}

TEST(VST3HostParams, AnEditOfAParameterOutsideTheAutomatableOnesIsRecordedSilently) {
  auto adapter = Load(t::kGainClass);
  ASSERT_TRUE(adapter);
  auto& params = adapter->GetVST3Processor().GetVST3Params();
  // One counter per parameter, so the test can tell which of them notified.
  CCount changed[3];
  for (int i = 0; i < 3; ++i)
    params[i].GetValueChangedEvent()->AddListener(&changed[i]);
  auto* handler = adapter->GetComponentHandler();
  // The answer is ok and the value is stored, yet no listener hears of it, because program is not
  // automatable.
  EXPECT_EQ(kResultOk, handler->performEdit(t::kProgramParam, 0.5));
  EXPECT_EQ(0.5, params.GetNormalizedValue(1));
  EXPECT_EQ(kResultOk, handler->performEdit(999, 0.5)); // unknown: nothing
  // Bypass comes after program in the list and is automatable, so this is the one edit of the
  // three that notifies.
  EXPECT_EQ(kResultOk, handler->performEdit(t::kBypassParam, 1.0));
  EXPECT_EQ(1.0, params.GetNormalizedValue(2));
  EXPECT_EQ(0, changed[0].count);
  EXPECT_EQ(0, changed[1].count);
  EXPECT_EQ(1, changed[2].count);
  for (int i = 0; i < 3; ++i)
    params[i].GetValueChangedEvent()->RemoveListener(&changed[i]);
}

// The calls come as two begins and then two ends. Listeners get one notification for the pair of
// begins and one for the pair of ends, so a plug-in that repeats itself does not start a second
// gesture.
TEST(VST3HostParams, GesturesFromThePlugInNotifyOncePerBeginAndEnd) {
  auto adapter = Load(t::kGainClass);
  ASSERT_TRUE(adapter);
  auto& gain = adapter->GetVST3Processor().GetVST3Params()[0];
  CCount begun;
  CCount ended;
  gain.GetBeginCaptureEvent()->AddListener(&begun);
  gain.GetEndCaptureEvent()->AddListener(&ended);
  auto* handler = adapter->GetComponentHandler();
  handler->beginEdit(t::kGainParam);
  handler->beginEdit(t::kGainParam);
  EXPECT_TRUE(gain.IsCapturing());
  handler->endEdit(t::kGainParam);
  handler->endEdit(t::kGainParam);
  EXPECT_FALSE(gain.IsCapturing());
  EXPECT_EQ(1, begun.count);
  EXPECT_EQ(1, ended.count);
  handler->beginEdit(t::kProgramParam); // not automatable: nobody hears of it
  EXPECT_FALSE(adapter->GetVST3Processor().GetVST3Params()[1].IsCapturing());
  gain.GetBeginCaptureEvent()->RemoveListener(&begun);
  gain.GetEndCaptureEvent()->RemoveListener(&ended);
}

TEST(VST3HostParams, DescriptionsTypeByStepCountAndTextThroughTheController) {
  struct TypeCase {
    std::int32_t steps;
    int type;
  };
  // A step count of 0 or less gives type 2 (real), exactly 1 gives 0 (boolean), and more than 1
  // gives 1 (integer).
  const TypeCase types[] = {{-1, 2}, {0, 2}, {1, 0}, {2, 1}, {4, 1}};
  for (const TypeCase& c : types)
    EXPECT_EQ(c.type, ParamTypeOfStepCount(c.steps)) << c.steps;

  auto adapter = Load(t::kGainClass);
  ASSERT_TRUE(adapter);
  auto& params = adapter->GetVST3Processor().GetVST3Params();
  // The value column is plain, in the range from min to max, not normalised.
  struct Case {
    int index;
    const char* name;
    int type;
    double min;
    double def;
    double max;
    double value;
    const char* text;
  };
  const Case cases[] = {
      {0, "Gain", 2, 0.0, 1.0, 2.0, 1.5, "1.50"},
      {1, "Program", 1, 0.0, 0.0, 4.0, 2.0, "Bright"},
      {2, "Bypass", 0, 0.0, 0.0, 1.0, 1.0, "On"},
  };
  for (const Case& c : cases) {
    const auto* info = params[c.index].GetInfo();
    EXPECT_STREQ(c.name, info->GetName());
    EXPECT_STREQ(c.name, info->GetComment());
    EXPECT_EQ(c.type, info->GetType()) << c.name;
    EXPECT_DOUBLE_EQ(c.min, info->GetMin()) << c.name;
    EXPECT_DOUBLE_EQ(c.def, info->GetDefault()) << c.name;
    EXPECT_DOUBLE_EQ(c.max, info->GetMax()) << c.name;
    // ValueToText allocates the text and the caller owns it, hence the delete[] below.
    char* text = nullptr;
    info->GetValueToText()->ValueToText(c.value, &text);
    ASSERT_NE(nullptr, text);
    EXPECT_STREQ(c.text, text);
    // Starts below every range in the table, so a conversion that writes nothing cannot pass by
    // chance.
    double back = -1.0;
    EXPECT_TRUE(info->GetValueToText()->TextToValue(text, &back)) << text;
    EXPECT_DOUBLE_EQ(c.value, back) << c.name;
    delete[] text;
    // The position mapper is the controller's normalisation.
    EXPECT_DOUBLE_EQ(c.value / c.max, info->GetPositionMapper()->ValueToPosition(c.value));
    EXPECT_DOUBLE_EQ(c.value, info->GetPositionMapper()->PositionToValue(c.value / c.max));
  }
  EXPECT_STREQ("x", params[0].GetInfo()->GetUnit());
  double untouched = 7.0;
  // Text that names no program is refused, and the caller's variable keeps its old value.
  EXPECT_FALSE(params[1].GetInfo()->GetValueToText()->TextToValue("Loud", &untouched));
  EXPECT_EQ(7.0, untouched);
}

// Parameter objects belong to the adapter and outlive the plug-in, so references that callers hold
// stay usable after the release. They then answer with neutral values.
TEST(VST3HostParams, AfterReleaseParametersAnswerZeroAndIgnoreSets) {
  auto adapter = Load(t::kGainClass);
  ASSERT_TRUE(adapter);
  auto& gain = adapter->GetVST3Processor().GetVST3Params()[0];
  CCount changed;
  gain.GetValueChangedEvent()->AddListener(&changed);
  adapter->GetVST3Processor().ReleasePlugin();
  EXPECT_EQ(0.0, gain.GetValue());
  gain.SetValue(1.5);
  // The set is dropped without a notification, so listeners do not hear of a value that was not
  // taken.
  EXPECT_EQ(0, changed.count);
  // A non-null start value shows that the output is cleared to null, so a caller that frees it
  // afterwards does no harm.
  char* text = reinterpret_cast<char*>(1);
  EXPECT_EQ(nullptr, gain.GetInfo()->GetValueToText()->ValueToText(1.0, &text));
  EXPECT_EQ(nullptr, text);
  // Descriptions are zeroed too: the maximum was 2 before the release.
  EXPECT_EQ(0.0, gain.GetInfo()->GetMax());
  gain.GetValueChangedEvent()->RemoveListener(&changed);
}

TEST(VST3HostParams, TheHandlerAnswersOnlyItsInterfaces) {
  auto adapter = Load(t::kSynthClass);
  ASSERT_TRUE(adapter);
  CVST3ComponentHandler* handler = adapter->GetComponentHandler();
  ASSERT_NE(nullptr, handler);
  struct Case {
    Uid iid;
    bool answered;
  };
  const Case cases[] = {{FUnknown::iid, true},
                        {IComponentHandler::iid, true},
                        {IComponentHandler2::iid, true},
                        {IUnitHandler::iid, true},
                        {IPlugFrame::iid, false},
                        {IEditController::iid, false},
                        {Uid::fromWords(1, 2, 3, 4), false}};
  for (const Case& c : cases) {
    // Non-null at first, so the null check on a refusal proves that the handler wrote it.
    void* obj = reinterpret_cast<void*>(1);
    const tresult r = static_cast<IComponentHandler*>(handler)->queryInterface(c.iid.tuid(), &obj);
    if (c.answered) {
      EXPECT_EQ(kResultOk, r);
      ASSERT_NE(nullptr, obj);
      // Gives back the reference the query added; otherwise the handler would outlive its adapter.
      static_cast<FUnknown*>(obj)->release();
    } else {
      EXPECT_EQ(kNoInterface, r);
      EXPECT_EQ(nullptr, obj);
    }
  }
  EXPECT_EQ(kNotImplemented, handler->requestOpenEditor("editor"));
  // Several flags can come in one call. Even with the reload flag set the call answers ok, and the
  // parameter count checked below is still 1.
  EXPECT_EQ(kResultOk, handler->restartComponent(kReloadComponent | kParamValuesChanged | kLatencyChanged));
  EXPECT_EQ(kResultOk, handler->setDirty(1));
  EXPECT_EQ(kResultOk, handler->startGroupEdit());
  EXPECT_EQ(kResultOk, handler->finishGroupEdit());
  EXPECT_EQ(kResultOk, handler->notifyUnitSelection(0));
  EXPECT_EQ(kResultOk, handler->notifyProgramListChange(1, 0));
  EXPECT_EQ(1, adapter->GetAudioProcessor().GetParams().GetCount());

  // Detached, the edits reach nothing and still answer ok.
  handler->addRef();
  auto& gain = adapter->GetVST3Processor().GetVST3Params()[0];
  CCount changed;
  gain.GetValueChangedEvent()->AddListener(&changed);
  // Cuts the link between handler and parameters. A plug-in that still holds the handler can go on
  // calling it, and gets ok for edits that change nothing.
  handler->DetachParameters();
  EXPECT_EQ(kResultOk, handler->performEdit(t::kGainParam, 0.1));
  EXPECT_EQ(kResultOk, handler->beginEdit(t::kGainParam));
  EXPECT_EQ(0, changed.count);
  EXPECT_FALSE(gain.IsCapturing());
  gain.GetValueChangedEvent()->RemoveListener(&changed);
  handler->release();
}

TEST(VST3HostParams, WithoutTheControllersTextTheValueIsShownByType) {
  CTestModuleLog log;
  ASSERT_TRUE(log.IsValid());
  auto adapter = Load(t::kGainClass);
  ASSERT_TRUE(adapter);
  auto& params = adapter->GetVST3Processor().GetVST3Params();
  // Set after loading, so the plug-in starts up normally and just the text calls that follow are
  // affected.
  log.SetFaults(t::kFaultNoParamStrings);
  struct Case {
    int index;
    double value;
    const char* text;
  };
  // Real: two decimals; integer and boolean: none.
  const Case cases[] = {{0, 1.5, "1.50"}, {0, 0.333, "0.33"}, {1, 3.0, "3"}, {2, 1.0, "1"}};
  for (const Case& c : cases) {
    char* text = nullptr;
    params[c.index].GetInfo()->GetValueToText()->ValueToText(c.value, &text);
    ASSERT_NE(nullptr, text);
    EXPECT_STREQ(c.text, text) << c.index;
    delete[] text;
  }
  // Cleared while the adapter is still alive, so its teardown runs without the fault.
  log.SetFaults(0);
}

} // namespace
