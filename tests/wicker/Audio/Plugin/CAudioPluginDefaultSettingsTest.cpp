// Global preferences: default MIDI assignments, "global.pref" round trip
// and version gating.

#include "TempFolder.h"

#include "Wicker/Audio/DSP/TDescriptionCollection.h"
#include "Wicker/Audio/Plugin/CAudioPluginDefaultSettings.h"
#include "Wicker/Serialization/CXmlDataObject.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace Wicker::Audio::Plugin;
using Wicker::DataModel::Objects::CParamInfo;
using Infos = Wicker::Audio::DSP::TDescriptionCollection<CParamInfo, Wicker::DataModel::Objects::IConstParamInfo>;

namespace {
// Supplies just the preferences file, the one path that these tests set.
class CPrefsPath : public CAudioPluginFilePathsBase {
public:
  explicit CPrefsPath(const std::string& file) { mGlobalPreferences = file; }
};

Infos Params(int n) {
  Infos infos;
  for (int i = 0; i < n; ++i)
    infos.Add(CParamInfo(2, -1, 1, 0, "p"));
  return infos;
}
} // namespace

// Inputs count from 0 and outputs from 1, with 128 numbers to a channel. Input 129 gets channel 2,
// number 129 - 128 = 1; output 127 counts as 128 and so gets channel 2, number 0.
TEST(CAudioPluginDefaultSettings, ControllerNumbersOfTheDefaultAssignments) {
  CAudioPluginDefaultSettings d(nullptr);
  d.SetParamInfos(Params(130), Params(130));
  // The caller sizes the vectors, one setting for each described parameter, before they are
  // filled.
  std::vector<CInputMIDICCSetting> in(130);
  std::vector<CMIDICCSetting> out(130);
  d.GetInputCCSettings(in);
  d.GetOutputCCSettings(out);
  EXPECT_EQ(in[0].GetChannel(), 1);
  EXPECT_EQ(in[127].GetNumber(), 127);
  EXPECT_EQ(in[128].GetChannel(), 2);
  EXPECT_EQ(in[129].GetNumber(), 1);
  // The limits come from the parameter's own description, -1 to 1 here.
  EXPECT_EQ(in[5].GetMin(), -1.0);
  EXPECT_EQ(in[5].GetMax(), 1.0);
  EXPECT_TRUE(in[5].IsAutomationEnabled());
  EXPECT_EQ(out[0].GetChannel(), 1);
  EXPECT_EQ(out[0].GetNumber(), 1);
  EXPECT_EQ(out[127].GetChannel(), 2);
  EXPECT_EQ(out[127].GetNumber(), 0);
  EXPECT_FALSE(out[3].IsAutomationEnabled());
  CAudioPluginDefaultSettings few(nullptr);
  few.SetParamInfos(Params(5), Params(0));
  std::vector<CInputMIDICCSetting> five(5);
  few.GetInputCCSettings(five);
  // With only five inputs the channel is 0 and not 1, while the numbers still follow the index.
  EXPECT_EQ(five[4].GetChannel(), 0);
  EXPECT_EQ(five[4].GetNumber(), 4);
}

TEST(CAudioPluginDefaultSettings, PreferencesRoundTripAndOlderVersions) {
  lmx::test::TempFolder folder("prefs");
  const CPrefsPath path(folder.file("sub/global.pref"));
  {
    // The inner scope destroys this object before the next one loads, so the values can come back
    // only through the file.
    CAudioPluginDefaultSettings d(&path);
    d.SetParamInfos(Params(2), Params(1));
    d.SetOutputRefreshRate(80.0);
    d.SetProgramChangeChannel(3);
    std::vector<CInputMIDICCSetting> in(2);
    // Assignments are read, altered and set back as a whole vector, so the entries left alone keep
    // their defaults.
    d.GetInputCCSettings(in);
    in[1].SetNumber(42);
    in[1].SetCurve(11);
    d.SetInputCCSettings(in);
    d.Save();
  }
  CAudioPluginDefaultSettings back(&path);
  back.SetParamInfos(Params(2), Params(1));
  back.Load();
  EXPECT_EQ(back.GetOutputRefreshRate(), 80.0);
  EXPECT_EQ(back.GetProgramChangeChannel(), 3);
  std::vector<CInputMIDICCSetting> in(2);
  back.GetInputCCSettings(in);
  EXPECT_EQ(in[1].GetNumber(), 42);
  EXPECT_EQ(in[1].GetCurve(), 11);

  // The temporary stream closes at the end of the statement, so the new text is on disk before
  // Load reads it.
  std::ofstream(folder.file("sub/global.pref"))
      << "<GlobalSettings version=\"2\" outputRefreshRate=\"10\" programChangeChannel=\"5\"/>";
  // The object still holds 80 and channel 3 from the first load. Getting 50 and -1 shows that Load
  // returns to the defaults for what it does not take from the file.
  back.Load();
  EXPECT_EQ(back.GetOutputRefreshRate(), 50.0); // the default: older files carry no rate
  EXPECT_EQ(back.GetProgramChangeChannel(), -1);
  std::ofstream(folder.file("sub/global.pref"))
      << "<GlobalSettings version=\"9\" outputRefreshRate=\"25\" programChangeChannel=\"99\"/>";
  back.Load();
  // Version 9 is new enough for the stored rate to count, and a channel out of range does not stop
  // it from being read.
  EXPECT_EQ(back.GetOutputRefreshRate(), 25.0);
  EXPECT_EQ(back.GetProgramChangeChannel(), -1); // out of range: kept
}

TEST(CMIDICCSetting, StoredFormRoundTripsAndOlderForms) {
  CMIDICCSetting s(true);
  s.SetChannel(4);
  s.SetNumber(21);
  s.SetMidiEnabled(true);
  s.SetCurve(2);
  s.SetMin(0.1);
  s.SetMax(0.9);
  s.SetType(1);
  Wicker::Serialization::CXmlDataObject xml("S", 0);
  ASSERT_TRUE(s.Serialize(&xml));
  // Built with the opposite flag to the setting that was stored, so the two do not start out
  // alike.
  CMIDICCSetting back(false);
  EXPECT_TRUE(back.DeSerialize(&xml));
  EXPECT_EQ(back.GetCurve(), 2);
  EXPECT_EQ(back.GetType(), 1);
  EXPECT_EQ(back.GetMax(), 0.9);
  // Version 2 without the partial flag: old data, "enabled" looked for and
  // automation from the construction default; a lower-case curve name fails.
  Wicker::Serialization::CXmlDataObject old("S", 0);
  // The two enable attributes contradict each other on purpose: the result shows which one was
  // read.
  old.Parse("<S version=\"2\" channel=\"1\" number=\"2\" enabled=\"1\" midiEnabled=\"0\" automationEnabled=\"0\" "
            "curve=\"linear\" min=\"0\" max=\"1\" type=\"CC\"/>");
  CMIDICCSetting legacy(true);
  // False does not mean that nothing was read: the MIDI switch has still been taken from the data.
  EXPECT_FALSE(legacy.DeSerialize(&old));
  EXPECT_TRUE(legacy.IsMidiEnabled());
  EXPECT_TRUE(legacy.IsAutomationEnabled());
  EXPECT_EQ(legacy.GetCurve(), 6);
}
