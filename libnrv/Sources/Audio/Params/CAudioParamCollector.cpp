/*
 * Moves parameter changes from the side that makes them to the audio side, and keeps the
 * parameters, aliases and change sections. A change enters pendingList through pushAudioChange or
 * takePendingChanges, a take moves the whole list out, and applyPendingList writes it into the
 * audio values. tryReturnAppliedList then brings the list back through appliedList, and the next
 * push or batch frees it. The two lists and pendingWaiting share the exchange lock, the section
 * counters and queued notifications share changeLock, and the parameter map and aliases share
 * mainLock.
 */
#include "Audio/Params/CAudioParamCollector.h"

#include "Audio/Params/CAudioEnv.h"

namespace nrv {
namespace {

constexpr const char* kSourcePath = "libnrv/Sources/Audio/CAudioParamCollector";

} // namespace

CAudioParamCollector::~CAudioParamCollector()
{
    // No lock is taken here, so no other thread may still be using the collector.
    destroySharedParams();
    delete queued;
    delete pendingList;
    for (CAudioParamAllocNode* block : nodeBlocks)
        delete[] block;
    // The map owns the arrays, one per prefix length; the registries listed in them are not
    // deleted here.
    for (auto* e = registriesByLength.first(); e; e = registriesByLength.next(e))
        delete e->value;
    // Parameters go before the map is cleared, because each one's name points at the key in its
    // map entry.
    for (auto* e = params.first(); e; e = params.next(e))
        delete e->value;
    params.clear();
}

CError* CAudioParamCollector::init()
{
    if (CError* error = CObject::init())
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    const CTextString attr("env");
    const CTextString path = getAttrText(attr);
    if (path.empty())
        return addError(nullptr, kSourcePath, __LINE__, getFullName(),
                        CTextString("Object name attribute '%1' cannot be empty."), attr);
    CObject* object = findObject(path);
    const CTextString resolved = resolveFullName(path);
    if (!object)
        return addError(nullptr, kSourcePath, __LINE__, getFullName(),
                        CTextString("Name attribute '%1' refers to a non-existent object '%2' ('%3')"), attr, path,
                        resolved);
    // A failed cast leaves env null; the collector then works with its own exchange lock and
    // counts as not running.
    env = dynamic_cast<CAudioEnv*>(object);
    if (!env)
        return addError(nullptr, kSourcePath, __LINE__, getFullName(),
                        CTextString("Name attribute '%1' refers to object '%2' ('%3') of incompatible type."), attr,
                        path, resolved);
    // The reset expects no open section: leaving one entered before it would take a counter to -1.
    CCriticalSectionLock guard(changeLock);
    paramSections = 0;
    registrySections = 0;
    return nullptr;
}

CAudioParam* CAudioParamCollector::obtainParam(const CTextString& name)
{
    CCriticalSectionLock guard(mainLock);
    auto* entry = params.obtain(name);
    // A null value marks an entry that obtain has just made, so the parameter is created once per
    // name, under the lock.
    if (!entry->value) {
        entry->value = new CAudioParam;
        entry->value->collector = this;
        // The parameter borrows the key, so the entry must stay in the map, at the same address,
        // as long as the parameter lives.
        entry->value->name = &entry->key;
        // Before binding nothing is offered here, since bindRegistries offers the parameters that
        // exist by then.
        if (registriesBound)
            offerParam(entry->value, entry->key);
    }
    return entry->value;
}

CAudioParam* CAudioParamCollector::findParam(const CTextString& name)
{
    CTextString current(name);
    {
        // The block releases the lock before obtainParam takes it again; current is a copy, so
        // later alias changes do not disturb it.
        CCriticalSectionLock guard(mainLock);
        // With a -> b and b -> c, two passes reach c and the third finds no entry. The cycle a ->
        // b, b -> a also ends after three passes, at b.
        for (std::uint32_t steps = 0; steps <= aliases.size(); ++steps) {
            auto* e = aliases.find(current);
            if (!e || e->value.target == current)
                break;
            current = e->value.target;
        }
    }
    return obtainParam(current);
}

bool CAudioParamCollector::isAliased(const CTextString& name)
{
    CCriticalSectionLock guard(mainLock);
    auto* e = aliases.find(name);
    // A name mapped to itself counts as not aliased, matching findParam, which stops there.
    return e && !(e->value.target == name);
}

void CAudioParamCollector::addAlias(const CTextString& name, const CTextString& target)
{
    CCriticalSectionLock guard(mainLock);
    auto* e = aliases.obtain(name);
    // A new target replaces the old one for all uses: after x -> a and x -> b, one release still
    // leaves x -> b with one use.
    e->value.target = target;
    ++e->value.uses;
}

void CAudioParamCollector::releaseAlias(const CTextString& name)
{
    CCriticalSectionLock guard(mainLock);
    if (auto* e = aliases.find(name))
        if (--e->value.uses <= 0)
            aliases.erase(e);
}

std::uint32_t CAudioParamCollector::paramCount()
{
    CCriticalSectionLock guard(mainLock);
    return params.size();
}

void CAudioParamCollector::enterChange(bool registryLevel)
{
    CCriticalSectionLock guard(changeLock);
    if (registryLevel)
        ++registrySections;
    else
        ++paramSections;
}

void CAudioParamCollector::leaveChange(bool registryLevel)
{
    for (;;) {
        // The lock is entered and left by hand because it has to be released before the listeners
        // run.
        changeLock.enter();
        // The counts as they would stand without the caller's section, written back only when the
        // caller has nothing to deliver. With two parameter sections open, the first leaver gets 1
        // and returns, and the last gets 0 and delivers. The local hides the map member of the
        // same name.
        const std::int32_t params = paramSections - (registryLevel ? 0 : 1);
        const std::int32_t registries = registrySections - (registryLevel ? 1 : 0);
        if (params > 0 || registries > 0 || !queued || queued->empty()) {
            paramSections = params;
            registrySections = registries;
            changeLock.leave();
            return;
        }
        // The last leaver delivers with its section still counted, so that
        // notifications queued meanwhile wait for the next pass of this loop.
        CSmallArray<Queued, 4>* detached = queued;
        // Detaching the array lets queueNotification start a new one while this one is being
        // walked.
        queued = nullptr;
        // Listeners may open sections and queue more without changeLock held. A section they open
        // and close sees the deliverer's own count above 0, so delivery does not nest.
        changeLock.leave();
        for (const Queued& q : *detached)
            q.listener->onQueuedUpdate(q.value, q.real);
        delete detached;
    }
}

void CAudioParamCollector::queueNotification(CAudioParamQueuedListener* listener, std::int32_t value, double real)
{
    // The listener is held by pointer only and must live until delivery. Something queued with no
    // section open waits until a later section closes.
    CCriticalSectionLock guard(changeLock);
    if (!queued)
        queued = new CSmallArray<Queued, 4>;
    queued->add(Queued{listener, value, real});
}

CCriticalSection& CAudioParamCollector::exchangeLock()
{
    // The lock chosen depends on env, so env has to be settled before two threads start to
    // exchange changes.
    return env ? env->exchangeLock : ownExchangeLock;
}

bool CAudioParamCollector::isRunning() const
{
    return env && env->running;
}

void CAudioParamCollector::pushAudioChange(CAudioParam* param, const CAudioParamChange& change, bool direct)
{
    if (direct) {
        // The allocation nodes hear of a change only if apply returns true.
        if (param->audio.apply(change))
            param->notifyAllocNodes(change);
        return;
    }
    // The copy is made before the lock: the audio thread must never wait
    // for an allocation made under the exchange lock.
    auto* copy = new CAudioParamPendingChange(param, change);
    CAudioParamPendingList applied; // freed after the lock
    {
        CCriticalSectionLock guard(exchangeLock());
        takeAppliedList(applied);
        if (!pendingList)
            pendingList = new CAudioParamPendingList;
        // While running, each change stays an entry of its own. While not running it may merge
        // into a pending one, and the copy is then left over for the delete below.
        if (!isRunning() && pendingList->mergeLast(param, change)) {
            copy->next = nullptr;
        } else {
            pendingList->add(copy);
            // The list owns the entry now; the null makes the delete below do nothing.
            copy = nullptr;
        }
        // Set under the lock, so that the flag and the list change together as seen by a take.
        pendingWaiting.store(true, std::memory_order_release);
    }
    delete copy;
}

void CAudioParamCollector::takePendingChanges(CAudioParamPendingList& batch)
{
    // It must stand before the guard: locals are destroyed in reverse order, so the lock is
    // released before the entries are freed.
    CAudioParamPendingList applied; // freed after the lock
    CCriticalSectionLock guard(exchangeLock());
    takeAppliedList(applied);
    if (!pendingList) {
        pendingList = new CAudioParamPendingList;
        // A fresh list has nothing to merge with, so the batch is moved over whole in either
        // state.
        batch.moveTo(*pendingList);
    } else if (isRunning()) {
        pendingList->append(batch);
    } else {
        pendingList->mergeList(batch);
    }
    pendingWaiting.store(true, std::memory_order_release);
}

void CAudioParamCollector::takePendingList(CAudioParamPendingList& target)
{
    CCriticalSectionLock guard(exchangeLock());
    if (pendingList)
        pendingList->moveTo(target);
    // Relaxed order is enough here, as the lock guards the list itself.
    pendingWaiting.store(false, std::memory_order_relaxed);
}

void CAudioParamCollector::applyPendingChanges(CAudioParamPendingList& list)
{
    applyPendingList(list);
    list.clear();
}

void CAudioParamCollector::applyPendingList(CAudioParamPendingList& list)
{
    // The entries are walked without the exchange lock, so the list must already be detached from
    // pendingList.
    for (auto* p = list.head; p; p = p->next)
        if (p->parameter->audio.applyTaking(p->change, p->data))
            p->parameter->notifyAllocNodes(p->change);
}

bool CAudioParamCollector::tryTakePendingList(CAudioParamPendingList& target)
{
    // Most blocks find nothing waiting: the flag, set under the lock after
    // a change is queued, spares them the lock. A change queued just after
    // the look waits for the next take, as one queued while the lock is
    // held does.
    if (!pendingWaiting.load(std::memory_order_acquire))
        return true;
    CCriticalSection& lock = exchangeLock();
    // On failure the flag stays set, so the next call tries again. A true result does not mean
    // that target received anything.
    if (!lock.tryEnter())
        return false;
    if (pendingList)
        pendingList->moveTo(target);
    pendingWaiting.store(false, std::memory_order_relaxed);
    lock.leave();
    return true;
}

bool CAudioParamCollector::tryReturnAppliedList(CAudioParamPendingList& list)
{
    if (list.empty())
        return true;
    CCriticalSection& lock = exchangeLock();
    if (!lock.tryEnter())
        return false;
    // Appending keeps earlier lists that have not been collected yet; nothing is freed on this
    // thread.
    appliedList.append(list);
    lock.leave();
    return true;
}

void CAudioParamCollector::takeAppliedList(CAudioParamPendingList& target)
{
    if (!appliedList.empty())
        appliedList.moveTo(target);
}

std::uint32_t CAudioParamCollector::pendingCount()
{
    CCriticalSectionLock guard(exchangeLock());
    return pendingList ? pendingList->count() : 0;
}

void CAudioParamCollector::announce(const CAudioParamUpdate& update)
{
    CUpdateRecord record;
    record.sender = &update;
    // The parameter's address is the topic, so listeners must register with the same pointer. The
    // record and update are borrowed and valid only during this call.
    record.topicKey = std::uint64_t(reinterpret_cast<std::uintptr_t>(update.param));
    notifyUpdate(&record);
}

} // namespace nrv
