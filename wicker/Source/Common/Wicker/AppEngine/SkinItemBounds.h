#pragma once

// The bounds on collection items in force: kMaxCollectionCount items per
// collection and CSkinModelCollectionItemFactory::kMaxLiveItems under one
// top-level model. Only a test harness lowers them: a fuzz target, each
// of whose inputs must end within seconds under the sanitizers, where a
// collection at the product's bounds takes many (the work grows with the
// items times their content). The clamping then runs as ever, at the
// lower numbers. The models' thread only.

namespace Wicker::AppEngine::SkinItemBounds {

/// Items one collection may hold.
int PerCollection();
/// Items alive under one top-level model.
int Live();
/// Lowers the bounds (never above the product's; 0 or less restores the
/// product's); call before any model is built.
void LowerForTesting(int perCollection, int live);

} // namespace Wicker::AppEngine::SkinItemBounds
