/*
 * Drives a CSkinModel through its public calls with recording fakes that count pauses,
 * disconnects, creations and destructions, so its treatment of its objects can be read from
 * outside. Most cases build an SModel, add objects, then call DisconnectAll, Clear or RemoveObject
 * and compare the counters. The last argument of the add calls for parameters, pausables and
 * disconnectables says whether the model owns the object, so fakes on the stack are added with
 * false. Disconnecting and destroying are separate steps: DisconnectAll severs the objects and
 * Clear destroys the owned ones, and the script engine case checks the counters between the two.
 */
#include "Wicker/AppEngine/CSkinModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "SkinModelTestObjects.h"
#include "Wicker/DataModel/Objects/CCaptureCustomProperty.h"
#include "Wicker/DataModel/Objects/ICustomPropertyInit.h"

using namespace Wicker;
using namespace Wicker::AppEngine;
using namespace Wicker::AppEngine::Testing;

namespace {

// The log stands before the model because the model is given its address. Members are destroyed in
// reverse order, so the log still exists while the model is torn down.
struct SModel {
  CRecordingLog log;
  CSkinModel model{nullptr, nullptr, nullptr, &log};
  // Looks in the main dictionary only; persistent and exposed objects are kept in dictionaries of
  // their own.
  bool Has(const char* id) const { return model.GetObjects().FindObject(id) != nullptr; }
};

TEST(CSkinModel, StartsDisabledAndPausesAPausableAtOnce) {
  SModel m;
  EXPECT_FALSE(m.model.IsEnabled());
  CRecordingPausable pausable;
  m.model.AddPausable(&pausable, false);
  // One call straight after the add: the model is still disabled, so it brings the newcomer into
  // line with its own state instead of waiting for the next SetEnabled.
  ASSERT_EQ(pausable.calls.size(), 1u);
  EXPECT_EQ(pausable.calls[0], "pause");
  m.model.SetEnabled(true);
  EXPECT_EQ(pausable.calls.back(), "resume");
  m.model.DisconnectAll();
  EXPECT_EQ(pausable.calls.back(), "disconnect");
  // Forgotten after DisconnectAll: enabling again reaches nothing.
  const std::size_t calls = pausable.calls.size();
  m.model.SetEnabled(true);
  EXPECT_EQ(pausable.calls.size(), calls);
}

TEST(CSkinModel, AnOwnedDuplicateIsRefusedWithoutSubObjectsAndDestroyedAtClear) {
  SModel m;
  int destroyed = 0;
  // Adding a parameter also registers ids derived from it, such as "gain.max". The counter goes
  // into the parameter so that its destruction can be seen from here.
  ASSERT_TRUE(m.model.AddParam("gain", MakeParam("Gain", 0, 10, 5, &destroyed), nullptr, true));
  EXPECT_TRUE(m.Has("gain.max"));
  // Taking "gain.max" out first makes the next add observable: had the refused call gone on to its
  // sub-objects, this id would be back.
  m.model.RemoveObject("gain.max");
  EXPECT_FALSE(m.model.AddParam("gain", MakeParam("Gain", 0, 10, 5, &destroyed), nullptr, true));
  ASSERT_FALSE(m.log.entries.empty());
  EXPECT_EQ(m.log.entries.back().severity, 0);
  EXPECT_EQ(m.log.entries.back().text, "'gain' : this object identifier already exists, use another identifier.");
  // The refused add made no sub-object: the removed one stays missing.
  EXPECT_FALSE(m.Has("gain.max"));
  // The refused parameter is not deleted on the spot. The model took ownership with the call, so
  // both parameters live until Clear, and the count goes from 0 straight to 2.
  EXPECT_EQ(destroyed, 0);
  m.model.Clear();
  EXPECT_EQ(destroyed, 2);
  EXPECT_FALSE(m.Has("gain"));
}

TEST(CSkinModel, AFilterDecidesWhichIdsAreRegistered) {
  SModel m;
  // Only the event is wanted ("gain.value_changed" recorded in a
  // CSkinModelExposure would record "gain" as its prefix too).
  struct COnly : ISkinModelExposure {
    // The model only has to ask this filter, so recording and copying ids can stay empty.
    void AddId(const char*) override {}
    bool IsExposed(const char* id) const override { return std::string(id) == "gain.value_changed"; }
    void CopyTo(ISkinModelExposure&, const char*, const char*) const override {}
  } only;
  // An id held back by the filter is no failure: the call returns true although "gain" itself is
  // not registered. Only a duplicate makes it false, as in the case above.
  EXPECT_TRUE(m.model.AddParam("gain", MakeParam("Gain", 0, 1, 0), &only, true));
  EXPECT_FALSE(m.Has("gain"));
  EXPECT_FALSE(m.Has("gain.info"));
  EXPECT_FALSE(m.Has("gain.max"));
  ASSERT_TRUE(m.Has("gain.value_changed"));
  EXPECT_NE(Runtime::GetInterface<Core::IEventProvider>(m.model.GetObjects().FindObject("gain.value_changed")),
            nullptr);
}

TEST(CSkinModel, RemoveObjectOfAnUnknownIdChangesNothing) {
  SModel m;
  m.model.AddParam("gain", MakeParam("Gain", 0, 1, 0), nullptr, true);
  // The same id goes into all three dictionaries, so that the one successful RemoveObject below
  // can be seen to empty each of them.
  m.model.AddPersistentObject("gain", nullptr, true);
  m.model.AddExposedObject("gain", nullptr);
  // An unknown id and a null id both answer false and leave the three entries in place.
  EXPECT_FALSE(m.model.RemoveObject("nothing"));
  EXPECT_FALSE(m.model.RemoveObject(nullptr));
  EXPECT_TRUE(m.Has("gain"));
  EXPECT_NE(m.model.GetPersistentObjects().FindObject("gain"), nullptr);
  EXPECT_NE(m.model.GetExposedObjects().FindObject("gain"), nullptr);
  EXPECT_TRUE(m.model.RemoveObject("gain"));
  EXPECT_FALSE(m.Has("gain"));
  EXPECT_EQ(m.model.GetPersistentObjects().FindObject("gain"), nullptr);
  EXPECT_EQ(m.model.GetExposedObjects().FindObject("gain"), nullptr);
}

TEST(CSkinModel, TheScriptEngineIsMadeOnceOnRequestAndAnewAfterClear) {
  SModel m;
  CRecordingEngineFactory factory;
  EXPECT_EQ(m.model.GetOrCreateScriptEngine(), nullptr);
  // The setter returns the factory it replaces, null the first time, and makes no engine itself:
  // created is still 0 until an engine is requested.
  EXPECT_EQ(m.model.SetScriptEngineFactory(&factory), nullptr);
  EXPECT_EQ(m.model.GetScriptEngine(), nullptr);
  EXPECT_EQ(factory.created, 0);
  IAppScriptEngine* first = m.model.GetOrCreateScriptEngine();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(m.model.GetOrCreateScriptEngine(), first);
  EXPECT_EQ(m.model.GetScriptEngine(), first);
  EXPECT_EQ(factory.created, 1);

  CRecordingEngineFactory other;
  // Changing the factory does not touch a living engine. The first one keeps being returned and
  // the new factory is not asked.
  EXPECT_EQ(m.model.SetScriptEngineFactory(&other), &factory);
  EXPECT_EQ(m.model.GetOrCreateScriptEngine(), first);
  EXPECT_EQ(other.created, 0);
  // The first factory is put back so that the engine made after Clear is counted here too, giving
  // 1 + 1 = 2.
  EXPECT_EQ(m.model.SetScriptEngineFactory(&factory), &other);

  m.model.DisconnectAll();
  // DisconnectAll reaches the engine once but leaves it alive; it is destroyed by Clear.
  EXPECT_EQ(factory.last->disconnects, 1);
  EXPECT_EQ(factory.destroyed, 0);
  m.model.Clear();
  EXPECT_EQ(factory.destroyed, 1);
  EXPECT_EQ(m.model.GetScriptEngine(), nullptr);
  // Clear drops the engine but keeps the factory, so the next request can make a new one without
  // setting it again.
  ASSERT_NE(m.model.GetOrCreateScriptEngine(), nullptr);
  EXPECT_EQ(factory.created, 2);
}

TEST(CSkinModel, RemoveDisconnectableDropsEveryOccurrence) {
  SModel m;
  CRecordingDisconnect twice;
  CRecordingDisconnect kept;
  // The doubled entry stands on both sides of the other one. A removal that stopped at the first
  // match would leave one disconnect on "twice", and one that took a neighbour would leave none on
  // "kept".
  m.model.AddDisconnectable(&twice, false);
  m.model.AddDisconnectable(&kept, false);
  m.model.AddDisconnectable(&twice, false);
  m.model.RemoveDisconnectable(&twice);
  m.model.DisconnectAll();
  EXPECT_EQ(twice.disconnects, 0);
  EXPECT_EQ(kept.disconnects, 1);
}

TEST(CSkinModel, DroppedAdditionsGoWhateverTheOrderAndOthersStay) {
  // Three stretches, each a disconnectable listed twice, an owned pausable
  // and an owned value; dropped middle, newest, oldest.
  SModel m;
  // Mark of the untouched model, compared at the end to show that dropping every stretch brings
  // the lists back to where they began.
  const SModelListsMark empty = m.model.MarkLists();
  int destroyed = 0;
  CRecordingDisconnect links[3];
  std::vector<SModelAdditions> stretches;
  for (CRecordingDisconnect& link : links) {
    // The mark has to be taken before the additions, since GetAddedSince reports what was added
    // after it.
    const SModelListsMark mark = m.model.MarkLists();
    m.model.AddDisconnectable(&link, false);
    m.model.AddDisconnectable(&link, false);
    m.model.AddPausable(new CRecordingPausable, true);
    // The parameter has no id, yet it is still recorded as owned. Together with the pausable it
    // makes the two owned entries of each stretch.
    m.model.AddParam(nullptr, MakeParam("Gain", 0, 1, 0, &destroyed), nullptr, true);
    stretches.push_back(m.model.GetAddedSince(mark));
    EXPECT_EQ(stretches.back().disconnectables.size(), 2u);
    EXPECT_EQ(stretches.back().owned.size(), 2u);
  }
  const int order[] = {1, 2, 0};
  for (int step = 0; step < 3; ++step) {
    m.model.DropAdditions(stretches[static_cast<std::size_t>(order[step])]);
    // Each stretch holds one counted parameter, so the count goes 1, 2, 3 and shows that the
    // stretches not yet dropped kept theirs.
    EXPECT_EQ(destroyed, step + 1);
    for (int k = 0; k < 3; ++k) {
      // The first step + 1 entries of order are the stretches dropped so far. At step 1 these are
      // 1 and 2, so links 1 and 2 have two disconnects each, one per listing, while link 0 still
      // has none.
      const bool gone = std::find(order, order + step + 1, k) != order + step + 1;
      EXPECT_EQ(links[k].disconnects, gone ? 2 : 0) << "step " << step << ", stretch " << k;
    }
    // Two owned entries remain for each stretch not yet dropped: 4, then 2, then 0.
    EXPECT_EQ(m.model.MarkLists().owned, static_cast<std::size_t>(2 * (2 - step)));
  }
  EXPECT_EQ(m.model.MarkLists(), empty);
  // Dropped again, or after a Clear took the entries: nothing happens.
  m.model.DropAdditions(stretches[0]);
  EXPECT_EQ(destroyed, 3);
}

TEST(CSkinModel, ClearIsHarmlessOnAnEmptyModelAndTwice) {
  SModel m;
  m.model.Clear();
  m.model.Clear();
  int destroyed = 0;
  m.model.AddParam("gain", MakeParam("Gain", 0, 1, 0, &destroyed), nullptr, true);
  // The required ids are emptied by Clear, while the name set on the next line survives it.
  m.model.GetRequiredObjects().AddId("gain");
  m.model.SetName("skin");
  m.model.Clear();
  m.model.Clear();
  // The second Clear finds nothing left to destroy, so the parameter is counted once.
  EXPECT_EQ(destroyed, 1);
  EXPECT_FALSE(m.model.GetRequiredObjects().IsExposed("gain"));
  EXPECT_STREQ(m.model.GetName(), "skin");
}

TEST(CSkinModel, OwnedListsDestroyTheirObjectsAndPlainOnesDoNot) {
  int destroyed = 0;
  // Made outside the inner scope because it is added unowned: it has to outlive the model, and the
  // test deletes it itself.
  auto* param = MakeParam("Gain", 0, 1, 0, &destroyed);
  {
    // The block ends the model's life without a call to Clear, so its destructor alone has to free
    // what it owns.
    SModel m;
    m.model.AddParam("kept", param, nullptr, false);
    m.model.AddParam("owned", MakeParam("Gain", 0, 1, 0, &destroyed), nullptr, true);
    m.model.AddPausable(new CRecordingPausable, true);
    m.model.AddDisconnectable(new CRecordingDisconnect, true);
  }
  // Only the two parameters carry the counter. "owned" went with the model, and "kept" is alive
  // until the delete below.
  EXPECT_EQ(destroyed, 1);
  delete param;
}

TEST(CSkinModel, EventProvidersAndExposedObjects) {
  SModel m;
  Core::CEventProvider event;
  EXPECT_TRUE(m.model.AddEventProvider("tick", &event, nullptr, false));
  EXPECT_FALSE(m.model.AddEventProvider("tick", &event, nullptr, false));
  // The registered object may be a wrapper, so the provider is reached by asking for its
  // interface, which gives back the very event that was added.
  EXPECT_EQ(Runtime::GetInterface<Core::IEventProvider>(m.model.GetObjects().FindObject("tick")), &event);
  EXPECT_TRUE(m.model.AddEventProvider("owned", new Core::CEventProvider, nullptr, true));

  // Exposing and persisting work on ids already in the main dictionary; an id that is not there is
  // refused.
  EXPECT_FALSE(m.model.AddExposedObject("missing", nullptr));
  EXPECT_TRUE(m.model.AddExposedObject("tick", nullptr));
  // A duplicate in the exposed dictionary is refused silently.
  EXPECT_TRUE(m.model.AddExposedObject("tick", nullptr));
  EXPECT_FALSE(m.model.AddPersistentObject("missing", nullptr, true));
  EXPECT_TRUE(m.model.AddPersistentObject("tick", nullptr, true));
  // A repeated persistent add answers false, whereas the repeated exposed add above answers true.
  EXPECT_FALSE(m.model.AddPersistentObject("tick", nullptr, true));
}

TEST(CSkinModel, WrappersAndActionsAreDisconnectedWithTheModel) {
  SModel m;
  auto* action = new DataModel::Objects::CAction(nullptr, false);
  action->GetWritableInfo().SetName("Reset");
  ASSERT_TRUE(m.model.AddAction("reset", static_cast<DataModel::Objects::IConstActionWrapper*>(action), nullptr, true));
  // An action brings its own set of sub-objects: it has "running" and "name" but no
  // "value_changed", which a parameter does have.
  EXPECT_TRUE(m.Has("reset.running"));
  EXPECT_TRUE(m.Has("reset.name"));
  EXPECT_FALSE(m.Has("reset.value_changed"));
  // Declared after m and therefore destroyed before it. By then DisconnectAll has made the action
  // let go of it.
  CCounter ran;
  action->SetCommand(&ran, false);
  m.model.DisconnectAll();
  // Disconnect dropped the command: running the action does nothing.
  action->Execute();
  EXPECT_EQ(ran.count, 0);
}

/// A parameter presented as a timer-refreshed proxy, recording the calls.
class CRecordingProxy : public DataModel::Objects::CCaptureParam, public virtual DataModel::ICaptureParamTimerProxy {
public:
  void Update() override { calls.push_back("update"); }
  void EnableUpdates(bool on) override { calls.push_back(on ? "on" : "off"); }
  void SetRefreshTime(int ms) override { refresh = ms; }
  int GetRefreshTime() const override { return refresh; }
  std::vector<std::string> calls;
  int refresh = 100;
};

TEST(CSkinModel, ProxiesAreRefreshedOnEnableAndTimerProxiesShowTheirPeriod) {
  SModel m;
  auto* timed = new CRecordingProxy;
  auto* plain = new CRecordingProxy;
  // The pointer type given to AddParam decides how a proxy is presented. Both objects are of the
  // same class, but the one passed as a timer proxy offers Core::IRefreshTime under its id, and
  // the one passed as a plain proxy does not.
  ASSERT_TRUE(m.model.AddParam("timed", static_cast<DataModel::ICaptureParamTimerProxy*>(timed), nullptr, true));
  ASSERT_TRUE(m.model.AddParam("plain", static_cast<DataModel::ICaptureParamProxy*>(plain), nullptr, true));
  auto* refresh = Runtime::GetInterface<Core::IRefreshTime>(m.model.GetObjects().FindObject("timed"));
  ASSERT_NE(refresh, nullptr);
  // Set through the interface found on the registered object, the period arrives in the proxy
  // itself.
  refresh->SetRefreshTime(40);
  EXPECT_EQ(timed->refresh, 40);
  EXPECT_EQ(Runtime::GetInterface<Core::IRefreshTime>(m.model.GetObjects().FindObject("plain")), nullptr);
  m.model.SetEnabled(true);
  EXPECT_TRUE(m.model.EnableProxyUpdates(false));
  // SetEnabled(true) left "update" and EnableProxyUpdates(false) left "off". Comparing the whole
  // list also shows that enabling the model sends no "on" by itself.
  EXPECT_EQ(timed->calls, std::vector<std::string>({"update", "off"}));
  EXPECT_EQ(plain->calls, std::vector<std::string>({"update", "off"}));
  // A proxy under a refused id joins no list.
  auto* refused = new CRecordingProxy;
  EXPECT_FALSE(m.model.AddParam("plain", static_cast<DataModel::ICaptureParamProxy*>(refused), nullptr, true));
  m.model.EnableProxyUpdates(true);
  // The refused proxy can still be read here, because a refused owned object lives until the model
  // is cleared.
  EXPECT_TRUE(refused->calls.empty());
  // With no proxies the switch is still answered true.
  m.model.DisconnectAll();
  EXPECT_TRUE(m.model.EnableProxyUpdates(true));
}

} // namespace

namespace {

/// Counts the initialisers it makes; they do nothing.
class CCountingInitFactory : public DataModel::Objects::ICustomPropertyInitFactory {
public:
  class CInit : public DataModel::Objects::ICustomPropertyInit {
  public:
    void Connect(const DataModel::Objects::IConstCustomPropertyInfo*) override {}
    void Execute(DataModel::Objects::IDynamicPropertyValue*) override {}
  };
  DataModel::Objects::ICustomPropertyInit* CreateInit() override {
    // Counts the requests for an initialiser, whether or not it is ever run.
    ++made;
    return new CInit;
  }
  int made = 0;
};

} // namespace

TEST(CSkinModel, ACustomPropertyTakesItsInitialisersFromTheModelsFactory) {
  CSkinModel model{nullptr, nullptr, nullptr, nullptr};
  CCountingInitFactory factory;
  EXPECT_EQ(model.SetCustomPropertyInitFactory(&factory), nullptr);
  EXPECT_EQ(model.GetCustomPropertyInitFactory(), &factory);
  ASSERT_TRUE(model.AddCustomProperty(
      "take", static_cast<DataModel::ICaptureCustomProperty*>(new DataModel::Objects::CCaptureCustomProperty), nullptr,
      true));
  // The one its file loader prepares loaded values with.
  EXPECT_EQ(factory.made, 1);
  // Setting null hands back the previous factory and leaves the model without one, so the next
  // property is added with nothing to ask and the count stays at 1.
  EXPECT_EQ(model.SetCustomPropertyInitFactory(nullptr), &factory);
  ASSERT_TRUE(model.AddCustomProperty(
      "plain", static_cast<DataModel::ICaptureCustomProperty*>(new DataModel::Objects::CCaptureCustomProperty), nullptr,
      true));
  EXPECT_EQ(factory.made, 1) << "a property added without a factory makes none";
  // The factory is declared after the model and is destroyed before it, so the properties are
  // given up here while it still exists.
  model.Clear();
}
