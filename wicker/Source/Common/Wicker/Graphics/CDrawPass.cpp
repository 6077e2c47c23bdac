#include "Wicker/Graphics/CDrawPass.h"

namespace Wicker::Graphics {

namespace {
// Drawing runs on the thread that paints; each thread has its own chain of
// passes, innermost first.
thread_local CDrawPass* gInnermost = nullptr;
thread_local std::uint64_t gLastGeneration = 0;
} // namespace

CDrawPass::CDrawPass(IDrawSurface& surface) : mSurface(&surface), mGeneration(++gLastGeneration), mOuter(gInnermost) {
  gInnermost = this;
}

CDrawPass::~CDrawPass() {
  gInnermost = mOuter;
}

IDrawSurface* CDrawPass::GetCurrentSurface() {
  return gInnermost != nullptr ? gInnermost->mSurface : nullptr;
}

std::uint64_t CDrawPass::GetCurrentGeneration() {
  return gInnermost != nullptr ? gInnermost->mGeneration : 0;
}

bool CDrawPass::IsRunning(std::uint64_t generation) {
  // Nesting is a few levels deep at most: the walk is short.
  for (const CDrawPass* pass = gInnermost; pass != nullptr; pass = pass->mOuter)
    if (pass->mGeneration == generation)
      return generation != 0;
  return false;
}

} // namespace Wicker::Graphics
