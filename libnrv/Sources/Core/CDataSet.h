#pragma once
// Base of data loaded from an embedded resource (or file) by name: image
// sets and fonts implement read.
#include "Core/CError.h"
#include "Core/CInputStream.h"
#include "Core/CTextString.h"

namespace nrv {

class CDataSet : public CCheckedObject {
public:
    virtual ~CDataSet() = default;
    /// Reads the data set from the stream.
    virtual CError* read(CInputStream& stream) = 0;
    /// Opens the resource and reads it.
    CError* loadResource(const CTextString& name);
};

} // namespace nrv
