#pragma once
// The last shared view class before CView: no fields and no operations of
// its own; view classes that need no window link could stop here.
#include "UI/Views/CViewBaseCtlEvents.h"

namespace nrv {

class CViewBase : public CViewBaseCtlEvents {};

} // namespace nrv
