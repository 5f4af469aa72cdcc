// The static monitor screen: the plot axes, the bar graphs, captions and the legend.
#pragma once

#include "screen/step.h"
#include "machine/screen.h"

namespace axisprobe {

// The cross-hair: both axes with their long and short ticks, in yellow.
void draw_plot_axes(Screen& screen);

// Captions, value labels, both bar graphs with their scales, and the lower label block.
void draw_monitor_labels(Screen& screen);

// After the help viewer: the whole-screen text window, rows 38 to 54 blanked from
// column 1, and the lower label block written again.
void redraw_lower_labels(StepScreen& out);

}  // namespace axisprobe
