#pragma once
// The plain functions a class's handler tables hold (CClassRecord): each
// calls one virtual handler operation of the class, so a subclass that
// overrides the operation changes the handler for its own objects without a
// new entry. A thunk never makes an error of its own: it locates the one its
// operation returned at the handler's declaration (the declaring header's
// path and the line) and adds no object name, since runEvent and attribute
// setting add their own location with the object's full name.
//
// A class states where its handlers are declared with an anchor line in its
// header (`static constexpr int kHandlersLine = __LINE__;`) followed by the
// declarations one per line; a handler's line is the anchor plus its offset.
#include "Core/CAttrValue.h"
#include "Core/CError.h"

namespace nrv {

class CObject;

/// The error located at "<header>( <line> )"; null stays null.
inline CError* locateHandlerError(CError* error, const char* header, int line)
{
    return passError(error, header, line);
}

/// Where a handler operation is declared.
struct CHandlerSite {
    const char* header;
    int line;
};

template <typename C, CError* (C::*Handler)(), const CHandlerSite& Site> CError* plainHandlerThunk(CObject* object)
{
    return locateHandlerError((static_cast<C*>(object)->*Handler)(), Site.header, Site.line);
}

template <typename C, CError* (C::*Handler)(CAttrMap&), const CHandlerSite& Site>
CError* argHandlerThunk(CObject* object, CAttrMap& args)
{
    return locateHandlerError((static_cast<C*>(object)->*Handler)(args), Site.header, Site.line);
}

template <typename C, CError* (C::*Handler)(CAttrValue*), const CHandlerSite& Site>
CError* attrHandlerThunk(CObject* object, CAttrValue* value)
{
    return locateHandlerError((static_cast<C*>(object)->*Handler)(value), Site.header, Site.line);
}

} // namespace nrv
