#pragma once
// The editor's colour scheme (tag "ui:dynamic-palette"): the parent of the
// dynamic colours, owner of their data records, and what views ask for a
// colour's ramp by name (findColor, never null: unknown names get a grey
// fallback and a log line).
//
// The records are kept between runs in the per-user app-data item
// "ui-palette-cache", so that colours whose values match their record
// build no ramp; a damaged cache is logged and dropped (the colours are
// rebuilt and the cache written anew). The editable colours' values travel
// with the plug-in's parameters as the raw data of the UI parameter in
// slot ".ui-param-palette"; a change there (preset load, undo) is applied
// and announced with "dynamic-palette-updated" and
// "palette-updated-from-param" (data emptied or of another version gives
// the editable colours their definition values). A colour edit writes that
// data back.
// "color-list" names the value list that receives the colour editor's rows.
//
// Threads: the user-interface thread only; no lock.
#include "Core/CAppData.h"
#include "Core/CObject.h"
#include "UI/Views/CViewColorSource.h"
#include "UI/Palette/CDynamicColorData.h"
#include "UI/Params/CUIParamUpdateHandler.h"

#include <map>
#include <memory>
#include <vector>

namespace nrv {

class CDynamicColor;

class CDynamicPalette : public CObject, public CUIParamUpdateHandler, public CViewColorSource {
public:
    /// Version of the palette data and of the cache.
    static constexpr std::uint32_t kVersion = 1;
    static constexpr const char* kCacheItem = "ui-palette-cache";

    /// One record of the palette data.
    struct ColorValues {
        CTextString name;
        double brightness = 0, contrast = 0, opacity = 0;
        std::int32_t tone = -1, tone2 = -1, tone3 = -1;
    };

    CDynamicPalette();
    ~CDynamicPalette() override;
    CError* init() override;
    CError* initChilds() override;
    void detachFromParent() override;
    CError* onUIParamChange(const Change& change) override;

    /// The ramp of a colour (or of a hover name) at a position 0 … 1.
    CColorRamp& findColor(const CTextString& name, double position);
    /// findColor as the colour record view tables link to: it shows the
    /// ramp's shades (not copied) with the colour's opacity.
    const CColor& findViewColor(const CTextString& name, double position) override;
    /// The record of the grey fallback ramp.
    const CColor& defaultViewColor() override;
    /// The record of a name when it matches the ramp count and hover
    /// presence, else a new one in its place.
    CDynamicColorData* obtainColorData(const CTextString& name, std::int32_t gradientSize, bool hoverable);
    void registerColor(CDynamicColor* colour, const CTextString& name, const CTextString& hoverName);
    /// Forgets every name under which the colour is registered (a colour
    /// being destroyed); its data record stays for the cache.
    void unregisterColor(const CDynamicColor* colour);
    /// A colour's ramps were rebuilt.
    CError* onColorChanged();
    /// "rrggbb", or empty for -1.
    static CTextString formatTone(std::int32_t tone);

    /// Applies the palette parameter's data to the colours.
    CError* applyParamData();
    /// Writes the editable colours' values into the palette parameter.
    CError* writeParamData();
    /// Applies palette records as applyParamData does: the records' values
    /// to editable colours, the definitions' values to editable colours no
    /// record names, then one update per colour and one notice.
    CError* applyRecords(const std::vector<ColorValues>& records);
    CError* buildColorList();
    /// Writes the cache item when a record changed since it was read.
    void saveCache();

    /// The palette data of the records (version, records, empty name).
    static void writePaletteData(const std::vector<ColorValues>& records, CByteArray& bytes);
    /// Reads palette data; another version gives no records and no error.
    static CError* readPaletteData(const CByteArray& bytes, std::vector<ColorValues>& records);
    /// Replaces the data records by those of cache bytes (another version:
    /// nothing); the records stay as they were when it fails.
    CError* readCache(const CByteArray& bytes);
    void writeCache(CByteArray& bytes) const;

    /// Ramps built by all records, for tests and measurements.
    std::uint32_t rampBuildCount() const;
    std::uint32_t colorCount() const { return colors.size(); }

    /// The store of the cache; the plug-in's per-user store unless set.
    static void setCacheStore(CAppData* store);

    bool isCacheDirty = false;
    bool isApplying = false;
    std::int32_t paletteSlot = -1;

    static CObject* create() { return new CDynamicPalette; }
    static void registerClass(CClassRecord& record);

private:
    bool isFullyBuilt() const { return getInitStage() >= 4; }

    CSortedMap<CTextString, CDynamicColorData*> dataMap;
    CSortedMap<CTextString, CDynamicColor*> colors;
    CSortedMap<CTextString, CDynamicColor*> hovers;
    CColorRamp fallback;
    const CColor& viewColorOf(const CColorRamp& ramp, double opacity);
    /// The records view tables link to, one per ramp shown.
    std::map<const CColorRamp*, std::unique_ptr<CColor>> viewColors;
};

} // namespace nrv
