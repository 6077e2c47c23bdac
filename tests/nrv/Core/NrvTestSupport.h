#pragma once
// Small helpers shared by the nrv core tests.
#include "NrvVectorWriter.h"
#include "TestFiles.h"
#include "TempFolder.h"
#include "Core/CError.h"
#include "Core/CInputStream.h"
#include "Core/COutputStream.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace nrvtest {

/// Every entry of an error as UTF-8, then deletes it; empty for success.
inline std::vector<std::string> entries(nrv::CError* error)
{
    std::vector<std::string> out;
    if (!error)
        return out;
    for (std::uint32_t i = 0; i < error->count(); ++i)
        out.push_back(error->entry(i).toUtf8());
    delete error;
    return out;
}

/// The first message of an error ("" for success), deleting the error.
inline std::string message(nrv::CError* error)
{
    auto all = entries(error);
    return all.empty() ? std::string() : all[0];
}

/// An output stream into a byte vector.
using VectorWriter = lmx::test::VectorWriter;

/// An unpositioned input stream over bytes that delivers at most `piece`
/// bytes per readStreamed and records every read's count.
class PieceReader : public nrv::CInputStream {
public:
    explicit PieceReader(std::vector<std::uint8_t> data, std::int32_t piece = 1 << 30) : bytes(std::move(data)), piece(piece) {}
    nrv::CError* read(void* buffer, std::int32_t count) override
    {
        reads.push_back(count);
        if (count < 0 || std::size_t(count) > bytes.size() - at)
            return nrv::addError(nullptr, "test", 1, nrv::sharedEmptyString(), "short read");
        std::copy(bytes.begin() + at, bytes.begin() + at + count, static_cast<std::uint8_t*>(buffer));
        at += std::size_t(count);
        return nullptr;
    }
    nrv::CError* readStreamed(void* buffer, std::int32_t& count) override
    {
        std::int32_t n = count < piece ? count : piece;
        if (std::size_t(n) > bytes.size() - at)
            n = std::int32_t(bytes.size() - at);
        std::copy(bytes.begin() + at, bytes.begin() + at + n, static_cast<std::uint8_t*>(buffer));
        at += std::size_t(n);
        count = n;
        return nullptr;
    }
    std::vector<std::uint8_t> bytes;
    std::int32_t piece;
    std::size_t at = 0;
    std::vector<std::int32_t> reads;
};

/// The bytes of a file ("" when it cannot be read).
inline std::string slurp(const std::string& path) { return lmx::test::readFile(path); }
/// A fresh scratch folder, removed with the object.
using TempDir = lmx::test::TempFolder;

} // namespace nrvtest
