/*
 * Fills a parameter's info record in one of two ways. A definition calls the parse methods on its
 * attribute texts, while load rebuilds the same record from a data set written by save. Converters
 * are held as borrowed pointers, so the stream carries only their names and both ways resolve them
 * through parseConverterNames. That step has to come before parseMinMaxValues, which reads its
 * texts through the converters. Errors are returned at the first failure and can leave the record
 * partly filled; create covers this by deleting it.
 */
#include "Audio/Params/CAudioParamInfo.h"

#include "Audio/Params/CAudioParamConverter.h"
#include "Audio/Params/CAudioPresetBank.h"
#include "Core/CMemoryReader.h"
#include "Core/CSharedAttribute.h"
#include "Core/CObject.h"
#include "Core/NumberText.h"

namespace nrv {
namespace {

constexpr const char* kSourcePath = "libnrv/Sources/Audio/CAudioParamInfo";

/// Most value slots and states a data set may declare; definitions use a
/// handful. Bounds forged counts before anything is read in a loop.
constexpr std::uint32_t kMaxStates = 4096;

/// One state from its parts. Without parts the long name is `whole`: the
/// entry's own text for a definition list (an entry of separators only
/// keeps it), empty for a preset name.
void addStateNames(CTextStringArray& longs, CTextStringArray& shorts, const CTextStringArray& parts, const CTextString& whole)
{
    if (parts.count() == 0) {
        longs.add(whole);
        shorts.add(CTextString());
    } else if (parts.count() == 1) {
        const CTextString name = parts[0].trim();
        longs.add(name);
        // A lone name also supplies the short one, cut to 7 characters: Resonance gives Resonan.
        shorts.add(name.mid(0, 7));
    } else {
        longs.add(parts[0].trim());
        shorts.add(parts[1].trim().mid(0, 7));
    }
}

} // namespace

CError* CAudioParamInfo::parseConverterNames(const CObject* lookupRoot)
{
    converters.clear();
    for (std::uint32_t i = 0; i < converterNames.count(); ++i) {
        const CTextString& path = converterNames[i];
        CObject* object = path.empty() || !lookupRoot ? nullptr : lookupRoot->findObject(path);
        // One null test covers an empty name, a missing root, an unknown path and an object of
        // another class, since dynamic_cast of null is null.
        auto* converter = dynamic_cast<CAudioParamConverter*>(object);
        if (!converter)
            return NRV_NEW_ERROR(CTextString("Audio parameter converter '%1' not found."), path);
        converters.add(converter);
    }
    if (std::int32_t(converters.size()) < elementSize)
        return NRV_NEW_ERROR(CTextString("Not enough converters defined %1 (should be %2)."),
                             formatInt(std::int32_t(converters.size())), formatInt(elementSize));
    return nullptr;
}

CError* CAudioParamInfo::parseMinMaxValues(const CTextString& minText, const CTextString& maxText)
{
    minValues.clear();
    maxValues.clear();
    // String and raw data ignore both texts and get a fixed range, so the minima and maxima still
    // have one entry per slot.
    if (dataType != CAudioParamFormat::kReal) {
        for (std::int32_t i = 0; i < elementSize; ++i) {
            minValues.add(0.0);
            maxValues.add(8388608.0);
        }
        return nullptr;
    }
    struct Side {
        const CTextString& text;
        CSmallArray<double, 4>& values;
        const char* message;
    };
    const Side sides[2] = {{minText, minValues, "Not enough minimum values defined %1 (should be %2)."},
                           {maxText, maxValues, "Not enough maximum values defined %1 (should be %2)."}};
    for (const Side& side : sides) {
        CTextStringArray parts;
        side.text.split(parts, ' ', true, true);
        if (std::int32_t(parts.count()) < elementSize)
            return NRV_NEW_ERROR(CTextString(side.message), formatInt(std::int32_t(parts.count())), formatInt(elementSize));
        // Surplus entries are ignored: with element size 2, a text of 0 0 5 uses the first two.
        for (std::int32_t i = 0; i < elementSize; ++i) {
            // A slot without a converter yields 0 on both sides, which the equality check below
            // then rejects.
            CAudioParamConverter* c = converter(i);
            side.values.add(c ? c->textToValueRaw(*this, i, parts[std::uint32_t(i)], nullptr) : 0.0);
        }
    }
    // Only equal limits are refused, since they leave a range of no width; a minimum above the
    // maximum passes.
    for (std::int32_t i = 0; i < elementSize; ++i)
        if (minValues[std::uint32_t(i)] == maxValues[std::uint32_t(i)])
            return NRV_NEW_ERROR(CTextString("Zero default min-max values difference detected in element %1."), formatInt(i));
    return nullptr;
}

CError* CAudioParamInfo::parseStateNames(const CTextString& text)
{
    stateNames.clear();
    stateShortNames.clear();
    if (text.empty())
        return nullptr;
    if (text.at(0) == '@') {
        // A preset list of the application data: "@/name" machine-wide,
        // "@name" this plug-in's store of the user; one state per preset.
        const bool global = text.length() > 1 && text.at(1) == '/';
        CByteArray item;
        (global ? appDataGlobal() : appDataLocal()).readData(text.mid(global ? 2 : 1), item, blockId("alst"), false);
        // Missing data is an error, whereas data that holds a bank count of 0 just gives no
        // states.
        if (item.size() == 0)
            return NRV_NEW_ERROR(CTextString("No state names data available in '%1'."), text);
        CMemoryReader reader(item);
        std::uint32_t banks = 0;
        NRV_RETURN_IF_ERROR(reader.readUInt32(banks));
        if (banks == 0)
            return nullptr;
        // Only one bank is loaded, however many the count announces.
        CAudioPresetBank bank;
        NRV_RETURN_IF_ERROR(bank.load(reader));
        // The cast turns a negative count into a huge one, so this test refuses it too.
        if (std::uint32_t(bank.count()) > kMaxStates)
            return NRV_NEW_ERROR(CTextString("Invalid state count %1."), formatInt(bank.count()));
        for (std::int32_t i = 0; i < bank.count(); ++i) {
            CTextString prefix, rest;
            // The prefix is dropped. In what remains a semicolon parts the long name from the
            // short one, unlike in a definition text, where it parts the states.
            bank.preset(i)->name.splitPrefix(prefix, rest);
            CTextStringArray parts;
            rest.split(parts, ';', true, true);
            addStateNames(stateNames, stateShortNames, parts, CTextString());
        }
        return nullptr;
    }
    CTextStringArray items;
    text.split(items, ';', true, true);
    // Low pass|LP;High gives the long names Low pass and High with the short names LP and High.
    for (std::uint32_t i = 0; i < items.count(); ++i) {
        CTextStringArray parts;
        items[i].split(parts, '|', true, true);
        addStateNames(stateNames, stateShortNames, parts, items[i]);
    }
    return nullptr;
}

// load reads these fields back in exactly this order, so any change here needs the same change
// there and a different version number.
CError* CAudioParamInfo::save(COutputStream& stream) const
{
    NRV_RETURN_IF_ERROR(stream.writeUInt32(1));
    NRV_RETURN_IF_ERROR(stream.writeUInt32(isGlobal ? 1 : 0));
    NRV_RETURN_IF_ERROR(stream.writeUInt32(isStorable ? 1 : 0));
    NRV_RETURN_IF_ERROR(stream.writeUInt32(isPersistent ? 1 : 0));
    NRV_RETURN_IF_ERROR(stream.writeString(visualName));
    NRV_RETURN_IF_ERROR(stream.writeString(name));
    NRV_RETURN_IF_ERROR(stream.writeString(paramRegistry));
    NRV_RETURN_IF_ERROR(stream.writeUInt32(std::uint32_t(elementSize)));
    NRV_RETURN_IF_ERROR(stream.writeUInt32(std::uint32_t(dataType)));
    NRV_RETURN_IF_ERROR(stream.writeUInt32(isSingleGroup ? 1 : 0));
    NRV_RETURN_IF_ERROR(stream.writeUInt32(isSingleElement ? 1 : 0));
    // Writes exactly elementSize records, as load expects no separate count; a missing name goes
    // out as an empty string, which load then refuses as an unknown converter.
    for (std::int32_t i = 0; i < elementSize; ++i) {
        NRV_RETURN_IF_ERROR(stream.writeString(std::uint32_t(i) < converterNames.count() ? converterNames[std::uint32_t(i)]
                                                                                            : sharedEmptyString()));
        NRV_RETURN_IF_ERROR(stream.writeDouble(minValue(i)));
        NRV_RETURN_IF_ERROR(stream.writeDouble(maxValue(i)));
    }
    NRV_RETURN_IF_ERROR(stream.writeUInt32(stateNames.count()));
    for (std::uint32_t i = 0; i < stateNames.count(); ++i) {
        NRV_RETURN_IF_ERROR(stream.writeString(stateNames[i]));
        NRV_RETURN_IF_ERROR(stream.writeString(i < stateShortNames.count() ? stateShortNames[i] : sharedEmptyString()));
    }
    NRV_RETURN_IF_ERROR(defaults.save(stream, -1));
    return nullptr;
}

CError* CAudioParamInfo::load(CInputStream& stream, const CObject* lookupRoot)
{
    std::uint32_t version = 0;
    NRV_RETURN_IF_ERROR(stream.readUInt32(version));
    if (version != 1)
        return NRV_NEW_ERROR(CTextString("Unsupported data set version %1."), CTextString::fromInteger(version, 0, 10));
    std::uint32_t flags[3];
    for (std::uint32_t& f : flags)
        NRV_RETURN_IF_ERROR(stream.readUInt32(f));
    isGlobal = flags[0] != 0;
    isStorable = flags[1] != 0;
    isPersistent = flags[2] != 0;
    NRV_RETURN_IF_ERROR(stream.readString(visualName));
    NRV_RETURN_IF_ERROR(stream.readString(name));
    NRV_RETURN_IF_ERROR(stream.readString(paramRegistry));
    std::uint32_t shape[4];
    for (std::uint32_t& f : shape)
        NRV_RETURN_IF_ERROR(stream.readUInt32(f));
    // The shape is checked in a local copy, so a bad one leaves the four shape members as they
    // were. Two slots of string data, for example, fail isValid.
    CAudioParamFormat f;
    f.elementSize = std::int32_t(shape[0]);
    f.dataType = std::int32_t(shape[1]);
    f.isSingleGroup = shape[2] != 0;
    f.isSingleElement = shape[3] != 0;
    // The element loop and the default storage rely on a sane shape.
    if (shape[0] > std::uint32_t(CAudioParamFormat::kMaxElementSize) || !f.isValid())
        return NRV_NEW_ERROR(CTextString("Unsupported storage format (esize=%1, dtype=%2)."),
                             CTextString::fromInteger(shape[0], 0, 10), CTextString::fromInteger(shape[1], 0, 10));
    elementSize = f.elementSize;
    dataType = f.dataType;
    isSingleGroup = f.isSingleGroup;
    isSingleElement = f.isSingleElement;
    converterNames.clear();
    minValues.clear();
    maxValues.clear();
    for (std::int32_t i = 0; i < elementSize; ++i) {
        // Handed to the array before the read, so an early return leaves no string without an
        // owner.
        CTextString* converterName = new CTextString;
        converterNames.addOwned(converterName);
        NRV_RETURN_IF_ERROR(stream.readString(*converterName));
        double lo = 0.0;
        double hi = 0.0;
        NRV_RETURN_IF_ERROR(stream.readDouble(lo));
        NRV_RETURN_IF_ERROR(stream.readDouble(hi));
        minValues.add(lo);
        maxValues.add(hi);
    }
    // Pointers cannot travel in the stream, so the names are looked up in the tree on this side.
    // The limits arrive as numbers and need no conversion.
    NRV_RETURN_IF_ERROR(parseConverterNames(lookupRoot));
    std::uint32_t states = 0;
    NRV_RETURN_IF_ERROR(stream.readUInt32(states));
    std::uint64_t left = 0;
    // Each state counts for at least 8 bytes, for its two strings: 100 states need 800 bytes left.
    // When the stream cannot tell what is left, only the fixed limit applies.
    if (states > kMaxStates || (stream.bytesLeft(left) && std::uint64_t(states) * 8 > left))
        return NRV_NEW_ERROR(CTextString("Invalid state count %1."), CTextString::fromInteger(states, 0, 10));
    stateNames.clear();
    stateShortNames.clear();
    for (std::uint32_t i = 0; i < states; ++i) {
        CTextString* longName = new CTextString;
        stateNames.addOwned(longName);
        NRV_RETURN_IF_ERROR(stream.readString(*longName));
        CTextString* shortName = new CTextString;
        stateShortNames.addOwned(shortName);
        NRV_RETURN_IF_ERROR(stream.readString(*shortName));
    }
    defaults.setFormat(f);
    NRV_RETURN_IF_ERROR(defaults.load(stream));
    // Group 0 becomes the fallback values. The length is in values, not elements: 3 elements of
    // size 2 give 6. Without a group, earlier defaults are cleared.
    if (defaults.getGroupCount() > 0)
        defaults.setDefaults(defaults.getGroupValues(0), defaults.getElementCount(0) * elementSize, &defaults.getData());
    else
        defaults.setDefaults(nullptr, 0, nullptr);
    return nullptr;
}

CError* CAudioParamInfo::create(CAudioParamInfo*& holder, CInputStream& stream, const CObject* lookupRoot)
{
    // An info already in holder is reloaded in place, and a failure deletes that one as well, so
    // the caller must keep no other pointer to it.
    if (!holder)
        holder = new CAudioParamInfo;
    if (CError* error = holder->load(stream, lookupRoot)) {
        delete holder;
        holder = nullptr;
        return NRV_PASS_ERROR(error);
    }
    return nullptr;
}

} // namespace nrv
