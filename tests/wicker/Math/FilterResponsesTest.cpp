// Gain and phase of biquads, first-order sections and cascades at 48 kHz.

#include <gtest/gtest.h>

#include <cmath>

#include "MathTestSupport.h"
#include "Wicker/Audio/DSP/Functions/FilterResponses.h"

namespace Wicker::Audio::DSP::Functions {
namespace {

// The time between two samples in seconds, not the number of samples per second; it is the last
// constructor argument of the filters.
constexpr double kRate = 1.0 / 48000.0;
constexpr double kTol = 1e-12;

TEST(FilterResponses, ValuesAt48kHz) {
  struct Case {
    const char* name;
    // Held through the common function interface, so gains, phases and cascades go through the
    // same loop.
    std::unique_ptr<Math::IFunction> f;
    double frequency, expected, tolerance;
  };
  // The pole gain is 1 / |1 - 0.5z|, with z the one-sample delay: 1 / 0.5 = 2 at 0, 1 / sqrt(1.25)
  // = 0.894 at fs/4 and 1 / 1.5 = 0.667 at fs/2. Above fs/2 the gain keeps its value from fs/2 and
  // the phase is 0. Phases are in turns: one sample of delay at 12000 Hz is 12000 / 48000 = 0.25.
  Case cases[] = {
      {"default biquad gain", std::make_unique<CBiquadGain>(), 5000, 1.0, 0},
      {"default biquad phase", std::make_unique<CBiquadPhaseShift>(), 5000, 0.0, 0},
      {"pole gain at 0", std::make_unique<CBiquadGain>(1, 0, 0, 0.5, 0, kRate), 0, 2.0, kTol},
      {"pole gain at fs/4", std::make_unique<CBiquadGain>(1, 0, 0, 0.5, 0, kRate), 12000, 0.894427190999916, kTol},
      {"pole gain at fs/2", std::make_unique<CBiquadGain>(1, 0, 0, 0.5, 0, kRate), 24000, 0.666666666666667, kTol},
      {"pole gain above fs/2", std::make_unique<CBiquadGain>(1, 0, 0, 0.5, 0, kRate), 30000, 0.666666666666667, kTol},
      {"pole phase at fs/4", std::make_unique<CBiquadPhaseShift>(1, 0, 0, 0.5, 0, kRate), 12000,
       -0.0737918088252167, kTol},
      {"pole phase above fs/2", std::make_unique<CBiquadPhaseShift>(1, 0, 0, 0.5, 0, kRate), 30000, 0.0, 0},
      {"delay gain", std::make_unique<CBiquadGain>(0, 1, 0, 0, 0, kRate), 12000, 1.0, kTol},
      {"delay phase", std::make_unique<CBiquadPhaseShift>(0, 1, 0, 0, 0, kRate), 12000, 0.25, kTol},
      {"averager gain", std::make_unique<CMonoQuadGain>(0.5, 0.5, 0, kRate), 12000, 0.707106781186548, kTol},
      {"averager phase", std::make_unique<CMonoQuadPhaseShift>(0.5, 0.5, 0, kRate), 12000, 0.125, kTol},
      {"averager at fs/2", std::make_unique<CMonoQuadGain>(0.5, 0.5, 0, kRate), 24000, 0.0, 1e-16},
      {"first-order pole at 0", std::make_unique<CMonoQuadGain>(1, 0, 0.5, kRate), 0, 2.0, kTol},
      {"first-order pole at fs/4", std::make_unique<CMonoQuadGain>(1, 0, 0.5, kRate), 12000, 0.894427190999916, kTol},
      {"default first-order gain", std::make_unique<CMonoQuadGain>(), 100, 0.0, 0},
      {"default cascade", std::make_unique<CFilterCascadeGainResponse>(), 100, 1.0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const double y = c.f->Evaluate(c.frequency);
    // A tolerance of 0 asks for the exact value, used where defaults or limits leave nothing to
    // round.
    if (c.tolerance == 0)
      EXPECT_EQ(y, c.expected);
    else
      EXPECT_NEAR(y, c.expected, c.tolerance);
  }
  EXPECT_EQ(AngleInTurns(-1, 0), 0.5);
  // Angles run from 0 upwards through the full turn, so straight down is 0.75 and not -0.25. The
  // origin has no angle and gives 0.
  EXPECT_EQ(AngleInTurns(0, -1), 0.75);
  EXPECT_EQ(AngleInTurns(0, 0), 0.0);
}

TEST(FilterResponses, CascadeMultipliesItsStages) {
  CFilterCascadeGainResponse cascade;
  cascade.biquads.push_back(CBiquadGain(1, 0, 0, 0.5, 0, kRate));
  cascade.biquads.push_back(CBiquadGain(0.5, 0.5, 0, 0, 0, kRate));
  const double f = 7000;
  EXPECT_NEAR(cascade.Evaluate(f), cascade.biquads[0].Evaluate(f) * cascade.biquads[1].Evaluate(f), kTol);
  // The first-order stage counts only when this flag is set; until then oddFilter has no influence
  // on the product.
  cascade.useOddStage = true;
  EXPECT_EQ(cascade.Evaluate(f), 0.0) << "a default first-order stage has gain 0";
  cascade.oddFilter = CMonoQuadGain(1, 0, 0.5, kRate);
  EXPECT_NEAR(cascade.Evaluate(f),
              cascade.oddFilter.Evaluate(f) * cascade.biquads[0].Evaluate(f) * cascade.biquads[1].Evaluate(f), kTol);

  // Stores the cascade, parses the text again and rebuilds the function from its stored type.
  auto doc = Math::Testing::Reparse(*Math::Testing::Store(&cascade));
  Math::IFunction* slot = nullptr;
  ASSERT_TRUE(Math::ReadTypedFunction(*doc, "f", slot));
  // The function created by the read is handed over through slot, and the unique_ptr takes charge
  // of it.
  std::unique_ptr<Math::IFunction> back(slot);
  // Compared exactly, so the coefficients must survive the text form without losing a digit. 23999
  // lies just below fs/2.
  for (double x : {0.0, 1000.0, 23999.0})
    EXPECT_EQ(back->Evaluate(x), cascade.Evaluate(x));
}

TEST(FilterResponses, CompleteReadsFallBackToDefaults) {
  // "filterCount" 3 with only "filter1" stored.
  struct CStored : Serialization::ISerialize {
    bool Serialize(Serialization::IWriteDataStream* s) const override {
      struct CBiquads : Serialization::ISerialize {
        bool Serialize(Serialization::IWriteDataStream* b) const override {
          // The count alone decides the number of stages; those without a stored filter are filled
          // with default biquads, whose first coefficient is 1.
          b->WriteInt("filterCount", 3);
          return b->WriteObject("filter1", CBiquadGain(2, 0, 0, 0, 0, kRate));
        }
      };
      return s->WriteObject("biquads", CBiquads());
    }
  };
  Serialization::CXmlDataObject doc("Root");
  CStored().Serialize(&doc);
  CFilterCascadeGainResponse cascade;
  // The read reports failure because filters are absent, yet the cascade is left complete and
  // usable, with the stored filter in its own place at index 1.
  EXPECT_FALSE(cascade.DeSerialize(&doc));
  ASSERT_EQ(cascade.biquads.size(), 3u);
  EXPECT_EQ(cascade.biquads[0].inputCoeff0, 1.0);
  EXPECT_EQ(cascade.biquads[1].inputCoeff0, 2.0);
  EXPECT_EQ(cascade.biquads[2].inputCoeff0, 1.0);
  EXPECT_FALSE(cascade.useOddStage);

  Serialization::CXmlDataObject empty("Root");
  CBiquadGain biquad(5, 0, 0, 0, 0, kRate);
  // A complete read without data resets the filter: the biquad falls back from 5 to 1 and the
  // first-order section to 0.
  EXPECT_FALSE(biquad.DeSerialize(&empty));
  EXPECT_EQ(biquad.inputCoeff0, 1.0);
  CMonoQuadGain mono(5, 0, 0, kRate);
  EXPECT_FALSE(mono.DeSerialize(&empty));
  EXPECT_EQ(mono.inputCoeff0, 0.0);
  // Marked partial, the same empty document succeeds and leaves the coefficient at 5.
  empty.SetPartial(true);
  CBiquadGain kept(5, 0, 0, 0, 0, kRate);
  EXPECT_TRUE(kept.DeSerialize(&empty));
  EXPECT_EQ(kept.inputCoeff0, 5.0);
}

TEST(FilterResponses, AHugeStoredCascadeIsRefused) {
  struct CStored : Serialization::ISerialize {
    bool Serialize(Serialization::IWriteDataStream* s) const override {
      struct CBiquads : Serialization::ISerialize {
        // Announces 1073741824 filters and stores none. Filling that many with defaults, as for a
        // count of 3, would exhaust memory, so the count itself has to be refused.
        bool Serialize(Serialization::IWriteDataStream* b) const override { return b->WriteInt("filterCount", 1 << 30); }
      };
      return s->WriteObject("biquads", CBiquads());
    }
  };
  Serialization::CXmlDataObject doc("Root");
  CStored().Serialize(&doc);
  CFilterCascadeGainResponse cascade;
  EXPECT_FALSE(cascade.DeSerialize(&doc));
  // The refusal must leave no stages behind, unlike the short cascade above, which fails but is
  // filled up.
  EXPECT_TRUE(cascade.biquads.empty());
}

} // namespace
} // namespace Wicker::Audio::DSP::Functions
