// Which parts of a picture changed since its host last showed them: a few rectangles that
// together hold every changed pixel, so that a host sends and presents only those.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace axisprobe {

// A rectangle of pixels: (x, y) its top-left pixel, then its size. Empty when either size
// is 0 or less.
struct Region {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool empty() const { return width <= 0 || height <= 0; }
    int right() const { return x + width; }    // one past the last column
    int bottom() const { return y + height; }  // one past the last row
    long long area() const { return empty() ? 0 : static_cast<long long>(width) * height; }
    bool contains(const Region& r) const {
        return r.x >= x && r.y >= y && r.right() <= right() && r.bottom() <= bottom();
    }
    friend bool operator==(const Region&, const Region&) = default;
};

// The smallest rectangle holding both; an empty one adds nothing.
Region united(const Region& a, const Region& b);
// Where both overlap, empty if nowhere.
Region intersected(const Region& a, const Region& b);

// At most max_regions rectangles, none empty. A rectangle that fits no free slot is merged
// into the one it grows least, so the set always holds every pixel ever added (and perhaps
// some more); rectangles that overlap or touch without waste are merged at once.
class ChangedRegions {
public:
    static constexpr std::size_t max_regions = 8;

    void add(const Region& region);
    void clear() { size_ = 0; }

    bool empty() const { return size_ == 0; }
    std::size_t size() const { return size_; }
    const Region* begin() const { return regions_.data(); }
    const Region* end() const { return regions_.data() + size_; }
    const Region& operator[](std::size_t i) const { return regions_[i]; }
    // The smallest rectangle holding them all (empty when there are none).
    Region bounds() const;

private:
    void remove(std::size_t i) { regions_[i] = regions_[--size_]; }

    std::array<Region, max_regions> regions_{};
    std::size_t size_ = 0;
};

// What a host shows is a copy of the picture, kept by the host. Of region, the rows and
// columns in which picture differs from shown (both stride pixels a row) are copied into
// shown, and their bounds returned: empty when nothing in region differs.
Region take_new_pixels(const std::uint8_t* picture, std::uint8_t* shown, int stride,
                       const Region& region);

}  // namespace axisprobe
