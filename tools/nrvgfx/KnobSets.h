#pragma once
// The rotary knob's image sets: "knob", a strip of 85 frames (one per value
// step, images 0 … 84, the unnamed range) whose pointer and value arc turn
// over 270 degrees from the lower left to the lower right, two layers a
// frame (body in colour slot 0, pointer in slot 2) and a third on frame 0
// (the scale ticks, slot 3), with the label ring's backgrounds "LabelBG"
// and "LabelSmallBG"; and "shadowknob", the soft shadow drawn behind it.
#include "Graphics/CImageSet.h"

namespace nrvgfx {

/// Frames in the knob strip and the sweep they cover.
constexpr int kKnobFrames = 85;
constexpr double kKnobSweepDegrees = 270.0;

void buildKnob(nrv::CImageSet& set);
void buildShadowKnob(nrv::CImageSet& set);

} // namespace nrvgfx
