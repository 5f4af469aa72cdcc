// A small JSON reader for the tests: enough to see that report.json is one well-formed
// value and to look its members up by name.
#pragma once

#include <cctype>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace axisprobe::report::testing {

// Parses JSON text by recursive descent into a tree of Json nodes that tests then query by name.
// JsonReader::read() drives it: value() picks the kind from the next character, calls itself for
// nested members and items, and hands strings and numbers to helpers. They all share one cursor,
// at_, which moves only forward, so a reader serves for one read. A false from any helper is
// passed straight up and becomes an empty optional, so a half-filled tree never reaches the
// caller.
struct Json {
    enum class Kind { null, boolean, number, string, array, object };
    Kind kind = Kind::null;
    std::string text;  // a number as written, or a string's characters
    std::vector<Json> items;
    std::map<std::string, Json> members;
    // Set on the object that holds the repeated name, not on its parents, so nested objects need
    // their own check.
    bool duplicate_key = false;

    bool is_null() const { return kind == Kind::null; }
    // Converts text whatever the kind is; a node with empty text, such as a null, gives 0.
    double number() const { return std::strtod(text.c_str(), nullptr); }
    // A missing member is a null with missing set, so a lookup chain never throws.
    const Json& operator[](const std::string& name) const {
        // Static because a reference to it is returned. Its text tells it from a real null, whose
        // text stays empty, and having no members it answers further lookups with itself.
        static const Json missing_member = [] {
            Json j;
            j.text = "missing";
            return j;
        }();
        const auto it = members.find(name);
        return it == members.end() ? missing_member : it->second;
    }
    bool missing() const { return kind == Kind::null && text == "missing"; }
};

class JsonReader {
public:
    // Keeps a view, not a copy: the text must outlive the reader.
    explicit JsonReader(std::string_view s) : s_(s) {}

    // The value, or nothing when the text is not exactly one JSON value.
    std::optional<Json> read() {
        Json j;
        if (!value(j)) {
            return std::nullopt;
        }
        space();
        // Anything but space after the value fails the whole text, as in "{} x".
        if (at_ != s_.size()) {
            return std::nullopt;
        }
        return j;
    }

private:
    void space() {
        while (at_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[at_])) != 0) {
            ++at_;
        }
    }
    bool word(std::string_view w) {
        if (s_.substr(at_, w.size()) != w) {
            return false;
        }
        at_ += w.size();
        return true;
    }
    bool string(std::string& out) {
        if (at_ >= s_.size() || s_[at_] != '"') {
            return false;
        }
        ++at_;
        while (at_ < s_.size() && s_[at_] != '"') {
            // The cast keeps bytes from 0x80 up, as in UTF-8, from comparing as negative where
            // char is signed and being refused.
            if (s_[at_] == '\\' || static_cast<unsigned char>(s_[at_]) < 0x20) {
                return false;  // the report writes no escapes
            }
            out += s_[at_++];
        }
        // Steps over the closing quote. With no closing quote this returns false and leaves at_
        // past the end, which is harmless only because callers stop at once.
        return at_++ < s_.size();
    }
    bool number(std::string& out) {
        const std::size_t start = at_;
        if (at_ < s_.size() && s_[at_] == '-') {
            ++at_;
        }
        const auto digits = [&] {
            const std::size_t from = at_;
            while (at_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[at_])) != 0) {
                ++at_;
            }
            return at_ - from;
        };
        const std::size_t whole = digits();
        // Refuses a leading zero before further digits, looking past the sign: "-05" has whole 2
        // and a '0' at start + 1, while "0" and "0.5" pass.
        if (whole == 0 || (whole > 1 && s_[start + (s_[start] == '-' ? 1 : 0)] == '0')) {
            return false;
        }
        if (at_ < s_.size() && s_[at_] == '.') {
            ++at_;
            if (digits() == 0) {
                return false;
            }
        }
        out = std::string(s_.substr(start, at_ - start));
        return true;
    }
    bool value(Json& j) {
        space();
        if (at_ >= s_.size()) {
            return false;
        }
        const char c = s_[at_];
        if (c == '{') {
            j.kind = Json::Kind::object;
            ++at_;
            space();
            if (word("}")) {
                return true;
            }
            for (;;) {
                space();
                // Fresh for each member, since string() appends to what it is given.
                std::string name;
                if (!string(name)) {
                    return false;
                }
                space();
                if (!word(":")) {
                    return false;
                }
                Json member;
                if (!value(member)) {
                    return false;
                }
                // Must come before the assignment, which adds the name; the last value of a
                // repeated name wins.
                j.duplicate_key = j.duplicate_key || j.members.count(name) != 0;
                j.members[name] = std::move(member);
                space();
                if (word("}")) {
                    return true;
                }
                if (!word(",")) {
                    return false;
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
                // After a comma a value is required, so "[1,]" fails here: ']' falls through to
                // number(), which finds no digits.
                if (!value(item)) {
                    return false;
                }
                j.items.push_back(std::move(item));
                space();
                if (word("]")) {
                    return true;
                }
                if (!word(",")) {
                    return false;
                }
            }
        }
        if (c == '"') {
            j.kind = Json::Kind::string;
            return string(j.text);
        }
        if (word("null")) {
            return true;
        }
        if (word("true") || word("false")) {
            j.kind = Json::Kind::boolean;
            return true;
        }
        // Whatever is left must be a number, so stray characters are refused here too.
        j.kind = Json::Kind::number;
        return number(j.text);
    }

    std::string_view s_;
    std::size_t at_ = 0;
};

}  // namespace axisprobe::report::testing
