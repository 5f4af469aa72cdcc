// Standard error's text collected and handed to the boxes: kept outside a session, shown
// line by line during one.
#include "system/error_boxes.h"

#include <atomic>
#include <iostream>
#include <mutex>
#include <streambuf>
#include <utility>

namespace axisprobe::system {

// Takes the place of std::cerr's buffer and gathers the text in kept_, which mutex_ guards
// together with in_session_. Insertions append to it, and a flush reaches sync, which hands on
// complete lines during a session; the static session calls find the collector through living.
// Text is taken out under the lock but shown after its release, so a show_ that itself writes to
// std::cerr does not lock the mutex twice.
class ErrorBoxes::Collector : public std::streambuf {
public:
    explicit Collector(ShowBox show) : show_(std::move(show)) {}

    void set_session(bool on) {
        std::string shown;
        {
            const std::lock_guard lock(mutex_);
            // Ending a session shows nothing: text still kept then waits for the next session or
            // for show_kept.
            in_session_ = on;
            // What came before the window is shown with it, once the window is there.
            if (on && !kept_.empty() && kept_.back() == '\n') {
                shown = std::exchange(kept_, {});
            }
        }
        if (!shown.empty()) {
            show_(shown, BoxKind::goes_on);
        }
    }

    void show_kept() {
        std::string shown;
        {
            const std::lock_guard lock(mutex_);
            shown = std::exchange(kept_, {});
        }
        if (!shown.empty()) {
            show_(shown, BoxKind::waits);
        }
    }

protected:
    int_type overflow(int_type c) override {
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            const std::lock_guard lock(mutex_);
            kept_ += traits_type::to_char_type(c);
        }
        // An eof argument carries no character; not_eof turns it into another value, since
        // returning eof would report failure.
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* text, std::streamsize count) override {
        const std::lock_guard lock(mutex_);
        kept_.append(text, static_cast<std::size_t>(count));
        return count;
    }
    // std::cerr flushes after every insertion: a message is due once its line is whole.
    int sync() override {
        std::string shown;
        {
            const std::lock_guard lock(mutex_);
            // An unfinished line stays: "a" and then "b\n", each flushed, give one box with
            // "ab\n".
            if (in_session_ && !kept_.empty() && kept_.back() == '\n') {
                shown = std::exchange(kept_, {});
            }
        }
        if (!shown.empty()) {
            show_(shown, BoxKind::goes_on);
        }
        return 0;
    }

private:
    ShowBox show_;
    std::mutex mutex_;
    std::string kept_;
    bool in_session_ = false;
};

namespace {

std::atomic<ErrorBoxes::Collector*> living{nullptr};
std::streambuf* cerr_before = nullptr;

}  // namespace

ErrorBoxes::ErrorBoxes(ShowBox show) : collector_(std::make_unique<Collector>(std::move(show))) {
    // Text still pending goes to the old buffer before the swap.
    std::cerr.flush();
    cerr_before = std::cerr.rdbuf(collector_.get());
    living = collector_.get();
}

ErrorBoxes::~ErrorBoxes() {
    // Cleared first, so that later session calls find no collector. std::cerr then gets its buffer
    // back before the last box, as collector_ is destroyed once this body ends.
    living = nullptr;
    std::cerr.rdbuf(cerr_before);
    collector_->show_kept();
}

void ErrorBoxes::session_begins() {
    if (Collector* collector = living) {
        collector->set_session(true);
    }
}

void ErrorBoxes::session_ends() {
    if (Collector* collector = living) {
        collector->set_session(false);
    }
}

}  // namespace axisprobe::system
