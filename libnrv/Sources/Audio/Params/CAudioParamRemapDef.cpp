/*
 * Parses alias and target names from an object's attributes and children, then enters them in a
 * parameter collector, or withdraws them, for a named process. The set-up step fills two parallel
 * lists and ends with an error on a malformed part or when no pair results. Registering and
 * releasing only read those lists and resolve the names on each call, so nothing about a process
 * is kept here and one definition can serve several.
 */
#include "Audio/Params/CAudioParamRemapDef.h"

#include "Audio/Params/CAudioParamCollector.h"
#include "Audio/Process/ProcessNames.h"

#include "Core/CTextStringArray.h"

namespace nrv {
namespace {

constexpr const char* kSourcePath = "libnrv/Sources/Audio/CAudioParamRemapDef";

bool contains(const CTextString& text, std::uint32_t c)
{
    for (std::uint32_t i = 0; i < text.length(); ++i)
        if (text.at(i) == c)
            return true;
    return false;
}

} // namespace

// Both lists grow only here, which keeps an alias and its target at the same index.
void CAudioParamRemapDef::addPair(const CTextString& alias, const CTextString& target)
{
    aliases.add(alias);
    targets.add(target);
}

CError* CAudioParamRemapDef::addContent(const CTextString& value)
{
    CTextStringArray parts;
    // One ";" anywhere makes it the sole separator, so "a = b; c = d" gives two pairs. Without it
    // blanks separate: "a=b c=d" works, but "a = b" breaks at its blanks and the part "a" fails
    // for lack of "=".
    value.split(parts, contains(value, ';') ? ';' : ' ', true, true);
    for (std::uint32_t i = 0; i < parts.count(); ++i) {
        CTextStringArray texts;
        parts[i].split(texts, '=', true, true);
        // "a==b" also splits into two texts: exactly one "=" is required.
        std::uint32_t equals = 0;
        for (std::uint32_t k = 0; k < parts[i].length(); ++k)
            equals += parts[i].at(k) == '=' ? 1 : 0;
        if (texts.count() != 2 || equals != 1)
            return addError(nullptr, kSourcePath, __LINE__, getFullName(),
                            CTextString("@nrvstr_CAudioParamRemapDef_init_InvalidRemap Invalid remapping string '%1' defined."),
                            value);
        // A blank-only side trims to nothing: that is no name either.
        const CTextString alias = texts[0].trim();
        const CTextString target = texts[1].trim();
        if (alias.empty() || target.empty())
            return addError(nullptr, kSourcePath, __LINE__, getFullName(),
                            CTextString("@nrvstr_CAudioParamRemapDef_init_InvalidRemap Invalid remapping string '%1' defined."),
                            value);
        addPair(alias, target);
    }
    return nullptr;
}

CError* CAudioParamRemapDef::initChilds()
{
    if (CError* error = CObject::initChilds())
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    const CTextString orig = getAttrText(CTextString("orig"));
    const CTextString target = getAttrText(CTextString("new"));
    // A lone "orig" or "new" is skipped without an error of its own.
    if (!orig.empty() && !target.empty())
        addPair(orig, target);
    for (std::uint32_t i = 0; i < childCount(); ++i) {
        CObject* child = getChild(i);
        if (!(child->getTag() == "content"))
            continue;
        const CTextString value = child->getAttrText(CTextString("value"));
        if (value.empty())
            continue;
        if (CError* error = addContent(value))
            return error;
    }
    // Counts pairs from both sources, so either one is enough.
    if (aliases.count() == 0)
        return addError(nullptr, kSourcePath, __LINE__, getFullName(),
                        CTextString("@nrvstr_CAudioParamRemapDef_init_NoRemapsDefined No remappings defined."));
    return nullptr;
}

void CAudioParamRemapDef::registerAliases(const CTextString& processName, CAudioParamCollector& collector,
                                          CTextStringArray* remappedNames) const
{
    for (std::uint32_t i = 0; i < aliases.count(); ++i) {
        const CTextString alias = resolveRelativeName(processName, aliases[i]);
        collector.addAlias(alias, resolveRelativeName(processName, targets[i]));
        if (remappedNames)
            remappedNames->add(alias);
    }
}

// Resolves the names afresh, so it needs the same process name as the registration. An alias
// listed twice was added twice and is released twice here.
void CAudioParamRemapDef::releaseAliases(const CTextString& processName, CAudioParamCollector& collector) const
{
    for (std::uint32_t i = 0; i < aliases.count(); ++i)
        collector.releaseAlias(resolveRelativeName(processName, aliases[i]));
}

} // namespace nrv
