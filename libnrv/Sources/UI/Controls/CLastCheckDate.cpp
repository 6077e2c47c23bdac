/*
 * Shows the date of the last check in a text view and keeps it in a data store between runs.
 * Building the view saves the title as a template, reads the stored date and fills the title in.
 * The check event opens the page, turns the local clock into a text and passes it to recordCheck,
 * which updates the member, the store and the title. Both paths end in updateTitle, which works
 * from the saved template and so can run repeatedly.
 */
#include "UI/Controls/CLastCheckDate.h"
#include "Core/CHandlerThunk.h"

#include "Core/CAppData.h"
#include "Core/CMemoryReader.h"
#include "Core/CSharedAttribute.h"
#include "Core/CWriteSeqBuffer.h"
#include "Core/NumberText.h"

#include <ctime>
#include <string>
#include <vector>

namespace nrv {
namespace {
// A handler's declaration: the anchor line plus its offset.
template <int Offset> constexpr CHandlerSite kHandlerSite{"libnrv/Sources/UI/Controls/CLastCheckDate.h",
                                                          CLastCheckDate::kLastCheckDateHandlersLine + 1 + Offset};

constexpr const char* kSourcePath = "libnrv/Sources/UI/Controls/CLastCheckDate";
constexpr const char* kItem = "last-check-date";
// Null selects appDataLocal(). The pointer is static, so a store set here serves all instances,
// and it is not owned: it must outlive their use of it.
CAppData* gStore = nullptr;

CAppData& store()
{
    return gStore ? *gStore : appDataLocal();
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

CObject* CLastCheckDate::create()
{
    return new CLastCheckDate;
}

void CLastCheckDate::registerHandlers(CClassRecord& record)
{
    CTextView::registerHandlers(record);
    record.addEvent("check", &plainHandlerThunk<CLastCheckDate, &CLastCheckDate::onCheck, kHandlerSite<0>>);
}

CLastCheckDate::~CLastCheckDate()
{
    mUrlOpener.reset();
}

void CLastCheckDate::setStoreForTests(CAppData* store)
{
    gStore = store;
}

CError* CLastCheckDate::located(CError* error, int line) const
{
    return passError(error, kSourcePath, line, getFullName());
}

// Splits at spaces and drops empty words, so the double space before a one-digit day does no harm.
// "Thu Mar  7 12:00:00 2024\n" gives Thu, Mar, 7, 12:00:00 and "2024\n"; words 1, 2 and 4 then
// make "Mar 7, 2024". Null or another word count gives an empty text, which callers take as no
// date.
CTextString CLastCheckDate::dateOfClockText(const char* clockText)
{
    if (!clockText)
        return CTextString();
    std::vector<std::string> words;
    std::string word;
    for (const char* p = clockText;; ++p) {
        if (*p == ' ' || *p == '\0') {
            if (!word.empty())
                words.push_back(word);
            word.clear();
            if (*p == '\0')
                break;
        } else {
            word.push_back(*p);
        }
    }
    if (words.size() != 5)
        return CTextString();
    bool ok = false;
    std::int32_t day = parseInt(CTextString(words[2].c_str()), &ok);
    // A day that does not parse is no reason to reject the text: the result then reads like "Mar
    // 0, 2024".
    if (!ok)
        day = 0;
    std::string year = words[4];
    // The split knows spaces alone, so the line end of the clock text is still attached to the
    // year and would otherwise get into the title and the store.
    while (!year.empty() && isBlank(year.back()))
        year.pop_back();
    std::size_t start = 0;
    while (start < year.size() && isBlank(year[start]))
        ++start;
    const std::string date = words[1] + " " + std::to_string(day) + ", " + year.substr(start);
    return CTextString(date.c_str());
}

CTextString CLastCheckDate::expandTemplate(const CTextString& titleTemplate, const CTextString& date)
{
    const CTextString placeholder("%date%");
    CTextString out;
    std::uint32_t i = 0;
    const std::uint32_t n = titleTemplate.length(), m = placeholder.length();
    while (i < n) {
        // The length test comes first and keeps at() inside the template. In "Last: %date%" (12
        // characters) the 6-character placeholder still fits at 6, but not at 7.
        bool match = i + m <= n;
        for (std::uint32_t k = 0; match && k < m; ++k)
            match = titleTemplate.at(i + k) == placeholder.at(k);
        if (match) {
            // The search goes on after the inserted date: a date holding
            // the placeholder is not expanded again.
            out.append(date);
            i += m;
        } else {
            out.append(titleTemplate.mid(int(i), 1));
            ++i;
        }
    }
    return out;
}

CError* CLastCheckDate::initChilds()
{
    if (CError* error = CTextView::initChilds())
        return located(error, __LINE__);
    mUrlOpener.init(this, CTextString(".url-opener"), CTextString(), nullptr, CTextString());
    mUrlOpener.isRequired = true;
    // Must be read before updateTitle, which overwrites the same attribute with the expanded text
    // and would lose the placeholder.
    mTitleTemplate = getAttrText(CTextString("title"));
    CByteArray bytes;
    store().readData(CTextString(kItem), bytes, blockId("dstr"), false);
    mLastCheckDate = CTextString();
    // No stored bytes means no date yet, and the title becomes empty.
    if (!bytes.empty()) {
        CMemoryReader in(bytes);
        CTextString date;
        if (CError* error = in.readString(date))
            delete error; // an unreadable item reads as no date
        else
            mLastCheckDate = date;
    }
    if (CError* error = updateTitle())
        return located(error, __LINE__);
    return nullptr;
}

CError* CLastCheckDate::updateTitle()
{
    if (mLastCheckDate.empty()) {
        if (CError* error = setAttrText(CTextString("title"), CTextString(), true))
            return located(error, __LINE__);
        return nullptr;
    }
    if (CError* error = setAttrText(CTextString("title"), expandTemplate(mTitleTemplate, mLastCheckDate), true))
        return located(error, __LINE__);
    return nullptr;
}

CError* CLastCheckDate::onCheck()
{
    // Without an opener the page is not opened, but the date is still recorded below.
    if (CURLOpener* opener = mUrlOpener.getChecked()) {
        CAttrMap args;
        CObject::sendBridgedEvent(opener, getFullName(), CTextString("open-url"), args);
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // asctime_r needs room for at least 26 characters.
    char text[64] = {0};
    // asctime's form is fixed and English whatever the locale.
    if (localtime_r(&now, &local) && asctime_r(&local, text))
        return recordCheck(text);
    // An empty clock text has no words, so recordCheck keeps the earlier date and stores nothing.
    return recordCheck("");
}

CError* CLastCheckDate::recordCheck(const char* clockText)
{
    const CTextString date = dateOfClockText(clockText);
    if (!date.empty()) {
        mLastCheckDate = date;
        CWriteSeqBuffer out;
        if (CError* error = out.writeString(date)) {
            delete error; // the shown date is the new one all the same
        } else {
            CByteArray bytes;
            out.detachData(bytes);
            // Item name, block id and string format must match what initChilds reads, or the date
            // is gone the next time the view is built.
            store().writeData(CTextString(kItem), bytes, this, blockId("dstr"));
        }
    }
    if (CError* error = updateTitle())
        return located(error, __LINE__);
    return nullptr;
}

} // namespace nrv
