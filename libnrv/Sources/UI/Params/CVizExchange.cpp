/*
 * Takes visualisation data from the audio side to registered displays and tells them when data
 * stops coming. The client's messages reach processVizData and processExportSlotNames through the
 * processor that init hands to the client. processVizData passes due records to deliver, which
 * applies each registration's filters, and parks later ones in a map sorted by time stamp. onFrame
 * ages the registrations and asks for the next batch. The inactivity counters link the two paths:
 * deliver resets them and onFrame advances them.
 */
#include "UI/Params/CVizExchange.h"
#include "Core/CHandlerThunk.h"

#include "Core/CIdleWatch.h"

#include <cmath>

namespace nrv {

namespace {
// A handler's declaration: the anchor line plus its offset.
template <int Offset> constexpr CHandlerSite kHandlerSite{"libnrv/Sources/UI/Params/CVizExchange.h",
                                                          CVizExchange::kVizExchangeHandlersLine + 1 + Offset};
constexpr const char* kSourcePath = "libnrv/Sources/UI/CVizExchange";

// The channel filter counts only for records with a negative slot: an entry with id 3 and
// channelFilter 1 accepts slot 3 on channel 0, while with id and slot both -1 that channel is
// refused. A record of group -1 passes any group filter.
bool matches(const CVizListenerEntry& entry, const CAudioVizData& data)
{
    if (data.slot != entry.id)
        return false;
    if (entry.channelFilter != -1 && entry.channelFilter != data.channel && data.slot < 0)
        return false;
    return entry.groupFilter == -1 || data.group == -1 || entry.groupFilter == data.group;
}
} // namespace

void CVizExchange::registerClass(CClassRecord& record)
{
    registerObjectClass(record);
    // The 0 is attrFps's distance from the line after the anchor in the header, so a declaration
    // inserted between them must change it.
    record.addAttrHandler("fps", &attrHandlerThunk<CVizExchange, &CVizExchange::attrFps, kHandlerSite<0>>);
    record.addEvent("on-timer", [](CObject* o) -> CError* {
        static_cast<CVizExchange*>(o)->onFrame();
        return nullptr;
    });
}

// Frees the parked records and the registration vectors, but not the listeners, which belong to
// their creators.
CVizExchange::~CVizExchange()
{
    dropPending();
    for (auto* e = listeners.first(); e; e = listeners.next(e))
        delete e->value;
}

CError* CVizExchange::init()
{
    if (CError* error = CObject::init())
        return passError(error, kSourcePath, __LINE__, getFullName());
    interfaceClient.init(this, CTextString(), CTextString(), nullptr, CTextString("interface-client"));
    interfaceClient.isRequired = true;
    isActive = true;
    if (CAudioInterfaceClient* c = interfaceClient.getChecked()) {
        // The processor is set before the names are requested, so that it is in place when an
        // answer comes.
        c->setVizProcessor(&processor);
        c->requestExportSlotNames();
    }
    return nullptr;
}

void CVizExchange::unlistenAll()
{
    // The client is resolved and told before the base class drops this object's own connections.
    if (CAudioInterfaceClient* c = interfaceClient.resolve()) {
        c->setVizProcessor(nullptr);
        for (auto* e = listeners.first(); e; e = listeners.next(e))
            for (const CVizListenerEntry& entry : *e->value)
                c->unlistenViz(entry.id);
    }
    CObject::unlistenAll();
}

CError* CVizExchange::attrFps(CAttrValue* value)
{
    double v = 0.0;
    // A missing, non-numeric, infinite, zero or negative rate becomes 0, which makes no timer and
    // leaves an existing one as it is.
    fps = value && value->toReal(v) && std::isfinite(v) && v > 0.0 ? v : 0.0;
    double timeout = getAttrDouble(CTextString("inactive-timeout"));
    // Written as a negation so that NaN also falls back to 0.5.
    if (!(timeout >= 0.01))
        timeout = 0.5;
    const double frames = std::ceil(timeout * fps);
    // Rounded up, so 0.5 s at 25 fps gives 13 frames. The cap keeps the conversion to a 32-bit
    // integer within range.
    inactiveFrames = frames < 1.0e9 ? std::int32_t(frames) : 1000000000;
    // The frame clock: a timer of its own from the run-time template
    // "timer-tag" names, made at the first rate and retuned after; without
    // the attribute whoever owns the exchange calls onFrame.
    const CTextString timerTag = getAttrText(CTextString("timer-tag"));
    if (timerTag.empty() || !(fps > 0.0))
        return nullptr;
    if (timer) {
        if (CError* error = timer->setAttrDouble(CTextString("fps"), fps))
            return passError(error, kSourcePath, __LINE__, getFullName());
        return nullptr;
    }
    if (!hasTemplate(timerTag))
        return addError(nullptr, kSourcePath, __LINE__, getFullName(),
                        CTextString("@nrvstr_CObject_createChild_NoTemplate Run-time template '%1' does not exist."),
                        timerTag);
    CAttrMap args;
    args.obtain(CTextString("fps"))->value.setReal(fps);
    CObject* child = nullptr;
    if (CError* error = createChild(child, timerTag, CTextString("timer"), true, &args, nullptr))
        return passError(error, kSourcePath, __LINE__, getFullName());
    timer = child;
    // The connection is made once, together with the child; later rates return above and only
    // retune it.
    listenObject(child->getFullName(), CTextString("tick"), CTextString("on-timer"));
    return nullptr;
}

void CVizExchange::onFrame()
{
    if (isActive) {
        for (auto* e = listeners.first(); e; e = listeners.next(e)) {
            for (CVizListenerEntry& entry : *e->value) {
                if (entry.framesSinceData != inactiveFrames)
                    ++entry.framesSinceData;
                // The flag limits the call to one per silent spell, since the counter rests at the
                // limit and would match again on the next frame.
                if (entry.framesSinceData == inactiveFrames && !entry.isInactive) {
                    entry.isInactive = true;
                    entry.listener->onVizInactive(entry);
                }
            }
        }
    }
    // The request goes out even while isActive is false; that flag stops only the counting.
    if (CAudioInterfaceClient* c = interfaceClient.resolve())
        c->requestVizData(fps);
}

void CVizExchange::dropPending()
{
    for (auto* e = pending.first(); e; e = pending.next(e)) {
        for (Pending& p : *e->value)
            delete p.data;
        delete e->value;
    }
    pending.clear();
    pendingObjects = 0;
}

// Tells every registration, even one already inactive. Setting the flag keeps onFrame from
// repeating the call until new data arrives.
void CVizExchange::clearViz()
{
    dropPending();
    for (auto* e = listeners.first(); e; e = listeners.next(e))
        for (CVizListenerEntry& entry : *e->value) {
            entry.isInactive = true;
            entry.listener->onVizInactive(entry);
        }
}

void CVizExchange::deliver(const CTextString& name, const CAudioVizData& data)
{
    auto* e = listeners.find(name);
    if (!e)
        return;
    // Listeners are called while the vector is being walked, so a callback must not add or remove
    // registrations under this name.
    for (CVizListenerEntry& entry : *e->value) {
        if (!matches(entry, data))
            continue;
        entry.framesSinceData = 0;
        entry.isInactive = false;
        // Data from the audio side: a display has something new to show.
        CIdleWatch::noteActivity();
        entry.listener->onVizData(name, data, 0);
    }
}

CError* CVizExchange::processVizData(CInputStream& stream)
{
    double now = 0.0;
    if (CError* error = stream.readDouble(now))
        return passError(error, kSourcePath, __LINE__, getFullName());
    // Due data first, in stamp order and arrival order within a stamp.
    while (auto* e = pending.first()) {
        if (!(e->key <= now))
            break;
        std::vector<Pending>* list = e->value;
        // The key is copied and the vector pointer kept because the map entry is erased before its
        // records are delivered.
        const double key = e->key;
        pending.erase(key);
        for (Pending& p : *list) {
            deliver(p.name, *p.data);
            delete p.data;
            --pendingObjects;
        }
        delete list;
    }
    // Data stamped too far ahead (a clock that jumped back) expires.
    std::vector<double> expired;
    // Keys are collected first and erased afterwards, so the map doesn't change during the walk.
    for (auto* e = pending.first(); e; e = pending.next(e)) {
        if (!(e->key > now + kMaxAhead))
            continue;
        for (Pending& p : *e->value) {
            delete p.data;
            --pendingObjects;
        }
        delete e->value;
        expired.push_back(e->key);
    }
    for (double key : expired)
        pending.erase(key);
    for (;;) {
        std::uint32_t count = 0;
        if (CError* error = stream.readUInt32(count))
            return passError(error, kSourcePath, __LINE__, getFullName());
        if (count == 0)
            return nullptr;
        CTextString name;
        if (CError* error = stream.readString(name))
            return passError(error, kSourcePath, __LINE__, getFullName());
        for (std::uint32_t i = 0; i < count; ++i) {
            CAudioVizData* data = nullptr;
            if (CError* error = CAudioVizData::readRecord(stream, data))
                return passError(error, kSourcePath, __LINE__, getFullName());
            if (!data)
                continue; // an unknown kind
            // A NaN stamp is delivered at once, as it has no place in a map sorted by time. When
            // the store is full, the new record is dropped and the parked ones stay.
            if (now >= data->time || std::isnan(data->time)) {
                deliver(name, *data);
                delete data;
            } else if (data->time > now + kMaxAhead || pendingObjects >= kMaxPending) {
                delete data;
            } else {
                auto* slot = pending.obtain(data->time);
                if (!slot->value)
                    slot->value = new std::vector<Pending>;
                slot->value->push_back({name, data});
                ++pendingObjects;
            }
        }
    }
}

// Each message replaces the whole table. A repeated index keeps its last name, and an empty list
// still sends the notification.
CError* CVizExchange::processExportSlotNames(CInputStream& stream)
{
    std::uint32_t count = 0;
    if (CError* error = stream.readUInt32(count))
        return passError(error, kSourcePath, __LINE__, getFullName());
    slotNames.clear();
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t index = 0;
        CTextString name;
        if (CError* error = stream.readUInt32(index))
            return passError(error, kSourcePath, __LINE__, getFullName());
        if (CError* error = stream.readString(name))
            return passError(error, kSourcePath, __LINE__, getFullName());
        slotNames.obtain(std::int32_t(index))->value = name;
    }
    return notify(CTextString("export-slot-names-changed"));
}

// Only records the registration and sends nothing to the client. Adding the same listener twice
// gives two entries, each with its own filters and counter. The listener must be removed before it
// is destroyed.
void CVizExchange::addListener(const CTextString& name, CVizListener* listener, std::int32_t id,
                               std::int32_t channelFilter, std::int32_t groupFilter)
{
    auto* e = listeners.obtain(name);
    if (!e->value)
        e->value = new std::vector<CVizListenerEntry>;
    CVizListenerEntry entry;
    entry.id = id;
    entry.channelFilter = channelFilter;
    entry.groupFilter = groupFilter;
    entry.listener = listener;
    e->value->push_back(entry);
}

// Removes the listener's entries under every name; an emptied vector stays in the map for later
// registrations.
void CVizExchange::removeListener(CVizListener* listener)
{
    for (auto* e = listeners.first(); e; e = listeners.next(e))
        std::erase_if(*e->value, [&](const CVizListenerEntry& x) { return x.listener == listener; });
}

} // namespace nrv
