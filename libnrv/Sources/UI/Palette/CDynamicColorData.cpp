/*
 * Holds the ramps of one colour and either computes them from six shaping values or loads them
 * from a stream. setParams compares the new values with the stored ones and rebuilds the ramps in
 * place; read replaces ramps and values together, so a following setParams with the same values
 * keeps the loaded ramps. The record owns its ramps, and there is at least one after construction
 * and after a successful read, which rampAt and setParams rely on.
 */
#include "UI/Palette/CDynamicColorData.h"

#include "Core/NumberText.h"

#include <cmath>

namespace nrv {

namespace {
constexpr const char* kSourcePath = "libnrv/Sources/UI/CDynamicColorData";
constexpr double kEpsilon = 2.220446049250313e-16;
/// Lightness added for the hover state.
constexpr double kHoverBrightness = 10.0;

// Brightness comes last here, whereas setParams and the stream record put it first.
void buildRamp(CColorRamp& ramp, const int rgb[3], double contrast, double opacity, double brightness)
{
    ramp.build(rgb[0], rgb[1], rgb[2], contrast, opacity, brightness);
}

/// A stored ramp: the opacity, then red, green and blue tables.
CError* readRamp(CInputStream& stream, double& opacity, std::uint8_t* table)
{
    // 8 bytes of opacity and 768 of tables make up kRampRecordBytes, on which the size check in
    // read depends.
    NRV_RETURN_IF_ERROR(stream.readDouble(opacity));
    NRV_RETURN_IF_ERROR(stream.read(table, 768));
    return nullptr;
}

// Writes the same number of bytes whether or not the ramp was built, so the record layout stays
// fixed.
CError* writeRamp(COutputStream& stream, const CColorRamp& ramp)
{
    NRV_RETURN_IF_ERROR(stream.writeDouble(ramp.storedValue()));
    if (const std::uint8_t* table = ramp.table()) {
        NRV_RETURN_IF_ERROR(stream.write(table, 768));
        return nullptr;
    }
    // A ramp never built is stored as the grey an empty ramp shows.
    std::uint8_t grey[768];
    for (std::uint8_t& b : grey)
        b = 0x44;
    NRV_RETURN_IF_ERROR(stream.write(grey, 768));
    return nullptr;
}
} // namespace

CDynamicColorData::CDynamicColorData(std::int32_t gradientSize, bool hoverable)
{
    // At least one ramp, so that rampAt always has one to give.
    const std::int32_t n = gradientSize < 1 ? 1 : gradientSize;
    // The ramps are only allocated here; their tables come from setParams or read.
    for (std::int32_t i = 0; i < n; ++i) {
        auto* ramp = new CColorRamp;
        ramp->setStoredValue(1.0);
        ramps.add(ramp);
    }
    if (hoverable) {
        hover = new CColorRamp;
        hover->setStoredValue(1.0);
    }
}

CDynamicColorData::~CDynamicColorData()
{
    clearRamps();
}

// Leaves no ramp at all, so read must refill the array at once. Resetting hover keeps a later call
// from deleting it twice.
void CDynamicColorData::clearRamps()
{
    for (CColorRamp* ramp : ramps)
        delete ramp;
    ramps.clear();
    delete hover;
    hover = nullptr;
}

// 0xFF8000 gives 255, 128, 0. Because -1 gives white, a missing tone2 makes setParams fade the
// gradient towards white.
void CDynamicColorData::splitTone(std::int32_t value, int& red, int& green, int& blue)
{
    if (value == -1) {
        red = green = blue = 255;
        return;
    }
    red = int((std::uint32_t(value) >> 16) & 0xFFu);
    green = int((std::uint32_t(value) >> 8) & 0xFFu);
    blue = int(std::uint32_t(value) & 0xFFu);
}

bool CDynamicColorData::setParams(double b, double c, double o, std::int32_t t1, std::int32_t t2, std::int32_t t3)
{
    // A fresh record holds -1 in every field, so ordinary first values differ and build. A NaN
    // never passes the comparison and rebuilds on every call.
    if (std::fabs(brightness - b) <= kEpsilon && std::fabs(contrast - c) <= kEpsilon &&
        std::fabs(opacity - o) <= kEpsilon && tone == t1 && tone2 == t2 && tone3 == t3)
        return false;
    brightness = b, contrast = c, opacity = o, tone = t1, tone2 = t2, tone3 = t3;
    int from[3], mid[3], to[3];
    splitTone(t1, from[0], from[1], from[2]);
    splitTone(t2, mid[0], mid[1], mid[2]);
    splitTone(t3, to[0], to[1], to[2]);
    const std::uint32_t n = ramps.size();
    // A single ramp shows the base tone alone; the loop below would divide by n - 1 = 0.
    if (n <= 1) {
        buildRamp(*ramps[0], from, c, o, b);
        ++builds;
    } else {
        for (std::uint32_t i = 0; i < n; ++i) {
            // With five ramps and a tone3, x runs 0, 0.25, 0.5, 0.75, 1 and u runs 0, 0.5, 0, 0.5,
            // 1, so ramp 2 is exactly tone2. With an even count no ramp hits tone2 exactly.
            // Without tone3, u = x spans tone to tone2.
            const double x = double(i) / double(n - 1);
            const int* start = from;
            const int* end = mid;
            double u = x;
            if (t3 != -1) {
                // Two segments: tone to tone2 over the first half, tone2 to tone3 after.
                if (x < 0.5) {
                    u = 2.0 * x;
                } else {
                    start = mid, end = to;
                    u = (x - 0.5) * 2.0;
                }
            }
            int rgb[3];
            for (int k = 0; k < 3; ++k)
                rgb[k] = int(roundHalfAway(start[k] + (end[k] - start[k]) * u));
            buildRamp(*ramps[i], rgb, c, o, b);
            ++builds;
        }
    }
    // The hover ramp uses the base tone only, whatever the gradient.
    if (hover) {
        buildRamp(*hover, from, c, o, b + kHoverBrightness);
        ++builds;
    }
    return true;
}

CColorRamp& CDynamicColorData::rampAt(double position)
{
    const double n = double(ramps.size());
    // With five ramps, 0.625 gives 2.5 and so ramp 3. Position 1.2 gives 5, which is out of range
    // and yields ramp 0, not the last one.
    const double index = roundHalfAway(position * (n - 1.0));
    // NaN fails both tests and gives ramp 0 too.
    if (!(index >= 0.0 && index < n))
        return *ramps[0];
    return *ramps[std::uint32_t(index)];
}

CError* CDynamicColorData::write(COutputStream& stream) const
{
    // The order must match read field by field.
    NRV_RETURN_IF_ERROR(stream.writeDouble(brightness));
    NRV_RETURN_IF_ERROR(stream.writeDouble(contrast));
    NRV_RETURN_IF_ERROR(stream.writeDouble(opacity));
    NRV_RETURN_IF_ERROR(stream.writeInt32(tone));
    NRV_RETURN_IF_ERROR(stream.writeInt32(tone2));
    NRV_RETURN_IF_ERROR(stream.writeInt32(tone3));
    NRV_RETURN_IF_ERROR(stream.writeUInt32(ramps.size()));
    for (const CColorRamp* ramp : ramps)
        NRV_RETURN_IF_ERROR(writeRamp(stream, *ramp));
    NRV_RETURN_IF_ERROR(stream.writeUInt8(hover ? 1 : 0));
    if (hover)
        NRV_RETURN_IF_ERROR(writeRamp(stream, *hover));
    return nullptr;
}

CError* CDynamicColorData::read(CInputStream& stream)
{
    // Everything is read into locals first, so that a failure part way leaves the members
    // untouched.
    double b = 0, c = 0, o = 0;
    std::int32_t t1 = 0, t2 = 0, t3 = 0;
    std::uint32_t n = 0;
    NRV_RETURN_IF_ERROR(stream.readDouble(b));
    NRV_RETURN_IF_ERROR(stream.readDouble(c));
    NRV_RETURN_IF_ERROR(stream.readDouble(o));
    NRV_RETURN_IF_ERROR(stream.readInt32(t1));
    NRV_RETURN_IF_ERROR(stream.readInt32(t2));
    NRV_RETURN_IF_ERROR(stream.readInt32(t3));
    NRV_RETURN_IF_ERROR(stream.readUInt32(n));
    // The count is checked before anything is allocated for it.
    std::uint64_t left = 0;
    // Five ramps need 3880 bytes. When bytesLeft returns false, only kMaxRamps limits the count.
    if (n < 1 || n > kMaxRamps || (stream.bytesLeft(left) && std::uint64_t(n) * kRampRecordBytes > left))
        return NRV_NEW_ERROR(CTextString("@nrvstr_CDynamicColorData_read_BadCount Bad ramp count %1 in colour data."),
                             CTextString::fromInteger(n, 0, 10));
    CSmallArray<CColorRamp*, 1> loaded;
    CColorRamp* loadedHover = nullptr;
    CError* error = nullptr;
    std::uint8_t table[768];
    double value = 0;
    for (std::uint32_t i = 0; i < n && !error; ++i) {
        error = readRamp(stream, value, table);
        if (!error) {
            auto* ramp = new CColorRamp;
            ramp->assign(value, table);
            loaded.add(ramp);
        }
    }
    std::uint8_t flag = 0;
    if (!error)
        error = stream.readUInt8(flag);
    if (!error && flag > 1)
        error = NRV_NEW_ERROR(CTextString("@nrvstr_CDynamicColorData_read_BadFlag Bad hover flag in colour data."));
    if (!error && flag == 1) {
        error = readRamp(stream, value, table);
        if (!error) {
            loadedHover = new CColorRamp;
            loadedHover->assign(value, table);
        }
    }
    // Only the gradient ramps need freeing: loadedHover is set in the last step that can fail, and
    // only once that step has succeeded.
    if (error) {
        for (CColorRamp* ramp : loaded)
            delete ramp;
        return NRV_PASS_ERROR(error);
    }
    // Nothing can return an error from here on. Ramp references handed out earlier by rampAt, ramp
    // or hoverRamp become invalid, and the ramp count is now the stream's, not the constructor's.
    clearRamps();
    ramps = loaded;
    hover = loadedHover;
    brightness = b, contrast = c, opacity = o, tone = t1, tone2 = t2, tone3 = t3;
    return nullptr;
}

} // namespace nrv
