#include "forms/picture_scaling.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace forms {
namespace {

constexpr int kWeightBits = 14;
constexpr std::int32_t kWeightOne = 1 << kWeightBits;

// Which source pixels one target pixel along a direction takes, and how much of each.
struct Taps {
    int first = 0;
    std::vector<std::int32_t> weights;  // they add up to kWeightOne
};

std::vector<Taps> TapsAlong(int from, int to) {
    const double scale = static_cast<double>(from) / to;
    const double reach = std::max(1.0, scale);  // the tent's half width, in source pixels
    std::vector<Taps> all(static_cast<std::size_t>(to));
    for (int i = 0; i < to; ++i) {
        const double centre = (i + 0.5) * scale;
        // The pixels whose centres lie inside the tent; there is always the one under
        // the centre itself.
        const int first = std::max(0, static_cast<int>(std::floor(centre - reach + 0.5)));
        const int last = std::min(from - 1, static_cast<int>(std::ceil(centre + reach - 0.5)) - 1);
        std::vector<double> real;
        double total = 0;
        for (int j = first; j <= last; ++j) {
            const double w = 1.0 - std::abs(j + 0.5 - centre) / reach;
            real.push_back(std::max(0.0, w));
            total += real.back();
        }
        // Rounded so that they add up exactly: what rounding lost goes to the largest.
        Taps& taps = all[static_cast<std::size_t>(i)];
        taps.first = first;
        std::int32_t sum = 0;
        for (const double w : real) {
            taps.weights.push_back(static_cast<std::int32_t>(std::lround(w / total * kWeightOne)));
            sum += taps.weights.back();
        }
        *std::max_element(taps.weights.begin(), taps.weights.end()) += kWeightOne - sum;
    }
    return all;
}

// The channels' weighted sums of one pixel.
struct Wide {
    std::int32_t red = 0, green = 0, blue = 0;
};

// The sums down a column keep kColumnBits bits below a channel's, so that the sums
// across add up in 32 bits: 255 << kColumnBits times weights that add up to
// kWeightOne stays under 2^31.
constexpr int kColumnBits = 8;

std::int32_t Halve(std::int32_t value) {
    constexpr int kShift = kWeightBits - kColumnBits;
    return (value + (1 << (kShift - 1))) >> kShift;
}

std::uint8_t Narrow(std::int32_t value) {
    constexpr int kBits = kWeightBits + kColumnBits;
    const std::int32_t rounded = (value + (1 << (kBits - 1))) >> kBits;
    return static_cast<std::uint8_t>(std::clamp(rounded, 0, 255));
}

}  // namespace

PicturePixels ScalePicture(const PicturePixels& from, Size to) {
    if (from.size.width <= 0 || from.size.height <= 0 || to.width <= 0 || to.height <= 0) {
        return {};
    }
    const std::vector<Taps> across = TapsAlong(from.size.width, to.width);
    const std::vector<Taps> down = TapsAlong(from.size.height, to.height);

    // Row by row of the result: the source rows it takes, down each column, then
    // those sums across. One row of sums at a time, which stays in the cache.
    PicturePixels scaled{to, std::vector<std::uint32_t>(static_cast<std::size_t>(to.width) *
                                                        static_cast<std::size_t>(to.height))};
    std::vector<Wide> column(static_cast<std::size_t>(from.size.width));
    for (int y = 0; y < to.height; ++y) {
        std::fill(column.begin(), column.end(), Wide{});
        const Taps& rows = down[static_cast<std::size_t>(y)];
        for (std::size_t k = 0; k < rows.weights.size(); ++k) {
            const std::int32_t w = rows.weights[k];
            const std::uint32_t* source =
                &from.pixels[static_cast<std::size_t>(rows.first + static_cast<int>(k)) *
                             static_cast<std::size_t>(from.size.width)];
            for (std::size_t x = 0; x < column.size(); ++x) {
                const std::uint32_t p = source[x];
                column[x].red += w * static_cast<std::int32_t>((p >> 16) & 0xFF);
                column[x].green += w * static_cast<std::int32_t>((p >> 8) & 0xFF);
                column[x].blue += w * static_cast<std::int32_t>(p & 0xFF);
            }
        }
        for (Wide& sum : column) {
            sum = {Halve(sum.red), Halve(sum.green), Halve(sum.blue)};
        }
        std::uint32_t* out =
            &scaled.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(to.width)];
        for (int x = 0; x < to.width; ++x) {
            const Taps& taps = across[static_cast<std::size_t>(x)];
            const Wide* p = column.data() + taps.first;
            Wide sum;
            for (std::size_t k = 0; k < taps.weights.size(); ++k) {
                sum.red += taps.weights[k] * p[k].red;
                sum.green += taps.weights[k] * p[k].green;
                sum.blue += taps.weights[k] * p[k].blue;
            }
            out[x] = (std::uint32_t{Narrow(sum.red)} << 16) |
                     (std::uint32_t{Narrow(sum.green)} << 8) | Narrow(sum.blue);
        }
    }
    return scaled;
}

}  // namespace forms
