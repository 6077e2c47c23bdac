// The proxy registry: its entries, exact ids, and proxies built through it
// over objects of a source thread.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <thread>

#include "../Counter.h"
#include "ProxyThreads.h"
#include "Wicker/DataModel/IProxyValueUpdate.h"
#include "Wicker/DataModel/MTProxyRegistry.h"
#include "Wicker/DataModel/Objects/TMTCaptureObject.h"
#include "Wicker/Runtime/CDynamicObject.h"
#include "Wicker/Serialization/CMemDataObject.h"
#include "Wicker/Serialization/IValueSerializable.h"

namespace Wicker::DataModel {
namespace {

using Runtime::TTypeInfo;
using Testing::CCounter;
using Testing::CSourceThread;

// Checks the table that maps interface ids to proxy factories, first by lookup alone and then by
// building, using and destroying proxies over a live source. The fixture puts a parameter, its
// description, its value event and a serialisable object into one dynamic object, and the tests
// ask CreateMTProxy for one interface at a time by id. Changes are made on the source thread, wait
// in a queue for the consumer, and are delivered when the test pumps that queue. Proxies go back
// through DestroyMTProxy with the id they were made by.
const char* const kIds[] = {
    "{0EDF723E-2CF6-4a83-A57A-8BEA35A7C866}", "{A8AA2B66-EB69-4C72-9AC9-37369F16311C}",
    "{99671D9A-E4F3-4fd8-BCCD-6F28E23A6B3F}", "{BAC12AE3-7DDA-424B-A108-5576161281A6}",
    "{1D41C51D-D802-4836-BFC9-14D33EDE6974}", "{F1B8BEA2-6A67-4A55-8861-D6F8FC80CB85}",
    "{30196F3F-B5D5-4571-930A-83D3F0E32D16}", "{38FB6757-9CDB-44F1-AAF0-873477AE0819}",
    "{AED469E0-03FF-49c1-B1C6-EE8EFB1A691B}", "{7DA8231B-9D60-4743-AF67-5D5DF1D40180}",
    "{AAFF14E1-90D5-4e7b-96A5-FB6FE8A42F04}", "{C4A61C8A-65F0-4933-8949-A12FDCE557FD}",
    "{98B642F9-935C-4f63-94FD-66A23E6E11B2}", "{2492DF0E-0252-4F8E-9EBA-88F489CF775E}",
    "{72BCFC64-1048-4321-BA13-3A56808BD2F3}", "{91338A77-B291-40CF-8C1F-05E09722D0B5}",
    "{D6F430BF-27F2-4412-95D9-BFCACAB3FDDD}", "{2224A92F-9E26-465A-910E-FEF1186B5FF1}",
    "{3DBC9638-F75F-40c4-866D-74377031ECC8}", "{EF6F657A-84DA-4B14-B207-16850C0956A4}",
    "{D1F0A0F3-3AD5-4A22-8010-78E0372FD076}", "{953AB8FA-6848-432F-8E73-D4F694BF659F}",
    "{4D6801CB-A793-4C49-ABD4-A1DC158287FA}", "{F72B56FD-F79E-4C90-9E81-D9C03EF13B48}",
    "{DC3A7CEB-F679-4717-9E05-43AA308C0208}",
};

// The count and the walk work together: kIds holds 25 different ids, so finding them all among 25
// entries leaves no room for an unlisted one. A new registry entry needs the number changed here
// and its id added to kIds.
TEST(MTProxyRegistry, HasItsTwentyFiveEntriesUnderExactIds) {
  EXPECT_EQ(GetMTProxyEntryCount(), 25);
  for (const char* id : kIds) {
    SCOPED_TRACE(id);
    const SMTProxyEntry* entry = FindMTProxyEntry(id);
    ASSERT_NE(entry, nullptr);
    EXPECT_STREQ(entry->id, id);
    // The result tells whether the id is known, not whether something was deleted: null with a
    // listed id gives true, while null with an unknown id gives false below.
    EXPECT_TRUE(DestroyMTProxy(nullptr, id)); // null is accepted
    std::string flipped = id;
    // Swaps the case of the letters only, so "4a83" becomes "4A83" while digits, hyphens and
    // braces stay. The lambda takes unsigned char because the cctype functions are undefined for
    // negative values.
    std::transform(flipped.begin(), flipped.end(), flipped.begin(), [](unsigned char c) {
      return static_cast<char>(std::islower(c) ? std::toupper(c) : std::tolower(c));
    });
    // An id without letters would come out unchanged and rightly be found, so it is left out of
    // the case check.
    if (flipped != id) {
      EXPECT_EQ(FindMTProxyEntry(flipped.c_str()), nullptr);
    }
  }
  EXPECT_EQ(FindMTProxyEntry(nullptr), nullptr);
  EXPECT_FALSE(DestroyMTProxy(nullptr, nullptr));
  EXPECT_FALSE(DestroyMTProxy(nullptr, "{00000000-0000-0000-0000-000000000000}"));
}

// Records the thread on which each call arrives, which lets a test tell a call marshalled to the
// source thread from one run in place.
class CValue : public virtual Serialization::IValueSerializable {
public:
  bool DeSerialize(Serialization::IReadDataStream* stream) override {
    reader = std::this_thread::get_id();
    return stream != nullptr;
  }
  bool Serialize(Serialization::IWriteDataStream*) override {
    writer = std::this_thread::get_id();
    return true;
  }
  // A default-constructed id matches no running thread, so a field still equal to
  // std::thread::id() means that its call never arrived.
  std::thread::id reader;
  std::thread::id writer;
};

class Registry : public ::testing::Test {
protected:
  void SetUp() override {
    param.GetEditableInfo().SetMax(1.0);
    param.GetEditableInfo().SetName("Gain");
    object.AddInterfaceOf<ICaptureParam>(&param, false);
    object.AddInterfaceOf<IConstCaptureParam>(&param, false);
    object.AddInterfaceOf<Core::IValueChangedEventProvider>(&param, false);
    object.AddInterfaceOf<IConstObjectInfo>(const_cast<Objects::CParamInfo*>(&param.GetEditableInfo()), false);
    object.AddInterfaceOf<Serialization::IValueSerializable>(&value, false);
    // Run waits for the body, so the id is set before a test body starts.
    thread.Run([&] { sourceThread = std::this_thread::get_id(); });
  }
  // A zero timeout never sleeps; the loop goes on until a pass reports nothing done, which also
  // covers work queued by the work just run.
  void Pump() {
    while (queue.pump(std::chrono::milliseconds(0)) != 0) {
    }
  }
  // Declaration order matters from here on: the invoker points at the queue and the parameter at
  // the lock, so both must be built earlier and destroyed later than their users.
  platform::os::MessageQueue queue;
  System::CQueueThreadInvoker consumer{&queue};
  CSourceThread thread;
  System::CCriticalSection lock;
  Objects::CMTCaptureParam param{&lock};
  CValue value;
  Runtime::CDynamicObject object;
  std::thread::id sourceThread;
};

TEST_F(Registry, BuildsParameterProxiesWithTheFaceAsked) {
  const char* plainId = TTypeInfo<ICaptureParam>::GetId();
  const char* proxyId = TTypeInfo<ICaptureParamProxy>::GetId();
  // The id and the cast must name the same interface, since static_cast checks nothing at run
  // time.
  auto* plain = static_cast<ICaptureParam*>(CreateMTProxy(&object, plainId, &consumer, thread.invoker.get()));
  ASSERT_NE(plain, nullptr);
  EXPECT_NE(plain, static_cast<ICaptureParam*>(&param));
  EXPECT_STREQ(plain->GetInfo()->GetName(), "Gain");
  auto* proxy = static_cast<ICaptureParamProxy*>(CreateMTProxy(&object, proxyId, &consumer, thread.invoker.get()));
  ASSERT_NE(proxy, nullptr);
  {
    // The inner block ends the counter's life before the proxy whose event it listens to is
    // destroyed.
    CCounter changed(proxy->GetValueChangedEvent());
    thread.Run([&] { param.SetValue(0.5); });
    Pump();
    EXPECT_EQ(changed.count, 1);
    EXPECT_EQ(proxy->GetValue(), 0.5);
    proxy->Update(); // nothing pending any more
    EXPECT_EQ(changed.count, 1);
  }
  EXPECT_TRUE(DestroyMTProxy(plain, plainId));
  EXPECT_TRUE(DestroyMTProxy(proxy, proxyId));
  // A source without the interface gives nothing.
  Runtime::CDynamicObject empty;
  EXPECT_EQ(CreateMTProxy(&empty, plainId, &consumer, thread.invoker.get()), nullptr);
}

TEST_F(Registry, DescriptionAndEventProxies) {
  const char* infoId = TTypeInfo<IConstObjectInfo>::GetId();
  auto* info = static_cast<IConstObjectInfo*>(CreateMTProxy(&object, infoId, &consumer, thread.invoker.get()));
  ASSERT_NE(info, nullptr);
  EXPECT_STREQ(info->GetName(), "Gain");
  const char* eventId = TTypeInfo<Core::IValueChangedEventProvider>::GetId();
  auto* events =
      static_cast<Core::IValueChangedEventProvider*>(CreateMTProxy(&object, eventId, &consumer, thread.invoker.get()));
  ASSERT_NE(events, nullptr);
  {
    CCounter infoChanged(info->GetEventProvider());
    CCounter valueChanged(events->GetValueChangedEvent());
    thread.Run([&] {
      // Both changes are made in one hold of the lock that the parameter was built with.
      Core::CScopedLock hold(&lock);
      param.GetEditableInfo().SetName("Level");
      param.SetValue(0.25);
    });
    // Run has already returned, so the changes are complete and a zero here means that their
    // delivery is still queued.
    EXPECT_EQ(infoChanged.count, 0); // delivered on the consumer thread
    Pump();
    EXPECT_EQ(infoChanged.count, 1);
    EXPECT_EQ(valueChanged.count, 1);
    EXPECT_STREQ(info->GetName(), "Level");
  }
  EXPECT_TRUE(DestroyMTProxy(info, infoId));
  EXPECT_TRUE(DestroyMTProxy(events, eventId));
  // Has no expectation of its own: a listener left behind by either destroyed proxy would be
  // called by this change or by the pump after it.
  thread.Run([&] { param.SetValue(0.75); });
  Pump(); // nothing left listening
}

TEST_F(Registry, SerialisationRunsOnTheSourceThread) {
  const char* id = TTypeInfo<Serialization::IValueSerializable>::GetId();
  auto* proxy = static_cast<Serialization::IValueSerializable*>(CreateMTProxy(&object, id, &consumer, thread.invoker.get()));
  ASSERT_NE(proxy, nullptr);
  Serialization::CMemDataObject stream;
  EXPECT_TRUE(proxy->DeSerialize(&stream));
  EXPECT_EQ(value.reader, sourceThread);
  // CValue::Serialize returns true whatever it is given, so the false can only come from the
  // proxy.
  EXPECT_FALSE(proxy->Serialize(nullptr));
  EXPECT_EQ(value.writer, std::thread::id()); // a null stream never reaches the source
  EXPECT_TRUE(proxy->Serialize(&stream));
  EXPECT_EQ(value.writer, sourceThread);
  EXPECT_TRUE(DestroyMTProxy(proxy, id));
}

} // namespace
} // namespace Wicker::DataModel
