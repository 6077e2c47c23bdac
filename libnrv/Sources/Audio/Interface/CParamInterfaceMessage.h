#pragma once
// One message of the parameter interface: the command name as a stream
// string, then the payload fields (i32 little-endian, flags as i32 0 or 1,
// stream strings, reals as 8-byte doubles, records in their stream forms).
// There is no length, version or checksum: the connector carries the size.
// Built and read by one thread at a time.
#include "Audio/Interface/CParamInterfaceReader.h"
#include "Core/CTextString.h"
#include "Core/CWriteSeqBuffer.h"

namespace nrv {

/// Writer of one outgoing message. A field that fails to write is logged and
/// writing goes on; the message is sent with what was written.
class CParamInterfaceMessage : public CCheckedObject {
public:
    explicit CParamInterfaceMessage(const char* command);
    CParamInterfaceMessage& writeInt(std::int32_t value);
    CParamInterfaceMessage& writeFlag(bool value) { return writeInt(value ? 1 : 0); }
    CParamInterfaceMessage& writeDouble(double value);
    CParamInterfaceMessage& writeString(const CTextString& text);
    /// For records that write themselves (change records, presets, banks).
    COutputStream& stream() { return mBuffer; }
    /// Logs and frees a record's write error (null: nothing).
    void check(CError* error);
    /// Moves the bytes into block (emptied first).
    void detach(CByteArray& block);

private:
    CWriteSeqBuffer mBuffer;
};

} // namespace nrv
