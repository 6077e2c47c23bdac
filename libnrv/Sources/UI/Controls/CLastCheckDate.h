#pragma once
// The version-check date (tag "ui:last-check-date"): a text view that shows
// when the user last asked for the product's version-check page. Its
// "title" at child initialisation is the template, "%date%" standing for
// the date ("Mar 7, 2024"); while no date is known the title is empty. The
// event "check" asks the child ".url-opener" to open the page in the
// browser, records today's date in the per-user item "last-check-date" and
// shows it; the date is read back from there when the view is built.
//
// The UI thread only; no lock.
#include "Core/CClassRecord.h"
#include "Core/CTarget.h"
#include "UI/Window/CURLOpener.h"
#include "UI/Text/CTextView.h"

namespace nrv {

class CAppData;

class CLastCheckDate : public CTextView {
public:
    static CObject* create();
    /// The text view's tables plus "check".
    static void registerHandlers(CClassRecord& record);
    ~CLastCheckDate() override;

    CError* initChilds() override;
    /// The page opened (when the opener resolves) and the date of the
    /// local clock recorded.
    static constexpr int kLastCheckDateHandlersLine = __LINE__;
    virtual CError* onCheck();
    /// The date of a clock text in the C library's fixed form ("Thu Mar  7
    /// 12:00:00 2024\n") recorded and shown; another form keeps the date.
    CError* recordCheck(const char* clockText);

    /// "Mar 7, 2024" of a fixed-form clock text; empty unless it has
    /// exactly five words.
    static CTextString dateOfClockText(const char* clockText);
    /// The template with every "%date%" replaced, left to right, by date.
    static CTextString expandTemplate(const CTextString& titleTemplate, const CTextString& date);
    /// The store the date lives in (the per-user one unless tests set one).
    static void setStoreForTests(CAppData* store);

    const CTextString& lastCheckDate() const { return mLastCheckDate; }

private:
    CError* located(CError* error, int line) const;
    CError* updateTitle();

    CTextString mLastCheckDate;
    CTextString mTitleTemplate;
    CTarget<CURLOpener*> mUrlOpener;
};

} // namespace nrv
