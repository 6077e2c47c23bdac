// The thread-safe value objects and the mutex invoker: capture brackets,
// clamps, direct stores, text identity, curve identity and faces.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>

#include "Counter.h"
#include "Wicker/DataModel/Objects/CCaptureParam.h"
#include "Wicker/DataModel/Objects/TMTCaptureObject.h"
#include "Wicker/Math/CConstantFunction.h"
#include "Wicker/System/CMutexThreadInvoker.h"

namespace Wicker::DataModel::Objects {
namespace {

using Testing::CCounter;
// NaN is unequal to everything, itself included, so it appears in the tables only as an input.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Each capture sequence on each kind: begin/end events counted.
template <class TObject> void CheckCaptureSequences() {
  struct Case {
    const char* steps; // 'b' begin, 'e' end
    int begins;
    int ends;
    bool capturing;
  };
  // In "bbe" the second begin is silent and a single end closes the capture; a counting version
  // would still be capturing. An end without an open capture, as in "e" or the last step of "bee",
  // fires nothing.
  const Case cases[] = {
      {"bbe", 1, 1, false}, {"e", 0, 0, false}, {"b", 1, 0, true}, {"bebe", 2, 2, false}, {"bee", 1, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    // The lock is declared before the object that keeps using it, and the counters after the
    // object whose events they leave in their destructors. Reverse destruction depends on this
    // order.
    System::CCriticalSection lock;
    TObject object(&lock);
    CCounter begins(object.GetBeginCaptureEvent());
    CCounter ends(object.GetEndCaptureEvent());
    for (const char* s = c.steps; *s != 0; ++s) {
      if (*s == 'b')
        object.BeginCapture();
      else
        object.EndCapture();
    }
    EXPECT_EQ(begins.count, c.begins);
    EXPECT_EQ(ends.count, c.ends);
    EXPECT_EQ(object.IsCapturing(), c.capturing);
  }
}

TEST(CMTCaptureObjects, CaptureIsAFlagNotACount) {
  CheckCaptureSequences<CMTCaptureParam>();
  CheckCaptureSequences<CMTCaptureString>();
  CheckCaptureSequences<CMTCaptureCurve>();
  CheckCaptureSequences<CMTCaptureSurface>();
}

TEST(CMTCaptureParam, ClampTable) {
  struct Case {
    const char* name;
    bool blank;
    double min, max, in, out;
  };
  // For the blank rows the min and max columns are not used: an untouched range holds every input
  // at 0. NaN ends at the maximum, 1.0 in the range -1 to 1, while negative infinity goes to the
  // minimum like any value that is too low.
  const Case cases[] = {
      {"blank info clamps above", true, 0, 0, 5.0, 0.0},
      {"blank info clamps below", true, 0, 0, -5.0, 0.0},
      {"blank info NaN", true, 0, 0, kNaN, 0.0},
      {"NaN gives maximum", false, -1, 1, kNaN, 1.0},
      {"above", false, -1, 1, 2.0, 1.0},
      {"below", false, -1, 1, -2.0, -1.0},
      {"inside", false, -1, 1, 0.25, 0.25},
      {"infinity", false, -1, 1, -std::numeric_limits<double>::infinity(), -1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMTCaptureParam param(nullptr);
    if (!c.blank) {
      param.GetEditableInfo().SetMin(c.min);
      param.GetEditableInfo().SetMax(c.max);
    }
    param.SetValue(c.in);
    EXPECT_EQ(param.GetValue(), c.out);
    // Clamp must agree with what SetValue stores, so a caller can learn the result in advance.
    EXPECT_EQ(param.Clamp(c.in), c.out);
  }
}

TEST(CMTCaptureParam, NewReadsZeroAndRangeChangeKeepsValue) {
  CMTCaptureParam param;
  CCounter changed(param.GetValueChangedEvent());
  EXPECT_EQ(param.GetValue(), 0.0);
  // Editing the range fires no value event here, since the value of 0 stays as it was.
  param.GetEditableInfo().SetMax(1.0);
  EXPECT_EQ(param.GetValue(), 0.0);
  EXPECT_EQ(changed.count, 0);
  param.SetValue(5.0);
  EXPECT_EQ(param.GetValue(), 1.0);
  // Widening does not bring the requested value back.
  param.GetEditableInfo().SetMax(10.0);
  EXPECT_EQ(param.GetValue(), 1.0);
}

TEST(CMTCaptureParam, DirectStoreDoesNotClampNorFireSet) {
  CMTCaptureParam param;
  param.GetEditableInfo().SetMax(1.0);
  CCounter changed(param.GetValueChangedEvent());
  CCounter set(param.GetValueSetEvent());
  // This path skips the range check, so 7.5 stays although the maximum is 1. The changed event
  // still fires but the set event does not, so listeners to the set event miss such a store.
  param.SetValueLocked(7.5);
  EXPECT_EQ(param.GetValue(), 7.5);
  EXPECT_EQ(changed.count, 1);
  EXPECT_EQ(set.count, 0);
}

TEST(CMTCaptureParam, NegativeZeroEqualsZero) {
  CMTCaptureParam param;
  param.GetEditableInfo().SetMin(-1.0);
  param.GetEditableInfo().SetMax(1.0);
  CCounter changed(param.GetValueChangedEvent());
  // -0.0 == 0.0 holds in IEEE arithmetic, so a comparison by value sees no change, whereas one by
  // bits would. The range reaches both sides of zero, which keeps clamping out of the matter.
  param.SetValue(-0.0);
  EXPECT_EQ(changed.count, 0);
}

TEST(CMTCaptureString, NullDiffersFromEmpty) {
  struct Case {
    const char* name;
    const char* first;
    const char* second;
    int changes; // after the first write
  };
  const Case cases[] = {
      {"empty then null", "", nullptr, 1},
      {"null then empty", nullptr, "", 1},
      {"null twice", nullptr, nullptr, 0},
      {"same text", "abc", "abc", 0},
      {"other text", "abc", "abd", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMTCaptureString text(nullptr);
    text.SetValue(c.first);
    // Both counters are attached after the first write, so they see only the second. The set event
    // fires for that write even when the text is the same, while the changed event needs a real
    // difference.
    CCounter changed(text.GetValueChangedEvent());
    CCounter set(text.GetValueSetEvent());
    text.SetValue(c.second);
    EXPECT_EQ(changed.count, c.changes);
    EXPECT_EQ(set.count, 1);
    if (c.second == nullptr)
      EXPECT_EQ(text.GetValue(), nullptr);
    else
      EXPECT_STREQ(text.GetValue(), c.second);
  }
}

TEST(CMTCaptureString, StoredTextIsACopy) {
  CMTCaptureString text;
  char buffer[] = "knob";
  text.SetValue(buffer);
  // Overwriting the caller's buffer shows whether the object kept the pointer or the characters.
  buffer[0] = 'x';
  EXPECT_STREQ(text.GetValue(), "knob");
}

TEST(CMTCaptureCurve, NewCurveIsIdentityAndOwnReferenceChangesNothing) {
  CMTCaptureCurve curve;
  for (double x : {-3.0, 0.0, 0.5, 7.0})
    EXPECT_EQ(curve.GetValue().Evaluate(x), x);
  CCounter changed(curve.GetValueChangedEvent());
  // The argument here is a reference to the object's own function. Freeing the old function before
  // copying the argument would read freed memory.
  curve.SetValue(curve.GetValue());
  EXPECT_EQ(changed.count, 0);
  const Math::CConstantFunction two(2.0);
  curve.SetValue(two);
  EXPECT_EQ(changed.count, 1);
  // The stored function is a different object from the argument, so the curve does not depend on
  // the lifetime of the caller's function.
  EXPECT_NE(&curve.GetValue(), static_cast<const Math::IFunction*>(&two));
  EXPECT_EQ(curve.GetValue().Evaluate(9.0), 2.0);
}

TEST(CMTCaptureParam, EveryFaceReachesTheSameObject) {
  // Allocated with plain new because the test ends by deleting it through another interface, which
  // needs a virtual destructor there. The casts between interfaces also need a single ICapture
  // base: with two of them, dynamic_cast would be ambiguous and return null.
  auto* param = new CMTCaptureParam;
  Core::ICapture* capture = param;
  auto* constObject = dynamic_cast<IConstCaptureParam*>(capture);
  ASSERT_NE(constObject, nullptr);
  auto* back = dynamic_cast<Core::ICapture*>(constObject);
  EXPECT_EQ(back, capture);
  auto* writable = dynamic_cast<ICaptureParam*>(constObject);
  EXPECT_EQ(static_cast<ICaptureParam*>(param), writable);
  // Destruction through any face.
  delete static_cast<Core::IValueChangedEventProvider*>(writable);
}

// Reports through pointers to the test's own counters, because the object may already be gone when
// the results are checked.
class CDeleteSpy : public Core::ICommand {
public:
  CDeleteSpy(int* ran, int* deleted) : mRan(ran), mDeleted(deleted) {}
  ~CDeleteSpy() override { ++*mDeleted; }
  void Execute() override { ++*mRan; }

private:
  int* mRan;
  int* mDeleted;
};

TEST(CMutexThreadInvoker, AsyncRunsAndDeletesBeforeReturning) {
  System::CMutexThreadInvoker invoker;
  int ran = 0;
  int deleted = 0;
  // With true the invoker takes over the command and deletes it. Both counts are already 1 on
  // return, so the call is finished by then despite its name.
  EXPECT_TRUE(invoker.AsyncExecute(new CDeleteSpy(&ran, &deleted), true));
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(deleted, 1);
  // This command lives on the stack, so it must be passed with false; deleting it would be an
  // error. Its own destructor runs at the end of the test, after the checks on the counter.
  CDeleteSpy kept(&ran, &deleted);
  EXPECT_TRUE(invoker.SyncExecute(&kept, false));
  EXPECT_EQ(ran, 2);
  EXPECT_EQ(deleted, 1);
  EXPECT_FALSE(invoker.SyncExecute(nullptr, true));
  bool other = false;
  // A newly started thread also counts as the invoker thread, since this invoker does not tie
  // execution to one thread. The join comes before the read of the result, so the two do not race.
  std::thread([&] { other = invoker.IsInvokerThread(); }).join();
  EXPECT_TRUE(other);
  EXPECT_TRUE(invoker.IsInvokerThread());
}

TEST(CMutexThreadInvoker, SerialisesAgainstLockedWrites) {
  System::CMutexThreadInvoker invoker;
  CMTCaptureParam param(invoker.GetLock());
  // The maximum has to exceed the values written. In the initial range every write would be
  // clamped to 0, the value would never change, and the test would pass without proving anything.
  param.GetEditableInfo().SetMax(1e9);
  // Reads the parameter twice within one Execute. The parameter shares the invoker's lock, so the
  // two reads agree only if that lock is held for the whole command.
  class CReadTwice : public Core::ICommand {
  public:
    explicit CReadTwice(CMTCaptureParam* p) : mParam(p) {}
    void Execute() override {
      const double a = mParam->GetValue();
      // Yielding gives the writer a chance to run between the two reads, which makes a missing
      // lock more likely to show.
      std::this_thread::yield();
      if (mParam->GetValue() != a)
        ++torn;
    }
    CMTCaptureParam* mParam;
    int torn = 0;
  } reader(&param);
  std::thread writer([&] {
    for (int i = 0; i < 2000; ++i)
      param.SetValue(i);
  });
  for (int i = 0; i < 2000; ++i)
    invoker.SyncExecute(&reader, false);
  writer.join();
  EXPECT_EQ(reader.torn, 0);
}

} // namespace
} // namespace Wicker::DataModel::Objects
