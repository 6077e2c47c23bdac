#pragma once

// Bounds on what a skin, a script or a stored state may ask of the skin
// model: values from outside never make it unbounded.

namespace Wicker::AppEngine {

/// The largest item count of a collection; larger counts are taken as this.
constexpr int kMaxCollectionCount = 4096;

} // namespace Wicker::AppEngine
