#include "platform/gui/guard.h"

#include <cstddef>
#include <cstdio>
#include <memory>
#include <new>

namespace gui {

namespace {

// Enough for a message window and its painting.
constexpr size_t kReserveBytes = size_t{32} << 20;

std::unique_ptr<char[]>& Reserve() {
    static std::unique_ptr<char[]> reserve;
    return reserve;
}

}  // namespace

void KeepMemoryReserve() noexcept {
    if (!Reserve()) Reserve().reset(new (std::nothrow) char[kReserveBytes]);
}

void ReleaseMemoryReserveFor(const std::exception_ptr& error) noexcept {
    try {
        std::rethrow_exception(error);
    } catch (const std::bad_alloc&) {
        Reserve().reset();
    } catch (...) {
    }
}

void NoteUnreportedError(const std::exception_ptr& error) noexcept {
    // The texts match core::ErrorText; the exception object lives on in `error`, so what() stays valid.
    const char* text = "Unbekannter Fehler";
    try {
        std::rethrow_exception(error);
    } catch (const std::bad_alloc&) {
        text = "Zu wenig Arbeitsspeicher";
    } catch (const std::exception& e) {
        text = e.what();
    } catch (...) {
    }
    std::fputs(text, stderr);
    std::fputs("\n", stderr);
}

}  // namespace gui
