#pragma once
// A remapping definition (tag "audio:param-remap"): name pairs of a process's
// definition data, each an alias that a process or module uses and the
// parameter that stands behind it ("routing" -> "^io-params.in-routing").
// The object only parses and keeps the pairs; the process set-up resolves
// both names relative to its process and registers each pair as an alias
// with the parameter collector.
#include "Core/CObject.h"
#include "Core/CTextStringArray.h"

namespace nrv {

class CAudioParamCollector;

class CAudioParamRemapDef : public CObject {
public:
    struct Pair {
        CTextString alias;
        CTextString target;
    };

    /// Reads "orig"/"new" (one pair when both are set, taken as they stand),
    /// then every "content" child's "value": pairs "alias = target"
    /// separated by ";" (when the value holds one) or else by blanks, both
    /// texts trimmed. A part without exactly one "=" between two texts
    /// fails with "Invalid remapping string '%1' defined."; no pair at all
    /// with "No remappings defined.".
    CError* initChilds() override;

    /// Process set-up: resolves both names of every pair against the
    /// process's full name and enters alias -> target in the collector's
    /// alias table (one more use each); the resolved aliases are appended to
    /// remappedNames when given. Graph building only (takes the main lock).
    void registerAliases(const CTextString& processName, CAudioParamCollector& collector,
                         CTextStringArray* remappedNames) const;
    /// Process teardown: one use less of every alias registered for it.
    void releaseAliases(const CTextString& processName, CAudioParamCollector& collector) const;

    std::uint32_t pairCount() const { return aliases.count(); }
    Pair pair(std::uint32_t index) const { return Pair{aliases[index], targets[index]}; }

    static CObject* create() { return new CAudioParamRemapDef; }

private:
    CError* addContent(const CTextString& value);
    void addPair(const CTextString& alias, const CTextString& target);
    // In the order read; the same index in both.
    CTextStringArray aliases;
    CTextStringArray targets;
};

} // namespace nrv
