#pragma once
// A readable stream with a position; both bases virtual so that a class
// reaching CPosStream along two paths holds one.
#include "Core/CInputStream.h"
#include "Core/CPosStream.h"

namespace nrv {

class CPosInputStream : public virtual CInputStream, public virtual CPosStream {
public:
    ~CPosInputStream() override = default;
};

} // namespace nrv
