#pragma once
// Lays the text of a text view out into positioned glyphs: an ordered list of
// paragraphs in the bracket mark-up ("[B]", "[I]", "[C1]", "[C2]", "[SUP]",
// their closing forms, "[BR]" and "[IMG=set#image:link]"), each laid out into
// lines of runs with the five styles of one font resource, broken at spaces
// when wrapping is on, placed by the alignment and, as a whole, at the top or
// centred in the available height. Keeps an index of the lines by their top
// y and reports the size of the text. Draws nothing; positions are in pixels
// of the owner view, origin at its top left corner.
//
// Work is lazy: setters only mark what changed (the metrics and every
// paragraph, single paragraphs, or the line positions) and every query runs
// updateLayout first. A plain class: UI thread only.
#include "Core/CError.h"
#include "Core/CTextStringArray.h"
#include "UI/Text/CTextLayoutOwner.h"
#include "UI/Text/CTextParagraph.h"

#include <vector>

namespace nrv {

class CFont;
class CFontObject;

class CTextWrapper {
public:
    enum Alignment : std::int32_t { kCentre = 0, kLeft = 1, kRight = 2, kJustify = 3 };
    enum FontSlot : std::int32_t { kBold, kBoldItalic, kItalic, kRegular, kSuperscript, kFontSlots };
    /// Finds the image of an "[IMG=set#image]" tag: the named image, else
    /// the set's first one; null when the set does not exist.
    using ImageLookup = const CImage* (*)(const CTextString& set, const CTextString& image);

    /// The separator paragraph's text: a rule line that is never selected.
    static constexpr const char* kSeparatorText = "[IMG=is.button#HR:Action]";

    /// owner may be null (display scale 1, no update requests).
    explicit CTextWrapper(CTextLayoutOwner* owner);
    ~CTextWrapper();
    CTextWrapper(const CTextWrapper&) = delete;
    CTextWrapper& operator=(const CTextWrapper&) = delete;

    /// Takes the object's font of every slot, or its regular font for an
    /// empty slot. A null object fails and changes nothing.
    CError* setFontObject(const CFontObject* object);
    /// The same from five fonts (null entries fall back to fonts[kRegular]).
    void setFonts(const CFont* const fonts[kFontSlots]);
    const CFont* font(std::int32_t slot) const { return slot >= 0 && slot < kFontSlots ? mFonts[slot] : nullptr; }
    /// Replaces the lookup of inline images (null: the definition data's
    /// image-set objects).
    void setImageLookup(ImageLookup lookup);

    /// Stores the text of a valid index: a leading "[N/A]" is dropped and
    /// marks the paragraph disabled; cut to maxParagraphLength when > 0.
    void setParagraphText(std::int32_t index, const CTextString& text);
    /// False for an index outside the list or an unchanged text.
    bool setParagraphTextIfChanged(std::int32_t index, const CTextString& text);
    std::int32_t addParagraph(const CTextString& text);
    /// Inserts before index (0 … count).
    void insertParagraph(std::int32_t index, const CTextString& text);
    void removeParagraph(std::int32_t index);
    void clearParagraphs();
    std::int32_t paragraphCount() const { return std::int32_t(mParagraphs.size()); }
    /// The paragraph at index; an empty one for an index outside the list.
    const CTextParagraph& paragraph(std::int32_t index) const;
    /// The stored text of a paragraph (empty outside the list).
    const CTextString& paragraphText(std::int32_t index) const { return paragraph(index).text; }
    bool isSeparator(std::int32_t index) const;

    /// Shows activePrefix in front of that paragraph (-1 none).
    void setActiveParagraph(std::int32_t index);
    std::int32_t activeParagraph() const { return mActiveParagraph; }

    void updateLayout();
    void getTextSize(double& width, double& height);
    /// The line with the greatest top not above y, else the topmost; null
    /// when there is no line. The caller tests y against the line's extent.
    CTextLine* findLine(double y) const;
    /// The first line of the whole text (after updateLayout), or null.
    CTextLine* firstLine() const;
    /// Every line in order (after updateLayout).
    std::int32_t lineCount() const;

    void setAvailableWidth(double width);
    void setAvailableHeight(double height);
    void setLineSpacing(double spacing);
    void setParagraphSpacing(double spacing);
    void setWrapped(bool wrapped);
    void setAlignment(std::int32_t alignment);
    void setTopAligned(bool topAligned);
    void requestRelayout() { mMetricsDirty = true; }

    double availableWidth() const { return mAvailableWidth; }
    double availableHeight() const { return mAvailableHeight; }
    double textWidth() const { return mTextWidth; }
    double textHeight() const { return mTextHeight; }
    double ascent() const { return mAscent; }
    double descent() const { return mDescent; }
    double fontHeight() const { return mFontHeight; }
    bool isWrapped() const { return mIsWrapped; }
    double lineSpacing() const { return mLineSpacing; }
    double paragraphSpacing() const { return mParagraphSpacing; }
    std::int32_t alignment() const { return mAlignment; }
    bool isTopAligned() const { return mIsTopAligned; }
    /// The display scale read at the last layout.
    double displayScale() const { return mScale; }

    /// Appends the debug lines of the layout (nothing without a regular font).
    void dumpLayout(CTextStringArray& out);

    // Set directly by the owner (call requestRelayout after margin changes).
    double marginLeft = 0.0;
    double marginRight = 0.0;
    double marginTop = 0.0;
    double marginBottom = 0.0;
    std::int32_t maxParagraphLength = 0; ///< characters; 0 or less unlimited
    CTextString activePrefix;
    bool allowNoParagraphs = false;
    bool isPassword = false;

protected:
    CTextParagraph* mutableParagraph(std::int32_t index)
    {
        return index >= 0 && index < paragraphCount() ? mParagraphs[std::uint32_t(index)] : nullptr;
    }
    CTextLayoutOwner* owner() const { return mOwner; }

private:
    struct IndexEntry {
        double y;
        CTextLine* line;
    };

    /// Starts a pass of layoutParagraph calls (fonts and scale fixed).
    static void beginLayoutPass();
    void layoutParagraph(std::int32_t index);
    void placeLines();
    void refreshMetrics();
    void markDirty(std::int32_t index) { mDirtyParagraphs.add(index); }
    void renumberFrom(std::int32_t index);

    CTextLayoutOwner* mOwner;
    std::vector<IndexEntry> mLineIndex;
    std::int32_t mActiveParagraph = -1;
    double mAvailableHeight = 0.0;
    CTextParagraph mDefaultParagraph;
    const CFont* mFonts[kFontSlots] = {};
    ImageLookup mImageLookup;
    bool mPositionsDirty = false;
    bool mIsWrapped = false;
    double mLineSpacing = 0.0;
    double mAscent = 0.0;
    double mDescent = 0.0;
    double mFontHeight = 0.0;
    bool mMetricsDirty = false;
    double mParagraphSpacing = 0.0;
    CSmallArray<CTextParagraph*, 4> mParagraphs;
    std::int32_t mAlignment = kCentre;
    bool mIsTopAligned = true;
    double mTextHeight = 0.0;
    double mTextWidth = 0.0;
    CSmallArray<std::int32_t, 7> mDirtyParagraphs;
    double mAvailableWidth = 0.0;
    double mScale = 1.0;
};

} // namespace nrv
