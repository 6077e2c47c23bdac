/*
 * Resizes in two passes, across the rows and then down the columns, which costs far less than a
 * full two-dimensional kernel. MakeTaps works out once per axis which source pixels feed each
 * target pixel and with what weight. The passes then sum those weights per channel, with a buffer
 * of doubles between them so that rounding happens only at the end.
 */
#include "Resampler.h"

#include <algorithm>
#include <cmath>

namespace lanternmix {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kWidth = 3.0;

double Sinc(double X) {
    // Division by zero would give NaN here; 1 is the limit of the function.
    if (X == 0.0) return 1.0;
    const double P = kPi * X;
    return std::sin(P) / P;
}

// The weights of one output position along one axis: the source positions
// First .. First + Weights.size() - 1 (clamped at the edges), summing to 1.
struct TTaps {
    int First = 0;
    std::vector<double> Weights;
};

std::vector<TTaps> MakeTaps(int From, int To) {
    std::vector<TTaps> Out(static_cast<std::size_t>(To));
    const double Scale = double(From) / double(To);
    // Reducing: the kernel widens by the ratio, so that it filters.
    const double Stretch = std::max(1.0, Scale);
    const double Support = kWidth * Stretch;
    for (int I = 0; I < To; ++I) {
        // Lines up pixel centres rather than corners. Going from 4 to 2 pixels, target 0 is
        // centred on source 0.5, midway between pixels 0 and 1.
        const double Center = (I + 0.5) * Scale - 0.5;
        // Leaves out positions exactly at the support's edge, where the kernel is 0. In the 4 to 2
        // case the support is 6, so target 0 takes positions -5 to 6; the negative ones are
        // clamped when read.
        const int Left = static_cast<int>(std::floor(Center - Support)) + 1;
        const int Right = static_cast<int>(std::ceil(Center + Support)) - 1;
        TTaps& T = Out[static_cast<std::size_t>(I)];
        T.First = Left;
        double Sum = 0.0;
        for (int S = Left; S <= Right; ++S) {
            const double W = LanczosKernel((S - Center) / Stretch);
            T.Weights.push_back(W);
            Sum += W;
        }
        // Sampled weights do not sum to exactly 1; without this a plain area would change
        // brightness.
        if (Sum != 0.0)
            for (double& W : T.Weights) W /= Sum;
    }
    return Out;
}

inline int Clamp(int V, int Lo, int Hi) { return V < Lo ? Lo : V > Hi ? Hi : V; }

}  // namespace

// Negative between 1 and 2: at 1.5 it is about -0.212 * 0.637 = -0.135. Weighted sums can
// therefore leave the range 0 to 255.
double LanczosKernel(double X) {
    if (std::fabs(X) >= kWidth) return 0.0;
    return Sinc(X) * Sinc(X / kWidth);
}

bool ResampleBitmap(const TBitmap32& Source, int W, int H, TBitmap32& Target, bool KeepAspectRatio,
                    bool NeverEnlarge) {
    if (Source.Empty() || W <= 0 || H <= 0) return false;
    if ((NeverEnlarge && W >= Source.Width && H >= Source.Height) || (W == Source.Width && H == Source.Height)) {
        Target = Source;
        return true;
    }
    if (KeepAspectRatio) {
        const double S = std::min(double(W) / Source.Width, double(H) / Source.Height);
        // Keeps thin images alive: 300 x 2 fitted into 32 x 32 would otherwise get a height of 0.
        W = std::max(1, static_cast<int>(S * Source.Width));
        H = std::max(1, static_cast<int>(S * Source.Height));
    }
    const std::vector<TTaps> Across = MakeTaps(Source.Width, W), Down = MakeTaps(Source.Height, H);
    // Rows first, into a W x source-height image of doubles (4 channels).
    std::vector<double> Mid(static_cast<std::size_t>(W) * Source.Height * 4);
    for (int Y = 0; Y < Source.Height; ++Y)
        for (int X = 0; X < W; ++X) {
            double Acc[4] = {0, 0, 0, 0};
            const TTaps& T = Across[static_cast<std::size_t>(X)];
            for (std::size_t K = 0; K < T.Weights.size(); ++K) {
                // Positions beyond the edge repeat the border pixel.
                const std::uint32_t P = Source.Pixel(Clamp(T.First + int(K), 0, Source.Width - 1), Y);
                for (int C = 0; C < 4; ++C) Acc[C] += T.Weights[K] * double((P >> (24 - 8 * C)) & 0xFF);
            }
            std::copy(Acc, Acc + 4, Mid.begin() + (static_cast<std::ptrdiff_t>(Y) * W + X) * 4);
        }
    TBitmap32 Out;
    Out.SetSize(W, H);
    for (int Y = 0; Y < H; ++Y)
        for (int X = 0; X < W; ++X) {
            double Acc[4] = {0, 0, 0, 0};
            const TTaps& T = Down[static_cast<std::size_t>(Y)];
            for (std::size_t K = 0; K < T.Weights.size(); ++K) {
                const int Row = Clamp(T.First + int(K), 0, Source.Height - 1);
                const double* P = Mid.data() + (static_cast<std::size_t>(Row) * W + X) * 4;
                for (int C = 0; C < 4; ++C) Acc[C] += T.Weights[K] * P[C];
            }
            std::uint32_t V = 0;
            // Limited before packing, since an overshoot or a negative value would spill into the
            // neighbouring channels' bits.
            for (int C = 0; C < 4; ++C)
                V |= std::uint32_t(Clamp(static_cast<int>(std::lround(Acc[C])), 0, 255)) << (24 - 8 * C);
            Out.Bits[static_cast<std::size_t>(Y) * W + X] = V;
        }
    // Written only after the last read of Source, so on this path both may be the same bitmap.
    Target = std::move(Out);
    return true;
}

}  // namespace lanternmix
