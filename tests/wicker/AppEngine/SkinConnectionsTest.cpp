// Deferred connections over a skin model: link endpoints queued from the
// element's ids, the multiple-link setters, the connection table's kinds
// and words, and the references a formula makes required.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "FakeSkinModel.h"
#include "SkinModelTestObjects.h"
#include "Wicker/AppEngine/CheckFormulaReferences.h"
#include "Wicker/AppEngine/ConnectLinkEndpoints.h"
#include "Wicker/AppEngine/Formula/FormulaBuilders.h"
#include "Wicker/AppEngine/Formula/FormulaCaptureObjects.h"
#include "Wicker/Containers/CNamedAttributes.h"
#include "Wicker/DataModel/Objects/CCaptureCurve.h"
#include "Wicker/DataModel/Objects/CMultipleCaptureParamLink.h"
#include "Wicker/DataModel/Objects/CMultipleCaptureStringLink.h"

using namespace Wicker;
using namespace Wicker::AppEngine;
using namespace Wicker::AppEngine::Testing;
using DataModel::Objects::CMultipleCaptureParamLink;

namespace {

// A model with two inputs of value 1 and 3, an output at 0 and a curve. The order of the members
// matters: the finder is built from the model's objects, and queued commands hold the finder's
// address, so the queue comes last and is destroyed first. The parameter pointers are kept so that
// tests can read and set values after the model has taken them.
struct SLinkedModel {
  CRecordingLog log;
  CSkinModel model{nullptr, nullptr, nullptr, &log};
  DataModel::Objects::CCaptureParam* a = MakeParam("A", 0, 10, 1);
  DataModel::Objects::CCaptureParam* b = MakeParam("B", 0, 10, 3);
  DataModel::Objects::CCaptureParam* out = MakeParam("Out", 0, 10, 0);
  CObjectFinder finder{&model.GetObjects(), model.GetObjects().GetMessageLog()};
  CLinkQueue queue;
  SLinkedModel() {
    // Lookups and messages use this lower-case id, not the name given to MakeParam.
    model.AddParam("a", a, nullptr, true);
    model.AddParam("b", b, nullptr, true);
    model.AddParam("out", out, nullptr, true);
    // Serves as an object that exists but is no parameter, for the wrong-type messages.
    model.AddCurve("curve", static_cast<DataModel::ICaptureCurve*>(new DataModel::Objects::CCaptureCurve), nullptr,
                   true);
  }
};

// Lets a test write an element's attributes as a list of pairs; an attribute left out is absent,
// which differs from one given with an empty value.
Containers::CNamedAttributes Attributes(std::initializer_list<std::pair<const char*, const char*>> entries) {
  Containers::CNamedAttributes attributes;
  for (const auto& [name, value] : entries)
    attributes.SetAttribute(name, value);
  return attributes;
}

TEST(ConnectLinkEndpoints, QueuesSourcesInOrderThenTargets) {
  SLinkedModel m;
  CMultipleCaptureParamLink link;
  link.SetMuxFunction(DataModel::Objects::MuxMean);
  // Splits "from" at the semicolon and queues one command per id, here two sources and one target.
  // No id is looked up until the queue runs.
  ASSERT_TRUE(ConnectLinkEndpoints(Attributes({{"from", "a;b"}, {"to", "out"}}), link, m.finder, m.queue));
  EXPECT_EQ(m.queue.GetCount(), 3);
  // Enabled before the run, so the link is already live when its ends arrive. Because sources come
  // before targets, both values are known when "out" is added.
  link.SetEnabled(true);
  EXPECT_TRUE(m.queue.RunAll(nullptr));
  ASSERT_EQ(link.GetSourceCount(), 2);
  EXPECT_EQ(link.GetSource(0), static_cast<DataModel::IConstCaptureParam*>(m.a));
  EXPECT_EQ(link.GetSource(1), static_cast<DataModel::IConstCaptureParam*>(m.b));
  // Adding the target to the running link updated it at once: mean of 1, 3.
  EXPECT_EQ(m.out->GetValue(), 2.0);
  // The link holds parameters of the model, so it lets go of them before either is destroyed.
  link.Disconnect();
}

TEST(ConnectLinkEndpoints, OnlyModifySetsTheModificationFlag) {
  for (const char* condition : {"modify", "Modify", "", "always"}) {
    SLinkedModel m;
    CMultipleCaptureParamLink link;
    // Starts as true, so the cases expecting false show that the call clears the flag and does not
    // just leave a default.
    link.SetTriggerOnModify(true);
    // The queue is never run here, so the link gets no ends and needs no Disconnect.
    ConnectLinkEndpoints(Attributes({{"from", "a"}, {"to", "out"}, {"trigger_condition", condition}}), link, m.finder,
                         m.queue);
    // The comparison is exact: "Modify" with a capital clears the flag like any other word.
    EXPECT_EQ(link.IsTriggerOnModify(), std::string(condition) == "modify") << condition;
  }
}

TEST(ConnectLinkEndpoints, SwitchesTheLinkByEnabledAndExposesItUnderItsId) {
  struct SCase {
    const char* enabled; // null: absent
    bool on;
  };
  // Only the exact word "false" switches the link off. "False" and "0" leave it on, as does a
  // missing attribute.
  for (const SCase& c : {SCase{nullptr, true}, SCase{"false", false}, SCase{"False", true}, SCase{"0", true}}) {
    SLinkedModel m;
    CFakeSkinModel target;
    CMultipleCaptureParamLink link;
    // Starts in the opposite state, so the expected one must have been set by the call.
    link.SetEnabled(!c.on);
    auto attributes = Attributes({{"id", "lnk"}, {"from", "a"}, {"to", "out"}});
    if (c.enabled != nullptr)
      attributes.SetAttribute("enabled", c.enabled);
    EXPECT_TRUE(ConnectLinkEndpoints(attributes, link, m.finder, m.queue, &target));
    EXPECT_EQ(link.IsEnabled(), c.on) << (c.enabled ? c.enabled : "(absent)");
    // The switch is the only object added to the target, under the link's id with ".enabled"
    // appended.
    ASSERT_EQ(target.order, std::vector<std::string>{"lnk.enabled"});
    // Casting to the non-const interface is what proves the parameter can be written.
    auto* exposed = dynamic_cast<DataModel::ICaptureParam*>(target.Param("lnk.enabled"));
    ASSERT_NE(exposed, nullptr) << "writable";
    EXPECT_EQ(exposed->GetValue(), c.on ? 1.0 : 0.0);
    EXPECT_EQ(exposed->GetInfo()->GetMax(), 1.0);
    EXPECT_EQ(exposed->GetInfo()->GetDefault(), c.on ? 1.0 : 0.0) << "the state the attribute left";
    // Both ways: the parameter switches the link, the link's change is
    // reported through the parameter's event.
    CCounter counter;
    exposed->GetValueChangedEvent()->AddListener(&counter);
    exposed->SetValue(c.on ? 0.0 : 1.0);
    EXPECT_EQ(link.IsEnabled(), !c.on);
    link.SetEnabled(c.on);
    EXPECT_EQ(exposed->GetValue(), c.on ? 1.0 : 0.0);
    // One event for the change made through the parameter and one for the change made on the link.
    EXPECT_EQ(counter.count, 2);
    exposed->GetValueChangedEvent()->RemoveListener(&counter);
    link.Disconnect();
  }
}

TEST(ConnectLinkEndpoints, TheEnabledSwitchFollowsTheTargetsRecord) {
  // Separates the two ways a switch can fail to appear. An unwanted one is skipped and the call
  // still succeeds; one the target refuses makes the call answer false.
  struct SCase {
    const char* id;
    bool wanted;
    bool refused;
    bool result;
    std::size_t exposed;
  };
  const SCase cases[] = {{"lnk", false, false, true, 0}, {"", true, false, true, 0}, {"lnk", true, true, false, 0}};
  for (const SCase& c : cases) {
    SLinkedModel m;
    CFakeSkinModel target;
    target.wantAll = c.wanted;
    if (c.refused)
      target.refuse.insert("lnk.enabled");
    CMultipleCaptureParamLink link;
    EXPECT_EQ(ConnectLinkEndpoints(Attributes({{"id", c.id}, {"from", "a"}, {"to", "out"}, {"enabled", "false"}}), link,
                                   m.finder, m.queue, &target),
              c.result)
        << c.id << c.wanted << c.refused;
    EXPECT_EQ(target.params.size(), c.exposed);
    EXPECT_FALSE(link.IsEnabled()) << "the attribute is read either way";
    // The source and the target are queued in every case, even when the call answers false because
    // of the refused switch.
    EXPECT_EQ(m.queue.GetCount(), 2);
  }
}

TEST(ConnectLinkEndpoints, MissingEndsQueueNothingAndEmptyPiecesFailAtLinkTime) {
  SLinkedModel m;
  CMultipleCaptureParamLink link;
  EXPECT_FALSE(ConnectLinkEndpoints(Attributes({{"from", "a"}}), link, m.finder, m.queue));
  EXPECT_FALSE(ConnectLinkEndpoints(Attributes({{"from", ""}, {"to", "out"}}), link, m.finder, m.queue));
  // Both ends are checked before anything is queued, so a lone "from" leaves no half-made link
  // behind.
  EXPECT_EQ(m.queue.GetCount(), 0);
  ASSERT_TRUE(ConnectLinkEndpoints(Attributes({{"from", "a;;curve"}, {"to", "out"}}), link, m.finder, m.queue));
  // Three pieces from "a;;curve", the empty one included, plus the target.
  EXPECT_EQ(m.queue.GetCount(), 4);
  EXPECT_FALSE(m.queue.RunAll(nullptr));
  ASSERT_EQ(m.log.entries.size(), 2u);
  // The text before the colon is the id, which is empty for the middle piece.
  EXPECT_EQ(m.log.entries[0].text, ": Unknown identifier (object does not exist).");
  EXPECT_EQ(m.log.entries[1].text, "curve: Unknown read only parameter identifier (wrong object type).");
  // The later ids still connected.
  EXPECT_EQ(link.GetSourceCount(), 1);
  EXPECT_EQ(link.GetTargets().size(), 1u);
  link.Disconnect();
}

TEST(MultipleLinkSetters, ARunningLinkUpdatesOnceOnEachAddition) {
  struct SCase {
    const char* name;
    bool enabled;
    bool paused;
    bool modify;
    double expected;
  };
  // "Out" starts at 0 and the only source holds 3, so 3.0 means the link updated on the addition
  // and 0.0 means it did not. It has to be enabled, not paused and not limited to modifications.
  const SCase cases[] = {{"running", true, false, false, 3.0},
                         {"disabled", false, false, false, 0.0},
                         {"paused", true, true, false, 0.0},
                         {"modify", true, false, true, 0.0}};
  for (const SCase& c : cases) {
    SLinkedModel m;
    CMultipleCaptureParamLink link;
    link.SetMuxFunction(DataModel::Objects::MuxMax);
    link.SetTriggerOnModify(c.modify);
    link.SetEnabled(c.enabled);
    link.Pause(c.paused);
    // Null ends are ignored instead of being stored.
    link.AddSource(nullptr);
    link.AddTarget(nullptr);
    EXPECT_EQ(link.GetSourceCount(), 0);
    // The target goes in first this time, so it is the arrival of the source that triggers the
    // update.
    link.AddTarget(m.out);
    link.AddSource(m.b);
    EXPECT_EQ(m.out->GetValue(), c.expected) << c.name;
    link.Disconnect();
  }
}

TEST(MultipleLinkSetters, StringLinksConnectThroughTheirKinds) {
  CRecordingLog log;
  CSkinModel model(nullptr, nullptr, nullptr, &log);
  auto* first = new DataModel::Objects::CCaptureString;
  first->SetValue("a");
  auto* target = new DataModel::Objects::CCaptureString;
  model.AddString("first", static_cast<DataModel::ICaptureString*>(first), nullptr, true);
  model.AddString("target", static_cast<DataModel::ICaptureString*>(target), nullptr, true);
  model.AddParam("gain", MakeParam("Gain", 0, 1, 0), nullptr, true);
  CObjectFinder finder(&model.GetObjects(), &log);
  CLinkQueue queue;
  DataModel::Objects::CMultipleCaptureStringLink link;
  link.SetEnabled(true);
  // Each side pairs a good id with a bad one, so that an error on one side can be seen not to stop
  // the other.
  ASSERT_TRUE(ConnectLinkEndpoints(Attributes({{"from", "first;gain"}, {"to", "target;x"}}), link, finder, queue));
  EXPECT_FALSE(queue.RunAll(nullptr));
  ASSERT_EQ(log.entries.size(), 2u);
  EXPECT_EQ(log.entries[0].text, "gain: Unknown read only string identifier (wrong object type).");
  EXPECT_EQ(log.entries[1].text, "x: Unknown identifier (object does not exist).");
  // The good pair is connected and has carried its value over, although the run as a whole failed.
  EXPECT_STREQ(target->GetValue(), "a");
  link.Disconnect();
}

TEST(CheckFormulaReferences, MarksEveryNamedObjectAsRequired) {
  CRecordingLog log;
  CSkinModelExposure required;
  // The builder returns a raw pointer, which the test owns; the check below only borrows it.
  std::unique_ptr<Math::TIParametrizedFunction<Math::IBinaryFunction>> surface(
      CreateParametrizedBinaryFunctionFromFormula("gain * curve(x) + x * y"));
  ASSERT_NE(surface, nullptr);
  EXPECT_TRUE(CheckFormulaReferences("FORMULA", surface.get(), required, &log));
  EXPECT_TRUE(required.IsExposed("gain"));
  EXPECT_TRUE(required.IsExposed("curve"));
  // x is an argument of the function, not an object of the model, so nothing is required under
  // that name.
  EXPECT_FALSE(required.IsExposed("x"));
  EXPECT_TRUE(log.entries.empty());
}

TEST(CheckFormulaReferences, AFormulaThatDidNotBuildIsReported) {
  CRecordingLog log;
  CSkinModelExposure required;
  // A null function stands for a formula that could not be built. The type is spelled out because
  // it cannot be deduced from nullptr.
  EXPECT_FALSE(CheckFormulaReferences<Math::IConstant>("ACTION_TRIGGER", nullptr, required, &log));
  ASSERT_EQ(log.entries.size(), 1u);
  EXPECT_EQ(log.entries[0].severity, 0);
  EXPECT_EQ(log.entries[0].text, "ACTION_TRIGGER: cannot create object (invalid formula)");
  EXPECT_TRUE(required.IsEmpty());
  // The log is optional: without one the answer is still false, only unreported.
  EXPECT_FALSE(CheckFormulaReferences<Math::IConstant>("f", nullptr, required, nullptr));
}

TEST(FormulaVariableSetters, AFormulaFollowsTheObjectItsVariableNames) {
  SLinkedModel m;
  DataModel::Objects::CFormulaParam formula(CreateParametrizedConstantFromFormula("2*a + 1"));
  using TConnect = TConnectByRefWithIdCommand<DataModel::Objects::CFormulaParam, DataModel::IConstCaptureParam>;
  // With null as the last argument the id doubles as the name of the variable, so object "a" feeds
  // the a in the formula.
  m.queue.Add(new TConnect(&m.finder, &formula, &DataModel::Objects::CFormulaParam::ConnectParam, "a", nullptr));
  m.queue.Add(new TConnect(&m.finder, &formula, &DataModel::Objects::CFormulaParam::ConnectParam, "curve", nullptr));
  EXPECT_FALSE(m.queue.RunAll(nullptr));
  ASSERT_EQ(m.log.entries.size(), 1u);
  EXPECT_EQ(m.log.entries[0].text, "curve: Unknown read only parameter identifier (wrong object type).");
  // The failed "curve" command leaves the binding of a alone: 2*1 + 1 = 3, and 2*4 + 1 = 9 after
  // the change.
  EXPECT_EQ(formula.GetValue(), 3.0);
  m.a->SetValue(4);
  EXPECT_EQ(formula.GetValue(), 9.0);

  // Rebound under the same variable name (the key): the first source no
  // longer moves it.
  m.queue.Add(new TConnect(&m.finder, &formula, &DataModel::Objects::CFormulaParam::ConnectParam, "b", "a"));
  // True this time: the commands of the first run, with the failed one among them, are not run
  // again.
  EXPECT_TRUE(m.queue.RunAll(nullptr));
  EXPECT_EQ(formula.GetValue(), 7.0);
  m.a->SetValue(0);
  // Still 7; had "a" stayed connected, its 0 would have given 1.
  EXPECT_EQ(formula.GetValue(), 7.0);
  m.b->SetValue(5);
  EXPECT_EQ(formula.GetValue(), 11.0);
  formula.Disconnect();
}

} // namespace
