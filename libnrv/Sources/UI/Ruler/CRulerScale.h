#pragma once
// The scale of a ruler: turns a value range into hairlines (tick positions
// along the ruled view's edge, by level 0..3, level choosing the length) and
// labels (positions with texts). Four layouts: a single label for a ruler
// without length, evenly divided lines ("line-count" 2 or more), evenly
// spread titles ("is-labels-linear") and the default stepped layout of step
// multiples with end marks. The scale only computes; the ruler draws.
//
// Positions are pixels along the ruler: startPixel is where the maximum
// lies, endPixel the other end; lowPixel is the smaller of the two.
//
// Threads: the user-interface thread (the ruler's layout pass) only.
#include "Core/CTextString.h"
#include "UI/Ruler/CRulerStep.h"

#include <cstdint>
#include <map>
#include <vector>

namespace nrv {

class CUIParam;
class CValueList;

struct CRulerHairline {
    double position = 0.0;
};

struct CRulerLabel {
    double position = 0.0;
    CTextString text;
};

class CRulerScale {
public:
    static constexpr double kEpsilon = 2.220446049250313e-16;
    /// The longest text a label number formats to (the buffer holds the
    /// terminator too).
    static constexpr std::size_t kFormatBuffer = 64;

    // Inputs, set by the ruler.
    double startPixel = 0.0;
    double endPixel = 0.0;
    bool isLabelsLinear = false;
    bool isLog = false;
    bool isWaveform = false;
    CTextString labelFormat;
    double labelSize = 0.0;
    std::int32_t lineCount = 0;
    /// Texts of the evenly divided layout (may be null).
    CUIParam* lineCountParam = nullptr;
    /// Turns normalised positions into displayed values (may be null).
    CUIParam* scaleParam = nullptr;
    std::vector<CRulerStep> steps;
    double minStepPixels = 0.0;
    double power = 1.0;
    /// The titles list as last resolved by the ruler (may be null).
    CValueList* titles = nullptr;
    double minValue = 0.0;
    double maxValue = 1.0;
    double windowStart = 0.0;
    double windowEnd = 0.0;
    double uiScale = 1.0;

    // Results of build.
    std::map<std::int32_t, std::vector<CRulerHairline>> hairlines;
    std::vector<CRulerLabel> labels;
    std::vector<double> labelValues;
    double lowPixel = 0.0;
    double span = 0.0;

    /// Empties and recomputes hairlines, labels, labelValues, lowPixel and
    /// span. vertical only keeps stepped hairlines inside the ruler's span.
    void build(bool vertical);
    /// The text shown for a value of the range.
    CTextString labelText(double value) const;
    /// The shared text rule: with a titles list the entry nearest to the
    /// value's place in min..max; else the value in format ("k" appended to
    /// values above 999.9 on a log scale, "-0" shown as "0"). A format is
    /// used only when it holds exactly one floating conversion (and "%%"
    /// escapes); any other format shows the value as "%g" does.
    static CTextString formatValue(double value, bool isLogFlag, const CTextString& format, const CValueList* list,
                                   double min, double max);
    /// True when format holds exactly one conversion, and it is one of
    /// f F e E g G a A with optional flags, width and precision.
    static bool isSafeFormat(const std::string& format);
    /// Reads a label text as a number ("2,5" is 2.5, "1e3" 1000; "5." and
    /// "2k" are not numbers).
    static bool readLabelNumber(const CTextString& text, double& value);

    /// Normalised position of a value (0 at the minimum, 1 at the maximum),
    /// power applied unless withoutPower.
    double normalise(double value, bool withoutPower = false) const;
    /// Offset from lowPixel of a normalised position.
    double offsetOf(double normalised) const;
    double valueOffset(double value) const { return offsetOf(normalise(value)); }
    /// Whether value lies in the range (either direction).
    bool rangeContains(double value) const;

    // The layouts, called by build.
    void addEndMarks();
    void addStepPass(bool coarse, double fine, bool vertical, std::int32_t entry);
    void thinIntegerLabels(std::int32_t keep);
    /// One division level; depth counts the levels below the first.
    void addEvenLines(double start, double step, bool firstLevel, std::int32_t depth = 0);
    double addTitleLabels();

    /// Deepest division level of the evenly divided layout, and the most
    /// lines one level may visit; both end a division whose window never
    /// overlaps the ruler.
    static constexpr std::int32_t kMaxEvenDepth = 24;
    static constexpr double kMaxEvenLinesPerLevel = 131072.0;
    /// Most candidates one linear step pass visits; a pass whose step would
    /// give more adds nothing.
    static constexpr std::int32_t kMaxStepCandidates = 100000;

private:
    void addHairline(std::int32_t level, double position) { hairlines[level].push_back({position}); }
    void addLabel(double position, const CTextString& text) { labels.push_back({position, text}); }
    void addSteppedLayout(bool vertical);
};

} // namespace nrv
