// Formula objects built from formula texts, with their variables bound to
// parameters, curves and surfaces of the model.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "../../DataModel/Counter.h"
#include "FormulaBuilders.h"
#include "FormulaCaptureObjects.h"
#include "Wicker/Core/CEventProvider.h"
#include "Wicker/DataModel/Objects/CCaptureParam.h"
#include "Wicker/Math/CConstantFunction.h"

namespace Wicker::DataModel {
namespace {

using Objects::CCaptureCurve;
using Objects::CCaptureParam;
using Objects::CCaptureSurface;
using Objects::CFormulaCurve;
using Objects::CFormulaParam;
using Objects::CFormulaSurface;
using Testing::CCounter;

// One source of each kind: a = 3, g = the constant curve 5, s = the
// constant surface 7.
struct SSources {
  SSources() {
    // The limit is set before the value, and 100 leaves room for the 3, 4 and 9 the tests store. b
    // keeps its initial value, 0.
    a.GetEditableInfo().SetMax(100.0);
    a.SetValue(3.0);
    b.GetEditableInfo().SetMax(100.0);
  }
  CCaptureParam a, b;
  CCaptureCurve g{new Math::CConstantFunction(5.0), true};
  CCaptureSurface s{new Math::CConstantBinaryFunction(7.0), true};
};

// The cast is to a reference, so an event of another class throws std::bad_cast instead of giving
// a wrong count.
int Listeners(Core::IEventProvider* event) { return dynamic_cast<Core::CEventProvider&>(*event).GetListenerCount(); }
// Callers pass the same object twice, since the capture events and the value event are reached
// through different interfaces. Zero means that nothing at all listens to the source any more.
int SourceListeners(Core::IConstCapture& capture, Core::IValueChangedEventProvider& value) {
  return Listeners(capture.GetBeginCaptureEvent()) + Listeners(capture.GetEndCaptureEvent()) +
         Listeners(value.GetValueChangedEvent());
}

// Binds a, then g, then s, checking the shown value after each binding and
// after a change of every source. values: unbound, a bound, g bound, s
// bound, then after a = 4, g = 1, s = 2.
template <class TObject>
void BindAllThreeKinds(TObject& object, const std::function<double()>& shown, const double (&values)[5]) {
  // The sources live only as long as this call, while the object belongs to the caller and lives
  // on. That is why it has to be disconnected before the end.
  SSources sources;
  CCounter changed(object.GetValueChangedEvent());
  EXPECT_DOUBLE_EQ(shown(), values[0]) << "unbound: placeholders are 0, g the identity, s the average";
  object.ConnectParam("a", sources.a);
  EXPECT_DOUBLE_EQ(shown(), values[1]);
  object.ConnectCurve("g", sources.g);
  EXPECT_DOUBLE_EQ(shown(), values[2]);
  object.ConnectSurface("s", sources.s);
  EXPECT_DOUBLE_EQ(shown(), values[3]);
  // Three bindings make three notifications, and the three source changes below bring the count to
  // six, so neither step may notify twice.
  EXPECT_EQ(changed.count, 3) << "each binding pushes its value once";
  sources.a.SetValue(4.0);
  sources.g.SetValue(Math::CConstantFunction(1.0));
  sources.s.SetValue(Math::CConstantBinaryFunction(2.0));
  EXPECT_DOUBLE_EQ(shown(), values[4]);
  EXPECT_EQ(changed.count, 6);
  EXPECT_EQ(object.GetBindingCount(), 3);
  object.Disconnect();
  // Disconnect has to withdraw every listener, those for captures as well as those for values.
  EXPECT_EQ(SourceListeners(sources.a, sources.a) + SourceListeners(sources.g, sources.g) +
                SourceListeners(sources.s, sources.s),
            0);
}

TEST(FormulaBindings, EveryFormulaKindTakesEverySourceKind) {
  {
    SCOPED_TRACE("formula parameter");
    CFormulaParam param(CreateParametrizedConstantFromFormula("a + g(1) + s(1, 2)"));
    // Unbound, this is 0 + 1 + (1 + 2) / 2 = 2.5. Binding a adds 3, g(1) goes from 1 to 5 and s
    // from 1.5 to 7, which gives 5.5, 9.5 and 15.
    BindAllThreeKinds(param, [&] { return param.GetValue(); }, {2.5, 5.5, 9.5, 15.0, 4 + 1 + 2});
  }
  {
    SCOPED_TRACE("formula curve");
    CFormulaCurve curve(CreateParametrizedFunctionFromFormula("a*x + g(x) + s(x, 2)"));
    // At x = 2 the unbound sum is 0 + 2 + 2 = 4. Then a*x becomes 6, g goes from 2 to 5 and s from
    // 2 to 7: 10, 13, 18.
    BindAllThreeKinds(curve, [&] { return curve.GetValue().Evaluate(2.0); }, {4.0, 10.0, 13.0, 18.0, 8 + 1 + 2});
  }
  {
    SCOPED_TRACE("formula surface");
    CFormulaSurface surface(CreateParametrizedBinaryFunctionFromFormula("a*x + g(y) + s(x, y)"));
    // At (2, 4), g takes y, so unbound it gives 4 and s gives the average 3, in all 7. The steps
    // are +6, +1 and +4.
    BindAllThreeKinds(surface, [&] { return surface.GetValue().Evaluate(2.0, 4.0); },
                      {7.0, 13.0, 14.0, 18.0, 8 + 1 + 2});
  }
}

TEST(FormulaBindings, UnknownNamesAndOtherKindsChangeNothing) {
  struct Case {
    const char* name;
    int kind; // 0 parameter, 1 curve, 2 surface
  };
  // "a" is a number, "g" a curve, "s" a surface of the formula.
  const Case cases[] = {{"zz", 0}, {"a", 1}, {"a", 2}, {"g", 0}, {"g", 2}, {"s", 0}, {"s", 1}, {"x", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " kind " + std::to_string(c.kind));
    SSources sources;
    CFormulaCurve curve(CreateParametrizedFunctionFromFormula("a*x + g(x) + s(x, 2)"));
    CCounter changed(curve.GetValueChangedEvent());
    if (c.kind == 0)
      curve.ConnectParam(c.name, sources.a);
    else if (c.kind == 1)
      curve.ConnectCurve(c.name, sources.g);
    else
      curve.ConnectSurface(c.name, sources.s);
    EXPECT_DOUBLE_EQ(curve.GetValue().Evaluate(2.0), 4.0);
    // A refused binding must not leave a listener behind: changing the sources afterwards neither
    // moves the value nor raises an event.
    sources.a.SetValue(9.0);
    sources.g.SetValue(Math::CConstantFunction(9.0));
    sources.s.SetValue(Math::CConstantBinaryFunction(9.0));
    EXPECT_DOUBLE_EQ(curve.GetValue().Evaluate(2.0), 4.0);
    EXPECT_EQ(changed.count, 0);
  }
}

TEST(FormulaBindings, CapturesOfTheSourcesAreCounted) {
  // The sources are declared before the formula object and so outlive it, which lets its
  // destructor still withdraw its listeners from them.
  SSources sources;
  CFormulaParam param(CreateParametrizedConstantFromFormula("a + b"));
  CCounter begins(param.GetBeginCaptureEvent());
  CCounter ends(param.GetEndCaptureEvent());
  sources.a.BeginCapture();
  param.ConnectParam("a", sources.a);
  EXPECT_EQ(begins.count, 1) << "a source already being captured is counted at once";
  EXPECT_EQ(param.GetCaptureCount(), 1);
  param.ConnectParam("b", sources.b);
  // Only the edges between none and some are reported. The count goes from 1 to 2 here, back to 1
  // when a ends and to 0 when b ends, so there is one begin and one end in all.
  sources.b.BeginCapture();
  sources.a.EndCapture();
  EXPECT_EQ(ends.count, 0);
  sources.b.EndCapture();
  EXPECT_EQ(begins.count, 1);
  EXPECT_EQ(ends.count, 1);
  EXPECT_EQ(param.GetCaptureCount(), 0);
  EXPECT_EQ(param.GetHandler<IConstCaptureParam>("a")->GetCaptureCount(), 0);
  // A handler is found by name and kind together: a is a number, so asking for it as a curve gives
  // null.
  EXPECT_EQ(param.GetHandler<IConstCaptureCurve>("a"), nullptr);
}

TEST(FormulaBindings, RebindingDuringACaptureEndsIt) {
  SSources sources;
  CFormulaCurve curve(CreateParametrizedFunctionFromFormula("a*x"));
  curve.ConnectParam("a", sources.a);
  CCounter ends(curve.GetEndCaptureEvent());
  sources.a.BeginCapture();
  EXPECT_EQ(curve.GetCaptureCount(), 1);
  // The source is swapped while its capture is still open. Without giving that capture back, the
  // curve would stay captured for good, because the EndCapture of the old source no longer reaches
  // it.
  curve.ConnectParam("a", sources.b);
  EXPECT_EQ(curve.GetCaptureCount(), 0) << "the old source's capture is given back";
  EXPECT_EQ(ends.count, 1);
  EXPECT_EQ(SourceListeners(sources.a, sources.a), 0);
  sources.a.EndCapture();
  EXPECT_EQ(ends.count, 1) << "the unbound source is no longer heard";
  EXPECT_DOUBLE_EQ(curve.GetValue().Evaluate(2.0), 0.0) << "b is 0";
}

TEST(FormulaBindings, DestroyingTheFormulaObjectLeavesTheSources) {
  SSources sources;
  {
    CFormulaSurface surface(CreateParametrizedBinaryFunctionFromFormula("s(x, y) * a"));
    surface.ConnectParam("a", sources.a);
    surface.ConnectSurface("s", sources.s);
    sources.a.BeginCapture();
    // The surface is 7 and a is 3, so the product is 21 wherever it is evaluated.
    EXPECT_DOUBLE_EQ(surface.GetValue().Evaluate(0.0, 0.0), 21.0);
  }
  EXPECT_EQ(SourceListeners(sources.a, sources.a) + SourceListeners(sources.s, sources.s), 0);
  // The capture was still open when the surface went away. Had a listener stayed registered, these
  // two calls would reach a destroyed object.
  sources.a.SetValue(1.0);
  sources.a.EndCapture();
}

} // namespace
} // namespace Wicker::DataModel
