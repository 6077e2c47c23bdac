#pragma once
// Base64 text (RFC 4648, standard alphabet, "=" padding, no line breaks) for
// binary values of state files, such as a plug-in's state chunk. Pure
// functions; any thread.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lanternmix {

/// The text of `Bytes`: 4 characters for every 3 bytes begun.
std::string EncodeBase64(const std::vector<std::uint8_t>& Bytes);

/// The bytes of `Text`, which must be exactly what EncodeBase64 writes: a
/// length that is a multiple of 4, alphabet characters only, one or two "="
/// only at the end and no bits set past the last byte. False, with `Bytes`
/// empty, for anything else and for text of more than `MaxBytes` bytes
/// (refused before anything is allocated).
bool DecodeBase64(std::string_view Text, std::size_t MaxBytes, std::vector<std::uint8_t>& Bytes);

}  // namespace lanternmix
