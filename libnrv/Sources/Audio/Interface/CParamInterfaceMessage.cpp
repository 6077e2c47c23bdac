/*
 * Appends each field to one buffer in call order. Every write result goes through check, so
 * callers can chain writes without handling errors, and detach hands the bytes over at the end.
 */
#include "Audio/Interface/CParamInterfaceMessage.h"

#include "Core/CDebugLog.h"

namespace nrv {

// Most messages are a command and a few integers: one 256-byte chunk.
CParamInterfaceMessage::CParamInterfaceMessage(const char* command) : mBuffer(256)
{
    check(mBuffer.writeString(CTextString(command)));
}

CParamInterfaceMessage& CParamInterfaceMessage::writeInt(std::int32_t value)
{
    check(mBuffer.writeInt32(value));
    return *this;
}

CParamInterfaceMessage& CParamInterfaceMessage::writeDouble(double value)
{
    check(mBuffer.writeDouble(value));
    return *this;
}

CParamInterfaceMessage& CParamInterfaceMessage::writeString(const CTextString& text)
{
    check(mBuffer.writeString(text));
    return *this;
}

void CParamInterfaceMessage::check(CError* error)
{
    if (!error)
        return;
    // The error is freed right after logging, so a caller must not touch it once check returns.
    logError(error);
    discardError(error);
}

void CParamInterfaceMessage::detach(CByteArray& block)
{
    block.clear();
    mBuffer.detachData(block);
}

} // namespace nrv
