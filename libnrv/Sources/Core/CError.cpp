/*
 * Builds, prints and deletes error records, which are lists of owned strings with the message
 * first and one location for each level passed. addError both starts a record and extends one,
 * while errorToText and discardError consume it.
 */
#include "Core/CError.h"

#include "Core/NumberText.h"

namespace nrv {

CError::~CError()
{
    for (std::uint32_t i = mEntries.size(); i-- > 0;)
        delete mEntries[i];
}

CError* addError(CError* error, const char* sourcePath, int line, const CTextString& fullName,
                 const CTextString& message, const CTextString& arg1, const CTextString& arg2,
                 const CTextString& arg3, const CTextString& arg4, const CTextString& arg5)
{
    if (!error)
        error = new CError();
    if (!message.empty()) {
        CTextString text;
        // Only a text that starts with "@" and has a blank loses its key: "@key Unable to open"
        // becomes "Unable to open", while "@key" alone stays whole.
        const int blank = message.at(0) == '@' ? message.indexOf(' ') : -1;
        if (blank >= 0)
            text = message.mid(blank + 1);
        else
            text = message;
        const CTextString* const args[5] = {&arg1, &arg2, &arg3, &arg4, &arg5};
        error->addEntry(new CTextString(text.formatArgs(args, 5)));
    } else if (error->count() == 0) {
        // An empty entry holds the message's place, so that entry 0 is never a location.
        error->addEntry(new CTextString());
    }
    auto* location = new CTextString(sourcePath ? sourcePath : "");
    location->appendNarrow("( ");
    location->append(formatInt(line));
    if (fullName.empty()) {
        location->appendNarrow(" )");
    } else {
        location->appendNarrow(" ) // ");
        location->append(fullName);
    }
    error->addEntry(location);
    return error;
}

bool errorToText(CError* error, CTextString& out, bool all)
{
    out.freeBuffer();
    if (!error)
        return false;
    const std::uint32_t n = all ? error->count() : (error->count() ? 1 : 0);
    for (std::uint32_t i = 0; i < n; ++i) {
        out.append(error->entry(i));
        out.appendNarrow("\r\n");
    }
    // The error is gone after this call, whichever entries were copied, so the caller must not use
    // its pointer again.
    delete error;
    return true;
}

bool discardError(CError* error)
{
    if (!error)
        return false;
    delete error;
    return true;
}

} // namespace nrv
