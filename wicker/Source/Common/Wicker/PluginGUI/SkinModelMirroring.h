#pragma once
// A model's objects entered into a skin model under dotted names (the
// source model's name, ".", the object's name), directly or through
// cross-thread proxies, the persistent values of a description watched, and
// the objects taken out again.

#include "Wicker/AppEngine/ISkinModel.h"
#include "Wicker/Core/ICommand.h"
#include "Wicker/DataModel/IConstObjectInfo.h"

namespace Wicker::AppEngine {

/// The full name of an object of source: "<source name>.<id>", or the id
/// alone when the source has no name.
std::string MirroredName(const ISkinModel& source, const char* id);

/// Every object of source whose full name the exposure exposes (a null
/// exposure: every one) entered into target under its full name, still
/// owned by source, so both models belong to one thread. False when an add
/// failed (a name already in target); the walk goes on after it.
bool MirrorObjects(ISkinModel& target, ISkinModel& source, const ISkinModelExposure* exposure);

/// MirrorObjects, but a name the excluding exposure (may be null) exposes
/// is left out as well.
bool MirrorNamedObjects(ISkinModel& target, ISkinModel& source, const ISkinModelExposure* exposure,
                        const ISkinModelExposure* excluding);

/// source's objects entered into target as proxies that carry every call to
/// source's thread (its invoker) and deliver their events on target's (its
/// invoker; none: they arrive when target asks). Each object gets one proxy
/// of the first value face it offers (surface, curve, custom property,
/// parameter, string; the writable face before the read-only one), owned by
/// target; an object with none is skipped. When source has a name that the
/// exposure exposes, target also gets, under that name, a dynamic object
/// whose named-objects factory makes such proxies of source's objects by
/// name. False when a proxy's add failed; false, with nothing entered, when
/// source has no invoker (nothing could reach its thread). Runs on target's
/// thread while source's set of objects stays as it is; source outlives
/// target's objects.
bool MirrorObjectsThroughProxies(ISkinModel& target, ISkinModel& source, ISkinModelExposure* exposure);

/// Every persistent value of info's metadata tree (the descriptions of its
/// entries included, however deep) runs first and second (either may be
/// null) each time it changes, for as long as target lives: the metadata's
/// change events and the listeners are owned by target. Nothing without
/// metadata or with both callbacks null. The events are asked of the
/// metadata's factory with target's invoker, so the callbacks run on
/// target's thread (at once when the change is made there, else posted);
/// without an invoker they run on the changing thread.
void WatchPersistentValues(ISkinModel& target, const DataModel::IConstObjectInfo& info, Core::ICommand* first,
                           Core::ICommand* second);

/// The names of item's objects removed from parent.
void RemoveMirroredObjects(ISkinModel& parent, ISkinModel& item);

} // namespace Wicker::AppEngine
