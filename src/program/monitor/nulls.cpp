// Null offsets and markers: the null-set values' markers, read-outs, key adjustment and
// the pixel offsets the pointer mapping adds.
#include "monitor/nulls.h"

#include <algorithm>

#include "machine/rounding.h"
#include "monitor/axes.h"

namespace axisprobe {

namespace {

// What the nulls keep of one axis, beside its places on the screen.
struct NullAxis {
    const MonitorAxis* axis;
    std::int16_t NullSettings::*null_value;
    std::int16_t MonitorState::*marker_left;
    std::int16_t MonitorState::*offset;
    Image SpriteSet::*marker;
};

constexpr NullAxis y_nulls{.axis = &y_axis,
                           .null_value = &NullSettings::y_null,
                           .marker_left = &MonitorState::y_marker_left,
                           .offset = &MonitorState::y_offset,
                           .marker = &SpriteSet::y_marker};
constexpr NullAxis x_nulls{.axis = &x_axis,
                           .null_value = &NullSettings::x_null,
                           .marker_left = &MonitorState::x_marker_left,
                           .offset = &MonitorState::x_offset,
                           .marker = &SpriteSet::x_marker};

// Each key enforces only the bound in its own direction, so a calibrated value beyond
// the other bound is moved from where it stands.
std::int16_t lowered(std::int16_t value) {
    return static_cast<std::int16_t>(std::max(value - 2, 10));
}
std::int16_t raised(std::int16_t value) {
    return static_cast<std::int16_t>(std::min(value + 2, 245));
}

struct NullKey {
    KeyString key;
    const NullAxis* nulls;
    std::int16_t (*move)(std::int16_t);
};

constexpr NullKey null_keys[] = {
    {.key = keys::up, .nulls = &y_nulls, .move = lowered},
    {.key = keys::down, .nulls = &y_nulls, .move = raised},
    {.key = keys::left, .nulls = &x_nulls, .move = lowered},
    {.key = keys::right, .nulls = &x_nulls, .move = raised},
};

// Free format, then two spaces that wipe the tail of a longer value printed before.
void show_readout(Monitor& m, const NullAxis& a) {
    m.out.set_color(a.axis->colour);
    m.out.locate(a.axis->null_row, null_column);
    m.out.print_number(m.nulls.*a.null_value, false);
    m.out.print_text("  ", true);
}

void place_marker(Monitor& m, const NullAxis& a) {
    m.state.*a.marker_left = marker_left(m.nulls.*a.null_value);
    m.out.put_xor(m.state.*a.marker_left, a.axis->bar_y, m.sprites.*a.marker);
}

void derive_offset(Monitor& m, const NullAxis& a) {
    m.state.*a.offset = offset_for(*a.axis, m.nulls.*a.null_value);
}

// The marker is erased and drawn again even when a bound kept the value: the screen
// then looks the same.
void update(Monitor& m, const NullAxis& a) {
    m.out.put_xor(m.state.*a.marker_left, a.axis->bar_y, m.sprites.*a.marker);
    place_marker(m, a);
    show_readout(m, a);
    derive_offset(m, a);
}

}  // namespace

std::int16_t marker_left(std::int16_t null_value) { return rnd(0.5 * null_value + 25); }

std::int16_t offset_for(const MonitorAxis& axis, std::int16_t null_value) {
    return static_cast<std::int16_t>(rnd(1.5 * null_value) + axis.offset_base);
}

void place_null_markers(Monitor& m) {
    place_marker(m, x_nulls);
    place_marker(m, y_nulls);
}

void derive_pointer_offsets(Monitor& m) {
    derive_offset(m, y_nulls);
    derive_offset(m, x_nulls);
}

void adjust_null(Monitor& m, KeyString key) {
    for (const NullKey& k : null_keys) {
        if (k.key == key) {
            std::int16_t& value = m.nulls.*k.nulls->null_value;
            value = k.move(value);
            update(m, *k.nulls);
            return;
        }
    }
}

void show_null_readouts(Monitor& m) {
    show_readout(m, x_nulls);
    show_readout(m, y_nulls);
}

}  // namespace axisprobe
