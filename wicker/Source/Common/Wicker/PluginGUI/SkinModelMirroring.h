#pragma once
// A model's objects entered into a skin model under dotted names (the
// source model's name, ".", the object's name), and taken out again.

#include "Wicker/AppEngine/ISkinModel.h"

namespace Wicker::AppEngine {

/// The full name of an object of source: "<source name>.<id>", or the id
/// alone when the source has no name.
std::string MirroredName(const ISkinModel& source, const char* id);

/// Every object of source whose full name the exposure exposes (a null
/// exposure: every one) entered into target under its full name, still
/// owned by source, so both models belong to one thread. False when an add
/// failed (a name already in target); the walk goes on after it.
bool MirrorObjects(ISkinModel& target, ISkinModel& source, const ISkinModelExposure* exposure);

/// The names of item's objects removed from parent.
void RemoveMirroredObjects(ISkinModel& parent, ISkinModel& item);

} // namespace Wicker::AppEngine
