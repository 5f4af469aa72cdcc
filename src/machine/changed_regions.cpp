// The changed-region set: adding, merging and the bounds.
#include "machine/changed_regions.h"

#include <algorithm>

namespace axisprobe {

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
        if (r.contains(e) || u.area() <= e.area() + r.area()) {
            r = u;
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

}  // namespace axisprobe
