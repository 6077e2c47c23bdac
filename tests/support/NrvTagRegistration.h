#pragma once
// Object tags for an nrv test program: each tag gets a class record of its
// own (kept for the process, as the creator registry holds on to it), the
// record's registration when the entry has one, and its creator.
#include "Core/CApplication.h"
#include "Core/CClassRecord.h"
#include "Core/CError.h"

#include <deque>
#include <initializer_list>
#include <string>

namespace nrvtest {

/// Registers every entry in order. Answers "" or, for the first refused
/// entry, "<tag>: <the registry's message>" (a duplicate tag, for one).
inline std::string registerTags(std::initializer_list<nrv::CCreatorTableEntry> entries)
{
    static std::deque<nrv::CClassRecord> records;
    for (const nrv::CCreatorTableEntry& e : entries) {
        nrv::CClassRecord& record = records.emplace_back();
        nrv::registerObjectClass(record);
        if (e.registration)
            e.registration(record);
        if (nrv::CError* error = nrv::registerCreator(nrv::CTextString(e.tag), e.creator, &record)) {
            std::string text = std::string(e.tag) + ": " + (error->count() ? error->entry(0).toUtf8() : std::string());
            delete error;
            return text;
        }
    }
    return {};
}

} // namespace nrvtest
