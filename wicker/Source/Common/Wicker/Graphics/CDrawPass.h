#pragma once
// The draw surface of the drawing pass now running, in one slot per thread,
// with the pass's generation: code that keeps a pass's surface beyond the
// pass (a script's handle) asks whether that pass still runs before it
// touches the surface, which ends with the pass.
#include <cstdint>

namespace Wicker::Graphics {

class IDrawSurface;

/// One drawing pass, for the life of the object: its surface is the current
/// one, and the one current before it comes back when it ends (nested passes
/// end in reverse order). Every pass gets a generation of its own, never
/// given again on this thread. Not copyable; a local of the drawing thread.
class CDrawPass {
public:
  explicit CDrawPass(IDrawSurface& surface);
  CDrawPass(const CDrawPass&) = delete;
  CDrawPass& operator=(const CDrawPass&) = delete;
  ~CDrawPass();

  std::uint64_t GetGeneration() const { return mGeneration; }

  /// The surface of the innermost pass running on this thread, or null.
  static IDrawSurface* GetCurrentSurface();
  /// The generation of that pass; 0 outside every pass.
  static std::uint64_t GetCurrentGeneration();
  /// Whether the pass of that generation still runs on this thread (the
  /// innermost or one it is nested in). False for 0.
  static bool IsRunning(std::uint64_t generation);

private:
  IDrawSurface* mSurface;
  std::uint64_t mGeneration;
  CDrawPass* mOuter;
};

} // namespace Wicker::Graphics
