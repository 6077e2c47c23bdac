#pragma once

// Bounds on what one parse of a skin or model file, and the model it
// builds, may cost. Skins are
// outside input (third-party skins, dropped files), and the preprocessor's
// own loops (definition chains, self-including files, REPEAT counts,
// template fan-out) would otherwise recurse or allocate without end.
// Crossing one stops the whole parse: its text is logged at level 0, every
// reader stops, nothing more is dispatched and the parse answers false.

#include <cstddef>

namespace Wicker::AppEngine::SkinLimits {

/// Files read inside one another (the root file counts as the first).
inline constexpr int kMaxIncludeDepth = 32;
/// Size of one skin file in bytes.
inline constexpr std::size_t kMaxFileSize = 8u << 20;
/// Steps from a defined element to its base element.
inline constexpr int kMaxDefinitionChain = 32;
/// Elements open at once: read, played from templates and REPEAT bodies.
inline constexpr int kMaxElementDepth = 256;
/// Iterations of one REPEAT.
inline constexpr long long kMaxRepeatCount = 10000;
/// Elements started in one parse, played ones included.
inline constexpr long kMaxElements = 200000;
/// Length of one attribute value, read or expanded.
inline constexpr std::size_t kMaxAttributeLength = 1u << 20;
/// Sub-skins (SKARN_WIDGET, SKARN_WINDOW) read inside one another, the
/// skin itself not counted.
inline constexpr int kMaxSubSkinDepth = 8;
/// Text produced by reference expansion in one parse.
inline constexpr std::size_t kMaxExpandedText = 64u << 20;

/// The texts, ending the sentence the subject begins.
inline constexpr const char* kIncludesItself = ": file includes itself, reading stopped.";
inline constexpr const char* kIncludeTooDeep = ": includes nested more than 32 deep, reading stopped.";
inline constexpr const char* kSubSkinsTooDeep = ": sub-skins nested more than 8 deep, reading stopped.";
inline constexpr const char* kFileTooLarge = ": file larger than 8 MiB, reading stopped.";
inline constexpr const char* kDefinitionChainTooLong = ": definition chain longer than 32, reading stopped.";
inline constexpr const char* kElementsTooDeep = "elements nested more than 256 deep, reading stopped.";
/// A warning (level 1), not a stop: that instance is not expanded.
inline constexpr const char* kRecursionTooDeep =
    ": recursive instance not expanded, its elements would nest more than 256 deep.";
inline constexpr const char* kRepeatCountPrefix = "REPEAT: count ";
inline constexpr const char* kRepeatCountSuffix = " above 10000, reading stopped.";
inline constexpr const char* kTooManyElements = "more than 200000 elements, reading stopped.";
inline constexpr const char* kAttributeTooLong = ": attribute value longer than 1 MiB, reading stopped.";
inline constexpr const char* kExpansionTooLarge = "more than 64 MiB of expanded attribute text, reading stopped.";

} // namespace Wicker::AppEngine::SkinLimits

namespace Wicker::AppEngine {

/// What a skin, a script or a stored state may ask of the skin model: the
/// largest item count of a collection; larger counts are taken as this.
constexpr int kMaxCollectionCount = 4096;

} // namespace Wicker::AppEngine
