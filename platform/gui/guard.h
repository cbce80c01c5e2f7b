#pragma once
// The barrier between the event loop and the handlers above it. An exception must never pass from a Qt
// event handler, slot or event callback into the event loop: it cannot unwind through the toolkit's and the
// host's frames and would end the host's process. Every such handler runs its work inside Guarded.
#include <exception>
#include <string>
#include <utility>

#include "platform/core/errors.h"

namespace gui {

// A reserve of memory kept for telling the user that memory ran out: Guarded releases it before such a
// report, so that the message window can still be made, and takes it again afterwards. Keep it from the
// start of the work whose errors are to be told.
void KeepMemoryReserve() noexcept;
// Releases the reserve when `error` is exhausted memory.
void ReleaseMemoryReserveFor(const std::exception_ptr& error) noexcept;

// Writes the text of an error that could not be reported otherwise to standard error, as one line.
// Allocates nothing, so that it works when memory is exhausted.
void NoteUnreportedError(const std::exception_ptr& error) noexcept;

// Runs handler; an exception that leaves it goes no further. For handlers that have no one to tell.
template <typename Handler>
void Guarded(Handler&& handler) noexcept {
    try {
        std::forward<Handler>(handler)();
    } catch (...) {
    }
}

// Runs handler; an exception that leaves it is handed, as its text (core::ErrorText), to report, which
// shows it where that step's errors are shown. When the report fails as well (no memory left for a window,
// say), the text goes to standard error and no further.
template <typename Handler, typename Report>
void Guarded(Handler&& handler, Report&& report) noexcept {
    try {
        std::forward<Handler>(handler)();
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        ReleaseMemoryReserveFor(error);
        try {
            std::forward<Report>(report)(core::ErrorText(error));
        } catch (...) {
            NoteUnreportedError(error);
        }
        KeepMemoryReserve();
    }
}

}  // namespace gui
