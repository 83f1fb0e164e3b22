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

// One channel sum of a row's pixels, kept at kWeightBits more bits than a channel.
struct Wide {
    std::int32_t red = 0, green = 0, blue = 0;
};

std::uint8_t Narrow(std::int64_t value) {
    constexpr int kBits = 2 * kWeightBits;
    const std::int64_t rounded = (value + (std::int64_t{1} << (kBits - 1))) >> kBits;
    return static_cast<std::uint8_t>(std::clamp<std::int64_t>(rounded, 0, 255));
}

}  // namespace

PicturePixels ScalePicture(const PicturePixels& from, Size to) {
    if (from.size.width <= 0 || from.size.height <= 0 || to.width <= 0 || to.height <= 0) {
        return {};
    }
    const std::vector<Taps> across = TapsAlong(from.size.width, to.width);
    const std::vector<Taps> down = TapsAlong(from.size.height, to.height);

    // Each source row to the target width first, then the rows into each other.
    std::vector<Wide> rows(static_cast<std::size_t>(from.size.height) *
                           static_cast<std::size_t>(to.width));
    for (int y = 0; y < from.size.height; ++y) {
        Wide* row = &rows[static_cast<std::size_t>(y) * static_cast<std::size_t>(to.width)];
        for (int x = 0; x < to.width; ++x) {
            const Taps& taps = across[static_cast<std::size_t>(x)];
            Wide sum;
            for (std::size_t k = 0; k < taps.weights.size(); ++k) {
                const Rgb& p = from.At(taps.first + static_cast<int>(k), y);
                sum.red += taps.weights[k] * p.red;
                sum.green += taps.weights[k] * p.green;
                sum.blue += taps.weights[k] * p.blue;
            }
            row[x] = sum;
        }
    }

    PicturePixels scaled{to, std::vector<Rgb>(static_cast<std::size_t>(to.width) *
                                              static_cast<std::size_t>(to.height))};
    std::vector<std::int64_t> red(static_cast<std::size_t>(to.width));
    std::vector<std::int64_t> green(red.size()), blue(red.size());
    for (int y = 0; y < to.height; ++y) {
        std::fill(red.begin(), red.end(), 0);
        std::fill(green.begin(), green.end(), 0);
        std::fill(blue.begin(), blue.end(), 0);
        const Taps& taps = down[static_cast<std::size_t>(y)];
        for (std::size_t k = 0; k < taps.weights.size(); ++k) {
            const std::int64_t w = taps.weights[k];
            const Wide* row = &rows[static_cast<std::size_t>(taps.first + static_cast<int>(k)) *
                                    static_cast<std::size_t>(to.width)];
            for (std::size_t x = 0; x < red.size(); ++x) {
                red[x] += w * row[x].red;
                green[x] += w * row[x].green;
                blue[x] += w * row[x].blue;
            }
        }
        Rgb* out = &scaled.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(to.width)];
        for (std::size_t x = 0; x < red.size(); ++x) {
            out[x] = {Narrow(red[x]), Narrow(green[x]), Narrow(blue[x])};
        }
    }
    return scaled;
}

}  // namespace forms
