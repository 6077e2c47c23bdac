#pragma once
// Reader of an embedded resource, or of the file of that name when no
// resource has it. Every operation forwards to the inner stream and adds the
// reader's location to a failure; open must succeed before anything else.
#include "Core/CPosInputStream.h"

namespace nrv {

class CResourceReader : public CPosInputStream {
public:
    CResourceReader() = default;
    ~CResourceReader() override;
    CResourceReader(const CResourceReader&) = delete;
    CResourceReader& operator=(const CResourceReader&) = delete;

    /// Selects the data: the embedded resource of the exact name, else the
    /// file of that name (its open error is passed on).
    CError* open(const CTextString& name);

    const std::uint8_t* getDataPointer() override;
    CError* skip(std::int32_t count) override;
    CError* read(void* buffer, std::int32_t count) override;
    CError* readStreamed(void* buffer, std::int32_t& count) override;
    CError* getPosition(std::uint64_t& position) override;
    CError* setPosition(std::uint64_t position) override;
    CError* getSize(std::uint64_t& size) override;

    /// True when the inner stream reads an embedded resource.
    bool isEmbedded() const { return mEmbedded; }

private:
    CError* notOpen(int line) const;

    CPosInputStream* mInner = nullptr;
    bool mEmbedded = false;
};

} // namespace nrv
