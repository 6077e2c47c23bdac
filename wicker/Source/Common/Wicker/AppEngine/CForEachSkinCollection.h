#pragma once

#include <string>
#include <vector>

#include "Wicker/AppEngine/CSkinCollectionBase.h"
#include "Wicker/Core/TCommand.h"

namespace Wicker::AppEngine {

/// A skin's FOREACH: one item per index that every source has (the least
/// count of its sources, 0 without any). Items of an index a source is about
/// to lose are disconnected before the source's own go. Sources are not
/// owned and must outlive the FOREACH or be disconnected from it.
class CForEachSkinCollection : public CSkinCollectionBase {
public:
  explicit CForEachSkinCollection(const char* id);
  ~CForEachSkinCollection() override;

  /// The member the connect commands call: id as written in
  /// "collection_id".
  void AddSource(const char* id, DataModel::IConstCollection& source);
  int GetSourceCount() const { return static_cast<int>(mSources.size()); }
  /// Disconnects the items, then leaves every source.
  void Disconnect() override;

protected:
  void AddItemAttributes(Containers::INamedAttributes& attributes, int index) const override;
  bool CompileSources() override;

private:
  struct SSource {
    std::string id;
    DataModel::IConstCollection* source;
  };
  void OnSourceCountChanging(int count);
  void OnSourceChanged();
  int LeastCount() const;

  std::vector<SSource> mSources;
  Core::TArgCommand<CForEachSkinCollection, int> mCountChangingListener;
  Core::TCommand<CForEachSkinCollection> mChangedListener;
  bool mUpdating = false;
};

} // namespace Wicker::AppEngine
