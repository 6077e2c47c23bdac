#include "Audio/Interface/CAudioExtParam.h"

#include "Audio/Params/CAudioParamConverter.h"
#include "Audio/Params/CAudioParamInfo.h"

#include <cmath>
#include <limits>
#include <vector>

namespace nrv {
namespace {
constexpr const char* kSourcePath = "libnrv/Sources/Audio/CAudioExtParam";
constexpr std::int32_t kMaxNameLength = 7;
} // namespace

CError* CAudioExtParam::init()
{
    if (CError* error = CObject::init())
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    normalizedValue.store(0.0);
    hostBridge.store(nullptr);
    if (CError* error = findObjectByAttr(CTextString("param-collector"), collector))
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    externalName = getAttrText(CTextString("ext-name"));
    if (externalName.length() == 0 || externalName.length() > kMaxNameLength)
        return addError(nullptr, kSourcePath, __LINE__, getFullName(),
                        CTextString("@nrvstr_CAudioExtParam_attrExtName_LongName Externalized parameter name '%1' is too long"),
                        externalName);
    elementIndex = getAttrInt(CTextString("element-index"));
    group = getAttrInt(CTextString("group"));
    param = collector->obtainParam(getAttrText(CTextString("param-name")));
    // The host may set this element before the storage holds it (a preset
    // that stores fewer elements): the audio side then takes it without
    // growing a block on its thread.
    if (elementIndex >= 0 && elementIndex < (1 << 16))
        param->audioValues().reserveElements(elementIndex + 1);
    listen(collector, std::uint64_t(reinterpret_cast<std::uintptr_t>(param)));
    CAudioParam::Section section(*param, nullptr);
    refresh(section.record(), false);
    return nullptr;
}

void CAudioExtParam::unlistenAll()
{
    listen(nullptr, 0);
    CObject::unlistenAll();
}

void CAudioExtParam::setHostBridge(CAudioExtParamHostBridge* bridge, std::int32_t index)
{
    hostIndex = index;
    hostBridge.store(bridge);
}

double CAudioExtParam::defaultValue(std::int32_t element) const
{
    const CAudioParamStorage& values = param->currentValues();
    const auto& defaults = values.getDefaults();
    const std::int64_t at = std::int64_t(element) * values.getFormat().elementSize;
    if (at >= 0 && at < std::int64_t(defaults.size()))
        return defaults[std::uint32_t(at)];
    return defaults.empty() ? 0.0 : defaults[0];
}

double CAudioExtParam::currentValue() const
{
    const CAudioParamStorage& values = param->currentValues();
    if (!values.hasFormatSet())
        return 0.0;
    if (elementIndex >= 0 && elementIndex < values.getElementCount(group))
        return values.getGroupValues(group)[std::int64_t(elementIndex) * values.getFormat().elementSize];
    return defaultValue(elementIndex);
}

void CAudioExtParam::refresh(const CAudioParamLock*, bool written)
{
    const CAudioParamInfo* info = param->getInfo();
    CAudioParamConverter* converter = info ? info->converter(0) : nullptr;
    if (!converter)
        return;
    const double plain = currentValue();
    // Still the host's own value after another element's change: no echo
    // goes back. A change that wrote this element (a program, a chunk, an
    // edit) makes the host read the value it holds, even the one the host
    // set: a switch the host set to 0.7 holds On, which reads back as 1.
    if (!written && plain == hostPlainValue.load(std::memory_order_relaxed))
        return;
    hostPlainValue.store(std::numeric_limits<double>::quiet_NaN(), std::memory_order_relaxed);
    const double n = converter->valueToNormalized(*info, 0, plain);
    if (n == normalizedValue.load(std::memory_order_relaxed))
        return;
    normalizedValue.store(n, std::memory_order_relaxed);
    // Delivered by the collector when the outermost section is left, with
    // no parameter lock held: the bridge may call into the host.
    if (hostBridge.load())
        collector->queueNotification(this, hostIndex, n);
}

void CAudioExtParam::onQueuedUpdate(std::int32_t index, double value)
{
    if (CAudioExtParamHostBridge* bridge = hostBridge.load())
        bridge->onExtParamChanged(index, value);
}

void CAudioExtParam::onUpdate(const CUpdateRecord& record)
{
    const auto* update = static_cast<const CAudioParamUpdate*>(record.sender);
    if (!update || !update->change || update->param != param)
        return;
    const CAudioParamChange& change = *update->change;
    if (change.group != CAudioParamChange::kFormatGroup) {
        if (update->source == this || change.source == this || change.group != group)
            return;
        // Not only the written range moves the element: a truncating change
        // (a preset storing fewer elements) returns those beyond it to their
        // defaults, and a gap before the range is filled with defaults. Only
        // elements after an untruncated range are surely left alone; the
        // refresh compares, so an unmoved element tells nobody.
        if (elementIndex >= change.first + change.count && !change.truncate)
            return;
    }
    const bool written = change.group == CAudioParamChange::kFormatGroup || change.truncate ||
                         (elementIndex >= change.first && elementIndex < change.first + change.count);
    refresh(update->lock, written);
}

double CAudioExtParam::clampNormalized(double x) const
{
    // A NaN from the host would pass both comparisons and be stored.
    if (std::isnan(x) || x < 0.0)
        return 0.0;
    return x > 1.0 ? 1.0 : x;
}

void CAudioExtParam::setNormalizedValue(double x)
{
    if (!param)
        return;
    CAudioParam::Section section(*param, nullptr);
    const double n = clampNormalized(x);
    if (n == normalizedValue.load(std::memory_order_relaxed))
        return;
    normalizedValue.store(n, std::memory_order_relaxed);
    const CAudioParamInfo* info = param->getInfo();
    CAudioParamConverter* converter = info ? info->converter(0) : nullptr;
    if (!converter)
        return;
    const double v = converter->normalizedToValue(*info, 0, n);
    hostPlainValue.store(v, std::memory_order_relaxed);
    const CAudioParamStorage& values = param->currentValues();
    const std::int32_t size = values.getFormat().elementSize > 0 ? values.getFormat().elementSize : 1;
    std::int32_t stored = values.hasFormatSet() ? values.getElementCount(group) : 0;
    if (stored < 0)
        stored = 0;
    CAudioParamChange change;
    change.group = group;
    change.truncate = false;
    change.source = this;
    change.format = values.getFormat();
    change.data = &values.getData();
    std::vector<double> buffer;
    if (stored < elementIndex) {
        // The gap up to the bound element is filled with the defaults.
        change.first = stored;
        change.count = elementIndex - stored + 1;
        buffer.resize(std::size_t(change.count) * std::size_t(size));
        for (std::int32_t e = stored; e < elementIndex; ++e)
            for (std::int32_t s = 0; s < size; ++s)
                buffer[std::size_t(e - stored) * std::size_t(size) + std::size_t(s)] = defaultValue(e);
    } else {
        change.first = elementIndex;
        change.count = 1;
        buffer.resize(std::size_t(size));
        if (stored > elementIndex)
            for (std::int32_t s = 0; s < size; ++s)
                buffer[std::size_t(s)] = values.getGroupValues(group)[std::int64_t(elementIndex) * size + s];
    }
    buffer[std::size_t(change.count - 1) * std::size_t(size)] = v;
    change.values = buffer.data();
    CAudioParamChangeContext context;
    param->applyChange(change, section.record(), &context);
}

bool CAudioExtParam::setAudioSideValue(double x)
{
    if (!param)
        return false;
    const CAudioParamInfo* info = param->getInfo();
    CAudioParamConverter* converter = info ? info->converter(0) : nullptr;
    CAudioParamStorage& audio = param->audioValues();
    // Only an element already stored: growing the storage would allocate.
    if (!converter || !audio.hasFormatSet() || audio.getFormat().isData() || elementIndex < 0 ||
        elementIndex >= audio.getElementCount(group))
        return false;
    constexpr std::int32_t kMaxElementSize = 16;
    const std::int32_t size = audio.getFormat().elementSize > 0 ? audio.getFormat().elementSize : 1;
    if (size > kMaxElementSize)
        return false;
    double element[kMaxElementSize];
    const double* stored = audio.getGroupValues(group) + std::int64_t(elementIndex) * size;
    for (std::int32_t s = 0; s < size; ++s)
        element[s] = stored[s];
    element[0] = converter->normalizedToValue(*info, 0, clampNormalized(x));
    CAudioParamChange change;
    change.group = group;
    change.first = elementIndex;
    change.count = 1;
    change.truncate = false;
    change.source = this;
    change.format = audio.getFormat();
    change.values = element;
    change.data = &audio.getData();
    if (!audio.apply(change))
        return false;
    param->notifyAllocNodes(change);
    return true;
}

void CAudioExtParam::getLabelText(CTextString& out)
{
    out = CTextString();
    if (!param)
        return;
    CAudioParam::Section section(*param, nullptr);
    const CAudioParamInfo* info = param->getInfo();
    if (CAudioParamConverter* converter = info ? info->converter(0) : nullptr)
        out = converter->getLabel();
}

void CAudioExtParam::getValueText(CTextString& out)
{
    getValueTextFor(out, getNormalizedValue());
}

void CAudioExtParam::getValueTextFor(CTextString& out, double x)
{
    out = CTextString();
    if (!param)
        return;
    CAudioParam::Section section(*param, nullptr);
    const CAudioParamInfo* info = param->getInfo();
    CAudioParamConverter* converter = info ? info->converter(0) : nullptr;
    if (!converter)
        return;
    const double v = converter->normalizedToValue(*info, 0, clampNormalized(x));
    converter->valueToText(out, *info, 0, v, &param->currentValues().getData(), CAudioParamConverter::kShort);
}

double CAudioExtParam::getNormalizedFromText(const CTextString& text)
{
    if (!param)
        return 0.5;
    CAudioParam::Section section(*param, nullptr);
    const CAudioParamInfo* info = param->getInfo();
    CAudioParamConverter* converter = info ? info->converter(0) : nullptr;
    if (!converter)
        return 0.5;
    bool ok = true;
    double v = converter->textToValue(*info, 0, text, &ok);
    if (!ok)
        v = defaultValue(elementIndex);
    return converter->valueToNormalized(*info, 0, v);
}

} // namespace nrv
