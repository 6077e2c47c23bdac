// The property selector and the formula objects whose variables follow
// other objects of the model.

#include <gtest/gtest.h>

#include <map>
#include <type_traits>
#include <utility>
#include <memory>
#include <string>
#include <vector>

#include "Counter.h"
#include "NumberValue.h"
#include "Wicker/DataModel/Objects/CCaptureCustomProperty.h"
#include "Wicker/DataModel/Objects/CCaptureParam.h"
#include "Wicker/DataModel/Objects/TParametrizedCaptureObject.h"
#include "Wicker/DataModel/TConstCaptureObjectSelector.h"
#include "Wicker/Math/CConstantFunction.h"

namespace Wicker::DataModel {
namespace {

using Objects::CCaptureCurve;
using Objects::CCaptureCustomProperty;
using Objects::CCaptureParam;
using Testing::CCounter;
using Testing::CNumberValue;

// Records the order of the begin (b), value (v) and end (e) events of one
// object.
class CEventOrder {
public:
  // The marks keep a pointer to this recorder, and their addresses are registered as listeners, so
  // the recorder must stay in place while attached. The property must outlive it, because the
  // destructor goes back to the same three providers.
  explicit CEventOrder(IConstCaptureCustomProperty& o) : mBegin(this, 'b'), mValue(this, 'v'), mEnd(this, 'e') {
    mEvents = {o.GetBeginCaptureEvent(), o.GetValueChangedEvent(), o.GetEndCaptureEvent()};
    mEvents[0]->AddListener(&mBegin);
    mEvents[1]->AddListener(&mValue);
    mEvents[2]->AddListener(&mEnd);
  }
  ~CEventOrder() {
    mEvents[0]->RemoveListener(&mBegin);
    mEvents[1]->RemoveListener(&mValue);
    mEvents[2]->RemoveListener(&mEnd);
  }
  // Hands over the recorded letters and empties the record, so each check sees just the events
  // since the previous call.
  std::string Take() { return std::exchange(mSeen, std::string()); }

private:
  struct CMark : Core::ICommand {
    CMark(CEventOrder* o, char c) : owner(o), mark(c) {}
    void Execute() override { owner->mSeen += mark; }
    CEventOrder* owner;
    char mark;
  };
  CMark mBegin, mValue, mEnd;
  std::vector<Core::IEventProvider*> mEvents;
  std::string mSeen;
};

// Gives -1 when the object shows something other than a CNumberValue, such as the blank default.
// The tests store numbers from 10 up, so -1 can't be mistaken for a source's value.
int NumberOf(const IConstCaptureCustomProperty& o) {
  auto* n = dynamic_cast<const CNumberValue*>(&o.GetValue());
  return n != nullptr ? n->number : -1;
}

// Three sources with the values 10, 11 and 12 and the names "source 0" to "source 2", added but
// not selected. The sources are declared before the selector, so the selector is destroyed first,
// while the objects it listens to still exist.
class Selector : public ::testing::Test {
protected:
  void SetUp() override {
    for (int i = 0; i < 3; ++i) {
      sources[i].SetValue(CNumberValue(10 + i));
      sources[i].GetEditableInfo().SetName(("source " + std::to_string(i)).c_str());
      selector.AddSource(&sources[i]);
    }
  }
  CCaptureCustomProperty sources[3];
  CCustomPropertySelector selector;
};

TEST_F(Selector, IndexIsClampedAndAnUnchangedIndexFiresNothing) {
  struct Step {
    int asked, selected, changes;
  };
  // The selection carries over from row to row, so the order matters. With three sources the range
  // is -1 to 2: 7 becomes 2 and fires once, and asking for 2 again fires nothing. Likewise -5
  // becomes -1, and the following -1 is no change.
  const Step steps[] = {{7, 2, 1}, {2, 2, 0}, {-5, -1, 1}, {-1, -1, 0}, {0, 0, 1}, {1, 1, 1}, {3, 2, 1}};
  CCounter changed(selector.GetValueChangedEvent());
  EXPECT_EQ(selector.GetSelectedIndex(), -1);
  for (const Step& s : steps) {
    SCOPED_TRACE(s.asked);
    const int before = changed.count;
    selector.Select(s.asked);
    EXPECT_EQ(selector.GetSelectedIndex(), s.selected);
    EXPECT_EQ(changed.count - before, s.changes);
    // Without a selection the selector shows a default that is no CNumberValue, which NumberOf
    // turns into -1.
    EXPECT_EQ(NumberOf(selector), s.selected < 0 ? -1 : 10 + s.selected);
  }
  // With no sources the highest index is -1, so even 4 leaves nothing selected.
  CCustomPropertySelector empty;
  empty.Select(4);
  EXPECT_EQ(empty.GetSelectedIndex(), -1);
}

// The value event must lie inside the capture: a switch into a capturing source gives begin before
// value, and a switch out of one gives value before end. If both sides are in the same state,
// listeners get the value event alone.
TEST_F(Selector, SwitchingFiresCaptureEventsOnlyWhenTheCaptureStateChanges) {
  struct Case {
    const char* name;
    int from, to;
    bool fromCapturing, toCapturing;
    const char* order;
  };
  const Case cases[] = {
      {"both capturing", 0, 1, true, true, "v"},   {"capturing to idle", 0, 1, true, false, "ve"},
      {"idle to capturing", 0, 1, false, true, "bv"}, {"both idle", 0, 1, false, false, "v"},
      {"none to capturing", -1, 2, false, true, "bv"}, {"capturing to none", 2, -1, true, false, "ve"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CCaptureCustomProperty a, b;
    CCustomPropertySelector s;
    s.AddSource(&a);
    s.AddSource(&b);
    // The second source is added twice, so index 2 is valid for the rows that start or end with no
    // selection. The array below mirrors this list.
    s.AddSource(&b);
    CCaptureCustomProperty* at[] = {&a, &b, &b};
    // An index of -1 stands for no selection and must not be used to index the array.
    if (c.from >= 0 && c.fromCapturing)
      at[c.from]->BeginCapture();
    if (c.to >= 0 && c.toCapturing)
      at[c.to]->BeginCapture();
    s.Select(c.from);
    // Attached after the first Select, so the record holds the events of the switch alone.
    CEventOrder order(s);
    s.Select(c.to);
    EXPECT_EQ(order.Take(), c.order);
    EXPECT_EQ(s.IsCapturing(), c.toCapturing);
  }
}

TEST_F(Selector, FollowsTheSelectedSourceOnly) {
  selector.Select(1);
  CEventOrder order(selector);
  EXPECT_STREQ(selector.GetInfo()->GetName(), "source 1");
  sources[1].BeginCapture();
  sources[1].SetValue(CNumberValue(21));
  sources[1].EndCapture();
  // Take also empties the record, so the empty string expected further down speaks for source 0
  // alone.
  EXPECT_EQ(order.Take(), "bve");
  EXPECT_EQ(NumberOf(selector), 21);
  sources[0].SetValue(CNumberValue(30)); // not selected
  sources[0].BeginCapture();
  EXPECT_EQ(order.Take(), "");
  // The description follows the selected source's changes.
  sources[1].GetEditableInfo().SetName("renamed");
  EXPECT_STREQ(selector.GetInfo()->GetName(), "renamed");
  // After the switch, renaming source 1 must not show through: the selector has to drop its tie to
  // the old source's description as well as to its value.
  selector.Select(2);
  sources[1].GetEditableInfo().SetName("left behind");
  EXPECT_STREQ(selector.GetInfo()->GetName(), "source 2");
}

TEST_F(Selector, NoSelectionShowsTheBlankDescriptionAndItsDefault) {
  // Selecting 0 first makes the step to -1 a real change, so the name has to go back from "source
  // 0" to blank.
  selector.Select(0);
  selector.Select(-1);
  EXPECT_FALSE(selector.IsCapturing());
  EXPECT_STREQ(selector.GetInfo()->GetName(), "");
  EXPECT_TRUE(selector.GetValue().Equals(selector.GetInfo()->GetDefaultValue()));
  // A null source still takes up a place in the list. Index 0 can be selected and fires one value
  // event, since the index moved from -1, but the selector then shows the same kind of default as
  // with no selection.
  CCustomPropertySelector withNull;
  withNull.AddSource(nullptr);
  CCounter changed(withNull.GetValueChangedEvent());
  withNull.Select(0);
  EXPECT_EQ(withNull.GetSelectedIndex(), 0);
  EXPECT_EQ(changed.count, 1);
  EXPECT_FALSE(withNull.IsCapturing());
  EXPECT_TRUE(withNull.GetValue().Equals(withNull.GetInfo()->GetDefaultValue()));
}

// Disconnect drops the selection and the whole source list silently, unlike Select(-1), which
// fires a value event when a source was selected.
TEST_F(Selector, DisconnectLeavesEverySourceAndFiresNothing) {
  selector.Select(2);
  CEventOrder order(selector);
  selector.Disconnect();
  EXPECT_EQ(order.Take(), "");
  EXPECT_EQ(selector.GetSelectedIndex(), -1);
  EXPECT_EQ(selector.GetSourceCount(), 0);
  for (auto& s : sources) {
    // The cast to a reference throws std::bad_cast if the event is another kind of provider, so a
    // wrong type fails the test instead of passing unnoticed. The count covers every source, not
    // just the one that was selected.
    EXPECT_EQ(dynamic_cast<Core::CEventProvider&>(*s.GetValueChangedEvent()).GetListenerCount(), 0);
    EXPECT_EQ(dynamic_cast<Core::CEventProvider&>(*s.GetBeginCaptureEvent()).GetListenerCount(), 0);
    EXPECT_EQ(s.GetInfo()->GetEventProvider() != nullptr, true);
  }
  // Source 2 was the selected one, so a listener left behind on it would add a "v" here.
  sources[2].SetValue(CNumberValue(99));
  EXPECT_EQ(order.Take(), "");
}

// A stand-in for a parametrized formula: f(x) = a * x + b + g(x), with the
// number variables a and b, the curve variable g and the surface variable
// s (f adds s(x, x)). Counts what it is given.
class CFakeFormula {
public:
  // Looks up the variables in the formula at each evaluation instead of holding values, so one
  // root object shows every later push. A clone points to the same formula: it follows those
  // pushes too and must not outlive the formula.
  class CRoot : public Math::IFunction {
  public:
    explicit CRoot(const CFakeFormula* f) : mFormula(f) {}
    double Evaluate(double x) const override {
      const CFakeFormula& f = *mFormula;
      // The names "a" and "b" are in the map from the start, so at() finds them. With the initial
      // values a = 1, b = 0 and zero for g and s, f(2) is 2.
      return f.numbers.at("a") * x + f.numbers.at("b") + f.g->Evaluate(x) + f.s->Evaluate(x, x);
    }
    IFunction* Clone() const override { return new CRoot(mFormula); }

  private:
    const CFakeFormula* mFormula;
  };

  // The root only stores the pointer here and reads nothing yet, so it may be built before the
  // other members. The zero functions let the formula be evaluated before anything is bound.
  CFakeFormula() : root(this), g(new Math::CConstantFunction(0)), s(new Math::CConstantBinaryFunction(0)) {}
  const Math::IFunction& GetFunction() { return root; }
  // Returns false for a null or unknown name and leaves the formula as it was, though the call is
  // still counted. The lookup comes before the assignment because operator[] would add an unknown
  // name to the map.
  bool SetParameterValue(const char* name, double value) {
    ++pushes;
    if (name == nullptr || numbers.count(name) == 0)
      return false;
    numbers[name] = value;
    return true;
  }
  // Accepts the name "g" alone and stores a clone, so the caller keeps its own function. The clone
  // is made before reset deletes the old function.
  bool SetFunctionParameter(const char* name, const Math::IFunction& f) {
    ++pushes;
    if (name == nullptr || std::string(name) != "g")
      return false;
    g.reset(f.Clone());
    return true;
  }
  bool SetBinaryFunctionParameter(const char* name, const Math::IBinaryFunction& f) {
    ++pushes;
    if (name == nullptr || std::string(name) != "s")
      return false;
    s.reset(f.Clone());
    return true;
  }

  CRoot root;
  std::map<std::string, double> numbers{{"a", 1.0}, {"b", 0.0}};
  std::unique_ptr<Math::IFunction> g;
  std::unique_ptr<Math::IBinaryFunction> s;
  int pushes = 0;
};

using CFormulaCurve = Objects::TParametrizedCaptureObject<CFakeFormula, CCaptureCurve>;
// The comparison is exact: ConnectParam must be a single, non-const member of the class itself
// that returns void. An overload would make the address ambiguous, and an inherited one would have
// the base class in its type.
static_assert(std::is_same_v<decltype(&CFormulaCurve::ConnectParam), void (CFormulaCurve::*)(const char*, IConstCaptureParam&)>,
              "the by-id connect commands call ConnectParam(name, source)");

class FormulaCurve : public ::testing::Test {
protected:
  // The formula is created before the curve that receives it, and the pointer is kept to compare
  // addresses later. The maximum of 100 leaves room for the largest value these tests set, 50.
  FormulaCurve() : formula(new CFakeFormula), curve(formula) {
    for (CCaptureParam* p : {&a, &b})
      p->GetEditableInfo().SetMax(100.0);
  }
  // The sources outlive the object bound to them.
  CCaptureParam a, b;
  CFakeFormula* formula;
  CFormulaCurve curve;
};

TEST_F(FormulaCurve, BindingPushesTheValueAtOnceAndFollowsChanges) {
  a.SetValue(3.0);
  // The counter is attached before the binding, so the event fired by ConnectParam itself is the
  // first one counted.
  CCounter changed(curve.GetValueChangedEvent());
  curve.ConnectParam("a", a);
  EXPECT_EQ(changed.count, 1);
  // With a = 3 and the other terms zero, f(2) = 3 * 2 = 6. After the source changes to 5 it is 10,
  // with no further call on the curve.
  EXPECT_EQ(curve.GetValue().Evaluate(2.0), 6.0);
  EXPECT_EQ(&curve.GetValue(), &formula->root) << "the object shows the formula itself";
  a.SetValue(5.0);
  EXPECT_EQ(changed.count, 2);
  EXPECT_EQ(curve.GetValue().Evaluate(2.0), 10.0);
  // A notification without a new value still reaches the formula's users.
  dynamic_cast<Core::INotify&>(*a.GetValueChangedEvent()).Notify();
  // The relay doesn't compare the old and new values; each notification from the source is passed
  // on.
  EXPECT_EQ(changed.count, 3);
}

TEST_F(FormulaCurve, EachKindOfVariableReachesItsOwnOperation) {
  struct Case {
    const char* name;
    int kind; // 0 number, 1 curve, 2 surface
    bool known;
    double atTwo;
  };
  // An unbound formula gives f(2) = 2. A number 7 for a gives 7 * 2 = 14, a curve of 7 for g gives
  // 2 + 7 = 9, and a surface of 4 for s gives 2 + 4 = 6. The last three rows use a name the chosen
  // operation doesn't accept, so the result stays 2.
  const Case cases[] = {
      {"a", 0, true, 14.0}, {"g", 1, true, 9.0},  {"s", 2, true, 6.0},
      {"g", 0, false, 2.0}, {"a", 1, false, 2.0}, {"zz", 2, false, 2.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " kind " + std::to_string(c.kind));
    CCaptureParam seven;
    seven.GetEditableInfo().SetMax(10);
    seven.SetValue(7.0);
    Math::CConstantFunction sevenCurve(7.0);
    // The flag goes with where the function lives: false for this one on the stack, true for the
    // surface function made with new.
    CCaptureCurve g(&sevenCurve, false);
    Objects::CCaptureSurface s(new Math::CConstantBinaryFunction(4.0), true);
    CFormulaCurve object(new CFakeFormula);
    CCounter changed(object.GetValueChangedEvent());
    if (c.kind == 0)
      object.ConnectParam(c.name, seven);
    else if (c.kind == 1)
      object.ConnectCurve(c.name, g);
    else
      object.ConnectSurface(c.name, s);
    EXPECT_EQ(changed.count, c.known ? 1 : 0);
    EXPECT_EQ(object.GetValue().Evaluate(2.0), c.atTwo);
    // All three sources change, but just one was connected, so a known variable brings exactly one
    // more event.
    seven.SetValue(8.0);
    g.SetValue(Math::CConstantFunction(1.0));
    s.SetValue(Math::CConstantBinaryFunction(1.0));
    EXPECT_EQ(changed.count, c.known ? 2 : 0) << "later changes of an unknown variable notify nothing either";
  }
}

TEST_F(FormulaCurve, OverlappingDragsGiveOneBeginAndOneEnd) {
  curve.ConnectParam("a", a);
  curve.ConnectParam("b", b);
  CCounter begins(curve.GetBeginCaptureEvent());
  CCounter ends(curve.GetEndCaptureEvent());
  struct Step {
    CCaptureParam* source;
    bool begin;
    int begins, ends, count;
  };
  // The begin and end columns are running totals; the last column is how many sources are
  // capturing at that moment. Begin fires when that number goes from 0 to 1 and end when it
  // returns to 0, so a's release in the third step is silent because b is still held. The last two
  // rows show that a second round works.
  const Step steps[] = {
      {&a, true, 1, 0, 1}, {&b, true, 1, 0, 2}, {&a, false, 1, 0, 1}, {&b, false, 1, 1, 0},
      {&b, true, 2, 1, 1}, {&b, false, 2, 2, 0},
  };
  int i = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(i++);
    if (s.begin)
      s.source->BeginCapture();
    else
      s.source->EndCapture();
    EXPECT_EQ(begins.count, s.begins);
    EXPECT_EQ(ends.count, s.ends);
    EXPECT_EQ(curve.GetCaptureCount(), s.count);
    EXPECT_FALSE(curve.IsCapturing()) << "the relayed events leave the object's own flag alone";
  }
}

TEST_F(FormulaCurve, BindingACapturingSourceBeginsAtOnce) {
  CCounter begins(curve.GetBeginCaptureEvent());
  // The capture starts before the binding, so its begin event is already past. ConnectParam has to
  // ask the source for its state to count it.
  a.BeginCapture();
  curve.ConnectParam("a", a);
  EXPECT_EQ(begins.count, 1);
  EXPECT_EQ(curve.GetCaptureCount(), 1);
}

TEST_F(FormulaCurve, RebindingAndDisconnectLeaveTheOldSources) {
  curve.ConnectParam("a", a);
  // A variable has one binding at most: connecting "a" again replaces the source, which keeps the
  // count at 1 and releases the first parameter.
  curve.ConnectParam("a", b); // the same variable, another source
  EXPECT_EQ(curve.GetBindingCount(), 1);
  CCounter changed(curve.GetValueChangedEvent());
  a.SetValue(50.0);
  EXPECT_EQ(changed.count, 0);
  b.SetValue(4.0);
  EXPECT_EQ(changed.count, 1);
  // Puts one capture in progress, so Disconnect has a count to reset from 1 to 0 without an end
  // event.
  b.BeginCapture();
  CCounter ends(curve.GetEndCaptureEvent());
  curve.Disconnect();
  EXPECT_EQ(curve.GetCaptureCount(), 0);
  EXPECT_EQ(ends.count, 0) << "Disconnect ends nothing";
  EXPECT_EQ(curve.GetBindingCount(), 0);
  for (CCaptureParam* p : {&a, &b})
    EXPECT_EQ(dynamic_cast<Core::CEventProvider&>(*p->GetValueChangedEvent()).GetListenerCount(), 0);
  b.SetValue(9.0);
  EXPECT_EQ(changed.count, 1);
  // The last pushed value was 4, so f(1) = 4 * 1 = 4; the later 9 went to a source that is no
  // longer connected.
  EXPECT_EQ(curve.GetValue().Evaluate(1.0), 4.0) << "the formula keeps the last value it was given";
}

// The constant form: a formula parameter shown as a read-only parameter.
class CFakeConstantFormula {
public:
  // Doubles the variable, so a test can tell the formula's result from the bare parameter value.
  // It reads through the pointer on each call and therefore always shows the current k.
  class CRoot : public Math::IConstant {
  public:
    explicit CRoot(const double* v) : mValue(v) {}
    double GetValue() const override { return *mValue * 2.0; }
    IConstant* Clone() const override { return new CRoot(mValue); }
    const char* GetTypeId() const override { return "{00000000-0000-0000-0000-000000000002}"; }
    bool Serialize(Serialization::IWriteDataStream*) const override { return true; }
    bool DeSerialize(Serialization::IReadDataStream*) override { return true; }

  private:
    const double* mValue;
  };
  // Gives a pointer where CFakeFormula gives a reference; the same template is used with both
  // forms.
  const Math::IConstant* GetFunction() { return &root; }
  // The name must not be null, because a std::string is built from it.
  bool SetParameterValue(const char* name, double v) {
    if (std::string(name) != "k")
      return false;
    k = v;
    return true;
  }
  bool SetFunctionParameter(const char*, const Math::IFunction&) { return false; }
  bool SetBinaryFunctionParameter(const char*, const Math::IBinaryFunction&) { return false; }
  double k = 0.0;
  // Holds the address of this object's k, so a copied formula's root would still read the k of the
  // one it was copied from.
  CRoot root{&k};
};

TEST(FormulaParam, ShowsTheConstantWithItsVariable) {
  CCaptureParam k;
  k.GetEditableInfo().SetMax(10.0);
  Objects::TParametrizedCaptureObject<CFakeConstantFormula, Objects::CConstantToCaptureParamAdapter> param(
      new CFakeConstantFormula);
  k.SetValue(1.5);
  CCounter changed(param.GetValueChangedEvent());
  CCounter begins(param.GetBeginCaptureEvent());
  param.ConnectParam("k", k);
  // The formula doubles 1.5 to 3, and later 4 to 8.
  EXPECT_EQ(param.GetValue(), 3.0);
  k.BeginCapture();
  k.SetValue(4.0);
  EXPECT_EQ(param.GetValue(), 8.0);
  // One event comes from the binding and one from setting 4; beginning the capture changes no
  // value.
  EXPECT_EQ(changed.count, 2);
  EXPECT_EQ(begins.count, 1);
}

} // namespace
} // namespace Wicker::DataModel
