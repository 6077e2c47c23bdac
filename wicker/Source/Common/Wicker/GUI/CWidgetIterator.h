#pragma once

#include "Wicker/GUI/IWidget.h"

#include <vector>

namespace Wicker::GUI {

/// The child widgets of a widget's window, bottom to top of the z-order,
/// taken when First runs. Windows without a widget object (foreign ones) are
/// skipped, or with includeForeign given their adapters.
class CWidgetIterator : public Containers::IIterator<IWidget> {
public:
  CWidgetIterator(IWidget* parent, bool includeForeign);
  bool IsEnd() const override { return mIndex >= mChildren.size(); }
  void SetEnd() override { mIndex = mChildren.size(); }
  void First() override;
  void Next() override {
    if (mIndex < mChildren.size())
      ++mIndex;
  }
  IWidget* GetValue() const override { return mChildren[mIndex]; }
  /// To the topmost child; StepDown then walks towards the bottom.
  void SeekTopmost();
  void StepDown();
  bool IncludesForeign() const { return mIncludeForeign; }

private:
  IWidget* mParent;
  bool mIncludeForeign;
  std::vector<IWidget*> mChildren;
  std::size_t mIndex = 0;
};

} // namespace Wicker::GUI
