// The monitor's opening: the sprites and the static screen the monitor draws on.
#include "app/monitor_opening.h"

#include <optional>

#include "app/sprites.h"
#include "monitor/layout.h"

namespace axisprobe {

SpriteSet open_monitor_screen(StepScreen& out) {
    SpriteSet sprites = prepare_sprites(out);
    out.set_width(std::nullopt, 60);
    out.step([](Screen& s) { draw_plot_axes(s); });
    out.step([](Screen& s) { draw_monitor_labels(s); });
    return sprites;
}

}  // namespace axisprobe
