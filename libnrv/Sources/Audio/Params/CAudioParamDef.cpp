/*
 * Turns the attributes of one parameter definition into its info record and refuses inconsistent
 * ones with an error. The order in init matters. Element size and data type come first because
 * later steps loop and branch on them. Converters are resolved before the ranges, whose texts are
 * read through them, and the default groups come last, with the filled record at hand.
 */
#include "Audio/Params/CAudioParamDef.h"

#include "Core/NumberText.h"

namespace nrv {
namespace {

constexpr const char* kSourcePath = "libnrv/Sources/Audio/CAudioParamDef";

} // namespace

CError* CAudioParamDef::init()
{
    if (CError* error = CObject::init())
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    const CTextString sizeText = getAttrText(CTextString("element-size"));
    info.elementSize = getAttrInt(CTextString("element-size"));
    if (info.elementSize < 1)
        return addError(nullptr, kSourcePath, __LINE__, getFullName(), CTextString("Invalid element size %1 specified."),
                        sizeText);
    const CTextString type = getAttrText(CTextString("data-type"));
    // Text that matches neither group, an empty one included, makes the parameter real-valued, so
    // a misspelt type raises no error here.
    if (type == "string" || type == "str" || type == "1")
        info.dataType = CAudioParamFormat::kString;
    else if (type == "raw")
        info.dataType = CAudioParamFormat::kRaw;
    else
        info.dataType = CAudioParamFormat::kReal;
    if (info.dataType != CAudioParamFormat::kReal && info.elementSize > 1)
        return addError(nullptr, kSourcePath, __LINE__, getFullName(),
                        CTextString("Invalid element size %1 for non-float data specified."), formatInt(info.elementSize));
    if (info.elementSize > CAudioParamFormat::kMaxElementSize)
        return addError(nullptr, kSourcePath, __LINE__, getFullName(), CTextString("Invalid element size %1 specified."),
                        sizeText);

    info.isSingleGroup = getAttrBool(CTextString("is-single-group"));
    info.isSingleElement = getAttrBool(CTextString("is-single-element"));
    info.isPersistent = getAttrBool(CTextString("is-persistent"));
    // Persistent excludes storable, and either of them forces global: a persistent parameter ends
    // up global and not storable whatever its other two attributes say.
    info.isStorable = info.isPersistent ? false : getAttrBool(CTextString("is-storable"));
    info.isGlobal = (info.isStorable || info.isPersistent) ? true : getAttrBool(CTextString("is-global"));

    info.visualName = getAttrText(CTextString("visual-name"));
    info.name = getFullName();
    info.paramRegistry = getAttrText(CTextString("param-registry"));

    info.converterNames.clear();
    info.converterNames.add(getAttrText(CTextString("converter")));
    // The first name has no number: element size 3 reads converter, converter2 and converter3.
    for (std::int32_t k = 2; k <= info.elementSize; ++k) {
        CTextString attr("converter");
        attr.append(formatInt(k));
        info.converterNames.add(getAttrText(attr));
    }
    // Names are looked up from the root; an object without one serves as its own root.
    if (CError* error = info.parseConverterNames(getRoot() ? getRoot() : this))
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    if (CError* error = info.parseMinMaxValues(getAttrText(CTextString("min-values")), getAttrText(CTextString("max-values"))))
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    if (CError* error = info.parseStateNames(getAttrText(CTextString("state-names"))))
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    if (CError* error = info.defaults.parseDefValues(getAttrText(CTextString("def-values")), info))
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    // A parse that succeeds but yields no group still fails the definition, so a finished info has
    // at least one default group.
    if (info.defaults.getGroupCount() == 0)
        return addError(nullptr, kSourcePath, __LINE__, getFullName(), CTextString("No default values specified."));
    return nullptr;
}

} // namespace nrv
