// Sprite preparation: the five pictures drawn near the top-left corner, captured and
// cleared away again.
#include "app/sprites.h"

namespace axisprobe {

SpriteSet prepare_sprites(StepScreen& out) {
    SpriteSet sprites;

    out.draw_line(12, 10, 27, 10, 15);
    out.draw_line(20, 2, 20, 17, 15);
    sprites.pointer = out.capture(12, 2, 27, 17);
    out.clear();

    // Each string sets its own colour and starts with a blind absolute move, so the
    // pen left by the step before does not matter.
    out.draw_path("C12;BM 8,6;L5;E3;F3");
    sprites.x_marker = out.capture(0, 0, 10, 10);
    out.clear();

    out.draw_path("C11;BM 8,6;L5;E3;F3");
    sprites.y_marker = out.capture(0, 0, 10, 10);
    out.clear();

    // Each pair: one string outlines a triangle and fills it with short strokes, the
    // second does the same for the other triangle.
    out.draw_path("C11;BM 8,20;L8;E4;F4;L1;U1;L5;U1R4;L1;U1;L2");
    out.draw_path("C11;BM 8,1;L8;F4;E4;L1;D1;L5;R4;D1;L3;D1;R2");
    sprites.x_arrows = out.capture(0, 0, 30, 20);
    out.clear();

    out.draw_path("C12;BM 8,10;U8;F4;G4;U1;R1;U5;D1;R1;D3;U2;R1;D1");
    out.draw_path("C12;BM 28,10;U8;G4;F4;U1;L1;U5;D1;L1;D2;L1;U1");
    sprites.y_arrows = out.capture(8, 2, 30, 20);
    out.clear();

    return sprites;
}

}  // namespace axisprobe
