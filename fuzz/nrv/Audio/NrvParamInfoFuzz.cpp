// The parameter information data-set reader (definitions travel in this
// form): whatever loads must save, load back and save to the same bytes.
// Converter names resolve against a small root holding "real" and "text".
#include "Audio/Params/CAudioParamInfo.h"
#include "Audio/Params/Converters/CAudioParamConverterReal.h"
#include "Audio/Params/Converters/CAudioParamConverterText.h"
#include "Core/CApplication.h"
#include "Core/CClassRecord.h"
#include "Core/CMemoryReader.h"
#include "Core/CWriteSeqBuffer.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Built on the first call and then shared by all inputs, so a run registers the classes only once.
// The root is never deleted.
nrv::CObject* converterRoot()
{
    static nrv::CObject* root = [] {
        // Static because the registrations are given the addresses of these records, which have to
        // outlast this initialiser.
        static nrv::CClassRecord records[2];
        nrv::registerObjectClass(records[0]);
        nrv::registerObjectClass(records[1]);
        nrv::discardError(nrv::registerCreator(nrv::CTextString("audio:cvt-real"), &nrv::CAudioParamConverterReal::create, &records[0]));
        nrv::discardError(nrv::registerCreator(nrv::CTextString("audio:cvt-text"), &nrv::CAudioParamConverterText::create, &records[1]));
        auto* r = new nrv::CObject;
        r->initAsRoot(nullptr);
        for (const char* tag : {"audio:cvt-real", "audio:cvt-text"}) {
            nrv::CObject* child = nullptr;
            const char* name = std::strcmp(tag, "audio:cvt-real") == 0 ? "real" : "text";
            // The tag selects the creator registered above, so registration must come first; the
            // name is what the child is called under the root. A failure here aborts because it
            // lies in the set-up, not in the input.
            if (nrv::discardError(r->addChild(child, nrv::CTextString(tag), nrv::CTextString(name), false)) || !child ||
                nrv::discardError(child->init()))
                std::abort();
        }
        return r;
    }();
    return root;
}

// Fills bytes only when the save succeeds; on false they are left as they were.
bool saveInfo(const nrv::CAudioParamInfo& info, nrv::CByteArray& bytes)
{
    nrv::CWriteSeqBuffer buffer;
    if (nrv::discardError(info.save(buffer)))
        return false;
    buffer.detachData(bytes);
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::uint8_t> copy(data, data + size);
    nrv::CMemoryReader reader(copy.data(), std::int32_t(copy.size()));
    nrv::CAudioParamInfo* info = nullptr;
    if (nrv::CError* error = nrv::CAudioParamInfo::create(info, reader, converterRoot())) {
        if (info)
            std::abort(); // a failed read leaves no half-made record
        delete error;
        return 0;
    }
    // The first save, not the fuzz input, is the reference for the comparison, so an input may be
    // encoded differently from what save writes.
    nrv::CByteArray first;
    if (!saveInfo(*info, first))
        std::abort();
    nrv::CMemoryReader again(first);
    nrv::CAudioParamInfo* back = nullptr;
    if (nrv::discardError(nrv::CAudioParamInfo::create(back, again, converterRoot())))
        std::abort();
    nrv::CByteArray second;
    // The order of the tests matters: the sizes are compared before memcmp, which would otherwise
    // read past the end of a shorter second buffer.
    if (!saveInfo(*back, second) || first.size() != second.size() ||
        std::memcmp(first.data(), second.data(), first.size()) != 0)
        std::abort();
    delete back;
    delete info;
    return 0;
}
