/*
 * Parses one link definition into plain names, ports and ids that the composite's rebuild reads.
 * Both endpoints must be present and well formed, and a bad one stops the load with an error. The
 * state and bypass ids are more lenient: text that is not a number is passed over.
 */
#include "Audio/Process/CAudioProcessLinkDef.h"

#include "Core/CTextStringArray.h"
#include "Core/NumberText.h"

namespace nrv {
namespace {

constexpr const char* kSourcePath = "libnrv/Sources/Audio/CAudioProcessLinkDef";

/// 0 ok, 1 port error, 2 name error.
int parseEndpoint(const CTextString& text, CTextString& name, std::int32_t& port)
{
    // "eq/1" gives name "eq" and port 1, and "eq" alone gives port 0. "eq/x" and "eq/-1" are port
    // errors, "/2" is a name error. The port is checked first, so on a port error the name is left
    // as it was.
    const int slash = text.find("/");
    port = 0;
    if (slash < 0) {
        name = text;
    } else {
        bool ok = false;
        const std::int32_t value = parseInt(text.mid(slash + 1), &ok);
        if (!ok || value < 0)
            return 1;
        port = value;
        name = text.mid(0, slash);
    }
    return name.empty() ? 2 : 0;
}

} // namespace

CError* CAudioProcessLinkDef::init()
{
    if (CError* error = CObject::init())
        return passError(error, kSourcePath, __LINE__, getFullName());
    const CTextString src = getAttrText(CTextString("src"));
    if (src.empty())
        return addError(nullptr, kSourcePath, __LINE__, getFullName(),
                        CTextString("@nrvstr_CAudioProcessLinkDef_init_NoSrc No 'src' attribute defined."));
    const CTextString dst = getAttrText(CTextString("dst"));
    if (dst.empty())
        return addError(nullptr, kSourcePath, __LINE__, getFullName(),
                        CTextString("@nrvstr_CAudioProcessLinkDef_init_NoDst No 'dst' attribute defined."));
    // The names and ports are written straight into the members, so the source stays set even if
    // the destination fails below.
    switch (parseEndpoint(src, srcName, srcPort)) {
    case 1:
        return addError(nullptr, kSourcePath, __LINE__, getFullName(),
                        CTextString("@nrvstr_CAudioProcessLinkDef_init_SrcPortError Invalid port in the 'src' "
                                    "attribute value '%1' specified."),
                        src);
    case 2:
        return addError(nullptr, kSourcePath, __LINE__, getFullName(),
                        CTextString("@nrvstr_CAudioProcessLinkDef_init_SrcNameError Invalid process in the 'src' "
                                    "attribute value '%1' specified."),
                        src);
    default:
        break;
    }
    switch (parseEndpoint(dst, dstName, dstPort)) {
    case 1:
        return addError(nullptr, kSourcePath, __LINE__, getFullName(),
                        CTextString("@nrvstr_CAudioProcessLinkDef_init_DstPortError Invalid port in the 'dst' "
                                    "attribute value '%1' specified."),
                        dst);
    case 2:
        return addError(nullptr, kSourcePath, __LINE__, getFullName(),
                        CTextString("@nrvstr_CAudioProcessLinkDef_init_DstNameError Invalid process in the 'dst' "
                                    "attribute value '%1' specified."),
                        dst);
    default:
        break;
    }
    const CTextString state = getAttrText(CTextString("state-id"));
    bool ok = false;
    const std::int32_t id = parseInt(state, &ok);
    // Missing or non-numeric text keeps the default of -1, which means the link belongs to every
    // state. An explicit -1 says the same, and only numbers below it are refused.
    if (ok) {
        if (id < -1)
            return addError(nullptr, kSourcePath, __LINE__, getFullName(),
                            CTextString("@nrvstr_CAudioProcessLinkDef_init_StateError Invalid state identifier "
                                        "'%1' specified."),
                            state);
        stateId = id;
    }
    CTextStringArray pieces;
    getAttrText(CTextString("bypass-state-id")).split(pieces, ' ', true, true);
    for (std::uint32_t i = 0; i < pieces.count(); ++i) {
        bool good = false;
        const std::int32_t value = parseInt(pieces[i], &good);
        // Unusable pieces are dropped without an error: "1 x -3 2" yields the ids 1 and 2. An
        // empty list means that no bypass state takes the link out.
        if (good && value >= 0)
            bypassStateIds.add(value);
    }
    return nullptr;
}

} // namespace nrv
