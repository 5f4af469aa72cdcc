// The desktop's session files: the report's folder and the recording's file, opened before
// anything shows, and the lines that say what of them is not whole at the end.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "live_session/live_session.h"

namespace axisprobe::desktop {

// Opens what is asked for (an empty name: not asked), the report's folder first, so that
// its refusal leaves no new recording behind to block the name; `opened` is made when
// either is asked for. False, with the refusal on err after "NAME: ", when one is refused.
// A recording that stops while the session goes on is told on err at once.
bool open_session(std::optional<session::LiveSession>& opened, const std::string& record_file,
                  const std::string& report_folder, std::string_view name, std::ostream& err);

// After the end: the failure lines of the session on err after "NAME: "; false when there
// were any.
bool session_whole(const session::LiveSession& ended, std::string_view name, std::ostream& err);

}  // namespace axisprobe::desktop
