// The bands of the current layer to and from a CSV file ("csv-table-format"
// 1 or 2, see CSurfaceCsv.h) through the file dialog.
#include "UI/Surface/CControlSurfaceEvents.h"

#include "Audio/Params/ParamNumberText.h"
#include "Core/CCSVTable.h"
#include "Core/CFileWriter.h"
#include "UI/Window/CFileDialog.h"
#include "UI/Params/CParamBridge.h"
#include "UI/Surface/CSurfaceCsv.h"

#include <algorithm>
#include <string>

namespace nrv {

namespace {

// Gives 0 when the attribute is absent or no integer. Load and save both stop quietly on a layout
// other than 1 or 2, so 0 turns the CSV commands off.
std::int32_t tableLayout(CObject& surface)
{
    std::int32_t layout = 0;
    if (CAttrValue* v = surface.findAttr(CTextString("csv-table-format")))
        if (!v->toInteger(layout))
            layout = 0;
    return layout;
}

// The two parts are joined as they are, with no separator added: "path" must end in its own.
// "/tmp/" and "bands.csv" give "/tmp/bands.csv".
CTextString joinedPath(CAttrMap& args)
{
    CTextString path;
    if (auto* e = args.find(CTextString("path")))
        path = e->value.getText();
    if (auto* e = args.find(CTextString("filename")))
        path.append(e->value.getText());
    return path;
}

/// A number as the parameter's converter reads it: with 4 decimals, text
/// to plain, plain to normalized. A simple parameter maps its plain range.
double normalizedOf(CUIParam& u, const CTextString& text, std::int32_t slot)
{
    if (CParamBridge* bridge = u.getBridge())
        return bridge->toNormalized(bridge->textToValue(text, slot), slot);
    double v = 0.0;
    if (!parseCsvNumber(text, v))
        return 0.0;
    // A range of 20 to 220 maps 70 to (70 - 20) / 200 = 0.25, and values outside it stop at 0 or
    // 1. An empty range gives 0, which also avoids dividing by zero.
    const double lo = u.getMinValue(slot), hi = u.getMaxValue(slot);
    return hi > lo ? std::clamp((v - lo) / (hi - lo), 0.0, 1.0) : 0.0;
}

/// The framework's own number text (half away from zero, no locale), as
/// every converter reads and writes it.
CTextString fourDecimals(double v)
{
    CTextString text;
    formatReal(text, v, 4);
    return text;
}

} // namespace

// Only opens the dialog. The chosen file arrives later through the event named in the request, so
// nothing has been read or written when this returns.
CError* CControlSurfaceEvents::openCsvDialog(bool save)
{
    CFileDialogRequest request;
    request.mode = save ? CFileDialogRequest::kSave : CFileDialogRequest::kOpen;
    request.filters.push_back({CTextString("csv"), CTextString("Comma-separated values file")});
    request.resultEvent = CTextString(save ? "on-csv-save" : "on-csv-load");
    if (CError* error = CFileDialog::createDialog(*this, request))
        return located(error, __LINE__);
    return nullptr;
}

CError* CControlSurfaceEvents::performCsvLoad(CAttrMap& args)
{
    return loadCsvFile(joinedPath(args));
}

CError* CControlSurfaceEvents::performCsvSave(CAttrMap& args)
{
    return saveCsvFile(joinedPath(args));
}

// A file problem is reported to the user interface, not to the caller: the text is kept in
// csvMessage and passed to the event as "message". The returned error is null unless the event
// command itself fails.
CError* CControlSurfaceEvents::csvFailure(const char* event, const std::string& why)
{
    csvMessage = CTextString(why.c_str());
    CAttrMap args;
    args.obtain(CTextString("message"))->value.setText(csvMessage);
    if (CError* error = runCommand(CTextString(event), &args))
        return located(error, __LINE__);
    return nullptr;
}

// Reads the whole table, checks it against the layer's capacity and only then changes parameters,
// all in one undo step. Layout 1 fills the combined XY parameter; layout 2 fills the separate
// ones, skipping those the layer lacks.
CError* CControlSurfaceEvents::loadCsvFile(const CTextString& file)
{
    const std::int32_t layer = currentLayer;
    const std::int32_t layout = tableLayout(*this);
    // Cleared before any early return, so the message of an earlier failure doesn't outlive a new
    // attempt.
    csvMessage = CTextString();
    if (layout != 1 && layout != 2)
        return nullptr;
    CLayerData* data = layerAt(layer);
    if (!data)
        return nullptr;
    CCSVTable table;
    if (!table.loadFile(file))
        return csvFailure("error-csv-load", "File open error.");
    double defaultDyn = 0.0;
    if (CUIParam* dyn = data->param(kParamDyn))
        defaultDyn = dyn->getDefaultValue(0, 0);
    const std::vector<CSurfaceCsvBand> bands = readCsvBands(table, layout, defaultDyn);
    std::vector<ParamRole> roles;
    if (layout == 1)
        roles = {kParamXY};
    else
        roles = {kParamX, kParamY, kParamBW, kParamDyn, kParamFilterMode};
    // Every limit is checked before anything is written: a table with more
    // rows than the layer can hold loads nothing.
    std::int32_t limit = -1;
    // With a count parameter its maximum is the limit. Without one the smallest element count
    // among the written roles decides: 8 elements for x and 6 for y give 6, so a file of 7 bands
    // is refused. A limit of -1 means nothing bounds the table.
    if (data->param(kParamCount)) {
        std::int32_t count = 0, max = 0;
        if (CError* error = getPointCount(layer, count, max))
            return located(error, __LINE__);
        limit = max;
    }
    for (ParamRole role : roles)
        if (CUIParam* u = data->param(role); u && !data->param(kParamCount)) {
            const std::int32_t n = u->getElementCount();
            limit = limit < 0 ? n : std::min(limit, n);
        }
    if (limit >= 0 && std::int32_t(bands.size()) > limit)
        return csvFailure("error-csv-load", std::to_string(bands.size()) + " bands in the file; at most " +
                                                std::to_string(limit) + " can be loaded.");
    if (CError* error = setFreeformDrawing(currentLayer, false))
        return located(error, __LINE__);
    // The parameters join the undo group before the first value is written, as in the drags.
    for (ParamRole role : roles)
        if (CUIParam* u = data->param(role))
            undoGroup.addParam(u);
    // The count is set before the bands, and as a plain value through setValues, while the band
    // values below go in normalized. An empty table sets it to 0 and the loop below then writes
    // nothing.
    if (CUIParam* count = data->param(kParamCount)) {
        CUIParam::Values n;
        n.v[0] = double(bands.size());
        count->setValues(0, n);
    }
    for (ParamRole role : roles) {
        CUIParam* u = data->param(role);
        if (!u || bands.empty())
            continue;
        std::vector<CUIParam::Values> records(bands.size());
        for (std::size_t j = 0; j < bands.size(); ++j) {
            const CSurfaceCsvBand& b = bands[j];
            CUIParam::Values& r = records[j];
            switch (role) {
            case kParamXY:
                r.v[0] = normalizedOf(*u, fourDecimals(b.x), 0);
                // The y of layout 1 goes to the converter as the file's own text, while x is first
                // formatted from its number.
                r.v[1] = normalizedOf(*u, b.yText, 1);
                break;
            case kParamX:
                r.v[0] = normalizedOf(*u, fourDecimals(b.x), 0);
                break;
            case kParamY:
                r.v[0] = normalizedOf(*u, fourDecimals(b.y), 0);
                break;
            case kParamBW:
                r.v[0] = normalizedOf(*u, fourDecimals(b.bandwidth), 0);
                break;
            case kParamDyn:
                r.v[0] = normalizedOf(*u, fourDecimals(b.dynamics), 0);
                break;
            // Of the roles listed above only the filter mode gets here. Its text is handed over
            // unchanged for the converter to interpret.
            default:
                r.v[0] = normalizedOf(*u, b.filterType, 0);
                break;
            }
        }
        u->setNormalizedRange(0, std::int32_t(records.size()), records.data(), false);
    }
    lastUndoText = CTextString("CSV file load");
    undoGroup.submit(lastUndoText);
    ++gestureUndoCount;
    return nullptr;
}

// Builds one row per point from the parameters' display text, then sorts and writes the table. A
// layer without both axis ranges is left alone without a message.
CError* CControlSurfaceEvents::saveCsvFile(const CTextString& file)
{
    const std::int32_t layout = tableLayout(*this);
    csvMessage = CTextString();
    if (layout != 1 && layout != 2)
        return nullptr;
    const CLayerData* data = layerAt(currentLayer);
    if (!data || !data->minMaxX || !data->minMaxY)
        return nullptr;
    CCSVTable table;
    for (std::int32_t i = 0; i < data->pointCount; ++i) {
        CTextStringArray row;
        if (layout == 1) {
            if (CUIParam* xy = data->param(kParamXY)) {
                CTextString x, y;
                // The last argument is the slot: 0 for x and 1 for y, the same slots the load
                // writes.
                xy->getText(i, x, 3, -1, 0);
                xy->getText(i, y, 3, -1, 1);
                row.add(x);
                row.add(y);
            }
        } else {
            std::uint32_t cells = 0;
            const ParamRole roles[] = {kParamX, kParamY, kParamBW, kParamDyn, kParamFilterMode};
            for (std::uint32_t c = 0; c < 5; ++c)
                if (CUIParam* u = data->param(roles[c])) {
                    // Missing roles are padded so that each value keeps its column. Without a
                    // bandwidth parameter, dynamics has c = 3 while cells is 2: one empty cell
                    // goes in first. Roles missing at the end of the row add no cells.
                    while (cells < c) {
                        row.add(CTextString());
                        ++cells;
                    }
                    CTextString text;
                    u->getText(i, text, 3, -1, 0);
                    row.add(text);
                    ++cells;
                }
        }
        table.addRow(row);
    }
    // The rows leave in sorted order, so a row's place in the file need not be its point's index.
    sortCsvRows(table);
    CTextString text;
    table.toText(text);
    const std::string bytes = text.toUtf8();
    // Written beside the file and renamed over it: a failed save keeps the
    // old file whole.
    CFileWriter writer;
    CError* error = writer.openReplacing(file);
    // Each step runs only if the one before it succeeded, so the first error is the one that
    // reaches the cleanup below.
    if (!error)
        error = writer.write(bytes.data(), std::int32_t(bytes.size()));
    if (!error)
        error = writer.commit();
    if (error) {
        // The error ends here: the unfinished file is dropped, the error object is discarded, and
        // the failure event takes its place.
        writer.abandon();
        discardError(error);
        return csvFailure("error-csv-save", "File write error.");
    }
    return nullptr;
}

} // namespace nrv
