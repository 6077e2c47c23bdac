#pragma once
// Every picture of wrenfold's default skin, by file name, with its size in
// skin units and its drawing. The skin names them by these file names under
// a density folder ("1x", "2x"); the knob strip's frame count and the
// toggle's two frames are what the skin's "images_count" gives.
#include "ArtCanvas.h"

#include <string>
#include <vector>

namespace wrenfoldart {

/// Frames of the knob strip (values 0 … 1 in 64 steps), stacked top down.
constexpr int kKnobFrames = 65;
constexpr double kKnobSize = 56;
constexpr double kKnobSweepDegrees = 270;

struct ArtPiece {
    std::string file; // e.g. "knob.png"
    double width;     // units
    double height;
    Drawing draw;
};

/// The knob strip and the bypass lamp's two frames (off, on), each with
/// its "_hover" picture (a widget without a picture for the state under the
/// pointer would not take the mouse).
void addKnobArt(std::vector<ArtPiece>& pieces);
/// The ground, the section faces, the read-out and name wells, the graph's
/// frame.
void addPanelArt(std::vector<ArtPiece>& pieces);
/// The preset bar's and the menu's buttons, each with a "_hover" picture,
/// and the drop-down's face with its "_hover" picture.
void addButtonArt(std::vector<ArtPiece>& pieces);

/// All of them, in the order above, then a "_focus" and a "_pushed" copy of
/// each "_hover" picture.
std::vector<ArtPiece> wrenfoldArt();

} // namespace wrenfoldart
