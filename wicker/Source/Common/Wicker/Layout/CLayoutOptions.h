#pragma once

#include "Wicker/Core/CEventProvider.h"
#include "Wicker/Layout/ILayoutOptions.h"

namespace Wicker::Layout {

/// The standard options: centred, no position, no relative size, flex 0.
/// A copy takes every value and a fresh event with no listener.
///
/// Values come from skins and scripts: a NaN is ignored, a negative flex is
/// taken as 0, and alignments outside 0..2 are clamped into it.
class CLayoutOptions : public ILayoutOptions {
public:
  CLayoutOptions() = default;
  CLayoutOptions(const CLayoutOptions& other);
  CLayoutOptions& operator=(const CLayoutOptions& other);

  void SetVAlign(int align) override;
  void SetHAlign(int align) override;
  void SetXPosition(int x) override;
  void SetYPosition(int y) override;
  void SetRelativeWidth(float fraction) override;
  void SetRelativeHeight(float fraction) override;
  void SetFlex(float flex) override;
  int GetVAlign() const override { return mVAlign; }
  int GetHAlign() const override { return mHAlign; }
  int GetXPosition() const override { return mX; }
  int GetYPosition() const override { return mY; }
  float GetRelativeWidth() const override { return static_cast<float>(mRelativeWidth); }
  float GetRelativeHeight() const override { return static_cast<float>(mRelativeHeight); }
  float GetFlex() const override { return static_cast<float>(mFlex); }
  Core::IEventProvider* GetOptionsChangedEvent() override { return &mChanged; }
  bool HasXPosition() const override { return mXSet; }
  bool HasYPosition() const override { return mYSet; }

  /// The stored double values, as the cells compute with them.
  double RelativeWidth() const { return mRelativeWidth; }
  double RelativeHeight() const { return mRelativeHeight; }
  double Flex() const { return mFlex; }

private:
  void Changed() { mChanged.Notify(); }

  int mHAlign = 1;
  int mVAlign = 1;
  int mX = 0;
  int mY = 0;
  bool mXSet = false;
  bool mYSet = false;
  double mRelativeWidth = -1.0;
  double mRelativeHeight = -1.0;
  double mFlex = 0.0;
  Core::CEventProvider mChanged;
};

} // namespace Wicker::Layout
