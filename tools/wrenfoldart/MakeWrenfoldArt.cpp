// wrenfold_make_art <out folder>
// Draws every picture of wrenfold's default skin (ArtSet.h) twice, at one
// and at two pixels a unit, into <out folder>/1x/ and <out folder>/2x/, and
// checks that each file reads back at its size. The skin picks the folder
// that suits its zoom.
#include "ArtSet.h"

#include <cairo.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: wrenfold_make_art <out folder>\n");
        return 1;
    }
    const std::vector<wrenfoldart::ArtPiece> pieces = wrenfoldart::wrenfoldArt();
    for (const double density : {1.0, 2.0}) {
        const std::filesystem::path folder = std::filesystem::path(argv[1]) / (density == 1.0 ? "1x" : "2x");
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            std::fprintf(stderr, "wrenfold_make_art: cannot make %s: %s\n", folder.c_str(), ec.message().c_str());
            return 1;
        }
        for (const wrenfoldart::ArtPiece& piece : pieces) {
            std::string error;
            if (!wrenfoldart::writeArt((folder / piece.file).string(), piece.width, piece.height, density, piece.draw,
                                       error)) {
                std::fprintf(stderr, "wrenfold_make_art: %s\n", error.c_str());
                return 1;
            }
        }
    }
    std::printf("wrenfold_make_art: %zu pictures at 1x and 2x\n", pieces.size());
    cairo_debug_reset_static_data();
    return 0;
}
