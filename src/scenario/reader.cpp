// The scenario reader: one directive a line, every line checked before anything runs.
#include "scenario/reader.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <set>
#include <utility>

#include "machine/escaped_text.h"
#include "machine/key_names.h"
#include "scenario/writer.h"

namespace axisprobe::scenario {

namespace {

// The error message in Parser::at() spells out the 64 as plain text, so a new limit has to be
// changed there as well.
constexpr std::size_t max_snap_name = 64;
// Long enough for any run anyone means (about 31 years), short enough that microseconds
// never overflow.
constexpr std::size_t max_whole_second_digits = 9;
// This is only quoted in parse_time's message. The limit itself comes from parse_time_us counting
// digits, nine before the point and six after it.
constexpr std::string_view largest_time = "999999999.999999";
// The point sits at index 9 exactly when nine digits precede it, so raising one limit without the
// other stops the build.
static_assert(largest_time.find('.') == max_whole_second_digits);

// Once the quotes are stripped, "x" and x have the same text. Code that wants a bare word
// therefore has to look at quoted as well.
struct Token {
    std::string text;     // a quoted text without its quotes and escapes
    bool quoted = false;  // was "..."
};

// Thrown by the helpers below, which do not know where they are in the file. parse_scenario
// catches it and puts the file name and line number in front.
struct LineError {
    std::string what;
};

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Splits a line into tokens, dropping a comment. "..." is one token (\" and \\ escape);
// '.' (one character in single quotes) is one token, so that '#' and ' ' are keys.
std::vector<Token> tokenize(std::string_view line) {
    // Tokens need no blank between them after a closing quote: "a"b gives the text a and then the
    // word b.
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        // This test is reached only between tokens. A # inside a quoted text is an ordinary
        // character, and one that touches a word ends that word first, so 186#note gives 186 and
        // then a comment.
        if (c == '#') {
            break;
        }
        Token token;
        if (c == '"') {
            token.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char d = line[i];
                if (d == '"') {
                    closed = true;
                    ++i;
                    break;
                }
                if (d == '\\') {
                    // The length test comes first, so that a backslash at the very end of the line
                    // is refused instead of reading past it.
                    if (i + 1 >= line.size() || (line[i + 1] != '"' && line[i + 1] != '\\')) {
                        throw LineError{"only \\\" and \\\\ may follow a backslash in a text"};
                    }
                    token.text += line[i + 1];
                    i += 2;
                    continue;
                }
                token.text += d;
                ++i;
            }
            if (!closed) {
                throw LineError{"unterminated text (missing closing \")"};
            }
        } else if (c == '\'' && i + 2 < line.size() && line[i + 2] == '\'') {
            // The single quotes stay in the text and quoted stays false, so '#' reaches the key
            // name lookup as three characters. Something like 'ab' has no quote two places on and
            // is read as a plain word.
            token.text = std::string(line.substr(i, 3));
            i += 3;
        } else {
            // The first character is already known to be neither a blank nor a #, so this loop
            // takes at least one and the outer loop always moves on.
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' &&
                   line[i] != '#') {
                token.text += line[i];
                ++i;
            }
        }
        // An empty quoted text "" is pushed too, as a token with empty text, so it still counts
        // when a directive checks its length.
        tokens.push_back(std::move(token));
    }
    return tokens;
}

// Takes digits only: a sign, a blank or an empty string gives nothing. The ten-digit cap counts
// leading zeros and keeps the sum below 10,000,000,000, so it cannot overflow 64 bits and max need
// only be compared once, after the loop.
std::optional<std::int64_t> parse_uint(std::string_view s, std::int64_t max) {
    if (s.empty() || s.size() > 10) {
        return std::nullopt;
    }
    std::int64_t v = 0;
    for (const char c : s) {
        if (!is_digit(c)) {
            return std::nullopt;
        }
        v = v * 10 + (c - '0');
    }
    if (v > max) {
        return std::nullopt;
    }
    return v;
}

// A whole number, perhaps negative, of at most `most` in size; nothing if malformed.
std::optional<std::int64_t> parse_int(std::string_view s, std::int64_t most) {
    const bool negative = !s.empty() && s[0] == '-';
    // A lone "-" leaves an empty string here, and "--5" leaves "-5"; parse_uint refuses both.
    const auto v = parse_uint(negative ? s.substr(1) : s, most);
    if (!v) {
        return std::nullopt;
    }
    return negative ? -*v : *v;
}

// The parts of a list "a,b,c" ("-" is none), each checked by take; false if any fails.
template <class Take>
bool each_of_list(std::string_view text, Take&& take) {
    if (text == "-") {
        return true;
    }
    while (true) {
        // Empty parts are handed on, not skipped: "a,,b" calls take three times, and a trailing
        // comma adds a last empty part. Whether an empty part is allowed is up to take.
        const std::size_t comma = text.find(',');
        if (!take(text.substr(0, comma))) {
            return false;
        }
        if (comma == std::string_view::npos) {
            return true;
        }
        text = text.substr(comma + 1);
    }
}

// The device stream's numbers stop well before these.
constexpr std::int64_t most_controls = 255;
// With either sign this fits in 32 bits, which is what lets the callers narrow the results to
// int32_t without a check. It has ten digits, the longest number parse_uint accepts.
constexpr std::int64_t most_value = 1 << 30;

// "device none", or a device as the writer puts it (device_what), word by word.
std::shared_ptr<const StreamDevice> parse_device(const std::vector<Token>& t) {
    // A null device stands for "none". A quoted "none" does not match and then fails the length
    // check below.
    if (t.size() == 4 && t[3].text == "none" && !t[3].quoted) {
        return nullptr;
    }
    // The order here is the layout of the line: key k is token 3 + 2k and its value is token 4 +
    // 2k. The bare indices passed to value, count and names below follow it, so moving a key means
    // renumbering those calls.
    constexpr std::array<std::string_view, 10> keys = {
        "axes", "hats",  "buttons",    "controller",   "guid",
        "pair", "scale", "axis-names", "button-names", "analogue"};
    const std::string form =
        "at SECONDS device none | device axes N hats N buttons N controller yes|no guid G "
        "pair X,Y,A,B scale LOW,HIGH axis-names LIST button-names LIST analogue LIST "
        "name \"NAME\"";
    // Three leading words, ten key and value pairs and the final name pair make 25 tokens.
    // Checking this first keeps every index below in range.
    if (t.size() != 3 + 2 * keys.size() + 2) {
        throw LineError{"expected " + form};
    }
    for (std::size_t k = 0; k < keys.size(); ++k) {
        if (t[3 + 2 * k].text != keys[k] || t[3 + 2 * k].quoted) {
            throw LineError{"expected " + std::string(keys[k]) + " in " + form};
        }
    }
    const auto value = [&](std::size_t k) -> const std::string& { return t[4 + 2 * k].text; };
    const auto count = [&](std::size_t k) {
        const auto n = parse_uint(value(k), most_controls);
        if (!n) {
            throw LineError{"a device's " + std::string(keys[k]) + " are 0 to 255, not " +
                            in_quotes(value(k))};
        }
        return static_cast<int>(*n);
    };
    // The axis and button counts are read before the rest because pair, the name lists and the
    // analogue list are all checked against them.
    auto device = std::make_shared<StreamDevice>();
    const int axes = count(0);
    device->hats = count(1);
    const int buttons = count(2);
    if (value(3) != "yes" && value(3) != "no") {
        throw LineError{"controller is yes or no, not " + in_quotes(value(3))};
    }
    device->game_controller = value(3) == "yes";
    device->guid = value(4) == "-" ? std::string() : value(4);
    std::vector<std::int64_t> pair;
    // The order of these tests matters: pair is indexed only once the list is known to hold four
    // numbers, which also refuses a bare "-". With 2 axes and 4 buttons, 0,1,0,3 passes, while
    // 0,2,0,1 fails because there is no axis 2. A -1 is below any count, so it passes even for a
    // device with no axes.
    if (!each_of_list(value(5),
                      [&](std::string_view part) {
                          const auto n = parse_int(part, most_controls);
                          pair.push_back(n.value_or(-2));
                          return n.has_value() && *n >= -1;
                      }) ||
        pair.size() != 4 || pair[0] >= axes || pair[1] >= axes || pair[2] >= buttons ||
        pair[3] >= buttons) {
        throw LineError{"pair is the device's X,Y,A,B (-1 for none), not " + in_quotes(value(5))};
    }
    device->monitor_axes = {static_cast<int>(pair[0]), static_cast<int>(pair[1])};
    device->monitor_buttons = {static_cast<int>(pair[2]), static_cast<int>(pair[3])};
    std::vector<std::int64_t> scale;
    // A bare "-" leaves the list empty and fails the size test. LOW equal to HIGH is refused too,
    // so the stored range always has some width.
    if (!each_of_list(value(6),
                      [&](std::string_view part) {
                          const auto n = parse_int(part, most_value);
                          scale.push_back(n.value_or(0));
                          return n.has_value();
                      }) ||
        scale.size() != 2 || scale[0] >= scale[1]) {
        throw LineError{"scale is LOW,HIGH with LOW below HIGH, not " + in_quotes(value(6))};
    }
    device->axis_low = static_cast<std::int32_t>(scale[0]);
    device->axis_high = static_cast<std::int32_t>(scale[1]);
    // Splits one name list and makes it exactly wanted entries long. An empty part passes the
    // letter check, so x,,y for three axes keeps an empty middle name. When wanted is 0 only "-"
    // fits, since any other value yields at least one part.
    const auto names = [&](std::size_t k, int wanted) {
        std::vector<std::string> out;
        const bool fits = each_of_list(value(k), [&](std::string_view part) {
            out.emplace_back(part);
            return std::all_of(part.begin(), part.end(),
                               [](char c) { return (c >= 'a' && c <= 'z') || is_digit(c); });
        });
        if (!fits || (value(k) != "-" && out.size() != static_cast<std::size_t>(wanted))) {
            throw LineError{std::string(keys[k]) + " are " + std::to_string(wanted) +
                            " names of lower-case letters and digits (or -), not " +
                            in_quotes(value(k))};
        }
        // This changes the size only for "-", which becomes wanted empty names; a real list
        // already has the right length.
        out.resize(static_cast<std::size_t>(wanted));
        return out;
    };
    device->axis_names = names(7, axes);
    device->button_names = names(8, buttons);
    // There must be one flag per button before the list is read, because the callback below writes
    // by index. It refuses numbers from buttons upwards, and a button listed twice just sets its
    // flag again.
    device->analogue.assign(static_cast<std::size_t>(buttons), false);
    if (!each_of_list(value(9), [&](std::string_view part) {
            const auto n = parse_uint(part, most_controls);
            if (!n || *n >= buttons) {
                return false;
            }
            device->analogue[static_cast<std::size_t>(*n)] = true;
            return true;
        })) {
        throw LineError{"analogue lists buttons of the device (or -), not " + in_quotes(value(9))};
    }
    // This last pair is checked apart from the keys table because its value has to be quoted: a
    // device name may hold blanks or a #.
    const Token& name = t[4 + 2 * keys.size()];
    if (t[3 + 2 * keys.size()].text != "name" || !name.quoted) {
        throw LineError{"expected name \"NAME\" in " + form};
    }
    device->name = name.text;
    return device;
}

// The changes of one instant: pad a0:-1234,h0:9,b6:1/40000.
std::vector<ControlChange> parse_controls(const Token& token) {
    std::vector<ControlChange> changes;
    const bool fits = !token.quoted && each_of_list(token.text, [&](std::string_view part) {
        // The emptiness test has to come before part[0] is read below; a doubled or trailing comma
        // leads here.
        if (part.empty() || part == "-") {
            return false;
        }
        ControlChange change;
        switch (part[0]) {
            case 'a': change.kind = ControlKind::axis; break;
            case 'b': change.kind = ControlKind::button; break;
            case 'h': change.kind = ControlKind::hat; break;
            default: return false;
        }
        const std::size_t colon = part.find(':');
        const std::size_t slash = part.find('/');
        // Without a colon the length wraps to a huge value and substr takes the rest of the part;
        // the test below then refuses it. For b6:1/40000 the colon is at 2, so this reads "6". A
        // slash standing before the colon lands in this piece and fails as a non-digit.
        const auto number = parse_uint(part.substr(1, colon - 1), most_controls);
        if (colon == std::string_view::npos || !number) {
            return false;
        }
        // For b6:1/40000 the slash is at 4, so one character is read, "1". Without a slash the
        // length is far larger than the part and substr stops at its end.
        const auto value = parse_int(part.substr(colon + 1, slash - colon - 1), most_value);
        if (!value) {
            return false;
        }
        // Only a button may carry a level, from 0 to full_level. Without a slash, level keeps the
        // value ControlChange starts with.
        if (slash != std::string_view::npos) {
            const auto level = parse_uint(part.substr(slash + 1), full_level);
            if (change.kind != ControlKind::button || !level) {
                return false;
            }
            change.level = static_cast<std::int32_t>(*level);
        }
        change.number = static_cast<int>(*number);
        change.value = static_cast<std::int32_t>(*value);
        changes.push_back(change);
        return true;
    });
    if (!fits) {
        throw LineError{
            "pad takes its changes as aN:VALUE, hN:BITS, bN:0|1 or bN:0|1/LEVEL "
            "joined by commas, not " +
            in_quotes(token.text)};
    }
    return changes;
}

std::int16_t parse_count(const Token& token) {
    const auto v = parse_uint(token.text, 255);
    if (!v || token.quoted) {
        throw LineError{"a count is a whole number 0 to 255, not " + in_quotes(token.text)};
    }
    return static_cast<std::int16_t>(*v);
}

// what: "a time", "the end".
std::int64_t parse_time(const Token& token, const char* what) {
    // A quoted time is treated as malformed, so "5" in quotes gets the same message as a word that
    // is no number.
    const auto t = token.quoted ? std::nullopt : parse_time_us(token.text);
    if (!t) {
        throw LineError{std::string(what) + " is seconds from 0 to " + std::string(largest_time) +
                        " with up to six decimals, not " + in_quotes(token.text)};
    }
    return *t;
}

// HH:MM:SS with optional hundredths.
std::int64_t parse_clock(std::string_view s) {
    // Built once up front, because each check below fails with this same message.
    const LineError bad{"a clock time is HH:MM:SS.hh (00:00:00.00 to 23:59:59.99), not " +
                        in_quotes(s)};
    // The length is tested first so that the two colon positions exist. Fields are exactly two
    // digits wide, so 9:05:00 is refused and 09:05:00 is accepted.
    if (s.size() < 8 || s[2] != ':' || s[5] != ':') {
        throw bad;
    }
    const auto hh = parse_uint(s.substr(0, 2), 23);
    const auto mm = parse_uint(s.substr(3, 2), 59);
    const auto ss = parse_uint(s.substr(6, 2), 59);
    if (!hh || !mm || !ss) {
        throw bad;
    }
    std::int64_t hundredths = 0;
    if (s.size() > 8) {
        // The string has at least nine characters here, so substr(9) is valid and at worst empty,
        // as for "12:00:00.", which the next test refuses.
        const std::string_view frac = s.substr(9);
        if (s[8] != '.' || frac.empty() || frac.size() > 2) {
            throw bad;
        }
        const auto f = parse_uint(frac, 99);
        if (!f) {
            throw bad;
        }
        // A single digit is tenths: .5 becomes 50 hundredths, while .05 becomes 5.
        hundredths = frac.size() == 1 ? *f * 10 : *f;
    }
    // 01:02:03.5 gives 3,723 seconds and 50 hundredths, which is 3,723,500,000 microseconds.
    return ((*hh * 60 + *mm) * 60 + *ss) * 1'000'000 + hundredths * 10'000;
}

// std::tolower is undefined for negative values other than EOF, and a plain char above 127 may be
// negative, hence the cast to unsigned char.
char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

std::string lower_case(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), lower);
    return out;
}

// Dots, slashes and blanks are all refused, so a name cannot lead into another directory. Both
// letter cases pass here; names that differ only by case are caught in Parser::at().
bool valid_snap_name(std::string_view s) {
    if (s.empty() || s.size() > max_snap_name) {
        return false;
    }
    return std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || is_digit(c) || c == '-' ||
               c == '_';
    });
}

int parse_axis(const Token& token) {
    if (token.text == "x" && !token.quoted) {
        return 0;
    }
    if (token.text == "y" && !token.quoted) {
        return 1;
    }
    throw LineError{"the axis is x or y, not " + in_quotes(token.text)};
}

// Turns the tokens of one line at a time into fields and events of the Scenario it was given. One
// Parser has to serve the whole file, because the "given twice" flags and the used snapshot names
// carry over from line to line. After a LineError the Scenario may be partly filled, and
// parse_scenario drops it.
class Parser {
public:
    explicit Parser(Scenario& scenario) : scenario_(scenario) {}

    void line(const std::vector<Token>& t, int line_no) {
        // Borrowed for the length of this call, so that need(), cost(), display() and at() can
        // reach the tokens. The list must not be empty, as t[0] is read at once.
        tokens_ = &t;
        const std::string& word = t[0].text;
        if (t[0].quoted) {
            throw LineError{"a line starts with a directive, not a text"};
        }
        if (word == "clock") {
            need(2, "clock HH:MM:SS.hh");
            once(seen_clock_, "clock");
            scenario_.clock_start_us = parse_clock(t[1].text);
        } else if (word == "end") {
            need(2, "end SECONDS");
            once(seen_end_, "end");
            scenario_.end_us = parse_time(t[1], "the end");
            // Line numbers start at 1, so 0 remains free to mean that no end line was seen.
            end_line_ = line_no;
        } else if (word == "cost") {
            cost();
        } else if (word == "display") {
            display();
        } else if (word == "at") {
            at(line_no);
        } else {
            throw LineError{"unknown directive " + in_quotes(word)};
        }
    }

private:
    // Demands exactly count tokens, and so must run before a directive indexes its arguments. With
    // too many, the first surplus token is the one named.
    void need(std::size_t count, const char* form) const {
        if (tokens_->size() < count) {
            throw LineError{std::string("incomplete line: expected ") + form};
        }
        if (tokens_->size() > count) {
            throw LineError{"unexpected " + in_quotes((*tokens_)[count].text) + " after " + form};
        }
    }

    static void once(bool& seen, const char* what) {
        if (seen) {
            throw LineError{std::string(what) + " is given twice"};
        }
        seen = true;
    }

    void cost() {
        const auto& t = *tokens_;
        need(3, "cost NAME MICROSECONDS");
        const std::string& name = t[1].text;
        const std::string& value = t[2].text;
        Costs& c = scenario_.costs;
        // read_axis is handled apart and returns early, since it may also be "port" or 0. The
        // other four only choose their field here and share the range check at the end.
        std::int64_t* field = nullptr;
        if (name == "read_axis") {
            once(seen_cost_[0], "cost read_axis");
            if (value == "port") {
                c.read_axis_port = true;
                return;
            }
            const auto v = parse_uint(value, 1'000'000);
            if (!v) {
                throw LineError{"cost read_axis is microseconds 0 to 1000000 or port, not " +
                                in_quotes(value)};
            }
            // Cleared explicitly, so that a number takes effect whatever read_axis_port starts as.
            c.read_axis_port = false;
            c.read_axis_us = *v;
            return;
        }
        if (name == "poll_key") {
            once(seen_cost_[1], "cost poll_key");
            field = &c.poll_key_us;
        } else if (name == "button_down") {
            once(seen_cost_[2], "cost button_down");
            field = &c.button_down_us;
        } else if (name == "button_latched") {
            once(seen_cost_[3], "cost button_latched");
            field = &c.button_latched_us;
        } else if (name == "seconds_since_midnight") {
            once(seen_cost_[4], "cost seconds_since_midnight");
            field = &c.seconds_since_midnight_us;
        } else {
            throw LineError{"unknown cost " + in_quotes(name) +
                            " (read_axis, poll_key, button_down, button_latched, "
                            "seconds_since_midnight)"};
        }
        // These calls make up the program's waiting loops; at no cost virtual time
        // would stand still in a wait and the run would never end.
        const auto v = parse_uint(value, 1'000'000);
        if (!v || *v == 0) {
            throw LineError{"cost " + name + " is microseconds 1 to 1000000, not " +
                            in_quotes(value)};
        }
        *field = *v;
    }

    void display() {
        const auto& t = *tokens_;
        if (t.size() < 2 || t[1].text != "refuse") {
            throw LineError{"expected display refuse grid CxR or display refuse mode MODE"};
        }
        need(4, "display refuse grid CxR | mode text|vga16");
        // Each display line adds one refusal to the list, so a scenario can refuse several grids
        // and modes.
        Refusal r;
        if (t[2].text == "mode") {
            if (t[3].text == "vga16") {
                r.mode = Mode::vga16;
            } else if (t[3].text == "text") {
                r.mode = Mode::text;
            } else {
                throw LineError{"the mode is text or vga16, not " + in_quotes(t[3].text)};
            }
        } else if (t[2].text == "grid") {
            const std::string& g = t[3].text;
            // The split is at the first x: 40x50 gives 40 columns and 50 rows, while 40x50x2
            // leaves "50x2" for the rows and is refused. Without an x both sides stay empty and
            // fail the same check.
            const auto x = g.find('x');
            const auto cols =
                x == std::string::npos ? std::nullopt : parse_uint(g.substr(0, x), 999);
            const auto rows =
                x == std::string::npos ? std::nullopt : parse_uint(g.substr(x + 1), 999);
            if (!cols || !rows || *cols == 0 || *rows == 0) {
                throw LineError{"a grid is COLUMNSxROWS such as 40x50, not " + in_quotes(g)};
            }
            r.grid = true;
            r.columns = static_cast<int>(*cols);
            r.rows = static_cast<int>(*rows);
        } else {
            throw LineError{"display refuse takes grid or mode, not " + in_quotes(t[2].text)};
        }
        scenario_.refusals.push_back(r);
    }

    void at(int line_no) {
        const auto& t = *tokens_;
        // Three tokens are enough to read the time and the kind of event; each branch then checks
        // the length its own form needs.
        if (t.size() < 3) {
            throw LineError{"incomplete line: expected at SECONDS WHAT ..."};
        }
        Event event;
        event.time_us = parse_time(t[1], "a time");
        // Kept with the event so that parse_scenario can still name the line when it finds, after
        // all lines are read, that the event lies past the end.
        event.line = line_no;
        const std::string& what = t[2].text;
        if (what == "key") {
            if (t.size() < 4) {
                throw LineError{"key needs at least one key name"};
            }
            // All the keys of one line go into a single event in the order written, and so share
            // one time.
            KeysEvent keys;
            for (std::size_t i = 3; i < t.size(); ++i) {
                const auto key = t[i].quoted ? std::nullopt : key_from_name(t[i].text);
                if (!key) {
                    throw LineError{"unknown key name " + in_quotes(t[i].text)};
                }
                keys.keys.push_back(*key);
            }
            event.what = std::move(keys);
        } else if (what == "text") {
            need(4, "at SECONDS text \"...\"");
            if (!t[3].quoted) {
                throw LineError{"text takes one text in double quotes"};
            }
            KeysEvent keys;
            for (const char c : t[3].text) {
                // Bytes above 127 are refused whether char is signed or not: they are either
                // negative, and so below the blank, or above '~'. An empty text passes and gives
                // an event with no keys.
                if (c < ' ' || c > '~') {
                    throw LineError{"a text holds printable ASCII characters only"};
                }
                keys.keys.push_back(KeyString::character(c));
            }
            event.what = std::move(keys);
        } else if (what == "axis") {
            if (t.size() < 5) {
                throw LineError{
                    "incomplete line: expected at SECONDS axis x|y COUNT|seq ...|silent"};
            }
            AxisEvent axis;
            axis.axis = parse_axis(t[3]);
            // An event that is not silent leaves this branch with at least one count: seq insists
            // on one, and the plain form takes exactly one.
            if (t[4].text == "silent") {
                need(5, "axis x|y silent");
                axis.silent = true;
            } else if (t[4].text == "seq") {
                if (t.size() < 6) {
                    throw LineError{"seq needs at least one count"};
                }
                for (std::size_t i = 5; i < t.size(); ++i) {
                    axis.counts.push_back(parse_count(t[i]));
                }
            } else {
                need(5, "axis x|y COUNT");
                axis.counts.push_back(parse_count(t[4]));
            }
            event.what = std::move(axis);
        } else if (what == "button") {
            need(5, "at SECONDS button a|b down|up");
            ButtonEvent button;
            if (t[3].text == "a") {
                button.button = 0;
            } else if (t[3].text == "b") {
                button.button = 1;
            } else {
                throw LineError{"the button is a or b, not " + in_quotes(t[3].text)};
            }
            // For "up" nothing is assigned, so this relies on ButtonEvent starting with down
            // false.
            if (t[4].text == "down") {
                button.down = true;
            } else if (t[4].text != "up") {
                throw LineError{"a button goes down or up, not " + in_quotes(t[4].text)};
            }
            event.what = button;
        } else if (what == "snap") {
            need(4, "at SECONDS snap NAME");
            const std::string& name = t[3].text;
            if (t[3].quoted || !valid_snap_name(name)) {
                throw LineError{"a snapshot name is 1 to 64 letters, digits, '-' and '_', not " +
                                in_quotes(name)};
            }
            // Compared without case, so that no two files can be one on a
            // case-insensitive file system.
            const std::string key = lower_case(name);
            // The comparison uses the lowered name, so Final and REPORT are refused as well.
            if (key == "final" || key == "events" || key == "report" || key == "devices") {
                throw LineError{"the snapshot name " + in_quotes(name) +
                                " is taken by the run's own files"};
            }
            // The insert is check and record in one: second is false when the lowered name was
            // there already, so Shot1 after shot1 is refused.
            if (!snap_names_.insert(key).second) {
                throw LineError{"the snapshot name " + in_quotes(name) + " is used twice"};
            }
            // The event keeps the name as the scenario spells it; the lowered form lives only in
            // the set.
            event.what = SnapEvent{name};
        } else if (what == "device") {
            event.what = DeviceEvent{parse_device(t)};
        } else if (what == "pad") {
            need(4, "at SECONDS pad CHANGES");
            event.what = ControlsEvent{parse_controls(t[3])};
        } else {
            throw LineError{"unknown event " + in_quotes(what) +
                            " (key, text, axis, button, snap, device, pad)"};
        }
        // Events are appended in file order, whatever their times; parse_scenario sorts them once
        // all lines are read.
        scenario_.events.push_back(std::move(event));
    }

public:
    int end_line() const { return end_line_; }

private:
    Scenario& scenario_;
    const std::vector<Token>* tokens_ = nullptr;
    int end_line_ = 0;  // 0: the default end
    bool seen_clock_ = false;
    bool seen_end_ = false;
    // One flag per cost name, at the indices cost() uses; a new cost name needs a new slot here.
    std::array<bool, 5> seen_cost_{};
    std::set<std::string> snap_names_;
};

}  // namespace

std::optional<std::int64_t> parse_time_us(std::string_view text) {
    const auto dot = text.find('.');
    const std::string_view whole = text.substr(0, dot);
    const std::string_view frac =
        dot == std::string_view::npos ? std::string_view{} : text.substr(dot + 1);
    // Both sides of a point need digits, so "5." and ".5" are refused, as are a sign and a seventh
    // decimal.
    if (whole.empty() || whole.size() > max_whole_second_digits ||
        (dot != std::string_view::npos && (frac.empty() || frac.size() > 6))) {
        return std::nullopt;
    }
    std::int64_t us = 0;
    for (const char c : whole) {
        if (!is_digit(c)) {
            return std::nullopt;
        }
        us = us * 10 + (c - '0');
    }
    std::int64_t frac_us = 0;
    // Always takes six digits, filling with zeros: for 1.25 it reads 2, 5, 0, 0, 0, 0, which is
    // 250,000, and the result is 1,250,000. Working in integers avoids the rounding a double would
    // bring.
    for (std::size_t i = 0; i < 6; ++i) {
        const char c = i < frac.size() ? frac[i] : '0';
        if (!is_digit(c)) {
            return std::nullopt;
        }
        frac_us = frac_us * 10 + (c - '0');
    }
    return us * 1'000'000 + frac_us;
}

// Drops a byte-order mark and a cut last line, then feeds the remaining lines to one Parser and
// stops at the first bad one. Only after the last line can the end be settled, because an end line
// may stand anywhere in the file. The events are checked against that end and then put in time
// order.
std::variant<Scenario, ScenarioError> parse_scenario(std::string_view text,
                                                     std::string_view file_name,
                                                     std::string* cut_line_warning) {
    // A byte-order mark is no directive: editors may start a UTF-8 file with one.
    constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";
    if (text.substr(0, byte_order_mark.size()) == byte_order_mark) {
        text.remove_prefix(byte_order_mark.size());
    }
    // Every line a recorder writes ends with its newline, so a last line without one was
    // cut: "axis x 186" cut to "axis x 1" would replay a count that was never there.
    const std::size_t last_newline = text.rfind('\n');
    // With no newline at all this is 0: the whole text counts as a cut line, and what remains is
    // an empty scenario without an error.
    const std::size_t whole_size = last_newline == std::string_view::npos ? 0 : last_newline + 1;
    const auto newlines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    // The line is dropped even when no warning is wanted; a null pointer only means that the
    // caller is not told.
    if (whole_size < text.size() && cut_line_warning != nullptr) {
        *cut_line_warning = escaped(file_name) + ":" + std::to_string(newlines + 1) +
                            ": warning: the last line has no newline, so the file was cut "
                            "short: the line is dropped: " +
                            in_quotes(text.substr(whole_size));
    }
    text = text.substr(0, whole_size);

    const std::string shown_name = escaped(file_name);
    Scenario scenario;
    // Room for every event at once (each takes a line of 12 bytes at least), so that a
    // recording of millions of events is never held twice while its list grows.
    scenario.events.reserve(std::min(newlines, text.size() / 12));
    Parser parser(scenario);
    int line_no = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        // A newline is always found, because the text was cut just after its last one; pos
        // therefore never starts from npos.
        const auto eol = text.find('\n', pos);
        const std::string_view line = text.substr(pos, eol - pos);
        pos = eol + 1;
        // Blank and comment lines count too, so the number matches what an editor shows.
        ++line_no;
        try {
            if (line.find('\0') != std::string_view::npos) {
                throw LineError{"the line holds a NUL character"};
            }
            const std::vector<Token> tokens = tokenize(line);
            // A blank or comment line gives no tokens, and Parser::line must not be called with an
            // empty list.
            if (!tokens.empty()) {
                parser.line(tokens, line_no);
            }
        } catch (const LineError& e) {
            return ScenarioError{shown_name + ":" + std::to_string(line_no) + ": " + e.what};
        }
    }
    if (parser.end_line() == 0) {
        // No end line: a killed session's recording, or a scenario that leaves the end to
        // the default; a second after the last event shows where the session had got to.
        for (const Event& event : scenario.events) {
            // The maximum only ever moves the end later, so the default end_us remains the
            // earliest end and is what a scenario without events keeps.
            scenario.end_us = std::max(scenario.end_us, event.time_us + last_line_shown_us);
        }
    }
    // An event after the end would never happen; the first in file order is named.
    for (const Event& event : scenario.events) {
        // An event exactly at the end is allowed. Without an end line the loop above has already
        // put the end behind every event, so the line number in this message is that of a real end
        // line.
        if (event.time_us > scenario.end_us) {
            return ScenarioError{shown_name + ":" + std::to_string(event.line) + ": the event at " +
                                 short_time_text(event.time_us) +
                                 " comes after the end of the run at " +
                                 short_time_text(scenario.end_us) + " (line " +
                                 std::to_string(parser.end_line()) + ")"};
        }
    }
    // Compares times alone with a strict less-than, so events of equal time count as sorted and do
    // not trigger the sort below.
    const auto by_time = [](const Event& a, const Event& b) { return a.time_us < b.time_us; };
    // A recording comes in time order already; the sort's buffer would cost half the list.
    if (!std::is_sorted(scenario.events.begin(), scenario.events.end(), by_time)) {
        // The sort has to be stable: two events at the same time, say a key and a button both at
        // 2.0, must keep the order in which the file gives them.
        std::stable_sort(scenario.events.begin(), scenario.events.end(), by_time);
    }
    return scenario;
}

}  // namespace axisprobe::scenario
