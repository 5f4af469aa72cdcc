// The recorder: a live session written as it goes as a scenario that axisprobe-replay
// runs: the time of day at the start, every key, axis count and button change at its
// time, and the end. The file only ever holds whole lines.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "machine/device_stream.h"
#include "machine/key_string.h"

namespace axisprobe::record {

// Every time given to the recorder is an instant on the live clock's day-time line:
// microseconds since the local midnight of the day the session started. The scenario's
// times count from the session's start cut to whole hundredths, which the clock line
// names, so the replay's clock readings and clock-tick instants fall where the live ones
// fell (the button latch depends on them).
class Recorder {
public:
    // The calls the recorder makes on its file once it is made, as the system makes them
    // (an empty one is the system's own); a test puts a disk's faults in here. Each gives
    // what the system call gives: the bytes written or -1 with errno set, or 0 or an errno.
    struct FileCalls {
        std::function<std::int64_t(int fd, const char* data, std::size_t size, std::int64_t offset)>
            write_at;
        std::function<int(int fd)> sync;  // called on the syncing thread too
        std::function<int(int fd, std::int64_t size)> truncate;
    };

    // Makes the file, never an existing one: a file or a link (even a dangling one) in
    // its place is refused, so nothing is followed or overwritten. On failure, the line
    // to show ("FILE: reason", the name escaped for a terminal).
    static std::variant<Recorder, std::string> create(const std::string& path,
                                                      FileCalls calls = {});

    // Every part moves on its own (the file, the sync thread, the lines waiting).
    Recorder(Recorder&&) noexcept;
    Recorder& operator=(Recorder&&) = delete;
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;
    // Closes the file; what is written stays (without an end line if finish was not called).
    ~Recorder();

    // The session starts at this instant: writes the clock line and the key poll's cost.
    void begin(std::int64_t start_day_us);

    // A key the keyboard put into the type-ahead buffer. Keys given at one instant make one
    // line: a text when all are printable ASCII, else a list of key names.
    void key(std::int64_t day_us, KeyString key);
    // The count an axis (0 X, 1 Y) answered with, or nothing when it did not answer;
    // written when it differs from the axis's last line (an axis is silent until then).
    void axis(std::int64_t day_us, int axis, std::optional<std::int16_t> count);
    // A fire button's state (0 A, 1 B), as the button latch is told it; written when it
    // changes (both are up until then).
    void button(std::int64_t day_us, int button, bool down);

    // The device stream beside the pair: the device in use from this instant on (or none),
    // and a control's change; the changes of one instant make one line.
    void device(std::int64_t day_us, const StreamDevice* device);
    void control(const ControlChange& change);

    // Writes out what waits once half a second has passed since the last write, so a
    // program that is killed loses at most the last second, and has it synced to the disk
    // every two seconds, so a power cut loses at most the last few. Cheap when nothing is
    // due; the sync runs on a thread of its own and never holds up the caller.
    //
    // When the file cannot take a line (a full disk, a size limit, an error of the disk) or
    // is no longer the one under its name (moved, replaced), the recording stops there:
    // what was written stays, a line cut short is taken back, and nothing is added later (a
    // gap would replay wrong). The session itself goes on. A file deleted under its name
    // is still open, and still takes the lines: finish saves it beside the name.
    void flush_if_due(std::int64_t day_us) {
        if (day_us >= next_write_day_us_) {
            write_out(day_us);
        }
    }

    // Told at once, with the line to show, when the recording stops while the session goes
    // on ("FILE: the recording stopped at T s: reason (...)", once), and when its file was
    // deleted (at once, and where it was saved at the end).
    void tell_failure_to(std::function<void(const std::string& line)> tell) {
        tell_failure_ = std::move(tell);
    }

    // The session ended at this instant: writes what waits and the end line, and closes the
    // file; a file that was deleted is first written whole to a new name beside the old
    // ("take.scn" as "take.saved.scn", "take.saved-2.scn" if that is taken), and told.
    // False when some of the recording could not be written (failure() says why); then the
    // end line is still tried, a second after the last line written (or at the session's
    // end, if sooner), so that the replay shows that line's state, and it too is written
    // whole or not at all.
    bool finish(std::int64_t day_us);

    // For a copy of the recording taken while the session goes on (the page's download):
    // writes out what waits, as flush_if_due does when due, and gives the end line of a
    // session ending at day_us, which the file does not get: the file as it stands with
    // that line after it is the session so far. After the recording stopped, the end is
    // where finish puts it. Empty once finished (the file has its end) or
    // with a line left cut short.
    std::string end_so_far(std::int64_t day_us);

    // Instead of begin and finish, for a program that ran without a graphical display: the
    // display's refusals and an end at the start, so that the replay shows the same message.
    bool finish_without_display();

    // The first failure, or empty.
    const std::string& failure() const { return failure_; }
    const std::string& path() const { return path_; }
    // Where the recording was saved after its file was deleted, or empty.
    const std::string& saved_as() const { return saved_as_; }

    // How long lines may wait before they are written, and written lines before they are
    // synced to the disk.
    static constexpr std::int64_t write_interval_us = 500'000;
    static constexpr std::int64_t sync_interval_us = 2'000'000;

private:
    // The recording's file descriptor, owned: a move leaves none behind, so a recorder
    // moved from writes and closes nothing; one still open at the end is closed.
    class File {
    public:
        explicit File(int fd) : fd_(fd) {}
        File(File&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
        File& operator=(File&&) = delete;
        ~File();
        int fd() const { return fd_; }
        bool open() const { return fd_ >= 0; }
        // Gives the descriptor up, for the caller to close.
        int release() { return std::exchange(fd_, -1); }

    private:
        int fd_;
    };

    Recorder(int fd, std::string path, FileCalls calls);

    std::int64_t write_at(const char* data, std::size_t size, std::int64_t offset) const;
    int sync() const;
    int truncate(std::int64_t size) const;

    // The thread that syncs the file.
    struct Syncer;

    // The scenario's time of a day-time instant; never earlier than a line before it.
    std::int64_t scenario_us(std::int64_t day_us);
    void end_key_line();
    void end_controls_line();
    // The lines that gather what comes at one instant (keys, the controls' changes).
    void end_grouped_lines();
    // A line of the file, at the scenario time it stands for.
    void add_line(std::int64_t t_us, const std::string& line);
    void line_at(std::int64_t t_us, const std::string& what);
    void write_out(std::int64_t day_us);
    // Writes the waiting lines after those in the file; on a failure keeps the whole ones.
    void write_waiting();
    // After the recording stopped: the end line, written whole or not at all.
    void end_after_stop(std::int64_t session_end_us);
    // The end of a recording that stopped: a while after its last line, so that the replay
    // shows that line's state, and never after the session's end.
    std::int64_t stopped_end_us(std::int64_t session_end_us) const;
    void stop(std::string reason);
    // Why the file under the name is no longer this recording's, or nothing; a deletion is
    // noted (and told) instead, since the open file still takes the lines.
    std::optional<std::string> file_lost();
    void note_deleted();
    // Copies the file's bytes to a new name beside the deleted one.
    void save_beside();
    void close_file();

    File file_;
    std::string path_;
    std::shared_ptr<const FileCalls> calls_;  // shared with the syncing thread
    std::string failure_;
    bool deleted_ = false;  // the file was deleted under its name, and is still written
    std::string saved_as_;
    std::function<void(const std::string&)> tell_failure_;
    std::int64_t origin_day_us_ = 0;
    std::int64_t last_us_ = 0;
    std::int64_t next_write_day_us_ = 0;
    std::int64_t next_sync_day_us_ = 0;
    bool unsynced_ = false;  // lines written since the last sync was asked for
    std::unique_ptr<Syncer> syncer_;
    bool without_thread_ = false;  // a thread was asked for and could not be had

    // The file's whole lines: their length, and the time of the last of them.
    std::int64_t file_bytes_ = 0;
    std::int64_t file_us_ = 0;
    bool cut_short_ = false;  // a cut line could not be taken back
    // Lines not yet written, with where each ends in it and its time.
    struct LineEnd {
        std::size_t end;
        std::int64_t t_us;
    };
    std::string waiting_;
    std::vector<LineEnd> waiting_ends_;

    // The keys given at one instant, written when a later line comes.
    std::vector<KeyString> line_keys_;
    std::int64_t line_keys_us_ = -1;
    // The controls' changes given at one instant, likewise.
    std::vector<ControlChange> line_controls_;
    std::int64_t line_controls_us_ = -1;

    std::array<std::optional<std::int16_t>, 2> counts_{};  // nothing: silent
    std::array<bool, 2> buttons_down_{false, false};
};

}  // namespace axisprobe::record
