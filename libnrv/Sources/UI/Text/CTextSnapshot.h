#pragma once
// What one rendering pass draws of a text view, copied from its editor on
// the thread that prepares the pass: the lines in the order of their tops
// with their runs, every run layer's colour resolved, the highlight, caret
// and selection rectangles and the selected, hovered and edited paragraphs.
// Drawing threads read only this copy, so UI handlers may edit the text
// while sectors are drawn.
#include "UI/ViewArea/CRealRect.h"
#include "UI/Text/CTextEditor.h"

#include <vector>

namespace nrv {

class CColor;
class CImage;

/// Resolves the colours of a text view when a snapshot is taken.
class CTextColorSource {
public:
    virtual ~CTextColorSource() = default;
    /// The colour of a text-view colour index (0 hover, 1 selection,
    /// 2 selected text, 3 … 5 text and its two mark-up colours); null when
    /// the index has no colour set.
    virtual const CColor* textColor(std::int32_t index) = 0;
    /// The palette colour of a name (link text plus layer suffix); null when
    /// the palette lacks it.
    virtual const CColor* paletteColor(const CTextString& name) = 0;
    /// The colour drawn wherever a colour resolves to none.
    virtual const CColor& defaultColor() = 0;
};

struct CTextSnapshot {
    struct Run {
        const CImage* image = nullptr;
        double advance = 0.0;
        double yOffset = 0.0;
        std::uint32_t firstColor = 0; ///< one colour per image layer from here
        bool isSpace = false;
        bool isRule = false;
        bool isLinked = false;
    };
    struct Line {
        double x = 0.0;
        double y = 0.0;
        double height = 0.0;
        double baselineShift = 0.0;
        double justifyExtra = 0.0;
        std::int32_t paragraph = 0;
        bool isDisabled = false;
        std::uint32_t firstRun = 0;
        std::uint32_t runCount = 0;
        /// The colour of the line's last plain run (text colour 0, not
        /// linked); null when it has none.
        const CColor* plainColor = nullptr;
        bool hasPlainText = false; ///< a run that a selection recolours
        /// The sub-list arrow goes at the right end of the line (the owner
        /// sets it after take, with arrow).
        bool hasArrow = false;
    };

    /// Copies the editor's layout (laid out first) and state. areaWidth is
    /// the width of the view's area (the highlight rows span it);
    /// selectionAreasUsed, once set, stays set for the view's life.
    void take(CTextEditor& editor, CTextColorSource& colors, double areaWidth, bool& selectionAreasUsed);
    /// Only the rectangles (hover and selected rows, selection, caret) and
    /// the inversion flag, as take sets them.
    void takeAreas(CTextEditor& editor, double areaWidth, bool& selectionAreasUsed);

    /// The layer suffix that names a linked image layer's palette colour:
    /// "[n]" for colour number n other than 0, else empty.
    static CTextString layerSuffix(std::int32_t colorNumber);

    std::vector<Line> lines; ///< by top y, as the line index holds them
    std::vector<Run> runs;
    std::vector<const CColor*> colors;       ///< never null
    const CColor* hoverColor = nullptr;      ///< null: no highlights at all
    const CColor* selectColor = nullptr;     ///< the default colour when unset
    const CColor* selectTextColor = nullptr; ///< the default colour when unset
    CRealRect hoverRect, selectRect, caretRect;
    CRealRect selectionRects[3];
    bool invertSelection = false; ///< carets and selections drawn by XOR
    std::int32_t selectedParagraph = -1;
    std::int32_t editedParagraph = -1; ///< under the edit box: not drawn
    double disabledOpacity = 0.0;
    bool isDisabledInTree = false;
    /// The arrow after a paragraph that opens a sub-list (its first layer);
    /// null draws none.
    const CImage* arrow = nullptr;
    const CColor* fallbackColor = nullptr; ///< the default colour of take
};

} // namespace nrv
