#include "engine/core/Routine.h"

namespace engine {

using P = Routine::promise_type;

std::suspend_always P::await_transform(NextFrame) {
    wait = WaitKind::NextFrame;
    frame = detail::RoutineClock::frame;
    return {};
}
std::suspend_always P::await_transform(GameSeconds s) {
    wait = WaitKind::GameSeconds;
    until = detail::RoutineClock::gameTime + s.seconds;
    return {};
}
std::suspend_always P::await_transform(RealSeconds s) {
    wait = WaitKind::RealSeconds;
    until = detail::RoutineClock::realTime + s.seconds;
    return {};
}
std::suspend_always P::await_transform(WaitUntil w) {
    wait = WaitKind::Until;
    condition = std::move(w.condition);
    return {};
}

P::ChildAwaiter P::await_transform(Routine r) {
    Handle c = r.release();
    if (c) c.resume();  // the nested routine's first step runs at once
    return ChildAwaiter{c};
}

bool P::ChildAwaiter::await_suspend(Handle parent) noexcept {
    parent.promise().wait = WaitKind::None;
    parent.promise().child = child;
    child = {};  // the parent owns it now; destroyed when it finishes
    return true;
}

namespace detail {

static bool waitOver(P& p) {
    switch (p.wait) {
        case WaitKind::None: return true;
        case WaitKind::NextFrame: return RoutineClock::frame > p.frame;
        case WaitKind::GameSeconds: return RoutineClock::gameTime >= p.until - 1e-5;
        case WaitKind::RealSeconds: return RoutineClock::realTime >= p.until - 1e-5;
        case WaitKind::Until: return !p.condition || p.condition();
    }
    return true;
}

void startRoutineNow(Routine::Handle top) {
    if (top && !top.done()) top.resume();
}

bool stepRoutine(Routine::Handle top) {
    if (!top || top.done()) return true;
    // Walk down to the innermost routine; only it can be resumed.
    Routine::Handle chain[64];
    int depth = 0;
    chain[depth++] = top;
    while (chain[depth - 1].promise().child && depth < 64) chain[depth] = chain[depth - 1].promise().child, ++depth;
    Routine::Handle leaf = chain[depth - 1];
    if (!waitOver(leaf.promise())) return false;
    leaf.promise().wait = WaitKind::None;
    leaf.resume();
    // A finished nested routine hands control back to its parent in the same step.
    while (depth > 1 && chain[depth - 1].done()) {
        Routine::Handle parent = chain[depth - 2];
        parent.promise().child = {};
        chain[depth - 1].destroy();
        --depth;
        parent.resume();
    }
    return chain[0].done();
}

}  // namespace detail
}  // namespace engine
