// A small JSON reader: one value of a file (report.json and the like) read into a tree whose
// members are looked up by name, in the order the file gives them.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace axisprobe::compare {

struct Json {
    enum class Kind { null, boolean, number, string, array, object };
    Kind kind = Kind::null;
    std::string text;  // a number as written, "true" or "false", or a string's characters
    std::vector<Json> items;
    std::map<std::string, Json> members;
    std::vector<std::string> order;  // the members' names as the file gives them
    bool duplicate_key = false;      // a name given twice (the last one stands)

    bool is_null() const { return kind == Kind::null; }
    bool is_number() const { return kind == Kind::number; }
    double number() const;
    // A missing member is a null with missing() true, so a lookup chain never throws.
    const Json& operator[](const std::string& name) const;
    bool missing() const;
};

// Nesting deeper than this is refused, so a hostile file cannot exhaust the stack.
inline constexpr int json_depth_max = 64;

// Where and why a text is not one JSON value.
struct JsonError {
    std::size_t at = 0;  // the byte
    std::string why;     // "a string is not closed"
};

class JsonReader {
public:
    explicit JsonReader(std::string_view s) : s_(s) {}

    // The value, or nothing when the text is not exactly one JSON value (error() says why).
    std::optional<Json> read();
    const JsonError& error() const { return error_; }

private:
    bool fail(std::string why);
    void space();
    bool word(std::string_view w);
    bool string(std::string& out);
    bool number(std::string& out);
    bool value(Json& j, int depth);

    std::string_view s_;
    std::size_t at_ = 0;
    JsonError error_;
};

// s as a JSON string, quotes included: quotes, backslashes and control bytes escaped.
std::string json_string(std::string_view s);

// A value written back as compact JSON, members in their order.
std::string json_text(const Json& j);

}  // namespace axisprobe::compare
