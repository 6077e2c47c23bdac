#pragma once
// What the creator registry keeps per class: the attribute-handler table and
// the event table. Filled once by the class's registration function (base
// class first, so an entry of the class replaces its base's entry of the same
// name) before the record is first handed out (CApplication::findCreator);
// read-only afterwards, so any thread may read it.
#include "Core/CAttrValue.h"
#include "Core/CSortedMap.h"
#include "Core/CTextString.h"

namespace nrv {

class CError;
class CObject;

/// One event of a class: a plain or an argument-taking handler, chosen by the flag.
struct CEventEntry {
    CError* (*plain)(CObject* object) = nullptr;
    CError* (*withArgs)(CObject* object, CAttrMap& args) = nullptr;
    bool takesArgs = false;
};

using CEventTable = CSortedMap<CTextString, CEventEntry>;

class CClassRecord : public CCheckedObject {
public:
    CSortedMap<CTextString, CAttrHandler> attrHandlers;
    CEventTable events;

    void addAttrHandler(const char* name, CAttrHandler handler) { attrHandlers.obtain(CTextString(name))->value = handler; }
    void addEvent(const char* name, CError* (*handler)(CObject*))
    {
        events.obtain(CTextString(name))->value = CEventEntry{handler, nullptr, false};
    }
    void addArgEvent(const char* name, CError* (*handler)(CObject*, CAttrMap&))
    {
        events.obtain(CTextString(name))->value = CEventEntry{nullptr, handler, true};
    }
};

/// Fills a class record (base class first).
using CRegisterFunction = void (*)(CClassRecord& record);
/// Makes a new default-constructed object of a class.
using CCreatorFunction = CObject* (*)();

/// The registration of CObject itself: the event "release-child-bridged".
void registerObjectClass(CClassRecord& record);
/// The process-wide record of CObject, registered on first use.
CClassRecord& objectClassRecord();

} // namespace nrv
