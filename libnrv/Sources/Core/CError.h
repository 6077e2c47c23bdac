#pragma once
// Errors are returned, never thrown: every fallible operation returns a
// CError* (null = success). Entry 0 is the English message; every level that
// passes the error on appends its source location ("<path>( <line> )" or
// "<path>( <line> ) // <full name>"). Whoever holds the pointer owns it and
// must pass it on, log it, show it or delete it.
#include "Core/CSmallArray.h"
#include "Core/CTextString.h"

namespace nrv {

class CError : public CCheckedObject {
public:
    CError() = default;
    CError(const CError&) = delete;
    CError& operator=(const CError&) = delete;
    /// Deletes every entry, last first.
    ~CError();

    std::uint32_t count() const { return mEntries.size(); }
    const CTextString& entry(std::uint32_t index) const { return *mEntries[index]; }
    /// Appends an entry the error then owns.
    void addEntry(CTextString* text) { mEntries.add(text); }

private:
    CSmallArray<CTextString*, 4> mEntries;
};

/// Creates the error when null is given, appends the message (a leading
/// "@key " is cut off; %1 … %5 replaced by the arguments) when it is not
/// empty, and always appends one location entry. Never fails.
CError* addError(CError* error, const char* sourcePath, int line, const CTextString& fullName,
                 const CTextString& message, const CTextString& arg1 = sharedEmptyString(),
                 const CTextString& arg2 = sharedEmptyString(), const CTextString& arg3 = sharedEmptyString(),
                 const CTextString& arg4 = sharedEmptyString(), const CTextString& arg5 = sharedEmptyString());

/// Passes a callee's error on with this level's location (no message); a
/// success (null) stays a success, so `return passError(call(), ...)` never
/// turns a call that worked into an error without a message.
inline CError* passError(CError* error, const char* sourcePath, int line,
                         const CTextString& fullName = sharedEmptyString())
{
    if (!error)
        return nullptr;
    return addError(error, sourcePath, line, fullName, sharedEmptyString());
}

/// Fills out with entry 0 (or every entry with all), each followed by CR LF,
/// and deletes the error. False (and an empty text) for null.
bool errorToText(CError* error, CTextString& out, bool all);
/// Deletes an error when there is one; true when there was one.
bool discardError(CError* error);

} // namespace nrv

/// Creates an error at this line of a file that defines kSourcePath.
#define NRV_NEW_ERROR(...) ::nrv::addError(nullptr, kSourcePath, __LINE__, ::nrv::sharedEmptyString(), __VA_ARGS__)
/// Passes a callee's error on with this line's location.
#define NRV_PASS_ERROR(error) ::nrv::passError((error), kSourcePath, __LINE__)
/// Returns from the calling operation when the expression gives an error.
#define NRV_RETURN_IF_ERROR(expression)                  \
    do {                                                 \
        if (::nrv::CError* nrvError_ = (expression))     \
            return NRV_PASS_ERROR(nrvError_);            \
    } while (0)
