/*
 * Keeps the first value of a parameter and one item of an application-data store equal in both
 * directions. The collector creates the shared parameters and holds them in a list until it
 * deletes them together. Real and string values travel as encoded text under one type id, raw
 * values as plain bytes under another. Parameter writes carry the shared parameter as source and
 * store writes carry it as sender, so each direction can drop the echo of the other.
 */
#include "Audio/Params/CAudioParamSharedParam.h"

#include "Audio/Params/CAudioParamConverter.h"
#include "Audio/Params/CAudioParamInfo.h"
#include "Core/CMemoryReader.h"
#include "Core/CWriteSeqBuffer.h"
#include "Core/NumberText.h"

namespace nrv {
namespace {

constexpr std::uint32_t kTextId = blockId("dstr");
constexpr std::uint32_t kDataId = blockId("adat");

// An id is held as a double; 2.6 gives 3, while 0.4 or anything above kMaxId gives 0.
std::int32_t roundId(double v)
{
    const double r = roundHalfAway(v);
    return r >= 1.0 && r <= double(CAudioParamData::kMaxId) ? std::int32_t(r) : 0;
}

/// The stream string an item holds; the default for an absent or empty
/// item, the empty text for one that does not decode.
CTextString readString(CAppData& store, const CTextString& name, const CTextString& fallback)
{
    CByteArray bytes;
    store.readData(name, bytes, kTextId, false);
    if (bytes.empty())
        return fallback;
    CMemoryReader reader(bytes);
    CTextString text;
    if (discardError(reader.readString(text)))
        return CTextString();
    return text;
}

} // namespace

CAudioParamCollector::CSharedParam* CAudioParamCollector::addSharedParam(const CTextString& paramName, CAppData* store,
                                                                        const CTextString& itemName)
{
    auto* shared = new CSharedParam;
    // The list takes ownership before init runs; destroySharedParams is what deletes the object.
    sharedParams.add(shared);
    shared->init(this, paramName, store, itemName);
    return shared;
}

void CAudioParamCollector::destroySharedParams()
{
    // Deletes the newest first; each destructor ends its own subscriptions.
    for (std::uint32_t i = sharedParams.size(); i-- > 0;)
        delete sharedParams[i];
    sharedParams.clear();
}

CAudioParamCollector::CSharedParam::CSharedParam() : dataListener(this) {}

CAudioParamCollector::CSharedParam::~CSharedParam()
{
    // Both subscriptions end here, while itemName and the other members they refer to still exist.
    dataListener.listen(nullptr, 0);
    listen(nullptr, 0);
}

void CAudioParamCollector::CSharedParam::init(CAudioParamCollector* collector, const CTextString& paramName,
                                              CAppData* appData, const CTextString& item)
{
    store = appData;
    itemName = item;
    param = collector->obtainParam(paramName);
    CAudioParam::Section section(*param, nullptr);
    const CAudioParamStorage& current = param->currentValues();
    // Without a format, a default value or the information, defaultText stays empty. It also stays
    // empty for raw parameters, whose read does not use it.
    if (current.hasFormatSet() && !current.getDefaults().empty() && param->getInfo()) {
        const double v = current.getDefaults()[0];
        if (current.getFormat().dataType == CAudioParamFormat::kReal) {
            if (CAudioParamConverter* c = param->getInfo()->converter(0))
                c->valueToText(defaultText, *param->getInfo(), 0, v, &current.getData(), 0);
        } else if (current.getFormat().dataType == CAudioParamFormat::kString) {
            // For strings the default value is an id, so 3.0 stands for the text of item 3 in the
            // parameter's data set.
            defaultText = current.getData().getString(roundId(v));
        }
    }
    // The default text must be ready by now, since the read below falls back to it. The keys of
    // the two subscriptions are addresses: that of the parameter here, that of the itemName member
    // for the store.
    listen(collector, std::uint64_t(reinterpret_cast<std::uintptr_t>(param)));
    readFromAppData();
    dataListener.listen(store, std::uint64_t(reinterpret_cast<std::uintptr_t>(&itemName)));
}

void CAudioParamCollector::CSharedParam::readFromAppData()
{
    if (!param || !store)
        return;
    // init calls this method with its own section still open, so sections on one parameter have to
    // nest.
    CAudioParam::Section section(*param, nullptr);
    const CAudioParamStorage& current = param->currentValues();
    if (!current.hasFormatSet() || !param->getInfo())
        return;
    switch (current.getFormat().dataType) {
    case CAudioParamFormat::kReal: {
        const CTextString text = readString(*store, itemName, defaultText);
        CAudioParamConverter* c = param->getInfo()->converter(0);
        // Stays false without a converter or when the text does not convert; the parameter then
        // keeps its value.
        bool ok = false;
        const double value = c ? c->textToValue(*param->getInfo(), 0, text, &ok) : 0.0;
        if (ok)
            param->setRealValue(value, reinterpret_cast<CObject*>(this), section.record());
        break;
    }
    case CAudioParamFormat::kString:
        param->setStringValue(0, 0, readString(*store, itemName, defaultText), reinterpret_cast<CObject*>(this),
                              section.record(), nullptr);
        break;
    default: {
        CByteArray bytes;
        // Raw bytes are applied undecoded, and an absent or empty item leaves the parameter as it
        // is instead of applying a default.
        store->readData(itemName, bytes, kDataId, false);
        if (!bytes.empty())
            param->setRawValue(0, 0, static_cast<CByteArray&&>(bytes), reinterpret_cast<CObject*>(this),
                               section.record(), nullptr);
        break;
    }
    }
}

void CAudioParamCollector::CSharedParam::onUpdate(const CUpdateRecord& record)
{
    const auto* update = static_cast<const CAudioParamUpdate*>(record.sender);
    // The source is compared as an address only: a shared parameter marks its
    // own writes with itself.
    if (!update || update->source == reinterpret_cast<CObject*>(this) || !store)
        return;
    const CAudioParamStorage& current = param->currentValues();
    if (!current.hasFormatSet() || current.getGroupCount() < 1 || current.getElementCount(0) < 1 || !param->getInfo())
        return;
    // Only the first real of group 0 is mirrored; for string and raw formats it is an id to look
    // up in the data set.
    const double v = current.getGroupValues(0)[0];
    const std::int32_t type = current.getFormat().dataType;
    if (type == CAudioParamFormat::kRaw) {
        store->writeData(itemName, current.getData().getRaw(roundId(v)), this, kDataId);
        return;
    }
    CTextString text;
    if (type == CAudioParamFormat::kReal) {
        if (CAudioParamConverter* c = param->getInfo()->converter(0))
            c->valueToText(text, *param->getInfo(), 0, v, &current.getData(), 0);
    } else {
        text = current.getData().getString(roundId(v));
    }
    // Encodes the text in the form readString decodes. If that fails, the item keeps its old
    // content.
    CWriteSeqBuffer buffer;
    if (discardError(buffer.writeString(text)))
        return;
    CByteArray bytes;
    buffer.detachData(bytes);
    store->writeData(itemName, bytes, this, kTextId);
}

void CAudioParamCollector::CSharedParam::CDataListener::onUpdate(const CUpdateRecord& record)
{
    if (record.sender != owner)
        owner->readFromAppData();
}

} // namespace nrv
