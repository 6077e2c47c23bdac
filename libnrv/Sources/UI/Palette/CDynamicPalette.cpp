/*
 * Links three name-keyed maps: the data records it owns, and plain pointers to colours by name and
 * by hover name. init() loads the cached records, initChilds() applies the parameter's stored
 * values and fills the colour list, and detachFromParent() writes the cache back. Edits travel
 * outward through onColorChanged() and writeParamData(); parameter changes travel inward through
 * onUIParamChange(), applyParamData() and applyRecords(). The isApplying flag keeps the inward
 * path from setting off the outward one. Views read the result through findColor() and
 * findViewColor().
 */
#include "UI/Palette/CDynamicPalette.h"

#include "Core/CDebugLog.h"
#include "Core/CMemoryReader.h"
#include "Core/CSharedAttribute.h"
#include "Core/CWriteSeqBuffer.h"
#include "UI/Palette/CDynamicColor.h"
#include "UI/Params/CUIParam.h"
#include "UI/Params/CValueList.h"

#include <chrono>
#include <cstdio>

namespace nrv {

namespace {
constexpr const char* kSourcePath = "libnrv/Sources/UI/CDynamicPalette";
/// The smallest cache record: an empty name, the values, one ramp and the hover flag.
constexpr std::uint64_t kMinCacheRecord = 4 + 36 + 4 + CDynamicColorData::kRampRecordBytes + 1;

// Not owned and shared by all palettes; null selects appDataLocal().
CAppData* gCacheStore = nullptr;

// Resolved at each call, so a store set later is used from the next read or write on.
CAppData& cacheStore()
{
    return gCacheStore ? *gCacheStore : appDataLocal();
}

// The steady clock does not jump when the system time is set, so differences cannot turn negative.
// The absolute number has no calendar meaning.
double secondsNow()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Step 1 is logged by init(), step 2 by initChilds(); both pass a start time taken after their
// base class call, so its cost is not counted.
void logInitTime(int step, double start, const CTextString& fullName)
{
    char line[160];
    const double now = secondsNow();
    std::snprintf(line, sizeof line, "Dynamic palette init time %d: %.4f s @ %.4f s", step, now - start, now);
    logLine(line, fullName);
}

bool isEditable(const CDynamicColor* colour)
{
    return colour->getAttrBool(CTextString("is-editable"));
}
} // namespace

// Call it before a palette's init(), which already reads the cache. The pointer is kept as it is,
// so the store must outlive the palettes that use it.
void CDynamicPalette::setCacheStore(CAppData* store)
{
    gCacheStore = store;
}

void CDynamicPalette::registerClass(CClassRecord& record)
{
    registerObjectClass(record);
}

CDynamicPalette::CDynamicPalette()
{
    // Inactive until the palette parameter connects; a palette is no view.
    isDisableOnMissing = false;
}

// Frees the data records alone. The colours in the other two maps are not owned through them.
CDynamicPalette::~CDynamicPalette()
{
    for (auto* e = dataMap.first(); e; e = dataMap.next(e))
        delete e->value;
}

CError* CDynamicPalette::init()
{
    if (CError* error = CObject::init())
        return passError(error, kSourcePath, __LINE__, getFullName());
    const double start = secondsNow();
    // Both flags are reset before the cache is read, because readCache() and the branch below set
    // isCacheDirty themselves.
    isCacheDirty = false;
    isApplying = false;
    CByteArray cached;
    cacheStore().readData(CTextString(kCacheItem), cached, blockId("adat"), false);
    // No bytes means there is nothing to parse: the palette starts with no records and no error.
    if (!cached.empty()) {
        if (CError* error = readCache(cached)) {
            // A damaged cache must not keep the editor closed: the colours
            // are built anew and the cache is written again on close.
            logLine("Dynamic palette: the colour cache is damaged and was dropped", getFullName());
            // The error ends here instead of going to the caller, so it is logged and then
            // deleted.
            logError(error);
            delete error;
            // Marks the cache for writing even if no colour reports a rebuild, so that saveCache()
            // replaces the damaged item.
            isCacheDirty = true;
        }
    }
    // The slot number is kept to fetch the parameter later and to recognise its changes in
    // onUIParamChange().
    paletteSlot = registerUIParam(CTextString(".ui-param-palette"), true);
    logInitTime(1, start, getFullName());
    // Built during init() so that findColor() has a ramp to return for names it does not know.
    fallback.build(69, 69, 69, 0.5, 1.0, 0.0);
    return nullptr;
}

// The base call comes first: applyParamData() walks the registered colours and buildColorList()
// walks the children, so both must exist by then.
CError* CDynamicPalette::initChilds()
{
    if (CError* error = CObject::initChilds())
        return passError(error, kSourcePath, __LINE__, getFullName());
    const double start = secondsNow();
    if (CError* error = applyParamData())
        return passError(error, kSourcePath, __LINE__, getFullName());
    if (CError* error = buildColorList())
        return passError(error, kSourcePath, __LINE__, getFullName());
    logInitTime(2, start, getFullName());
    return nullptr;
}

// The cache is saved before the base call because the store is handed this object, which should
// still have its parent at that time.
void CDynamicPalette::detachFromParent()
{
    saveCache();
    CObject::detachFromParent();
}

CError* CDynamicPalette::onUIParamChange(const Change& change)
{
    // Changes during the build are dropped; initChilds() reads the parameter itself.
    if (!isFullyBuilt())
        return nullptr;
    // A change in another slot applies no data but still sends the notice below.
    if (change.slot == paletteSlot)
        if (CError* error = applyParamData())
            return passError(error, kSourcePath, __LINE__, getFullName());
    if (CError* error = notify(CTextString("palette-updated-from-param")))
        return passError(error, kSourcePath, __LINE__, getFullName());
    return nullptr;
}

// Names are looked up among the colours first and among the hover names second. A colour found
// without data does not fall through to the hovers; it gets the fallback. The reference points
// into the colour's data record, so do not keep it across a call of obtainColorData() or
// readCache() that may replace that record.
CColorRamp& CDynamicPalette::findColor(const CTextString& name, double position)
{
    CColorRamp* ramp = nullptr;
    if (auto* e = colors.find(name)) {
        if (CDynamicColor* colour = e->value->original(); colour && colour->data)
            ramp = &colour->data->rampAt(position);
    } else if (auto* h = hovers.find(name)) {
        // A hover ramp has no position, so the argument counts only when the record has no hover
        // ramp.
        if (CDynamicColor* colour = h->value->original(); colour && colour->data)
            ramp = colour->data->hoverRamp() ? colour->data->hoverRamp() : &colour->data->rampAt(position);
    }
    if (!ramp) {
        CTextString narrow(name);
        narrow.narrow();
        char line[1024];
        // The name is cut at 900 characters: with 18 characters of text before it and the closing
        // quote that makes at most 919, which fits the buffer. The precision also bounds how much
        // of the name is read.
        std::snprintf(line, sizeof line, "Color not found: '%.*s'", int(narrow.length() > 900 ? 900 : narrow.length()),
                      narrow.narrowChars());
        logLine(line, getFullName());
        return fallback;
    }
    // A ramp that has no table yet is filled with a flat shade, so that a view asking before the
    // colour is built has something to draw.
    if (!ramp->table())
        ramp->fill(0x44);
    return *ramp;
}

// There is one record per ramp address, held by pointer, so the returned reference stays put when
// the map grows. Asking again for the same ramp with another opacity changes the record that
// earlier callers hold.
const CColor& CDynamicPalette::viewColorOf(const CColorRamp& ramp, double opacity)
{
    std::unique_ptr<CColor>& record = viewColors[&ramp];
    if (!record)
        record = std::make_unique<CColor>();
    // A rebuild may give the ramp another table: it is shown anew each time.
    record->lendRamp(ramp.table());
    record->opacity = opacity;
    return *record;
}

const CColor& CDynamicPalette::findViewColor(const CTextString& name, double position)
{
    const CColorRamp& ramp = findColor(name, position);
    double opacity = 1.0;
    // Searches in the same order as findColor(), so the opacity comes from the colour that
    // supplied the ramp.
    auto* e = colors.find(name);
    if (!e)
        e = hovers.find(name);
    // A negative opacity counts as not set. In that case, and for unknown names, the record is
    // shown at 1.0.
    if (e)
        if (CDynamicColor* colour = e->value->original(); colour && colour->data && colour->data->opacity >= 0.0)
            opacity = colour->data->opacity;
    return viewColorOf(ramp, opacity);
}

const CColor& CDynamicPalette::defaultViewColor()
{
    // Covers a call made before init() has built the fallback.
    if (!fallback.table())
        fallback.fill(0x44);
    return viewColorOf(fallback, 1.0);
}

// A match is judged by the number of ramps and the hover ramp, not by colour values, so a returned
// record may still hold other values. For example, a record with one ramp is replaced when three
// are asked for. The palette keeps ownership; callers must not delete the result.
CDynamicColorData* CDynamicPalette::obtainColorData(const CTextString& name, std::int32_t gradientSize, bool hoverable)
{
    auto* e = dataMap.obtain(name);
    CDynamicColorData* old = e->value;
    if (old && std::int32_t(old->rampCount()) == gradientSize && (old->hoverRamp() != nullptr) == hoverable)
        return old;
    e->value = new CDynamicColorData(gradientSize, hoverable);
    if (old) {
        // A colour of the same name made earlier keeps a valid record.
        for (auto* c = colors.first(); c; c = colors.next(c))
            if (c->value->data == old)
                c->value->data = e->value;
        // Deleted last, once the map and the colours point to the new record.
        delete old;
    }
    return e->value;
}

// A name registered again goes to the newer colour. An empty hover name makes no entry.
void CDynamicPalette::registerColor(CDynamicColor* colour, const CTextString& name, const CTextString& hoverName)
{
    colors.obtain(name)->value = colour;
    if (!hoverName.empty())
        hovers.obtain(hoverName)->value = colour;
}

// Entries are matched by pointer, not by name, so a name that another colour has since taken over
// stays registered.
void CDynamicPalette::unregisterColor(const CDynamicColor* colour)
{
    for (auto* map : {&colors, &hovers}) {
        // Keys first: erasing rebalances the tree being walked.
        std::vector<CTextString> names;
        for (auto* e = map->first(); e; e = map->next(e))
            if (e->value == colour)
                names.push_back(e->key);
        for (const CTextString& name : names)
            map->erase(name);
    }
}

CError* CDynamicPalette::onColorChanged()
{
    // Set before the early return, so that ramps built during start-up or while records are
    // applied still reach the cache.
    isCacheDirty = true;
    // While records are applied, the values come from the parameter and need not be written back;
    // applyRecords() sends one notice at the end instead of one per colour.
    if (isApplying || !isFullyBuilt())
        return nullptr;
    if (CError* error = writeParamData())
        return passError(error, kSourcePath, __LINE__, getFullName());
    if (CError* error = notify(CTextString("dynamic-palette-updated")))
        return passError(error, kSourcePath, __LINE__, getFullName());
    return nullptr;
}

// 0x4080FF gives "4080ff", and 10 gives "00000a", as the digits are padded. White is 0x00FFFFFF
// and so stays distinct from -1, which means no tone. Bits above the lower 24 are dropped.
CTextString CDynamicPalette::formatTone(std::int32_t tone)
{
    if (tone == -1)
        return CTextString();
    char text[8];
    std::snprintf(text, sizeof text, "%02x%02x%02x", unsigned(tone >> 16) & 0xFFu, unsigned(tone >> 8) & 0xFFu,
                  unsigned(tone) & 0xFFu);
    return CTextString(text);
}

CError* CDynamicPalette::applyParamData()
{
    CUIParam* param = getUIParam(paletteSlot);
    if (param && param->getRawData(0, 0).empty() && isFullyBuilt()) {
        // The data emptied after the build (undo back to the state before
        // the first edit, a preset without a colour scheme): the editable
        // colours go back to their definition values, as for data of
        // another version.
        return applyRecords({});
    }
    // With no data after the build dealt with above, this branch is reached when the parameter is
    // absent or when it is still empty during the build.
    if (!param || param->getRawData(0, 0).empty()) {
        // Without stored data the colours still build from their own
        // values (matching cached records build nothing), so that an editor
        // whose parameter holds no palette yet is not drawn in grey.
        for (auto* e = colors.first(); e; e = colors.next(e))
            if (CError* error = e->value->update())
                return passError(error, kSourcePath, __LINE__, getFullName());
        return nullptr;
    }
    const CByteArray& bytes = param->getRawData(0, 0);
    std::vector<ColorValues> records;
    // The records are read completely before a colour is touched, so data that fails to parse
    // leaves the colours as they were.
    if (CError* error = readPaletteData(bytes, records))
        return passError(error, kSourcePath, __LINE__, getFullName());
    return applyRecords(records);
}

// Works in three passes: switch rebuilding off, set the named colours, then give definition values
// to the unnamed ones and update all of them. The first error stops further changes.
CError* CDynamicPalette::applyRecords(const std::vector<ColorValues>& records)
{
    isApplying = true;
    // Attribute changes do not rebuild one by one while the pass runs.
    for (auto* e = colors.first(); e; e = colors.next(e))
        e->value->isInitialised = false, e->value->isSeen = false;
    CError* error = nullptr;
    for (const ColorValues& r : records) {
        auto* e = colors.find(r.name);
        // Names this palette does not have are skipped, so data with extra colours still loads.
        if (!e)
            continue;
        CDynamicColor* colour = e->value;
        colour->isSeen = true;
        if (!isEditable(colour))
            continue;
        if (!error)
            error = colour->setAttrText(CTextString("tone"), formatTone(r.tone), true);
        if (!error)
            error = colour->setAttrText(CTextString("tone2"), formatTone(r.tone2), true);
        if (!error)
            error = colour->setAttrText(CTextString("tone3"), formatTone(r.tone3), true);
        if (!error)
            error = colour->setAttrDouble(CTextString("brightness"), r.brightness);
        if (!error)
            error = colour->setAttrDouble(CTextString("contrast"), r.contrast);
        if (!error)
            error = colour->setAttrDouble(CTextString("opacity"), r.opacity);
        if (error)
            break;
    }
    // Runs over colours that are not editable too, since they also had rebuilding switched off and
    // need their update.
    for (auto* e = colors.first(); e && !error; e = colors.next(e)) {
        CDynamicColor* colour = e->value;
        if (!colour->isSeen && isEditable(colour)) {
            // A colour with a copied tone keeps it; its other five values still go back to the
            // definition.
            if (!colour->getAttrBool(CTextString("is-tone-copied")))
                error = colour->setAttrText(CTextString("tone"), formatTone(colour->defTone), true);
            if (!error)
                error = colour->setAttrText(CTextString("tone2"), formatTone(colour->defTone2), true);
            if (!error)
                error = colour->setAttrText(CTextString("tone3"), formatTone(colour->defTone3), true);
            if (!error)
                error = colour->setAttrDouble(CTextString("brightness"), colour->defBrightness);
            if (!error)
                error = colour->setAttrDouble(CTextString("contrast"), colour->defContrast);
            if (!error)
                error = colour->setAttrDouble(CTextString("opacity"), colour->defOpacity);
        }
        // Switched on again before update(), so that one rebuild takes in all the values set above
        // and later edits rebuild as usual.
        colour->isInitialised = true;
        if (!error)
            error = colour->update();
    }
    // Cleared before the notice, so that an edit made by a listener is written to the parameter.
    isApplying = false;
    if (error) {
        // The pass may have stopped early, leaving colours with rebuilding off. Without this loop
        // they would stay that way.
        for (auto* e = colors.first(); e; e = colors.next(e))
            e->value->isInitialised = true;
        return passError(error, kSourcePath, __LINE__, getFullName());
    }
    if (CError* notified = notify(CTextString("dynamic-palette-updated")))
        return passError(notified, kSourcePath, __LINE__, getFullName());
    return nullptr;
}

// Without a parameter this does nothing and reports success. Colours that are not editable are
// left out of the data.
CError* CDynamicPalette::writeParamData()
{
    CUIParam* param = getUIParam(paletteSlot);
    if (!param)
        return nullptr;
    std::vector<ColorValues> records;
    for (auto* e = colors.first(); e; e = colors.next(e)) {
        const CDynamicColor* colour = e->value;
        if (!isEditable(colour))
            continue;
        ColorValues r;
        r.name = e->key;
        r.brightness = colour->getAttrDouble(CTextString("brightness"));
        r.contrast = colour->getAttrDouble(CTextString("contrast"));
        r.opacity = colour->getAttrDouble(CTextString("opacity"));
        r.tone = CDynamicColor::parseTone(colour->getAttrText(CTextString("tone")));
        r.tone2 = CDynamicColor::parseTone(colour->getAttrText(CTextString("tone2")));
        r.tone3 = CDynamicColor::parseTone(colour->getAttrText(CTextString("tone3")));
        records.push_back(r);
    }
    CByteArray bytes;
    writePaletteData(records, bytes);
    // Asked once, so that beginEdit() and endEdit() stay paired. During the build the data is set
    // without an edit around it.
    const bool built = isFullyBuilt();
    if (built)
        param->beginEdit(true, -1, nullptr);
    param->setRawData(0, 0, bytes);
    if (built)
        param->endEdit();
    return nullptr;
}

CError* CDynamicPalette::buildColorList()
{
    CValueList* list = nullptr;
    if (CError* error = findObjectByAttr(CTextString("color-list"), list))
        return passError(error, kSourcePath, __LINE__, getFullName());
    CTextStringArray rows;
    // Children are walked in their own order, not the map's, so headings stay in front of the
    // colours that follow them.
    for (std::uint32_t i = 0; i < childCount(); ++i) {
        const CObject* child = getChild(i);
        if (const auto* colour = dynamic_cast<const CDynamicColor*>(child)) {
            if (!isEditable(colour))
                continue;
            // A colour with short name "accent" and title "Accent" gives
            // "[IMG=is.button#Color:accent] Accent;accent".
            CTextString row("[IMG=is.button#Color:");
            row.append(colour->getShortName());
            row.appendNarrow("] ");
            row.append(colour->getAttrText(CTextString("title")));
            row.appendNarrow(";");
            row.append(colour->getShortName());
            rows.add(row);
        } else if (child->getTag() == "core:object") {
            const CTextString title = child->getAttrText(CTextString("title"));
            // An object without a title makes no heading.
            if (title.empty())
                continue;
            CTextString row("[N/A][IMG=is.button#Color:Invisible] [B]");
            row.append(title);
            row.appendNarrow("[/B][IMG=is.button#IconCMD:Invisible]");
            rows.add(row);
        }
    }
    if (CError* error = list->setValues(rows))
        return passError(error, kSourcePath, __LINE__, list->getFullName());
    return nullptr;
}

void CDynamicPalette::writePaletteData(const std::vector<ColorValues>& records, CByteArray& bytes)
{
    // The buffer never fails.
    CWriteSeqBuffer out;
    discardError(out.writeUInt32(kVersion));
    for (const ColorValues& r : records) {
        // Names must not be empty: the reader would take such a record for the end of the data and
        // drop what follows.
        discardError(out.writeString(r.name));
        discardError(out.writeDouble(r.brightness));
        discardError(out.writeDouble(r.contrast));
        discardError(out.writeDouble(r.opacity));
        discardError(out.writeInt32(r.tone));
        discardError(out.writeInt32(r.tone2));
        discardError(out.writeInt32(r.tone3));
    }
    discardError(out.writeString(CTextString()));
    out.detachData(bytes);
}

CError* CDynamicPalette::readPaletteData(const CByteArray& bytes, std::vector<ColorValues>& records)
{
    records.clear();
    CMemoryReader in(bytes);
    std::uint32_t version = 0;
    NRV_RETURN_IF_ERROR(in.readUInt32(version));
    if (version != kVersion)
        return nullptr;
    for (;;) {
        ColorValues r;
        // Reading ends at the empty name. Data that breaks off earlier gives the reader's error,
        // with the records read so far left in the list.
        NRV_RETURN_IF_ERROR(in.readString(r.name));
        if (r.name.empty())
            return nullptr;
        NRV_RETURN_IF_ERROR(in.readDouble(r.brightness));
        NRV_RETURN_IF_ERROR(in.readDouble(r.contrast));
        NRV_RETURN_IF_ERROR(in.readDouble(r.opacity));
        NRV_RETURN_IF_ERROR(in.readInt32(r.tone));
        NRV_RETURN_IF_ERROR(in.readInt32(r.tone2));
        NRV_RETURN_IF_ERROR(in.readInt32(r.tone3));
        records.push_back(r);
    }
}

CError* CDynamicPalette::readCache(const CByteArray& bytes)
{
    CMemoryReader in(bytes);
    std::uint32_t version = 0, count = 0;
    NRV_RETURN_IF_ERROR(in.readUInt32(version));
    // Data of another version is no error; the flag is set again by the first colour that reports
    // a rebuild.
    if (version != kVersion) {
        isCacheDirty = false;
        return nullptr;
    }
    NRV_RETURN_IF_ERROR(in.readUInt32(count));
    std::uint64_t left = 0;
    // Checked before anything is allocated for the records. Each needs at least 45 bytes plus a
    // ramp, so a count of 1000000 in a cache of 100 bytes is refused. The product is formed in 64
    // bits because it can exceed 32.
    if (!in.bytesLeft(left) || std::uint64_t(count) * kMinCacheRecord > left)
        return NRV_NEW_ERROR(CTextString("@nrvstr_CDynamicPalette_readCache_BadCount Bad record count %1 in the "
                                         "colour cache."),
                             CTextString::fromInteger(count, 0, 10));
    // Records gather here and move into the map once all of them have been read; that is how a
    // failure leaves the map untouched.
    std::vector<std::pair<CTextString, CDynamicColorData*>> loaded;
    CError* error = nullptr;
    for (std::uint32_t i = 0; i < count && !error; ++i) {
        CTextString name;
        error = in.readString(name);
        if (error)
            break;
        auto* data = new CDynamicColorData(1, false);
        error = data->read(in);
        // A record that failed is not in the list yet, so it is deleted here; the ones before it
        // are deleted after the loop.
        if (error)
            delete data;
        else
            loaded.emplace_back(name, data);
    }
    if (error) {
        for (auto& [name, data] : loaded)
            delete data;
        return NRV_PASS_ERROR(error);
    }
    for (auto& [name, data] : loaded) {
        auto* e = dataMap.obtain(name);
        // Also covers a name that occurs twice in the cache: the later record replaces the earlier
        // one. Colours are pointed to the new record before the old one goes.
        if (CDynamicColorData* old = e->value) {
            for (auto* c = colors.first(); c; c = colors.next(c))
                if (c->value->data == old)
                    c->value->data = data;
            delete old;
        }
        e->value = data;
    }
    isCacheDirty = false;
    return nullptr;
}

// Records whose colours are no longer registered are written as well, so their ramps can be reused
// in a later run.
void CDynamicPalette::writeCache(CByteArray& bytes) const
{
    CWriteSeqBuffer out;
    discardError(out.writeUInt32(kVersion));
    // The count goes ahead of the records because readCache() checks it against the bytes left
    // before it reads them.
    discardError(out.writeUInt32(dataMap.size()));
    for (auto* e = dataMap.first(); e; e = dataMap.next(e)) {
        discardError(out.writeString(e->key));
        if (CError* error = e->value->write(out)) {
            logError(error);
            delete error;
        }
    }
    out.detachData(bytes);
}

void CDynamicPalette::saveCache()
{
    if (!isCacheDirty)
        return;
    // Cleared first, so a second call without changes in between writes nothing.
    isCacheDirty = false;
    CByteArray bytes;
    writeCache(bytes);
    cacheStore().writeData(CTextString(kCacheItem), bytes, this, blockId("adat"));
}

// Sums over the records held now. The builds of a record that was replaced are gone with it, so
// the number can fall.
std::uint32_t CDynamicPalette::rampBuildCount() const
{
    std::uint32_t n = 0;
    for (auto* e = dataMap.first(); e; e = dataMap.next(e))
        n += e->value->buildCount();
    return n;
}

} // namespace nrv
