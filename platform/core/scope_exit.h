#pragma once
// Runs a cleanup when a scope is left, whether by its end, a return or an exception. Bracketed operations
// (update mode, canvas lock, wait cursor) are written with it instead of catching, cleaning up and
// rethrowing by hand.
#include <exception>
#include <utility>

namespace core {

template <typename Cleanup>
class ScopeExit {
  public:
    explicit ScopeExit(Cleanup cleanup) : cleanup_(std::move(cleanup)) {}
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;
    // On the way out of an exception a failing cleanup is dropped, so that the first error is the one that
    // travels on; on a normal exit the cleanup's error travels on itself.
    ~ScopeExit() noexcept(false) {
        if (std::uncaught_exceptions() == unwinding_) {
            cleanup_();
            return;
        }
        try {
            cleanup_();
        } catch (...) {
        }
    }

  private:
    Cleanup cleanup_;
    int unwinding_ = std::uncaught_exceptions();
};

}  // namespace core
