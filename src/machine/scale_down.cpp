// Area averaging in linear light: each direction's weights in whole numbers, so that every
// host (and the tests' oracle) computes the same pixels.
#include "machine/scale_down.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "machine/palette.h"

namespace axisprobe {

namespace {

// The sRGB curve, from a channel's share of full (0 to 1) to its light's.
double light_of(double share) {
    return share <= 0.04045 ? share / 12.92 : std::pow((share + 0.055) / 1.055, 2.4);
}

struct LightTables {
    std::array<std::uint16_t, 256> light{};
    std::vector<std::uint8_t> channel = std::vector<std::uint8_t>(65536);
    // The palette's colours, each channel (red, green, blue) in linear light.
    std::array<std::array<std::uint32_t, 3>, 16> palette{};

    LightTables() {
        for (int v = 0; v < 256; ++v) {
            light[static_cast<std::size_t>(v)] =
                static_cast<std::uint16_t>(std::lround(light_of(v / 255.0) * 65535.0));
        }
        // A light maps to the channel value whose own light is nearest on the curve's
        // channel scale: the value goes up where the light passes the light of the
        // midpoint between two channel values.
        int value = 0;
        double next = light_of(0.5 / 255.0) * 65535.0;
        for (int l = 0; l < 65536; ++l) {
            while (value < 255 && l >= next) {
                ++value;
                next = light_of((value + 0.5) / 255.0) * 65535.0;
            }
            channel[static_cast<std::size_t>(l)] = static_cast<std::uint8_t>(value);
        }
        for (std::size_t c = 0; c < palette.size(); ++c) {
            const std::uint32_t rgb = palette_rgb[c];
            palette[c] = {light[(rgb >> 16) & 0xFF], light[(rgb >> 8) & 0xFF], light[rgb & 0xFF]};
        }
    }
};

const LightTables& tables() {
    static const LightTables made;
    return made;
}

}  // namespace

std::uint16_t linear_light(std::uint8_t channel) { return tables().light[channel]; }

std::uint8_t channel_of_light(std::uint16_t light) { return tables().channel[light]; }

// Picture pixel s spans [s * to, (s + 1) * to) and shown pixel i spans [i * from,
// (i + 1) * from), both in 1/to of a picture pixel: a weight is their overlap.
ScaleDown::Axis::Axis(int from_pixels, int to_pixels)
    : from(std::max(from_pixels, 1)), to(std::max(to_pixels, 1)) {
    const auto n = static_cast<std::size_t>(to);
    first.resize(n);
    count.resize(n);
    const auto span = [this](int i, int& start, int& end) {
        start = static_cast<int>(static_cast<long long>(i) * from / to);
        end = static_cast<int>((static_cast<long long>(i + 1) * from - 1) / to);
    };
    for (int i = 0; i < to; ++i) {
        int start = 0;
        int end = 0;
        span(i, start, end);
        most = std::max(most, end - start + 1);
    }
    weight.assign(n * static_cast<std::size_t>(most), 0);
    for (int i = 0; i < to; ++i) {
        int start = 0;
        int end = 0;
        span(i, start, end);
        const auto at = static_cast<std::size_t>(i);
        first[at] = start;
        count[at] = end - start + 1;
        const long long low = static_cast<long long>(i) * from;
        const long long high = low + from;
        for (int s = start; s <= end; ++s) {
            const long long overlap = std::min(high, static_cast<long long>(s + 1) * to) -
                                      std::max(low, static_cast<long long>(s) * to);
            weight[at * static_cast<std::size_t>(most) + static_cast<std::size_t>(s - start)] =
                static_cast<std::uint32_t>(overlap);
        }
    }
}

ScaleDown::ScaleDown(int from_width, int from_height, int to_width, int to_height)
    : columns_(from_width, to_width), rows_(from_height, to_height) {
    tables();  // made once, before any host's first frame needs them
}

Region ScaleDown::shown_region(const Region& picture_region) const {
    const Region r = intersected(picture_region, Region{0, 0, columns_.from, rows_.from});
    if (r.empty()) {
        return Region{};
    }
    // Shown pixel i overlaps picture pixels [a, b) when i * from < b * to and
    // (i + 1) * from > a * to.
    const auto lowest = [](int a, int from, int to) {
        return static_cast<int>(static_cast<long long>(a) * to / from);
    };
    const auto beyond = [](int b, int from, int to) {
        return static_cast<int>((static_cast<long long>(b) * to + from - 1) / from);
    };
    const int left = lowest(r.x, columns_.from, columns_.to);
    const int top = lowest(r.y, rows_.from, rows_.to);
    return Region{left, top, beyond(r.right(), columns_.from, columns_.to) - left,
                  beyond(r.bottom(), rows_.from, rows_.to) - top};
}

void ScaleDown::scale(const std::uint8_t* picture, const Region& shown_region, std::uint32_t* out,
                      int pitch_pixels) const {
    const Region r = intersected(shown_region, Region{0, 0, columns_.to, rows_.to});
    if (r.empty()) {
        return;
    }
    const LightTables& t = tables();
    const std::uint64_t total =
        static_cast<std::uint64_t>(columns_.from) * static_cast<std::uint64_t>(rows_.from);
    const auto x_most = static_cast<std::size_t>(columns_.most);
    const auto y_most = static_cast<std::size_t>(rows_.most);
    for (int y = r.y; y < r.bottom(); ++y) {
        const auto yi = static_cast<std::size_t>(y);
        std::uint32_t* line = out + static_cast<std::ptrdiff_t>(y - r.y) * pitch_pixels;
        for (int x = r.x; x < r.right(); ++x) {
            const auto xi = static_cast<std::size_t>(x);
            std::array<std::uint64_t, 3> sum{};
            for (int ky = 0; ky < rows_.count[yi]; ++ky) {
                const std::uint64_t wy = rows_.weight[yi * y_most + static_cast<std::size_t>(ky)];
                const std::uint8_t* row = picture +
                                          static_cast<std::size_t>(rows_.first[yi] + ky) *
                                              static_cast<std::size_t>(columns_.from) +
                                          static_cast<std::size_t>(columns_.first[xi]);
                for (int kx = 0; kx < columns_.count[xi]; ++kx) {
                    const std::uint64_t w =
                        wy * columns_.weight[xi * x_most + static_cast<std::size_t>(kx)];
                    const std::array<std::uint32_t, 3>& light = t.palette[row[kx] & 0x0F];
                    sum[0] += w * light[0];
                    sum[1] += w * light[1];
                    sum[2] += w * light[2];
                }
            }
            std::uint32_t rgb = 0;
            for (const std::uint64_t s : sum) {
                rgb = (rgb << 8) | t.channel[static_cast<std::size_t>((s + total / 2) / total)];
            }
            line[x - r.x] = rgb;
        }
    }
}

std::vector<std::uint32_t> scaled_down(const std::uint8_t* picture, int from_width, int from_height,
                                       int to_width, int to_height) {
    const ScaleDown scaler(from_width, from_height, to_width, to_height);
    std::vector<std::uint32_t> out(static_cast<std::size_t>(scaler.to_width()) *
                                   static_cast<std::size_t>(scaler.to_height()));
    scaler.scale(picture, Region{0, 0, scaler.to_width(), scaler.to_height()}, out.data(),
                 scaler.to_width());
    return out;
}

}  // namespace axisprobe
