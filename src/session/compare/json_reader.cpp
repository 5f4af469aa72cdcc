// The JSON reader: a recursive descent over the text, no allocation beyond the tree.
#include "compare/json_reader.h"

#include <cctype>
#include <cstdlib>

#include "machine/utf8.h"

namespace axisprobe::compare {

namespace {

// Reads a text into a Json tree by recursive descent, and writes trees and strings back as JSON.
// read() starts value() at the first byte; value() picks the kind from the next byte, calls itself
// for members and items, and leaves strings and numbers to string() and number(). They share at_,
// the next unread byte, and error_, which fail() fills. A false return is passed straight up, so
// the error describes the spot where reading stopped. Numbers stay as written until number()
// converts them.
bool is_digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

}  // namespace

// The kind is not checked: text that does not start as a number, such as "true" or a null's empty
// text, gives 0. A number too large for a double, such as 1e999, gives infinity.
double Json::number() const { return std::strtod(text.c_str(), nullptr); }

const Json& Json::operator[](const std::string& name) const {
    // Built once and shared. It has no members itself, so j["a"]["b"] ends here again when "a" is
    // absent. A found member is returned as a reference into this tree and lives no longer than
    // the tree does.
    static const Json missing_member = [] {
        Json j;
        j.text = "missing";
        return j;
    }();
    const auto it = members.find(name);
    return it == members.end() ? missing_member : it->second;
}

// A null read from a file keeps an empty text, which is what tells it from the marker. A string
// whose characters are "missing" differs by its kind.
bool Json::missing() const { return kind == Kind::null && text == "missing"; }

std::optional<Json> JsonReader::read() {
    at_ = 0;
    error_ = {};
    Json j;
    if (!value(j, 0)) {
        return std::nullopt;
    }
    space();
    // Space after the value is allowed, anything else is not: "1 2" stops with the error at byte
    // 2.
    if (at_ != s_.size()) {
        fail("more follows the value");
        return std::nullopt;
    }
    return j;
}

bool JsonReader::fail(std::string why) {
    // The error takes at_ as it stands, so a caller has to leave at_ on the offending byte before
    // calling.
    error_ = JsonError{at_, std::move(why)};
    return false;
}

void JsonReader::space() {
    while (at_ < s_.size() &&
           (s_[at_] == ' ' || s_[at_] == '\t' || s_[at_] == '\n' || s_[at_] == '\r')) {
        ++at_;
    }
}

bool JsonReader::word(std::string_view w) {
    // at_ moves past w on a match alone, so callers can try one word after another. substr
    // shortens itself at the end of the text, and at_ is never beyond that end, so it does not
    // throw.
    if (s_.substr(at_, w.size()) != w) {
        return false;
    }
    at_ += w.size();
    return true;
}

// Characters are appended to out without clearing it, so callers pass an empty string. After a
// failure out may hold the part already read.
bool JsonReader::string(std::string& out) {
    if (at_ >= s_.size() || s_[at_] != '"') {
        return fail("a string was expected");
    }
    ++at_;
    for (;;) {
        if (at_ >= s_.size()) {
            return fail("a string is not closed");
        }
        const char c = s_[at_];
        if (c == '"') {
            ++at_;
            return true;
        }
        // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative there
        // and be taken for a control byte.
        if (static_cast<unsigned char>(c) < 0x20) {
            return fail("a control byte inside a string");
        }
        if (c != '\\') {
            out += c;
            ++at_;
            continue;
        }
        if (++at_ >= s_.size()) {
            return fail("a string is not closed");
        }
        const char e = s_[at_++];
        switch (e) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                const auto hex4 = [&](unsigned& code) {
                    // at_ is at most the size here, so the unsigned subtraction cannot wrap round.
                    if (s_.size() - at_ < 4) {
                        return false;
                    }
                    code = 0;
                    for (int i = 0; i < 4; ++i) {
                        const char h = s_[at_++];
                        const int d = is_digit(h)              ? h - '0'
                                      : (h >= 'a' && h <= 'f') ? h - 'a' + 10
                                      : (h >= 'A' && h <= 'F') ? h - 'A' + 10
                                                               : -1;
                        if (d < 0) {
                            return false;
                        }
                        code = code * 16 + static_cast<unsigned>(d);
                    }
                    return true;
                };
                unsigned code = 0;
                if (!hex4(code)) {
                    return fail("a \\u escape needs four hex digits");
                }
                if (code >= 0xD800 && code < 0xDC00) {
                    unsigned low = 0;
                    if (!word("\\u") || !hex4(low) || low < 0xDC00 || low >= 0xE000) {
                        return fail("a lone surrogate in a \\u escape");
                    }
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                } else if (code >= 0xDC00 && code < 0xE000) {
                    return fail("a lone surrogate in a \\u escape");
                }
                append_utf8(out, static_cast<char32_t>(code));
                break;
            }
            // at_ is already past the escape's letter; stepping back puts the error on that
            // letter.
            default: --at_; return fail("an unknown escape in a string");
        }
    }
}

bool JsonReader::number(std::string& out) {
    const std::size_t start = at_;
    const auto digits = [&] {
        const std::size_t from = at_;
        while (at_ < s_.size() && is_digit(s_[at_])) {
            ++at_;
        }
        return at_ - from;
    };
    if (at_ < s_.size() && s_[at_] == '-') {
        ++at_;
    }
    const std::size_t whole_at = at_;
    const std::size_t whole = digits();
    // value() sends every byte that starts no other kind here, so this also answers for text such
    // as "tru" or a stray ']'. Hence the wording about a value, not a number.
    if (whole == 0) {
        return fail("a value was expected");
    }
    // "0", "-0" and "0.5" pass, "01" and "-01" do not. An exponent may have leading zeros, as in
    // 1e05.
    if (whole > 1 && s_[whole_at] == '0') {
        return fail("a number with a leading zero");
    }
    if (at_ < s_.size() && s_[at_] == '.') {
        ++at_;
        if (digits() == 0) {
            return fail("a number's decimals are missing");
        }
    }
    if (at_ < s_.size() && (s_[at_] == 'e' || s_[at_] == 'E')) {
        ++at_;
        if (at_ < s_.size() && (s_[at_] == '+' || s_[at_] == '-')) {
            ++at_;
        }
        if (digits() == 0) {
            return fail("a number's exponent is missing");
        }
    }
    // Keeping the characters means that 1.50 is written back by json_text() as 1.50, with no
    // rounding.
    out = std::string(s_.substr(start, at_ - start));
    return true;
}

// j has to be freshly made: a null sets neither kind nor text, and string() appends to the text.
bool JsonReader::value(Json& j, int depth) {
    space();
    if (at_ >= s_.size()) {
        return fail("a value was expected");
    }
    // The outermost value has depth 0, so 64 nested arrays are read if the innermost is empty, but
    // a number inside that one would have depth 64 and is refused.
    if (depth >= json_depth_max) {
        return fail("nested too deep");
    }
    const char c = s_[at_];
    if (c == '{') {
        j.kind = Json::Kind::object;
        ++at_;
        space();
        // The empty object is settled before the loop, which demands a name each time round. So a
        // comma before the closing '}' is an error.
        if (word("}")) {
            return true;
        }
        for (;;) {
            space();
            std::string name;
            if (!string(name)) {
                return false;
            }
            space();
            if (!word(":")) {
                return fail("a ':' was expected");
            }
            Json member;
            if (!value(member, depth + 1)) {
                return false;
            }
            // This test has to come before the assignment below, which creates the name.
            // {"a":1,"b":2,"a":3} leaves order as a, b with a being 3, so order holds each name of
            // members exactly once.
            if (j.members.count(name) != 0) {
                j.duplicate_key = true;
            } else {
                j.order.push_back(name);
            }
            j.members[name] = std::move(member);
            space();
            if (word("}")) {
                return true;
            }
            if (!word(",")) {
                return fail("a ',' or '}' was expected");
            }
        }
    }
    if (c == '[') {
        j.kind = Json::Kind::array;
        ++at_;
        space();
        if (word("]")) {
            return true;
        }
        for (;;) {
            Json item;
            if (!value(item, depth + 1)) {
                return false;
            }
            j.items.push_back(std::move(item));
            space();
            if (word("]")) {
                return true;
            }
            if (!word(",")) {
                return fail("a ',' or ']' was expected");
            }
        }
    }
    if (c == '"') {
        j.kind = Json::Kind::string;
        return string(j.text);
    }
    // What follows the word is not looked at here: in "nullx" the x is left for the caller, which
    // refuses it.
    if (word("null")) {
        return true;
    }
    if (word("true")) {
        j.kind = Json::Kind::boolean;
        j.text = "true";
        return true;
    }
    if (word("false")) {
        j.kind = Json::Kind::boolean;
        j.text = "false";
        return true;
    }
    j.kind = Json::Kind::number;
    return number(j.text);
}

std::string json_string(std::string_view s) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string out = "\"";
    for (const char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20 || u == 0x7F) {
            out += "\\u00";
            out += hex[u >> 4];
            out += hex[u & 0xF];
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string json_text(const Json& j) {
    switch (j.kind) {
        // A missing member is written as null too, its marker text left out.
        case Json::Kind::null: return "null";
        case Json::Kind::boolean:
        case Json::Kind::number: return j.text;
        case Json::Kind::string: return json_string(j.text);
        case Json::Kind::array: {
            std::string out = "[";
            for (std::size_t i = 0; i < j.items.size(); ++i) {
                out += (i == 0 ? "" : ", ") + json_text(j.items[i]);
            }
            return out + "]";
        }
        case Json::Kind::object: break;
    }
    std::string out = "{";
    for (std::size_t i = 0; i < j.order.size(); ++i) {
        // Walking order keeps the file's sequence, where the map would give sorted names. at()
        // throws for a name that members lacks, so a tree built by hand has to keep the two in
        // step.
        out += (i == 0 ? "" : ", ") + json_string(j.order[i]) + ": " +
               json_text(j.members.at(j.order[i]));
    }
    return out + "}";
}

}  // namespace axisprobe::compare
