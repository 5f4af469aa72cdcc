// The page's session: the recorder and the report fed the same stream, and the report of
// the session so far in the forms the page shows and offers.
#include "web/page_session.h"

#include <utility>
#include <variant>

#include "machine/escaped_text.h"
#include "machine/palette.h"
#include "report/report_json.h"
#include "report/report_picture.h"
#include "report/report_text.h"

namespace axisprobe::web {

// Axis answers and button changes go to both the report and the recorder, while keys go to the
// recorder alone. Without a recorder the report still works, so each method tests recorder_ before
// using it. Until finish() stores an end instant, report() measures up to the time it is given and
// adds a closing line for the recording; afterwards it keeps to the stored end.
PageSession::PageSession(const std::string& recording_path, std::int64_t start_day_us)
    : report_(start_day_us) {
    std::variant<record::Recorder, std::string> made = record::Recorder::create(recording_path);
    if (auto* refused = std::get_if<std::string>(&made)) {
        create_failure_ = std::move(*refused);
        return;
    }
    recorder_.emplace(std::get<record::Recorder>(std::move(made)));
    // The callback holds this object's address, which stays right because the class can be neither
    // copied nor moved. It is set before begin() so that a failure told from there on is kept.
    recorder_->tell_failure_to([this](const std::string& line) { stopped_line_ = line; });
    recorder_->begin(start_day_us);
}

// The recorder writes its lines out every half second, as the desktop's does: a long
// session does not pile up in one string.
void PageSession::key_taken(std::int64_t day_us, KeyString key) {
    if (recorder_) {
        recorder_->key(day_us, key);
        recorder_->flush_if_due(day_us);
    }
}

void PageSession::axis_answered(std::int64_t day_us, int axis, std::optional<std::int16_t> count) {
    report_.axis_read(day_us, axis, count);
    if (recorder_) {
        recorder_->axis(day_us, axis, count);
        recorder_->flush_if_due(day_us);
    }
}

void PageSession::button_set(std::int64_t day_us, int button, bool down) {
    report_.button(day_us, button, down);
    if (recorder_) {
        recorder_->button(day_us, button, down);
        recorder_->flush_if_due(day_us);
    }
}

void PageSession::finish(std::int64_t end_day_us) {
    // The first end stands: a second call neither moves it nor finishes the recorder again.
    if (end_day_us_) {
        return;
    }
    end_day_us_ = end_day_us;
    if (recorder_) {
        recorder_->finish(end_day_us);
    }
}

PageSession::Report PageSession::report(std::int64_t day_us) {
    // A stored end overrides the argument: after an end at 5,000,000, a call with 0 still reports
    // up to 5,000,000.
    const std::int64_t end_us = end_day_us_.value_or(day_us);
    const report::Figures figures = report_.figures(end_us);
    Report made{report::report_json(figures), report::report_text(figures),
                rgba_of(report::report_picture(figures)), {}};
    if (recorder_ && !end_day_us_) {
        made.recording_end = recorder_->end_so_far(end_us);
    }
    return made;
}

std::string PageSession::recording_path() const {
    return recorder_ ? recorder_->path() : std::string();
}

std::string PageSession::recording_failure() const {
    if (!recorder_) {
        return create_failure_;
    }
    // A line told through the callback goes first, then the recorder's own failure; with neither,
    // the empty stopped_line_ is returned.
    if (!stopped_line_.empty() || recorder_->failure().empty()) {
        return stopped_line_;
    }
    return escaped(recorder_->path()) + ": the recording is incomplete: " + recorder_->failure();
}

std::vector<std::uint8_t> rgba_of(const Image& picture) {
    std::vector<std::uint8_t> rgba;
    rgba.reserve(picture.pixels.size() * 4);
    for (const std::uint8_t index : picture.pixels) {
        // The mask keeps the index within 0 to 15, so 0x1F reads entry 15. An entry 0xAA5500
        // becomes the bytes AA, 55, 00, FF.
        const std::uint32_t rgb = palette_rgb[index & 0x0F];
        rgba.push_back(static_cast<std::uint8_t>(rgb >> 16));
        rgba.push_back(static_cast<std::uint8_t>(rgb >> 8));
        rgba.push_back(static_cast<std::uint8_t>(rgb));
        rgba.push_back(0xFF);
    }
    return rgba;
}

}  // namespace axisprobe::web
