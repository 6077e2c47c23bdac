#pragma once
// The graphics of a CANVAS: a drawing command from the script side, run
// with the surface scaled and made the scripts' current graphics context.
// Disconnected (the script engine going), it draws nothing. UI thread only.
#include "Wicker/Core/ICommand.h"
#include "Wicker/Core/IEnable.h"
#include "Wicker/Graphics/C2DGraphicsBase.h"

namespace Wicker::AppEngine {

class CScriptCanvasGraphics : public Graphics::C2DGraphicsBase, public Core::IDisconnect {
public:
  /// draw: the script's drawing command, not owned (null: draws nothing).
  /// hitInside: hits count inside the canvas's bounds.
  CScriptCanvasGraphics(Core::ICommand* draw, bool hitInside) : mDraw(draw), mHitInside(hitInside) {}

  /// Nothing without a command; else the surface's state saved, scaled by
  /// the scale, its path emptied, the command run with the surface as the
  /// current context, the previous context and the state put back.
  void Draw(Graphics::IDrawSurface& surface) override;
  /// Inside the bounds when asked for at construction, else never.
  bool HitTest(const Core::C2DPoint& point) override;
  /// The answer is the flag the script side set; the value is not kept.
  bool SetOpacity(double) override { return mTakesOpacity; }
  /// A script may leave parts uncovered.
  bool IsTransparent() override { return true; }
  void Disconnect() override { mDraw = nullptr; }

  void SetScale(double scale) { mScale = scale; }
  double GetScale() const { return mScale; }
  void SetTakesOpacity(bool takes) { mTakesOpacity = takes; }

  /// The surface a running drawing command draws on (null outside one):
  /// what the scripts' graphics functions reach.
  static Graphics::IDrawSurface* GetCurrentSurface();

private:
  Core::ICommand* mDraw;
  double mScale = 1.0;
  bool mTakesOpacity = false;
  bool mHitInside;
};

} // namespace Wicker::AppEngine
