#pragma once
// What a view area reports to its view: the new total and clip rectangles
// after a layout pass, and the request to measure its content. Every view is
// the handler of its own area.
#include "Core/CError.h"
#include "Core/CTextString.h"
#include "UI/ViewArea/CRealRect.h"

namespace nrv {

class CViewAreaUpdateHandler : public CCheckedObject {
public:
    CViewAreaUpdateHandler() = default;
    virtual ~CViewAreaUpdateHandler() = default;

    /// Called with an area's new rectangles (two all-zero ones for an area
    /// that is not shown). An error stops the layout pass. The base writes
    /// 'handleViewAreaUpdate "<name>" Total=<total> Clip=<clip or no>' to the
    /// debug log when debug is set.
    virtual CError* handleViewAreaUpdate(const CRealRect& total, const CRealRect& clip);
    /// Measures the content and sets the compact size; the base does nothing.
    virtual CError* updateCompactSize();

    /// The view's "debug" attribute: turns on the base report's log line.
    bool debug = false;
    /// The view's full name, used only in the log.
    CTextString name;
};

} // namespace nrv
