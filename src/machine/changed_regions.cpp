// The changed-region set (adding, merging, the bounds) and the pixels of a region that a
// host's copy of the picture has not yet taken.
#include "machine/changed_regions.h"

#include <algorithm>
#include <cstring>

namespace axisprobe {

// Keeps a short list of rectangles that covers the changed pixels, and narrows a region down to
// the bytes that really differ from a host's copy. The list's add and bounds both build on united,
// add comparing areas to see whether a merge would waste pixels. take_new_pixels stands apart from
// the list: it compares raw rows and brings the copy up to date as it measures.
Region united(const Region& a, const Region& b) {
    if (a.empty()) {
        return b;
    }
    if (b.empty()) {
        return a;
    }
    const int x = std::min(a.x, b.x);
    const int y = std::min(a.y, b.y);
    return Region{x, y, std::max(a.right(), b.right()) - x, std::max(a.bottom(), b.bottom()) - y};
}

Region intersected(const Region& a, const Region& b) {
    const int x = std::max(a.x, b.x);
    const int y = std::max(a.y, b.y);
    const int right = std::min(a.right(), b.right());
    const int bottom = std::min(a.bottom(), b.bottom());
    // Rectangles that only touch give right == x or bottom == y, so they count as not overlapping,
    // and no negative size gets out.
    if (right <= x || bottom <= y) {
        return Region{};
    }
    return Region{x, y, right - x, bottom - y};
}

void ChangedRegions::add(const Region& region) {
    if (region.empty()) {
        return;
    }
    Region r = region;
    // Merging can make a rectangle that overlaps others; it is added again until it sits
    // beside them without waste (each round removes one rectangle, so this ends).
    for (std::size_t i = 0; i < size_;) {
        const Region& e = regions_[i];
        if (e.contains(r)) {
            return;
        }
        const Region u = united(e, r);
        // Two 10 x 10 squares side by side unite to 200 pixels, no more than 100 + 100, so they
        // merge; touching only at a corner they would need 400, so they stay apart.
        if (r.contains(e) || u.area() <= e.area() + r.area()) {
            r = u;
            // remove moves the last rectangle into slot i, so e no longer names the merged one;
            // the scan restarts because the grown r may now absorb rectangles already passed.
            remove(i);
            i = 0;
            continue;
        }
        ++i;
    }
    if (size_ < max_regions) {
        regions_[size_++] = r;
        return;
    }
    std::size_t best = 0;
    long long best_growth = -1;
    for (std::size_t i = 0; i < size_; ++i) {
        const long long growth = united(regions_[i], r).area() - regions_[i].area();
        if (best_growth < 0 || growth < best_growth) {
            best = i;
            best_growth = growth;
        }
    }
    const Region u = united(regions_[best], r);
    // Frees a slot first, so the nested add finds room and cannot come back to this forced merge.
    remove(best);
    add(u);
}

Region ChangedRegions::bounds() const {
    Region all;
    for (const Region& r : *this) {
        all = united(all, r);
    }
    return all;
}

Region take_new_pixels(const std::uint8_t* picture, std::uint8_t* shown, int stride,
                       const Region& region) {
    // The bounds start inside out, so the first differing row sets both sides; top stays -1 until
    // then. The region must lie within both pictures, since nothing is clipped here.
    int left = region.right();
    int right = region.x;
    int top = -1;
    int bottom = -1;
    for (int y = region.y; y < region.bottom(); ++y) {
        const std::size_t start = static_cast<std::size_t>(y) * static_cast<std::size_t>(stride) +
                                  static_cast<std::size_t>(region.x);
        const std::uint8_t* now = picture + start;
        std::uint8_t* was = shown + start;
        if (std::memcmp(now, was, static_cast<std::size_t>(region.width)) == 0) {
            continue;
        }
        int first = 0;
        // Needs no end check: memcmp has just found a differing byte in this row, which stops both
        // scans.
        while (now[first] == was[first]) {
            ++first;
        }
        int last = region.width - 1;
        while (now[last] == was[last]) {
            --last;
        }
        std::memcpy(was + first, now + first, static_cast<std::size_t>(last - first + 1));
        left = std::min(left, region.x + first);
        right = std::max(right, region.x + last + 1);
        if (top < 0) {
            top = y;
        }
        bottom = y + 1;
    }
    if (top < 0) {
        return Region{};
    }
    return Region{left, top, right - left, bottom - top};
}

}  // namespace axisprobe
