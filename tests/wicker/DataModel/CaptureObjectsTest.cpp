// The function, text and custom-property kinds of the capture objects.

#include <gtest/gtest.h>

#include <string>

#include "Counter.h"
#include "NumberValue.h"
#include "Wicker/DataModel/Objects/CCaptureCurve.h"
#include "Wicker/DataModel/Objects/CCaptureCustomProperty.h"
#include "Wicker/DataModel/Objects/CCaptureString.h"
#include "Wicker/DataModel/Objects/CCaptureSurface.h"
#include "Wicker/Math/CConstantFunction.h"

namespace Wicker::DataModel::Objects {
namespace {

using Testing::CCounter;
using Testing::CNumberValue;

TEST(CCaptureCurve, WithoutFunctionHoldsIdentity) {
  CCaptureCurve curve;
  for (double x : {-2.0, 0.0, 0.25, 10.0})
    EXPECT_EQ(curve.GetValue().Evaluate(x), x);
}

// An outside function is cloned at each call, so setting it twice counts as two changes. Handing
// back the function already held is no change and raises only the set event, which makes 2 against
// 3.
TEST(CCaptureCurve, SetValueStoresCopy) {
  CCaptureCurve curve;
  CCounter changed(curve.GetValueChangedEvent());
  CCounter set(curve.GetValueSetEvent());
  Math::CConstantFunction outside(3.0);
  curve.SetValue(outside);
  curve.SetValue(outside);
  EXPECT_EQ(changed.count, 2) << "each assignment of an outside function is a new copy";
  EXPECT_NE(&curve.GetValue(), &outside);
  EXPECT_EQ(curve.GetValue().Evaluate(0.0), 3.0);
  curve.SetValue(curve.GetValue());
  EXPECT_EQ(changed.count, 2);
  EXPECT_EQ(set.count, 3);
}

TEST(CCaptureSurface, WithoutFunctionKeepsDefaultSurface) {
  CCaptureSurface surface;
  EXPECT_EQ(surface.GetValue().Evaluate(1.0, 2.0), 0.0);
  auto* given = new Math::CConstantBinaryFunction(4.0);
  // With true the surface takes over the pointer itself and makes no clone, so the test must not
  // delete it.
  CCaptureSurface owning(given, true);
  EXPECT_EQ(&owning.GetValue(), given);
}

TEST(CCaptureString, NullGivesEmptyAndEqualTextsOnlySet) {
  CCaptureString text(nullptr);
  ASSERT_NE(text.GetValue(), nullptr);
  EXPECT_STREQ(text.GetValue(), "");
  CCounter changed(text.GetValueChangedEvent());
  CCounter set(text.GetValueSetEvent());
  struct Step {
    const char* text;
    int changed, set;
  };
  // Running totals. The first "" equals the initial text and raises only the set event. Null
  // differs from "A" and is stored as null, whereas the constructor turned null into ""; a second
  // null is equal again.
  const Step steps[] = {{"", 0, 1}, {"A", 1, 2}, {"A", 1, 3}, {nullptr, 2, 4}, {nullptr, 2, 5}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.text == nullptr ? "null" : s.text);
    text.SetValue(s.text);
    EXPECT_EQ(changed.count, s.changed);
    EXPECT_EQ(set.count, s.set);
  }
  EXPECT_EQ(text.GetValue(), nullptr);
}

// Doubles the number inside the value it is given and remembers that object's address, so a test
// can compare it with the one the property holds.
class CDoublingInit : public ICustomPropertyInit {
public:
  explicit CDoublingInit(int* connects) : mConnects(connects) {}
  void Connect(const IConstCustomPropertyInfo* info) override {
    ++*mConnects;
    EXPECT_NE(info, nullptr);
  }
  void Execute(IDynamicPropertyValue* value) override {
    if (auto* n = dynamic_cast<CNumberValue*>(value))
      n->number *= 2;
    seen = value;
  }
  IDynamicPropertyValue* seen = nullptr;

private:
  // Points into the factory, which must outlive the initialiser.
  int* mConnects;
};

// Each initialiser is passed on to the caller. The pointer kept in last is only borrowed, so it
// may be read only while the property keeps the initialiser.
class CInitFactory : public ICustomPropertyInitFactory {
public:
  ICustomPropertyInit* CreateInit() override {
    ++creates;
    last = new CDoublingInit(&connects);
    return last;
  }
  int creates = 0;
  int connects = 0;
  CDoublingInit* last = nullptr;
};

TEST(CCaptureCustomProperty, NewPropertyHoldsDefaultEqualValue) {
  CCaptureCustomProperty property;
  EXPECT_TRUE(property.GetValue().Equals(property.GetInfo()->GetDefaultValue()));
  EXPECT_FALSE(property.HasInitialiser());
}

TEST(CCaptureCustomProperty, EqualValueNotifiesOnlySet) {
  CCaptureCustomProperty property;
  CCounter changed(property.GetValueChangedEvent());
  CCounter set(property.GetValueSetEvent());
  const IDynamicPropertyValue* held = &property.GetValue();
  // The argument is a temporary, and an equal value is not stored: the held object keeps its
  // address.
  property.SetValue(CEmptyDynamicPropertyValue());
  EXPECT_EQ(set.count, 1);
  EXPECT_EQ(changed.count, 0);
  EXPECT_EQ(&property.GetValue(), held);
  property.SetValue(CNumberValue(1));
  EXPECT_EQ(changed.count, 1);
}

TEST(CCaptureCustomProperty, InitialiserMadeOnceAndSeesEveryClone) {
  // Declared before the property, so the connect counter is still there when the property and its
  // initialiser go.
  CInitFactory factory;
  CCaptureCustomProperty property(&factory);
  CCounter changed(property.GetValueChangedEvent());
  CNumberValue three(3);
  property.SetValue(three);
  // Doubling acts on the clone, never on the argument: had three itself become 6, this call would
  // give 12. Both clones hold 6, so the second raises no change event.
  property.SetValue(three);
  EXPECT_EQ(factory.creates, 1);
  EXPECT_EQ(factory.connects, 1);
  // The initialiser remembers the object of its latest run, so equal addresses show that the
  // property holds that very clone.
  EXPECT_EQ(&property.GetValue(), factory.last->seen) << "the held value is the initialised clone";
  EXPECT_EQ(dynamic_cast<const CNumberValue&>(property.GetValue()).number, 6);
  EXPECT_EQ(changed.count, 1) << "the second clone equals the first";
}

} // namespace
} // namespace Wicker::DataModel::Objects
