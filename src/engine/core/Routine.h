// Timed routines: C++20 coroutines owned by a component.
//
//   Routine OpenDoor() {
//       co_await seconds(1.5f);          // game time: stops while the time scale is 0
//       co_await nextFrame();
//       co_await realSeconds(3);         // real time: runs on during the pause
//       co_await waitUntil([this] { return _opened; });
//       co_await Blink();                // another Routine: runs to its end first
//   }
//   startRoutine("OpenDoor", OpenDoor());
//
// A routine runs its first step at once, inside the call that starts it. It ends when it
// returns, when its component's object is deactivated or removed, or when stopped by name.
// After every co_await the world may have changed: fetch raw pointers again.
#pragma once

#include <coroutine>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <utility>

namespace engine {

enum class WaitKind { None, NextFrame, GameSeconds, RealSeconds, Until };

struct NextFrame {};
struct GameSeconds { float seconds; };
struct RealSeconds { float seconds; };
struct WaitUntil { std::function<bool()> condition; };

inline NextFrame nextFrame() { return {}; }
inline GameSeconds seconds(float s) { return {s}; }
inline RealSeconds realSeconds(float s) { return {s}; }
inline WaitUntil waitUntil(std::function<bool()> c) { return {std::move(c)}; }

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        WaitKind wait = WaitKind::None;
        double until = 0;          // game or real time at which the wait ends
        uint64_t frame = 0;        // frame in which a next-frame wait began
        std::function<bool()> condition;
        Handle child;              // a nested routine this one waits for (owned)

        promise_type() = default;
        promise_type(const promise_type&) = delete;
        promise_type& operator=(const promise_type&) = delete;
        // A routine ended early (stopped, its object removed) takes the one it waits on with it.
        ~promise_type() {
            if (child) child.destroy();
        }

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::abort(); }

        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(GameSeconds s);
        std::suspend_always await_transform(RealSeconds s);
        std::suspend_always await_transform(WaitUntil w);

        struct ChildAwaiter {
            Handle child;
            bool await_ready() const noexcept { return !child || child.done(); }
            bool await_suspend(Handle parent) noexcept;
            void await_resume() noexcept {
                if (child) child.destroy();
            }
        };
        ChildAwaiter await_transform(Routine r);
    };

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Routine() {
        if (h_) h_.destroy();
    }
    Handle release() { return std::exchange(h_, {}); }

private:
    Handle h_;
};

namespace detail {
// Clock the routines read when they begin a wait; set by the world before it resumes any.
struct RoutineClock {
    static inline double gameTime = 0;
    static inline double realTime = 0;
    static inline uint64_t frame = 0;
};
// Resumes the innermost routine of a chain if its wait is over. Returns true when the whole
// chain has finished.
bool stepRoutine(Routine::Handle top);
// Runs a routine's first step (and any nested routine's first step) at once.
void startRoutineNow(Routine::Handle top);
}  // namespace detail

}  // namespace engine
