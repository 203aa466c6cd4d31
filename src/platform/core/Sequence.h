#pragma once
#include <exception>
#include <functional>
#include <utility>

#include "platform/core/Coro.h"

namespace rt {

// What a suspended sequence is waiting for.
struct WaitCondition {
    enum class Kind { None, GameSeconds, RealSeconds, Until };
    Kind kind = Kind::None;
    double until = 0;            // clock value (of the wait's kind) at which the wait is over
    std::function<bool()> test;  // for Kind::Until
};

// A timed sequence: a coroutine of steps separated by waits. A starter function returns one,
// and Component::startSequence runs it at once up to its first wait.
class Sequence {
public:
    struct promise_type {
        WaitCondition wait;
        std::exception_ptr error;

        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Sequence() = default;
    Sequence(Sequence&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() {
        if (h_) h_.destroy();
    }

    // Hands the coroutine over to its new owner (the runtime).
    Handle release() { return std::exchange(h_, {}); }

private:
    explicit Sequence(Handle h) : h_(h) {}
    Handle h_;
};

// The waits, each naming its kind of time at the call:
//   co_await Wait::game(1.0);              // seconds of game time (stands still at time scale 0)
//   co_await Wait::real(2.0);              // seconds of real time (ignores the time scale)
//   co_await Wait::until([&]{ return f; }); // tested once per frame
namespace Wait {

struct Awaiter {
    WaitCondition condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) { h.promise().wait = std::move(condition); }
    void await_resume() const noexcept {}
};

Awaiter game(double seconds);
Awaiter real(double seconds);
Awaiter until(std::function<bool()> test);

} // namespace Wait
} // namespace rt
