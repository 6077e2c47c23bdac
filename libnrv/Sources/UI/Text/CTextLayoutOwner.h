#pragma once
// What the text layout and the text editor ask of the view that owns them:
// the display scale of its view tree, an update pass of its area, and
// repaints. Every operation has a do-nothing default, so a headless owner
// (tests, tools) overrides only what it watches.
#include "UI/ViewArea/CRealRect.h"

namespace nrv {

class CImage;
class CTextString;

class CTextLayoutOwner {
public:
    virtual ~CTextLayoutOwner() = default;
    /// The factor the window applies to every pixel measure (1 headless).
    virtual double textDisplayScale() const { return 1.0; }
    /// The owner's view area wants an update pass.
    virtual void queueTextAreaUpdate() {}
    /// Refresh the owner's caret, hover and selection areas from the editor.
    virtual void updateTextAreaRects() {}
    /// Repaint one rectangle of the view (view pixels).
    virtual void invalidateTextRect(const CRealRect& rect) { (void)rect; }
    /// The text's size may have changed: place and draw the view again.
    virtual void invalidateText() {}
    /// The image of an "[IMG=set#image]" tag that the wrapper's own lookup
    /// does not find (null: the tag stays text).
    virtual const CImage* findTextImage(const CTextString& set, const CTextString& image) const
    {
        (void)set;
        (void)image;
        return nullptr;
    }
};

} // namespace nrv
