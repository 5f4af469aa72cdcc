// The verdict rules: where a figure stops being healthy, and the words for it.
#include "report/verdicts.h"

#include <cmath>

#include "report/decimal_text.h"

namespace axisprobe::report {

namespace {

// A stick that reaches this range on an axis travels its whole way.
constexpr int full_travel_counts = 200;
// The middle of the counts, and how far a rest may lie from it before the nulls matter.
constexpr double middle_count = 127.5;
// With the middle at 127.5, a rest centre from 111.5 to 143.5 counts as near the middle, both ends
// included.
constexpr double off_middle_counts = 16;
// Noise at rest: up to 1 count is steady, up to 3 a slight jitter, more a noisy track.
constexpr int steady_noise = 1;
// Both noise limits are inclusive: 0 and 1 are steady, 2 and 3 a slight jitter, and 4 is the first
// noise that becomes a fault.
constexpr int slight_noise = 3;
// Below this share the stick was not taken over its range: rounds of the gate and a sweep
// of each axis reach about 15 %.
constexpr double low_coverage_percent = 10;
// Circularity error: a round gate, a slightly out-of-round one, far from round.
constexpr double round_percent = 5;
constexpr double slightly_round_percent = 10;

// Every fractional figure of the verdicts goes through here, so they all show the same number of
// places. The rules compare the unrounded value, so a figure just over a limit can be printed as
// the limit itself.
std::string one(double v) {
    return decimal(v, text_places);
}

// Both ends are included: 118 and 124 give "counts 118 to 124", while 90 and 90 give "count 90".
std::string counts_between(int first, int last) {
    if (first == last) {
        return "count " + std::to_string(first);
    }
    return "counts " + std::to_string(first) + " to " + std::to_string(last);
}

// Only exactly 1 takes the singular, so a noise of zero reads "0 counts".
std::string plural(long long n, const char* one_word, const char* many_words) {
    return std::to_string(n) + " " + (n == 1 ? one_word : many_words);
}

// Adds the lines of one axis in the order travel, gaps, rest, noise, drift, and stops early where
// the later ones have nothing to stand on: a silent axis gets a single line, an axis without a
// rest ends at the rest line. The axis must be 0 or 1, as it indexes the figures and 1 - axis is
// taken as the other one.
void axis_verdicts(const Figures& f, int axis, std::vector<Verdict>& out) {
    const AxisFigures& a = f.axes[static_cast<std::size_t>(axis)];
    const Section section = axis == axis_x ? Section::x_axis : Section::y_axis;
    const std::string name = axis == axis_x ? "X" : "Y";
    const auto add = [&](std::string label, std::string figures, std::string meaning,
                         Level level) {
        out.push_back(Verdict{section, name + " " + std::move(label), std::move(figures),
                              std::move(meaning), level});
    };

    // This return comes before the range, min and max are dereferenced below.
    if (!a.answered()) {
        add("axis", "never answered", "no stick on the port, or an open pot or wire",
            Level::fault);
        return;
    }
    const int range = *a.range();
    const std::string travel =
        counts_between(*a.min, *a.max) + ", range " + std::to_string(range);
    // Zero has to be tested first: it is also below full_travel_counts and would otherwise be
    // reported as part of the way.
    if (range == 0) {
        add("travel", travel, "the axis did not move", Level::note);
    } else if (range < full_travel_counts) {
        add("travel", travel, "part of the way: move the stick to both ends", Level::note);
    } else {
        add("travel", travel, "the whole way", Level::fine);
    }

    // An axis that stayed at one count had nothing in between to miss, so it gets no praise for
    // having no gaps.
    if (range > 0 && a.gaps.empty()) {
        add("gaps", "none", "every count from " + std::to_string(*a.min) + " to " +
                                std::to_string(*a.max) + " was read",
            Level::fine);
    }
    const int gaps = static_cast<int>(a.gaps.size());
    // With 7 gaps, the first five get a line each and the line after the loop says "2 more gaps".
    for (int i = 0; i < gaps && i < gaps_named; ++i) {
        const Gap& g = a.gaps[static_cast<std::size_t>(i)];
        add("gap", counts_between(g.first, g.last) + " never read",
            "a worn or dirty track, if the stick was swept slowly over it", Level::fault);
    }
    if (gaps > gaps_named) {
        add("gaps", plural(gaps - gaps_named, "more gap", "more gaps"),
            "a quick move skips counts too: sweep slowly over them", Level::fault);
    }

    if (!a.rest) {
        // A still period needs both axes known, so one silent axis denies the other its rest too.
        // Letting go of the stick would not help then, and the words give the real reason instead.
        const bool other_answered = f.axes[static_cast<std::size_t>(1 - axis)].answered();
        add("rest", "none",
            other_answered ? "never still for 1 s within " + std::to_string(still_counts) +
                                 " counts: let go of the stick for a while"
                           : "a rest needs both axes answering",
            Level::note);
        // Noise and drift are both read from the rest, so without one there is nothing more to
        // say.
        return;
    }
    const Rest& r = *a.rest;
    const std::string rest =
        "centre " + one(r.centre) + " over " + plural(r.periods, "rest period", "rest periods");
    // The sign picks the word and the size is printed: a centre of 100 gives -27.5, which is more
    // than 16 away and reads as 27.5 counts below the middle.
    const double off = r.centre - middle_count;
    if (std::fabs(off) <= off_middle_counts) {
        add("rest", rest, "near the middle", Level::fine);
    } else {
        add("rest", rest,
            one(std::fabs(off)) + " counts " + (off < 0 ? "below" : "above") +
                " the middle: set the nulls (F2)",
            Level::note);
    }

    const std::string noise = plural(r.noise, "count", "counts") + " at rest";
    if (r.noise <= steady_noise) {
        add("noise", noise, "steady", Level::fine);
    } else if (r.noise <= slight_noise) {
        add("noise", noise, "a slight jitter", Level::fine);
    } else {
        add("noise", noise, "noisy, a dirty track or a loose wiper", Level::fault);
    }

    // Drift compares rests with each other, so a single period cannot show any. That is no defect
    // of the stick, hence the level stays fine.
    if (r.periods < 2) {
        add("drift", "one rest period", "let go of the stick again to measure it",
            Level::fine);
        return;
    }
    const std::string drift = one(r.drift) + " counts between rests";
    // A steady stick is allowed a count.
    const int allowed = r.noise > 1 ? r.noise : 1;
    // The words follow the allowance: noise 0 and noise 1 both allow a drift of 1, but only the
    // latter is called its noise. A drift of 2.4 passes with noise 3 and is a fault with noise 0.
    const std::string against =
        r.noise >= 1 ? "its noise of " + std::to_string(r.noise) : std::string("a count");
    if (r.drift <= allowed) {
        add("drift", drift, "within " + against + ": it comes back to the same place",
            Level::fine);
    } else {
        add("drift", drift,
            "more than " + against + ": it does not come back to the same place (a worn "
                                     "spring or pot)",
            Level::fault);
    }
}

void stick_verdicts(const Figures& f, std::vector<Verdict>& out) {
    const auto add = [&](std::string label, std::string figures, std::string meaning,
                         Level level) {
        out.push_back(Verdict{Section::stick, std::move(label), std::move(figures),
                              std::move(meaning), level});
    };
    // Both stick lines are still written when no position is known, so the report keeps its shape,
    // and the return guards the dereference of the coverage below.
    if (!f.coverage_percent) {
        add("coverage", "none", "no position was read with both axes answering", Level::note);
        add("circularity", "none", "no position was read with both axes answering",
            Level::note);
        return;
    }
    const std::string coverage = one(*f.coverage_percent) + " % of the " +
                                 std::to_string(coverage_cells) + " x " +
                                 std::to_string(coverage_cells) + " cells reached";
    if (*f.coverage_percent < low_coverage_percent) {
        add("coverage", coverage, "move the stick over its whole range", Level::note);
    } else {
        add("coverage", coverage, "the stick went over its range", Level::fine);
    }

    // Names the centre only when it is not the rest position. It starts with a space because it is
    // appended straight after "sectors" or "reached".
    const std::string around = f.circle_centre_is_rest ? "" : " around the middle (no rest)";
    // Without an error figure the line shows the sectors reached next to the number needed, so the
    // user sees how much of the round is missing.
    if (!f.circularity) {
        add("circularity",
            std::to_string(f.sectors_reached) + " of " + std::to_string(sector_count) +
                " sectors reached" + around,
            "move the stick round its edge (" + std::to_string(circularity_min_sectors) +
                " needed)",
            Level::note);
        return;
    }
    const Circularity& c = *f.circularity;
    const std::string circularity = "error " + one(c.error_percent) + " % over " +
                                    std::to_string(c.sectors) + " sectors" + around;
    // Even the worst error is only a note, since a square gate gives it on a healthy stick.
    if (c.error_percent <= round_percent) {
        add("circularity", circularity, "a round gate", Level::fine);
    } else if (c.error_percent <= slightly_round_percent) {
        add("circularity", circularity, "slightly out of round", Level::note);
    } else {
        add("circularity", circularity,
            "far from round: a square gate, or an axis short of its range", Level::note);
    }
}

void button_verdicts(const Figures& f, std::vector<Verdict>& out) {
    for (int b = 0; b < 2; ++b) {
        const ButtonFigures& button = f.buttons[static_cast<std::size_t>(b)];
        // Not const, because each path below moves it into its one verdict; the continue keeps a
        // moved label from being used again.
        std::string label = b == button_a ? "button A" : "button B";
        if (button.presses == 0) {
            out.push_back(Verdict{Section::buttons, std::move(label), "not pressed",
                                  "press it to test it", Level::note});
            continue;
        }
        // A button pressed once and still held at the end has no shortest press, and reads "1
        // press, shortest not released, no bounces".
        std::string figures = plural(button.presses, "press", "presses") + ", shortest " +
                              (button.shortest_ms ? one(*button.shortest_ms) + " ms"
                                                  : std::string("not released")) +
                              ", " +
                              (button.bounces == 0
                                   ? std::string("no bounces")
                                   : plural(button.bounces, "bounce", "bounces"));
        // There is no tolerance here as there is for noise: a single bounce makes the button a
        // fault.
        if (button.bounces == 0) {
            out.push_back(
                Verdict{Section::buttons, std::move(label), std::move(figures), "clean",
                        Level::fine});
        } else {
            out.push_back(Verdict{Section::buttons, std::move(label), std::move(figures),
                                  "the contact chatters: clean or replace the switch",
                                  Level::fault});
        }
    }
}

}  // namespace

// The order of the calls is the order of the report, as each helper only appends to the list.
std::vector<Verdict> verdicts(const Figures& f) {
    std::vector<Verdict> out;
    std::string session = one(f.duration_s) + " s, " + plural(f.passes, "pass", "passes");
    if (f.passes_per_second) {
        session += ", " + one(*f.passes_per_second) + " a second";
    }
    // The meaning stays empty once something was read, so verdict_words gives the figures without
    // a colon.
    out.push_back(Verdict{Section::session, "session", session,
                          f.passes == 0 ? "nothing was read" : "",
                          f.passes == 0 ? Level::note : Level::fine});
    axis_verdicts(f, axis_x, out);
    axis_verdicts(f, axis_y, out);
    stick_verdicts(f, out);
    button_verdicts(f, out);
    return out;
}

std::string verdict_words(const Verdict& v) {
    if (v.meaning.empty()) {
        return v.figures;
    }
    return v.figures + ": " + v.meaning;
}

}  // namespace axisprobe::report
