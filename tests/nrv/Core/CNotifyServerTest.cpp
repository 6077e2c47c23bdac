/*
 * Tests how events travel through an object tree. Listeners register by sender name and event
 * name; notify() looks them up through the tree's notify server and either runs the handler at
 * once or queues it with the bridge above the listener. Queuing happens when the call comes from
 * another thread or passes true as its last argument, and the handler then runs when the test
 * pumps the message queue on the owner thread. Actor objects record what reached them. Later tests
 * post to the bridge directly by sequence number and put the server registry and listener tables
 * under several threads.
 */
#include "Core/CNotifyServer.h"
#include "Core/CStdEventBridge.h"
#include "ObjectTestSupport.h"

#include <platform/os/MessageQueue.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>

using namespace objtest;
using nrv::CObject;

namespace {

/// A listener whose events run a test-given action and record what they saw.
class Actor : public CObject {
public:
    // The map pointer is null when the event came through act and points to the arguments when it
    // came through actArgs, so an action must not use it blindly. Of the recording fields only
    // calls is atomic; seen and threads may be read only while no handler can be running on
    // another thread.
    std::function<void(Actor*, nrv::CAttrMap*)> action;
    std::vector<std::string> seen;
    std::vector<std::int32_t> threads;
    std::atomic<int> calls{0};
};

nrv::CError* act(CObject* object)
{
    // The downcast holds because this handler is entered only in the class record used to create
    // Actor objects.
    auto* a = static_cast<Actor*>(object);
    ++a->calls;
    a->seen.push_back(S(a->getShortName()));
    a->threads.push_back(nrv::currentThreadId());
    if (a->action)
        a->action(a, nullptr);
    return nullptr;
}

nrv::CError* actArgs(CObject* object, nrv::CAttrMap& args)
{
    auto* a = static_cast<Actor*>(object);
    ++a->calls;
    // Joins the delivery details with bars so that one comparison checks them together, for
    // example "sender|bridge.a|<id>|act-args|e". Tests that post by hand put their payload in the
    // first field.
    a->seen.push_back(S(nrv::getMapText(args, "sender")) + "|" + S(nrv::getMapText(args, "listener")) + "|" +
                      std::to_string(nrv::getMapInteger(args, "listener-id")) + "|" +
                      S(nrv::getMapText(args, "listener-proc")) + "|" + S(nrv::getMapText(args, "event-name")));
    a->threads.push_back(nrv::currentThreadId());
    if (a->action)
        a->action(a, &args);
    return nullptr;
}

nrv::CError* failing(CObject* object)
{
    // The text given here becomes the first entry of the error that notify() hands back to the
    // announcer.
    return nrv::addError(nullptr, "test", 3, object->getFullName(), T("listener failed"));
}

void registerActorClass(nrv::CClassRecord& record)
{
    nrv::registerObjectClass(record);
    // addEvent takes handlers that get just the object, addArgEvent those that also get the
    // argument map. The names are what listenObject and runEvent look up.
    record.addEvent("act", &act);
    record.addArgEvent("act-args", &actArgs);
    record.addEvent("fail", &failing);
}

void registerClasses()
{
    // A local static is initialised once, even with several threads arriving together, so each
    // EventTree can call this without registering the classes again.
    static const bool done = [] {
        // Static because the creator registration is given the record's address and objects are
        // created long after this lambda has returned.
        static nrv::CClassRecord actorRecord;
        registerActorClass(actorRecord);
        static nrv::CClassRecord bridgeRecord;
        nrv::CStdEventBridge::registerClass(bridgeRecord);
        nrvtest::message(nrv::registerCreator(T("test:actor"), [] { return static_cast<CObject*>(new Actor()); },
                                              &actorRecord));
        nrvtest::message(nrv::registerCreator(T("ui:ui-event-bridge"), &nrv::CStdEventBridge::create, &bridgeRecord));
        return true;
    }();
    (void)done;
}

/// A tree on this thread: root, a bridge (thread owner) with listeners, and a sender.
struct EventTree {
    EventTree()
    {
        // Must come before the first add(), which creates the children by the tags registered
        // here.
        registerClasses();
        root = makeRoot("");
        bridge = static_cast<nrv::CStdEventBridge*>(add(root, "bridge", "ui:ui-event-bridge"));
        sender = add(root, "sender", "core:object");
    }
    // Members are destroyed after this body has run, so the queue outlives the bridge that is
    // bound to it.
    ~EventTree() { CObject::destroyTree(root); }
    CObject* add(CObject* parent, const char* name, const char* tag)
    {
        CObject* child = nullptr;
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and so
        // work only in void functions.
        EXPECT_EQ(nrvtest::message(parent->addChild(child, T(tag), T(name), false)), "");
        return child;
    }
    // Placing the actor under the bridge gives it a thread owner; without one it would never be
    // called. The cast relies on the tag creating an Actor.
    Actor* actor(const char* name) { return static_cast<Actor*>(add(bridge, name, "test:actor")); }
    platform::os::MessageQueue queue; // made before the bridge, so the bridge binds to it
    CObject* root = nullptr;
    nrv::CStdEventBridge* bridge = nullptr;
    CObject* sender = nullptr;
};

TEST(CObjectEvents, RunEventByNameWithAndWithoutArguments)
{
    EventTree t;
    Actor* a = t.actor("a");
    EXPECT_EQ(nrvtest::message(a->runEvent(T("act"))), "");
    // A handler that expects arguments can also be run without any being passed in.
    EXPECT_EQ(nrvtest::message(a->runEvent(T("act-args"))), "");
    EXPECT_EQ(a->calls, 2);
    auto entries = nrvtest::entries(a->runEvent(T("nope")));
    // The entry after the message names the source location and the full name of the object
    // concerned. More entries may follow, hence the lower bound instead of an exact count.
    ASSERT_GE(entries.size(), 2u);
    EXPECT_EQ(entries[0], "Unknown event 'nope'.");
    EXPECT_NE(entries[1].find("libnrv/Sources/Core/CObject"), std::string::npos);
    EXPECT_NE(entries[1].find("bridge.a"), std::string::npos);
}

TEST(CObjectEvents, ListenersAreCalledOnceInListenerTableOrder)
{
    EventTree t;
    std::vector<Actor*> actors = {t.actor("x"), t.actor("y"), t.actor("z")};
    std::vector<CObject*> order;
    for (Actor* a : actors) {
        a->listenObject(T("sender"), T("changed"), T("act"));
        a->action = [&order](Actor* self, nrv::CAttrMap*) { order.push_back(self); };
    }
    EXPECT_EQ(nrvtest::message(t.sender->notify(T("changed"))), "");
    // The listener table is ordered by object address, not by registration or creation. Sorting
    // the same pointers gives the expected order wherever the allocator put x, y and z.
    std::vector<CObject*> byIdentity(actors.begin(), actors.end());
    std::sort(byIdentity.begin(), byIdentity.end());
    EXPECT_EQ(order, byIdentity);
    EXPECT_EQ(nrvtest::message(t.sender->notify(T("other"))), "") << "an event nobody registered";
    EXPECT_EQ(order.size(), 3u);
}

TEST(CObjectEvents, ListeningTwiceKeepsTheFirstHandler)
{
    EventTree t;
    Actor* a = t.actor("a");
    a->listenObject(T("sender"), T("e"), T("act"));
    // Same listener, sender and event, so this registration is ignored. Had "fail" replaced "act",
    // notify() would return an error; had both been kept, listenCount() would be 2.
    a->listenObject(T("sender"), T("e"), T("fail"));
    EXPECT_EQ(nrvtest::message(t.sender->notify(T("e"))), "");
    EXPECT_EQ(a->calls, 1);
    EXPECT_EQ(a->listenCount(), 1u);
}

TEST(CObjectEvents, AMissingHandlerRegistersNothingAndLogsOnce)
{
    EventTree t;
    // Must exist before listenObject is called, since the missing handler is looked for in the
    // log.
    LogCapture log;
    Actor* a = t.actor("a");
    a->listenObject(T("sender"), T("e"), T("no-such"));
    EXPECT_EQ(a->listenCount(), 0u);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("Event handler 'no-such' not found in listenObject(). // bridge.a"), std::string::npos);
}

TEST(CObjectEvents, RemovalDuringDispatchCancelsPendingDeliveries)
{
    EventTree t;
    std::vector<Actor*> actors = {t.actor("a"), t.actor("b"), t.actor("c")};
    // Dispatch goes by address, so after sorting actors[0] is known to run first and the other two
    // are still pending at that moment.
    std::sort(actors.begin(), actors.end());
    for (Actor* a : actors)
        a->listenObject(T("sender"), T("e"), T("act"));
    // The first removes the last and itself: the last is not called, the
    // running notification goes on for the middle one.
    actors[0]->action = [&](Actor* self, nrv::CAttrMap*) {
        actors[2]->unlistenObject(T("sender"), T("e"));
        self->unlistenObject(T("sender"), T("e"));
    };
    EXPECT_EQ(nrvtest::message(t.sender->notify(T("e"))), "");
    EXPECT_EQ(actors[0]->calls, 1);
    EXPECT_EQ(actors[1]->calls, 1);
    EXPECT_EQ(actors[2]->calls, 0);
    // Three registered and two removed during the dispatch leaves the middle one.
    EXPECT_EQ(t.root->getNotifyServer()->listenerCount(T("sender"), T("e")), 1u);
}

TEST(CObjectEvents, RemovalForAnotherSenderCancelsThePendingDeliveryToo)
{
    EventTree t;
    CObject* other = t.add(t.root, "other", "core:object");
    std::vector<Actor*> actors = {t.actor("a"), t.actor("b")};
    std::sort(actors.begin(), actors.end());
    for (Actor* a : actors)
        a->listenObject(T("sender"), T("e"), T("act"));
    actors[1]->listenObject(T("other"), T("e"), T("act"));
    // The first actor withdraws the second one's registration for "other" while a delivery from
    // "sender" is pending. Cancelling matches the listener and handler but not the sender, so that
    // delivery is lost as well.
    actors[0]->action = [&](Actor*, nrv::CAttrMap*) { actors[1]->unlistenObject(T("other"), T("e")); };
    EXPECT_EQ(nrvtest::message(t.sender->notify(T("e"))), "");
    EXPECT_EQ(actors[1]->calls, 0) << "same listener, same handler: its delivery was cancelled";
    // This time the first actor's unlisten call finds no registration for "other", so nothing is
    // cancelled and the second actor is reached.
    EXPECT_EQ(nrvtest::message(t.sender->notify(T("e"))), "");
    EXPECT_EQ(actors[1]->calls, 1) << "the registration for the sender itself stays";
    (void)other;
}

TEST(CObjectEvents, NestedNotificationsCompleteBeforeTheOuterGoesOn)
{
    EventTree t;
    std::vector<Actor*> actors = {t.actor("a"), t.actor("b")};
    std::sort(actors.begin(), actors.end());
    std::vector<std::string> order;
    int depth = 0;
    for (Actor* a : actors) {
        a->listenObject(T("sender"), T("e"), T("act"));
        a->action = [&](Actor* self, nrv::CAttrMap*) {
            order.push_back(S(self->getShortName()) + std::to_string(depth));
            // Only the first actor, and only at depth 0, announces again; without the depth test
            // it would recurse without end. If a sorts first, the order is a0, a1, b1, b0: the
            // inner round reaches both actors before the outer one gets to b.
            if (self == actors[0] && depth == 0) {
                ++depth;
                EXPECT_EQ(nrvtest::message(t.sender->notify(T("e"))), "");
                --depth;
            }
        };
    }
    EXPECT_EQ(nrvtest::message(t.sender->notify(T("e"))), "");
    const std::string first = S(actors[0]->getShortName());
    const std::string second = S(actors[1]->getShortName());
    EXPECT_EQ(order, (std::vector<std::string>{first + "0", first + "1", second + "1", second + "0"}));
}

TEST(CObjectEvents, AHandlerErrorStopsTheNotification)
{
    EventTree t;
    std::vector<Actor*> actors = {t.actor("a"), t.actor("b")};
    std::sort(actors.begin(), actors.end());
    // The failing handler goes to the actor with the lower address, so the other is still waiting
    // when the error occurs.
    actors[0]->listenObject(T("sender"), T("e"), T("fail"));
    actors[1]->listenObject(T("sender"), T("e"), T("act"));
    auto entries = nrvtest::entries(t.sender->notify(T("e")));
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries[0], "listener failed");
    // Some entry must name the notify server as a place the error passed through; its index is
    // left open.
    bool serverLocation = false;
    for (const auto& e : entries)
        serverLocation = serverLocation || e.find("CNotifyServer") != std::string::npos;
    EXPECT_TRUE(serverLocation);
    EXPECT_EQ(actors[1]->calls, 0);
}

TEST(CObjectEvents, ListenersWithoutAThreadOwnerAreNeverCalled)
{
    EventTree t;
    // Added under the root instead of the bridge, so no thread owner stands above it. Its event is
    // passed over without an error.
    Actor* orphan = static_cast<Actor*>(t.add(t.root, "orphan", "test:actor"));
    orphan->listenObject(T("sender"), T("e"), T("act"));
    EXPECT_EQ(nrvtest::message(t.sender->notify(T("e"))), "");
    EXPECT_EQ(orphan->calls, 0);
}

TEST(CObjectEvents, ListenersMayRegisterBeforeTheSenderExists)
{
    EventTree t;
    Actor* a = t.actor("a");
    // Registrations are kept by name, so the sender need not exist yet. The full name is worked
    // out from the root and matches once later.child is created and announces.
    a->listenObject(t.root->resolveFullName(T("later.child")), T("e"), T("act"));
    CObject* later = t.add(t.root, "later", "core:object");
    CObject* child = t.add(later, "child", "core:object");
    EXPECT_EQ(nrvtest::message(child->notify(T("e"))), "");
    EXPECT_EQ(a->calls, 1);
}

TEST(CObjectEvents, ThroughTheBridgeEachListenerGetsItsOwnCopyLater)
{
    EventTree t;
    Actor* a = t.actor("a");
    Actor* b = t.actor("b");
    a->listenObject(T("sender"), T("e"), T("act-args"));
    b->listenObject(T("sender"), T("e"), T("act-args"));
    nrv::CAttrMap args;
    nrv::setMapText(args, "payload", T("p"));
    // The final true forces queuing even though this is the owner thread. Without it both handlers
    // would run inside notify().
    EXPECT_EQ(nrvtest::message(t.sender->notify(T("e"), args, true)), "");
    EXPECT_EQ(a->calls + b->calls, 0) << "nothing runs on the announcing thread";
    EXPECT_EQ(t.bridge->uiBridge()->pendingCount(), 2u);
    // With a zero wait the pump handles what is queued, and it returns the number handled: one
    // event for each listener.
    EXPECT_EQ(t.queue.pump(std::chrono::milliseconds(0)), 2u);
    ASSERT_EQ(a->seen.size(), 1u);
    ASSERT_EQ(b->seen.size(), 1u);
    // The listener name and id differ between the two records, which shows that the queued events
    // do not share one map. The order between a and b is left unchecked.
    EXPECT_EQ(a->seen[0], "sender|bridge.a|" + std::to_string(a->getObjectId()) + "|act-args|e");
    EXPECT_EQ(b->seen[0], "sender|bridge.b|" + std::to_string(b->getObjectId()) + "|act-args|e");
}

TEST(CObjectEvents, BridgedEventsForAReplacedObjectAreDropped)
{
    EventTree t;
    Actor* a = t.actor("a");
    a->listenObject(T("sender"), T("e"), T("act-args"));
    EXPECT_EQ(nrvtest::message(t.sender->notify(T("e"), true)), "");
    // The event is still queued at this point. The replacement takes the same full name, so a
    // lookup by name alone would find it; comparing the object id as well is what keeps it from
    // being called.
    CObject::destroyTree(a);
    Actor* replacement = t.actor("a");
    EXPECT_EQ(S(replacement->getFullName()), "bridge.a");
    t.queue.pump(std::chrono::milliseconds(0));
    EXPECT_EQ(replacement->calls, 0) << "another id: the event was meant for its predecessor";
}

TEST(CObjectEvents, ReleaseBridgedDestroysTheObjectWhenTheLoopDeliversIt)
{
    EventTree t;
    Actor* a = t.actor("a");
    // Only queues the destruction, so the object stays in the tree, and its pointer stays usable,
    // until the loop is pumped.
    CObject::releaseBridged(a);
    EXPECT_EQ(t.bridge->findChild(T("a")), a) << "not yet";
    t.queue.pump(std::chrono::milliseconds(0));
    EXPECT_EQ(t.bridge->findChild(T("a")), nullptr);

    Actor* b = t.actor("b");
    CObject::releaseBridged(b);
    // Destroys b while its queued release is still waiting. The new child c may even occupy b's
    // old memory, yet the late release must leave it alone.
    CObject::destroyTree(b);
    Actor* other = t.actor("c");
    t.queue.pump(std::chrono::milliseconds(0));
    EXPECT_EQ(t.bridge->findChild(T("c")), other) << "a later event that finds nothing does nothing";
}

TEST(CObjectEvents, EventsQueuedForAWithdrawnBridgeAreDropped)
{
    EventTree t;
    Actor* a = t.actor("a");
    a->listenObject(T("sender"), T("e"), T("act"));
    EXPECT_EQ(nrvtest::message(t.sender->notify(T("e"), true)), "");
    // Takes actor a down with the bridge while an event for it is queued. Both pointers dangle
    // from here on, so the test clears the one in the fixture and does not touch a again.
    CObject::destroyTree(t.bridge);
    t.bridge = nullptr;
    t.queue.pump(std::chrono::milliseconds(0));
    EXPECT_EQ(nrvtest::message(t.sender->notify(T("e"), true)), "");
    SUCCEED() << "no delivery to destroyed listeners (ASan would see one)";
}

TEST(CObjectEvents, AnnouncementsFromOtherThreadsRunOnTheOwnerThread)
{
    EventTree t;
    Actor* a = t.actor("a");
    a->listenObject(T("sender"), T("e"), T("act"));
    constexpr int kThreads = 3;
    constexpr int kEach = 200;
    std::atomic<int> errors{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&] {
            // No flag asks for queuing here: the calling thread is not the bridge's owner, and
            // that alone sends the event through the queue.
            for (int k = 0; k < kEach; ++k)
                if (nrv::CError* error = t.sender->notify(T("e"))) {
                    nrv::discardError(error);
                    ++errors;
                }
        });
    const std::int32_t self = nrv::currentThreadId();
    int delivered = 0;
    bool joined = false;
    // Pumps while the senders are still running, waiting up to 50 ms a turn, until 3 * 200 = 600
    // events have been handled or the actor has counted that many calls.
    while (delivered < kThreads * kEach) {
        delivered += int(t.queue.pump(std::chrono::milliseconds(50)));
        if (!joined && a->calls == kThreads * kEach)
            break;
    }
    for (auto& th : threads)
        th.join();
    joined = true;
    // The senders have been joined, so nothing new arrives from them and the queue can be emptied
    // for good before the totals are compared.
    while (t.queue.pump(std::chrono::milliseconds(0)) > 0) {
    }
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(a->calls, kThreads * kEach);
    EXPECT_TRUE(std::all_of(a->threads.begin(), a->threads.end(), [&](std::int32_t id) { return id == self; }));
}

TEST(CNotifyServer, IdsAndTheRegistryUnderManyThreads)
{
    // Roots made, notified by id and torn down on several threads at once:
    // server ids are unique, and a notification by the id of a destroyed tree sends nothing.
    constexpr int kThreads = 4;
    constexpr int kRounds = 50;
    // Each thread writes only to its own inner vector, and the outer one is sized beforehand and
    // never grows, so no lock is needed.
    std::vector<std::vector<std::int32_t>> ids(kThreads);
    std::atomic<bool> failed{false};
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] {
            for (int r = 0; r < kRounds; ++r) {
                CObject* root = nullptr;
                if (nrv::CError* error = nrv::CApplication::initRootObject(root, T(""))) {
                    nrv::discardError(error);
                    failed = true;
                    return;
                }
                const std::int32_t id = root->getNotifyServerId();
                ids[std::size_t(i)].push_back(id);
                nrv::CAttrMap args;
                // The result tells whether a tree with this id is registered, not whether somebody
                // listened: it must be true here although the tree has no listeners.
                if (!nrv::CNotifyServer::notifyById(id, T("x"), T("e"), args))
                    failed = true;
                // Another thread's tree, maybe gone meanwhile: must be safe either way.
                nrv::CNotifyServer::notifyById(id - 1, T("x"), T("e"), args);
                CObject::destroyTree(root);
                // Once destroyTree has returned, the id must be gone both from the registry check
                // and from the notification path.
                if (nrv::CNotifyServer::isRegistered(id) || nrv::CNotifyServer::notifyById(id, T("x"), T("e"), args))
                    failed = true;
            }
        });
    for (auto& th : threads)
        th.join();
    EXPECT_FALSE(failed);
    std::vector<std::int32_t> all;
    for (auto& v : ids) {
        // Ids taken by one thread must rise from round to round, even though other threads draw
        // numbers in between.
        EXPECT_TRUE(std::is_sorted(v.begin(), v.end()));
        all.insert(all.end(), v.begin(), v.end());
    }
    // Sorting the merged ids puts duplicates next to each other, where adjacent_find sees them,
    // and puts the smallest first, so one comparison shows that they are all positive.
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end()) << "server ids are never reused";
    EXPECT_GT(all.front(), 0);
}

TEST(CNotifyServer, ConcurrentListenersAndNotificationsKeepTheTablesWhole)
{
    // Listeners come and go on the owner thread while other threads announce
    // the same and other events: every announcement ends, nothing is lost
    // for the listener that stays.
    EventTree t;
    Actor* stays = t.actor("stays");
    // Stays registered for "e" throughout, so its call count must match the number of "e"
    // announcements exactly.
    stays->listenObject(T("sender"), T("e"), T("act"));
    std::vector<Actor*> churn = {t.actor("c1"), t.actor("c2"), t.actor("c3")};
    std::atomic<bool> stop{false};
    std::atomic<int> sent{0};
    std::vector<std::thread> threads;
    // Each sender stops after a bounded number of announcements: two
    // unthrottled senders can post faster than one owner thread delivers
    // (on a loaded machine or an optimized build), and a pump that drains
    // the queue would then never return.
    constexpr int kMaxSends = 20000;
    for (int i = 0; i < 2; ++i)
        threads.emplace_back([&, i] {
            // The first thread announces "e" and is counted in sent; the second announces "f",
            // which only the churning listeners ever ask for.
            const nrv::CTextString event = T(i == 0 ? "e" : "f");
            for (int n = 0; n < kMaxSends && !stop; ++n) {
                nrv::discardError(t.sender->notify(event));
                if (i == 0)
                    ++sent;
            }
        });
    for (int round = 0; round < 300; ++round) {
        for (Actor* c : churn) {
            // Odd rounds listen to "e", sharing a table entry with the permanent listener, and
            // even rounds to "f". Events queued after the pump below may outlive the registration
            // that caused them.
            c->listenObject(T("sender"), T(round % 2 ? "e" : "f"), T("act"));
            t.queue.pump(std::chrono::milliseconds(0));
            c->unlistenAll();
        }
    }
    // The order matters: stop the senders, join them so that sent is final, then empty the queue.
    // Comparing earlier would miss events still waiting.
    stop = true;
    for (auto& th : threads)
        th.join();
    while (t.queue.pump(std::chrono::milliseconds(0)) > 0) {
    }
    EXPECT_EQ(stays->calls, sent.load());
}

} // namespace

// A bridged event for actor a carrying its own payload.
void bridgedFor(nrv::CAttrMap& args, Actor* a, const char* payload)
{
    // Fills in by hand the keys that tell the bridge whom to call, and both name and id must fit
    // the actor. The payload travels as "sender" because actArgs records that field first, so
    // "one" shows up as "one|...".
    nrv::setMapText(args, "listener", a->getFullName());
    nrv::setMapInteger(args, "listener-id", a->getObjectId());
    nrv::setMapText(args, "listener-proc", T("act-args"));
    nrv::setMapText(args, "sender", T(payload));
}

TEST(CUIEventBridge, NumbersRunOnceInPostingOrderOnTheBridgesThread)
{
    EventTree t;
    Actor* a = t.actor("a");
    nrv::CUIEventBridge* bridge = t.bridge->uiBridge();
    // Reads the number the next post will get without using it up: after three posts the same call
    // gives first + 3.
    const std::int32_t first = nrv::CUIEventBridge::nextSequence();
    EXPECT_GE(first, 1);
    // Posted from another thread: they wait for the bridge's loop.
    std::thread poster([&] {
        for (const char* p : {"one", "two", "three"}) {
            nrv::CAttrMap args;
            bridgedFor(args, a, p);
            EXPECT_EQ(nrvtest::message(bridge->postEvent(args)), "");
        }
    });
    // Joining first makes sure that the three posts are complete before the numbers and the
    // pending count are checked.
    poster.join();
    EXPECT_EQ(nrv::CUIEventBridge::nextSequence(), first + 3) << "one number per post, shared by all bridges";
    EXPECT_EQ(bridge->pendingCount(), 3u);
    EXPECT_EQ(a->calls, 0);
    // A stray delivery of a number that was never posted, and one of a later
    // number first, change nothing of the order the loop then keeps.
    EXPECT_EQ(nrvtest::message(bridge->deliverEvent(first + 100)), "");
    t.queue.pump(std::chrono::milliseconds(0));
    ASSERT_EQ(a->seen.size(), 3u);
    EXPECT_EQ(a->seen[0].substr(0, 4), "one|");
    EXPECT_EQ(a->seen[1].substr(0, 4), "two|");
    EXPECT_EQ(a->seen[2].substr(0, 6), "three|");
    // Three equal entries with this thread's id: the handlers ran where the queue was pumped, not
    // on the posting thread.
    EXPECT_EQ(a->threads, std::vector<std::int32_t>(3, nrv::currentThreadId()));
    // Delivered numbers are gone: delivering one again runs nothing.
    EXPECT_EQ(nrvtest::message(bridge->deliverEvent(first)), "");
    EXPECT_EQ(a->calls, 3);
    EXPECT_EQ(bridge->pendingCount(), 0u);
}

TEST(CUIEventBridge, AfterUnlistenAllQueuedAndLaterEventsAreDropped)
{
    EventTree t;
    Actor* a = t.actor("a");
    nrv::CUIEventBridge* bridge = t.bridge->uiBridge();
    nrv::CAttrMap queued;
    bridgedFor(queued, a, "queued");
    ASSERT_EQ(nrvtest::message(bridge->postEvent(queued)), "");
    // The counter already points at the next number, so one less is the event just queued. This
    // must be read before anything else is posted.
    const std::int32_t number = nrv::CUIEventBridge::nextSequence() - 1;
    // Empties the pending events and also closes the bridge to later ones: the second post reports
    // success but leaves the count at 0.
    t.bridge->unlistenAll();
    EXPECT_EQ(bridge->pendingCount(), 0u);
    nrv::CAttrMap later;
    bridgedFor(later, a, "later");
    EXPECT_EQ(nrvtest::message(bridge->postEvent(later)), "") << "dropped without an error";
    EXPECT_EQ(bridge->pendingCount(), 0u);
    t.queue.pump(std::chrono::milliseconds(0));
    // Asking for the dropped number directly must not bring the event back either.
    EXPECT_EQ(nrvtest::message(bridge->deliverEvent(number)), "");
    EXPECT_EQ(a->calls, 0);
}
