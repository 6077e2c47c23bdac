#pragma once
// A writable stream with a position; both bases virtual (see CPosInputStream).
#include "Core/COutputStream.h"
#include "Core/CPosStream.h"

namespace nrv {

class CPosOutputStream : public virtual COutputStream, public virtual CPosStream {
public:
    ~CPosOutputStream() override = default;
};

} // namespace nrv
