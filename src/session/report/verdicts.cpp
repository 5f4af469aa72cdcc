// The verdict rules: where a figure stops being healthy, and the words for it.
#include "report/verdicts.h"

#include <algorithm>
#include <cmath>

#include "machine/palette.h"
#include "report/decimal_text.h"

namespace axisprobe::report {

// Turns a session's Figures into worded verdicts, each with a section, a code, a label, its
// figures, a meaning and a Level. verdicts() appends them to one vector in a fixed order: the
// session, the X axis, the Y axis, the stick, the buttons. AxisRules first settles whether an axis
// is silent or dead, and whether the session is too short, and stops early where the later rules
// would have nothing sound to judge. The same dead and too_short tests steer the stick's rules, so
// both parts agree. verdicts_by_level reorders the result, and verdict_words and verdict_line turn
// one verdict into text.
const char* level_name(Level level) {
    switch (level) {
        case Level::fault: return "fault";
        case Level::note: return "note";
        case Level::fine: break;
    }
    return "fine";
}

// Compares with the words of level_name, so the two directions cannot drift apart. The match is
// exact: "Fault" or an empty name gives nothing.
std::optional<Level> level_named(std::string_view name) {
    for (const Level level : {Level::fine, Level::note, Level::fault}) {
        if (name == level_name(level)) {
            return level;
        }
    }
    return std::nullopt;
}

int level_colour(Level level) {
    switch (level) {
        case Level::fault: return colour::light_red;
        case Level::note: return colour::yellow;
        case Level::fine: break;
    }
    return colour::light_green;
}

namespace {

// A stick that reaches this range on an axis travels its whole way.
constexpr int full_travel_counts = 200;
// The middle of the counts, and how far a rest may lie from it before the nulls matter.
constexpr double middle_count = 127.5;
constexpr double off_middle_counts = 16;
// Noise at rest: up to 1 count is steady, up to 3 a slight jitter, more a noisy track.
constexpr int steady_noise = 1;
// Both limits are inclusive whole counts: 0 or 1 is steady, 2 or 3 a slight jitter, and 4 is
// already a fault. Noise has no note level in between.
constexpr int slight_noise = 3;
// Circularity error: a round gate, a slightly out-of-round one, far from round.
constexpr double round_percent = 5;
// Both limits are inclusive: 5.0 % is still round, 5.1 to 10.0 % slightly out of round, and above
// that far from round. Even the last is only a note, because a square gate gives it too.
constexpr double slightly_round_percent = 10;

std::string one(double v) { return decimal(v, text_places); }

// std::lround rounds halves away from zero, so 12.5 is written as 13.
std::string whole(double v) { return std::to_string(std::lround(v)); }

std::string counts_between(int first, int last) {
    if (first == last) {
        return "count " + std::to_string(first);
    }
    return "counts " + std::to_string(first) + " to " + std::to_string(last);
}

// Only exactly 1 takes the singular, so 0 reads "0 counts".
std::string plural(long long n, const char* one_word, const char* many_words) {
    return std::to_string(n) + " " + (n == 1 ? one_word : many_words);
}

const char* axis_name(int axis) { return axis == axis_x ? "X" : "Y"; }

// A session without passes is not called too short: verdicts() says "nothing was read" for it
// instead.
bool too_short(const Figures& f) { return f.passes > 0 && f.readings_s < short_session_s; }

// Whether the axis went over moved_counts different counts (spikes at rest do not).
bool moved(const AxisFigures& a) {
    return a.read.count() >= static_cast<std::size_t>(moved_counts);
}

// Whether an axis that barely moved did so while the user plainly handled the stick.
bool dead(const Figures& f, int axis) {
    // The other axis is found as 1 - axis here and in the rules below, so axis must be 0 or 1.
    const AxisFigures& a = f.axes[static_cast<std::size_t>(axis)];
    const AxisFigures& other = f.axes[static_cast<std::size_t>(1 - axis)];
    // An axis that never answered is not dead but silent, which AxisRules::run reports by itself.
    // Testing answered() first also keeps range() from being dereferenced without a value.
    if (!a.answered() || *a.range() > dead_span_counts) {
        return false;
    }
    // Without this evidence an unmoved axis may just be a stick nobody touched. Then it is not
    // dead, and travel() words it as a note.
    return moved(other) || f.buttons_used[0] || f.buttons_used[1];
}

// The rules for one axis. It keeps references to the figures and the output vector, so both must
// outlive it; verdicts() makes a temporary for each axis and runs it once.
class AxisRules {
public:
    AxisRules(const Figures& f, int axis, std::vector<Verdict>& out)
        : f_(f), axis_(axis), a_(f.axes[static_cast<std::size_t>(axis)]), out_(out) {}

    // The order matters. The silent test comes first because the later rules dereference min, max
    // and range, which need at least one answer. Each early return leaves out rules whose verdicts
    // would only repeat or contradict the one just given.
    void run() {
        if (!a_.answered()) {
            add("axis_silent", "axis", "never answered",
                "no stick on the port, or an open pot or wire", Level::fault);
            return;
        }
        // Comes before the dead test and does not return: an axis that was lost partway still has
        // its earlier reads judged.
        lost();
        // A dead axis stops here, since its travel, gaps and rest would all describe the same
        // stuck count.
        if (dead(f_, axis_)) {
            const int count = *a_.min;
            add("axis_dead", "axis",
                (a_.range() == 0 ? "count " + std::to_string(count)
                                 : counts_between(*a_.min, *a_.max)) +
                    " all session while " +
                    (moved(f_.axes[static_cast<std::size_t>(1 - axis_)])
                         ? std::string(axis_name(1 - axis_)) + " moved"
                         : std::string("the buttons were pressed")),
                count >= count_values - 1 - dead_span_counts
                    ? "a dead axis: an open pot or a broken wire"
                    : "a dead axis: a broken pot, wire or port",
                Level::fault);
            return;
        }
        travel();
        // Travel is still worded in a short session, but gaps, jitter and rest need more reads, so
        // the gaps are only listed as notes.
        if (too_short(f_)) {
            unjudged_gaps();
            return;
        }
        gaps();
        jitter();
        rest();
    }

private:
    void add(std::string code, std::string label, std::string figures, std::string meaning,
             Level level) {
        // The axis decides the section and is put before the label, giving labels such as "X
        // travel". The last field, the button's number, stays empty for an axis.
        out_.push_back(Verdict{axis_ == axis_x ? Section::x_axis : Section::y_axis, std::move(code),
                               std::string(axis_name(axis_)) + " " + std::move(label),
                               std::move(figures), std::move(meaning), level, axis_, std::nullopt});
    }

    void lost() {
        // Short silences are passed over. The silence is measured from its start to the end of the
        // session, and one of exactly lost_min_s is already reported.
        if (!a_.silent_since_s || f_.duration_s - *a_.silent_since_s < lost_min_s) {
            return;
        }
        add("axis_lost", "axis",
            "answered until " + one(*a_.last_count_s) + " s, then silent to the end (" +
                one(f_.duration_s - *a_.silent_since_s) + " s)",
            "it stopped answering: a loose plug, a broken wire or a failing port", Level::fault);
    }

    void travel() {
        const int range = *a_.range();
        const std::string travel =
            counts_between(*a_.min, *a_.max) + ", range " + std::to_string(range);
        // The limit is inclusive: a range of 200 is the whole way, while 199 is only a note asking
        // for more movement, since the stick may simply not have been pushed to its ends.
        if (range == 0) {
            add("travel", "travel", travel, "the axis did not move", Level::note);
        } else if (range < full_travel_counts) {
            add("travel", "travel", travel, "part of the way: move the stick to both ends",
                Level::note);
        } else {
            add("travel", "travel", travel, "the whole way", Level::fine);
        }
    }

    // The two gaps around the rest that make a centre dead zone, if there are.
    std::optional<std::pair<std::size_t, std::size_t>> dead_zone() const {
        const std::optional<double> rest =
            a_.rest ? std::optional<double>(a_.rest->centre) : std::nullopt;
        // Tries each pair of neighbouring gaps, which needs a_.gaps in rising order. Writing i + 1
        // < size() rather than i < size() - 1 keeps an empty list from wrapping the unsigned size.
        for (std::size_t i = 0; i + 1 < a_.gaps.size(); ++i) {
            const Gap& low = a_.gaps[i];
            const Gap& high = a_.gaps[i + 1];
            const int run_first = low.last + 1;
            const int run_last = high.first - 1;
            // The counts between the two gaps are the ones the resting stick did give. A longer
            // run means two separate gaps rather than one zone around the rest.
            if (run_last - run_first + 1 > dead_zone_centre_counts) {
                continue;
            }
            const int low_width = low.last - low.first + 1;
            const int high_width = high.last - high.first + 1;
            // The gaps must be wide enough and about equal, as a dead zone cuts the same on both
            // sides. The difference allowed is half the narrower gap, but at least 2: widths 7 and
            // 6 differ by 1 with 3 allowed and pass, widths 10 and 16 differ by 6 with 5 allowed
            // and do not.
            if (std::min(low_width, high_width) < dead_zone_min_counts ||
                std::abs(low_width - high_width) >
                    std::max(2, std::min(low_width, high_width) / 2)) {
                continue;
            }
            const double middle = (run_first + run_last) / 2.0;
            // With a rest, its centre must lie on the run or at most 1.5 counts beyond it. For
            // gaps 118 to 124 and 131 to 136 the run is 125 to 130, its middle 127.5 and the reach
            // 1.5 + 2.5 = 4, so a rest from 123.5 to 131.5 fits. Without a rest, the run's middle
            // must lie near the middle of the counts instead.
            if (rest ? std::fabs(*rest - middle) <= 1.5 + (run_last - run_first) / 2.0
                     : std::fabs(middle - middle_count) <= off_middle_counts) {
                return std::pair{i, i + 1};
            }
        }
        return std::nullopt;
    }

    void gaps() {
        const int range = *a_.range();
        // The range is tested too because an axis that stayed on one count has no gaps either, and
        // "every count was read" would say nothing of its track.
        if (range > 0 && a_.gaps.empty()) {
            add("gaps_none", "gaps", "none",
                "every count from " + std::to_string(*a_.min) + " to " + std::to_string(*a_.max) +
                    " was read",
                Level::fine);
            return;
        }
        const auto zone = dead_zone();
        if (zone) {
            // The width given spans both gaps and the run between them: gaps 118 to 124 and 131 to
            // 136 make 136 - 118 + 1 = 19 counts.
            const Gap& low = a_.gaps[zone->first];
            const Gap& high = a_.gaps[zone->second];
            add("dead_zone", "dead zone",
                counts_between(low.first, low.last) + " and " +
                    counts_between(high.first, high.last) +
                    " never read, either side of the rest: " +
                    std::to_string(high.last - low.first + 1) + " counts wide",
                "a centre dead zone (in the stick or its driver), not wear", Level::note);
        }
        // A gap crossed at most this fast would have been read.
        const double reads_per_second =
            f_.monitor_s > 0 ? static_cast<double>(a_.reads) / f_.monitor_s : 0;
        // The limit follows the session's own read rate: 30000 reads in 20 s are 1500 a second, so
        // the limit is 1500 times worn_counts_per_read. Without any monitored time the rate is 0,
        // which avoids a division by zero.
        const double slow_limit = worn_counts_per_read * reads_per_second;
        int named = 0;
        int worn_more = 0;
        int fast_more = 0;
        for (std::size_t i = 0; i < a_.gaps.size(); ++i) {
            // The two gaps of a dead zone already have their verdict as a note; judged again here
            // they could be called wear, because a stick often crosses them slowly.
            if (zone && (i == zone->first || i == zone->second)) {
                continue;
            }
            const Gap& g = a_.gaps[i];
            // crossings runs parallel to gaps, one entry for each gap at the same index, so the
            // two must be built and ordered together.
            const std::optional<double> speed = a_.crossings[i].counts_per_second;
            // A gap with no known speed counts as fast, so wear is only claimed on a measured slow
            // crossing.
            const bool worn = speed && *speed <= slow_limit;
            // The first gaps_named gaps in list order get a verdict each, and the rest are only
            // counted. Worn and fast ones are counted apart so that the summary of the worn ones
            // keeps its fault level.
            if (named == gaps_named) {
                ++(worn ? worn_more : fast_more);
                continue;
            }
            ++named;
            if (worn) {
                add("gap_worn", "gap",
                    counts_between(g.first, g.last) + " never read, crossed at " + whole(*speed) +
                        " counts a second",
                    "a worn or dirty track (a flat spot): slow enough to read every count",
                    Level::fault);
            } else {
                add("gap_fast", "gap",
                    counts_between(g.first, g.last) + " never read, only crossed fast" +
                        (speed ? " (" + whole(*speed) + " counts a second)" : std::string()),
                    "a quick move skips counts: sweep slowly over it to tell", Level::note);
            }
        }
        if (worn_more > 0) {
            add("gap_worn", "gaps", plural(worn_more, "more worn gap", "more worn gaps"),
                "crossed slowly and never read", Level::fault);
        }
        if (fast_more > 0) {
            add("gap_fast", "gaps", plural(fast_more, "more gap", "more gaps"),
                "only crossed fast: sweep slowly over them to tell", Level::note);
        }
    }

    // In a session too short to judge them, the gaps are only named.
    void unjudged_gaps() {
        // No dead zone is looked for here, so the gaps of one are listed like the others, as
        // notes.
        const int gaps = static_cast<int>(a_.gaps.size());
        for (int i = 0; i < gaps && i < gaps_named; ++i) {
            const Gap& g = a_.gaps[static_cast<std::size_t>(i)];
            add("gap_fast", "gap", counts_between(g.first, g.last) + " never read",
                "sweep slowly over it in a longer session to tell", Level::note);
        }
        if (gaps > gaps_named) {
            add("gap_fast", "gaps", plural(gaps - gaps_named, "more gap", "more gaps"),
                "sweep slowly over them in a longer session to tell", Level::note);
        }
    }

    void jitter() {
        if (a_.jitter.count == 0) {
            return;
        }
        add("jitter", "jitter",
            plural(a_.jitter.count, "way back", "ways back") + " while moving, up to " +
                plural(a_.jitter.largest, "count", "counts"),
            a_.jitter.count >= jitter_fault_count
                ? "the count jumps to and fro as the stick moves: a dirty track or a loose wiper"
                : "a few: move the stick slowly one way to tell",
            a_.jitter.count >= jitter_fault_count ? Level::fault : Level::note);
    }

    void rest() {
        if (!a_.rest) {
            // A still period needs both axes answering, so with the other axis silent the advice
            // to let go of the stick would not help.
            const bool other_answered = f_.axes[static_cast<std::size_t>(1 - axis_)].answered();
            add("no_rest", "rest", "none",
                other_answered ? "never still for 1 s within " + std::to_string(still_counts) +
                                     " counts: let go of the stick for a while"
                               : "a rest needs both axes answering",
                Level::note);
            return;
        }
        const Rest& r = *a_.rest;
        const std::string rest =
            "centre " + one(r.centre) + " over " + plural(r.periods, "rest period", "rest periods");
        const double off = r.centre - middle_count;
        // The limit of 16 is inclusive: a centre of 112.0 is 15.5 below the middle and near it,
        // while 110.0 is 17.5 below and gets the advice to set the nulls.
        if (std::fabs(off) <= off_middle_counts) {
            add("rest", "rest", rest, "near the middle", Level::fine);
        } else {
            add("off_centre", "rest", rest,
                one(std::fabs(off)) + " counts " + (off < 0 ? "below" : "above") +
                    " the middle: set the nulls (F2)",
                Level::note);
        }

        const std::string noise = plural(r.noise, "count", "counts") + " at rest";
        if (r.noise <= steady_noise) {
            add("noise", "noise", noise, "steady", Level::fine);
        } else if (r.noise <= slight_noise) {
            add("noise", "noise", noise, "a slight jitter", Level::fine);
        } else {
            add("noise", "noise", noise, "noisy, a dirty track or a loose wiper", Level::fault);
        }

        if (r.spikes.count > 0) {
            // The average rest time for each spike: 4 spikes in 60 s of rest are one every 15 s.
            // The count was tested above, so this does not divide by zero.
            const double every_s = r.seconds / r.spikes.count;
            // Both tests are needed: the count keeps one or two spikes in a brief rest from being
            // a fault, and the rate does the same for a handful spread over a long one.
            const bool fault =
                r.spikes.count >= spikes_fault_count && every_s <= spikes_fault_every_s;
            add("spikes", "spikes",
                plural(r.spikes.count, "spike", "spikes") + " at rest, up to " +
                    plural(r.spikes.largest, "count", "counts") + ", one every " + one(every_s) +
                    " s",
                fault ? "short jumps away and back: a dirty track, a loose wiper or a bad contact"
                      : "rare: keep an eye on it",
                fault ? Level::fault : Level::note);
        }

        if (r.creep) {
            add("creep", "creep",
                one(std::fabs(r.creep->counts)) + " counts " +
                    (r.creep->counts > 0 ? "up" : "down") + " over a rest of " +
                    one(r.creep->period_s) + " s (a count every " +
                    one(1 / std::fabs(r.creep->per_second)) + " s)",
                "the rest creeps one way: a spring settling, or a pot warming up", Level::note);
        }

        // Drift compares rests with each other, so a single period gives nothing to measure and
        // stays fine.
        if (r.periods < 2) {
            add("drift", "drift", "one rest period", "let go of the stick again to measure it",
                Level::fine);
        } else {
            const std::string drift = one(r.drift) + " counts between rests";
            // A steady stick is allowed a count.
            const int allowed = r.noise > 1 ? r.noise : 1;
            const std::string against =
                r.noise >= 1 ? "its noise of " + std::to_string(r.noise) : std::string("a count");
            if (r.drift <= allowed) {
                add("drift", "drift", drift,
                    "within " + against + ": it comes back to the same place", Level::fine);
            } else {
                add("drift", "drift", drift,
                    "more than " + against +
                        ": it does not come back to the same place (a worn spring or pot)",
                    Level::fault);
            }
        }

        rest_places();
    }

    void rest_places() {
        const auto along = [&](const Point& p) { return axis_ == axis_x ? p.x : p.y; };
        const std::vector<RestPlace>& places = f_.rest_places;
        // Each place is compared with the first along this axis alone, so places that differ only
        // in X give a verdict for X and none for Y. On an empty list the lambda does not run, so
        // front() is not reached.
        const bool apart = std::any_of(places.begin(), places.end(), [&](const RestPlace& p) {
            return std::fabs(along(p.centre) - along(places.front().centre)) > rest_reach_counts;
        });
        if (!apart) {
            return;
        }
        std::string list;
        // Once one place lies apart, the whole list is written with its times, including places
        // that agree on this axis.
        for (const RestPlace& p : places) {
            list +=
                (list.empty() ? "" : ", ") + one(along(p.centre)) + " (" + one(p.seconds) + " s)";
        }
        add("rest_places", "rest places", "comes back to " + list,
            plural(static_cast<long long>(places.size()), "place", "places") + " more than " +
                std::to_string(rest_reach_counts) + " counts apart: a worn spring or a loose pot",
            Level::fault);
    }

    const Figures& f_;
    int axis_;
    const AxisFigures& a_;
    std::vector<Verdict>& out_;
};

void stick_verdicts(const Figures& f, std::vector<Verdict>& out) {
    // The axis is empty unless given; only the saturation verdicts, which concern one axis, pass
    // it.
    const auto add = [&](std::string code, std::string label, std::string figures,
                         std::string meaning, Level level, std::optional<int> axis = std::nullopt) {
        out.push_back(Verdict{Section::stick, std::move(code), std::move(label), std::move(figures),
                              std::move(meaning), level, axis, std::nullopt});
    };
    // Without coverage no position with both axes is known, so circularity is reported as unknown
    // too and the optional is not dereferenced below.
    if (!f.coverage_percent) {
        add("coverage", "coverage", "none", "no position was read with both axes answering",
            Level::note);
        add("roundness_unknown", "circularity", "none",
            "no position was read with both axes answering", Level::note);
        return;
    }
    const std::string coverage = one(*f.coverage_percent) + " % of a whole test: the edge " +
                                 one(f.edge_percent) + " %, the axes through the middle " +
                                 one(f.axes_percent) + " %";
    if (*f.coverage_percent >= covered_percent) {
        add("coverage", "coverage", coverage, "the stick went over its range", Level::fine);
    } else {
        std::string advice;
        // The advice names whichever part falls short, the edge, the axes or both, joined by ",
        // and ".
        if (f.edge_percent < covered_percent) {
            advice = "move the stick round the whole edge of its gate";
        }
        if (f.axes_percent < covered_percent) {
            advice += (advice.empty() ? "" : ", and ");
            advice += "sweep each axis slowly from end to end";
        }
        add("coverage", "coverage", coverage, advice, Level::note);
    }
    // Coverage is worded even in a short session, since it tells what is left to do; roundness and
    // flat ends are left out.
    if (too_short(f)) {
        return;
    }

    // Added to both circularity texts, so that the reader knows when the circle was drawn around
    // the middle for want of a rest.
    const std::string around = f.circle_centre_is_rest ? "" : " around the middle (no rest)";
    if (!f.circularity) {
        add("roundness_unknown", "circularity",
            std::to_string(f.sectors_reached) + " of " + std::to_string(sector_count) +
                " sectors reached" + around,
            "move the stick round its edge (" + std::to_string(circularity_min_sectors) +
                " needed)",
            Level::note);
    } else {
        const Circularity& c = *f.circularity;
        const std::string circularity = "error " + one(c.error_percent) + " % over " +
                                        std::to_string(c.sectors) + " sectors" + around;
        if (c.error_percent <= round_percent) {
            add("round", "circularity", circularity, "a round gate", Level::fine);
        } else if (c.error_percent <= slightly_round_percent) {
            add("out_of_round", "circularity", circularity, "slightly out of round", Level::note);
        } else {
            add("out_of_round", "circularity", circularity,
                "far from round: a square gate, or an axis short of its range", Level::note);
        }
    }

    for (int axis = 0; axis < 2; ++axis) {
        // A dead axis stuck at an end would look like one held there; it already has its fault
        // from AxisRules.
        if (dead(f, axis)) {
            continue;
        }
        std::string ends;
        // Gathers both ends of the axis into one verdict, such as "X held at 0 over 40 counts of Y
        // and at 255 over 38 counts of Y".
        for (const Saturation& s : f.saturation) {
            if (s.axis == axis) {
                ends += (ends.empty() ? "at " : " and at ") + std::to_string(s.end) + " over " +
                        std::to_string(s.spread) + " counts of " + axis_name(1 - axis);
            }
        }
        if (!ends.empty()) {
            add("saturation", std::string(axis_name(axis)) + " ends",
                std::string(axis_name(axis)) + " held " + ends,
                "flat sides at the end counts: an outer dead zone, the stick reaching its end "
                "before its gate",
                Level::note, axis);
        }
    }
}

void button_verdicts(const Figures& f, std::vector<Verdict>& out) {
    for (int b = 0; b < 2; ++b) {
        const ButtonFigures& button = f.buttons[static_cast<std::size_t>(b)];
        std::string label = b == button_a ? "button A" : "button B";
        const auto add = [&](const char* code, std::string figures, const char* meaning,
                             Level level) {
            out.push_back(Verdict{Section::buttons, code, label, std::move(figures), meaning, level,
                                  std::nullopt, b});
        };
        if (button.presses == 0) {
            add("button_unused", "not pressed", "press it to test it", Level::note);
            continue;
        }
        std::string figures =
            plural(button.presses, "press", "presses") + ", shortest " +
            (button.shortest_ms ? one(*button.shortest_ms) + " ms" : std::string("not released")) +
            ", " +
            (button.bounces == 0 ? std::string("no bounces")
                                 : plural(button.bounces, "bounce", "bounces"));
        // A single bounce is enough for a fault, unlike spikes, which must also be frequent.
        if (button.bounces == 0) {
            add("button_clean", std::move(figures), "clean", Level::fine);
        } else {
            add("bounce", std::move(figures), "the contact chatters: clean or replace the switch",
                Level::fault);
        }
    }
}

}  // namespace

std::vector<Verdict> verdicts(const Figures& f) {
    std::vector<Verdict> out;
    std::string session = one(f.duration_s) + " s, " + plural(f.passes, "pass", "passes");
    if (f.passes_per_second) {
        session += ", " + one(*f.passes_per_second) + " a second";
    }
    // The meaning is left empty for a session with reads, and verdict_words then leaves out the
    // colon.
    out.push_back(Verdict{Section::session, "session", "session", session,
                          f.passes == 0 ? "nothing was read" : "",
                          f.passes == 0 ? Level::note : Level::fine, std::nullopt, std::nullopt});
    if (too_short(f)) {
        out.push_back(Verdict{Section::session, "too_short", "session",
                              // No figure of its own: two hosts' passes time a
                              // session a little apart, and the picture says the same.
                              "less than " + one(short_session_s) + " s of readings",
                              "too short to judge the rests, gaps or roundness: a whole test (a "
                              "rest, two rounds, a slow sweep of each axis) takes some 20 s",
                              Level::note, std::nullopt, std::nullopt});
    }
    AxisRules(f, axis_x, out).run();
    AxisRules(f, axis_y, out).run();
    stick_verdicts(f, out);
    button_verdicts(f, out);
    return out;
}

std::vector<Verdict> verdicts_by_level(const Figures& f) {
    std::vector<Verdict> out = verdicts(f);
    // Higher Level values come first, so this relies on the order in which Level declares them.
    // The sort must be stable to keep the order of verdicts() within a level; std::sort could mix
    // the axes' lines.
    std::stable_sort(out.begin(), out.end(),
                     [](const Verdict& a, const Verdict& b) { return a.level > b.level; });
    return out;
}

std::string verdict_words(const Verdict& v) {
    if (v.meaning.empty()) {
        return v.figures;
    }
    return v.figures + ": " + v.meaning;
}

// For example "X travel counts 0 to 255, range 255: the whole way".
std::string verdict_line(const Verdict& v) { return v.label + " " + verdict_words(v); }

}  // namespace axisprobe::report
