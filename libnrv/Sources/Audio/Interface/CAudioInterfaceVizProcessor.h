#pragma once
// The user interface's consumer of visual-data messages. Called on the
// user-interface thread while the client runs a base message; the reader
// stands behind the command name.
#include "Audio/Interface/CParamInterfaceMessage.h"
#include "Core/CAttrValue.h"

namespace nrv {

class CAudioInterfaceVizProcessor : public CCheckedObject {
public:
    virtual ~CAudioInterfaceVizProcessor() = default;
    virtual void startViz(CAttrMap& args) = 0;
    virtual void stopViz(CAttrMap& args) = 0;
    virtual void clearViz(CAttrMap& args) = 0;
    virtual CError* processVizData(CParamInterfaceReader& reader, CAttrMap& args) = 0;
    virtual CError* processExportSlotNames(CParamInterfaceReader& reader, CAttrMap& args) = 0;
};

} // namespace nrv
