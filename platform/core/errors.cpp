/*
 * Turns a stored exception into display text by rethrowing it and catching the most specific type
 * first.
 */
#include "platform/core/errors.h"

#include <new>

namespace core {

std::string ErrorText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::bad_alloc&) {
        return "Zu wenig Arbeitsspeicher";
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "Unbekannter Fehler";
    }
}

}  // namespace core
