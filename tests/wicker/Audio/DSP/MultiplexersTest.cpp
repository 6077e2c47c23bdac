/*
 * Checks the classes that make two mono halves look like one: joined value and flag vectors,
 * doubled descriptions and a joined output sync. The joined vectors list the whole first source
 * before the second, so an index past the first count is reduced by that count. The sync tests
 * count samples against a period derived from the sample rate and the sync rate.
 */
#include "Wicker/Audio/DSP/CBaseCoreDSPFilter.h"
#include "Wicker/Audio/DSP/CConstParamsValuesMux.h"
#include "Wicker/Audio/DSP/COutputDataSync.h"
#include "Wicker/Audio/DSP/CParamsValues.h"
#include "Wicker/Audio/DSP/TMonoToStereoInfo.h"
#include "Wicker/Audio/DSP/TVectorMux.h"
#include "Wicker/DataModel/Objects/CParamInfo.h"
#include "Wicker/PluginInfo/CFilterProductInfo.h"
#include "Wicker/PluginInfo/CProcessInfo.h"
#include "Wicker/Core/CDirty.h"

#include "WickerTestFilter.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Wicker::Audio::DSP;

namespace {

class CFlags : public Wicker::Containers::IVector<Wicker::Core::IDirty> {
public:
  explicit CFlags(int n) : mFlags(static_cast<size_t>(n)) {}
  int GetCount() const override { return static_cast<int>(mFlags.size()); }
  // Indices are not checked here, so a caller has to stay within GetCount. The vector keeps its
  // size after construction, which keeps the returned references valid.
  Wicker::Core::IDirty& GetItem(int i) override { return mFlags[static_cast<size_t>(i)]; }
  const Wicker::Core::IDirty& GetItem(int i) const override { return mFlags[static_cast<size_t>(i)]; }

private:
  std::vector<Wicker::Core::CDirty> mFlags;
};


} // namespace

TEST(CConstParamsValuesMux, JoinsTwoVectors) {
  std::vector<double> a(8), b(8);
  for (int i = 0; i < 8; ++i) {
    a[i] = i;
    b[i] = 100 + i;
  }
  CParamsValues left(8, a.data()), right(8, b.data());
  CConstParamsValuesMux mux(&left, &right);
  EXPECT_EQ(mux.GetCount(), 16);
  EXPECT_EQ(mux.GetValue(7), 7.0);
  // Index 8 is the first one past the left source, so it reads item 8 - 8 = 0 of the right one.
  EXPECT_EQ(mux.GetValue(8), 100.0);
  EXPECT_EQ(mux.GetValue(15), 107.0);
  CParamsValues none(0, nullptr);
  // With an empty first source, index 0 already belongs to the second.
  mux.SetSources(&none, &right);
  EXPECT_EQ(mux.GetValue(0), 100.0);
}

TEST(TVectorMux, WritableViewAndSwap) {
  CFlags a(2), b(3);
  Wicker::Containers::TVectorMux<Wicker::Core::IDirty> mux(&a, &b);
  EXPECT_EQ(mux.GetCount(), 5);
  // The first vector has two flags, so index 2 writes through to item 0 of b. After the swap b
  // comes first and the same flag is found at index 0.
  mux.GetItem(2).SetDirty();
  EXPECT_TRUE(b.GetItem(0).IsDirty());
  mux.Swap();
  EXPECT_TRUE(mux.GetItem(0).IsDirty());
  const auto& constView = static_cast<const Wicker::Containers::TConstVectorMux<Wicker::Core::IDirty>&>(mux);
  EXPECT_TRUE(constView.GetItem(0).IsDirty());
}

TEST(COutputDataSync, PeriodAndCounter) {
  COutputDataSync s;
  s.SetSampleRate(48000);
  s.SetSyncRate(30);
  // The period is the sample rate over the sync rate, 48000 / 30 = 1600 samples, and the sync
  // falls due when the count reaches it, not one sample later.
  EXPECT_EQ(s.GetPeriod(), 1600u);
  s.RestartSync();
  EXPECT_FALSE(s.IsSyncDue());
  s.AddSamples(1599);
  EXPECT_FALSE(s.IsSyncDue());
  s.AddSamples(1);
  EXPECT_TRUE(s.IsSyncDue());
  s.SetSyncRate(0);
  EXPECT_EQ(s.GetPeriod(), 0u);
  s.SetSampleRate(44100); // the counter is set to the period: due at once
  EXPECT_TRUE(s.IsSyncDue());
}

TEST(TMonoToStereoInfo, EveryDescriptionTwiceLeftFirst) {
  using Wicker::DataModel::Objects::CParamInfo;
  using Wicker::DataModel::Objects::IConstParamInfo;
  TDescriptionCollection<CParamInfo, IConstParamInfo> mono;
  mono.Add(CParamInfo(2, 0, 1, 0.5, "Level", "dB"));
  mono.Add(CParamInfo(1, 0, 3, 2, "Mode"));
  TMonoToStereoInfo<CParamInfo, IConstParamInfo> stereo(mono);
  ASSERT_EQ(stereo.GetCount(), 4);
  const char* names[4] = {"Level (L)", "Mode (L)", "Level (R)", "Mode (R)"};
  for (int i = 0; i < 4; ++i)
    EXPECT_STREQ(stereo.GetItem(i).GetName(), names[i]);
  EXPECT_STREQ(stereo.GetItem(2).GetUnit(), "dB"); // copied whole
  EXPECT_EQ(stereo.GetItem(3).GetDefault(), 2.0);
  // Item 0 is left single under its plain name and only Mode is doubled, which makes 1 + 2 = 3
  // descriptions.
  TMonoToStereoInfo<CParamInfo, IConstParamInfo> middle(mono, 1, 1);
  ASSERT_EQ(middle.GetCount(), 3);
  EXPECT_STREQ(middle.GetItem(0).GetName(), "Level");
  EXPECT_STREQ(middle.GetItem(2).GetName(), "Mode (R)");
}

namespace {

// A filter whose data sync the test decides.
class CSyncFilter : public lmx::test::CTestFilter {
public:
  IOutputDataSync* sync = nullptr;
  IOutputDataSync* GetOutputDataSync() override { return sync; }
};

} // namespace

TEST(COutputDataSyncMux, JoinsTheSyncsOfTwoFilters) {
  CSyncFilter left, right;
  COutputDataSyncMux mux(&left, &right);
  // Neither filter has a sync yet, so the joined one must cope with two null pointers and report
  // nothing due and a rate of 0.
  EXPECT_FALSE(mux.HasAny());
  EXPECT_FALSE(mux.IsSyncDue());
  EXPECT_EQ(mux.GetSyncRate(), 0.0);
  COutputDataSync a, b;
  a.SetSampleRate(48000);
  b.SetSampleRate(48000);
  a.SetSyncRate(30);
  b.SetSyncRate(60);
  left.sync = &a;
  right.sync = &b; // asked on every call: the change takes effect at once
  EXPECT_TRUE(mux.HasAny());
  // The joined rate is the higher of 30 and 60.
  EXPECT_EQ(mux.GetSyncRate(), 60.0);
  // Setting a sample rate makes a sync due at once, so both counters need this restart before the
  // 800 samples can prove anything.
  mux.RestartSync();
  EXPECT_FALSE(mux.IsSyncDue());
  // At 60 per second the period of b is 48000 / 60 = 800, so b is due while a, with 1600, is not.
  b.AddSamples(800);
  EXPECT_TRUE(mux.IsSyncDue()); // either one
  mux.SetSyncRate(10);
  EXPECT_EQ(a.GetSyncRate(), 10.0);
  EXPECT_EQ(b.GetSyncRate(), 10.0);
  a.SetSyncRate(-5);
  right.sync = nullptr;
  // The negative rate set on a, now the only sync left, does not show through: the joined rate
  // stops at 0.
  EXPECT_EQ(mux.GetSyncRate(), 0.0);
}
