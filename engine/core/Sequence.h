#pragma once
// Sequences: C++20 coroutines owned by a behaviour, written top to bottom like
// the timelines they implement:
//
//     Sequence Behaviour::ShieldAfterRespawn() {
//         co_await seconds(2.0f);
//         shield->setActive(false);
//     }
//     ... startSequence(ShieldAfterRespawn());
//
// Starting one runs it at once up to its first wait. `co_await Other()` runs
// another sequence inline and continues when it ends. Deactivating the owner's
// object kills its sequences for good.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

class Behaviour;
class World;

enum class WaitKind : uint8_t { None, ScaledSeconds, RealSeconds, NextFrame, EndOfFrame, PhysicsStep };

// Book-keeping of one started (root) sequence; owned by the World.
struct SequenceEntry {
    uint64_t id = 0;
    Behaviour* owner = nullptr;
    std::coroutine_handle<> root;
    std::coroutine_handle<> leaf; // the innermost coroutine to resume
    WaitKind kind = WaitKind::None;
    double wakeAt = 0;            // seconds (scaled or real clock)
    uint64_t registeredFrame = 0;
    uint64_t registeredStep = 0;
    bool running = false;
    bool finished = false;
    bool killed = false;
    bool dead = false;            // frame destroyed, waiting to be swept
};

class Sequence {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        SequenceEntry* entry = nullptr;
        std::coroutine_handle<> continuation;
        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };

    Sequence() = default;
    explicit Sequence(Handle h) : h_(h) {}
    Sequence(Sequence&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { reset(); }

    bool valid() const { return static_cast<bool>(h_); }
    Handle release() { return std::exchange(h_, {}); }

    // Awaiting a sequence runs it as a child of the awaiting one.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept {
            child.promise().entry = parent.promise().entry;
            child.promise().continuation = parent;
            return child;
        }
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() & { return {h_}; }
    ChildAwaiter operator co_await() && { return {h_}; }

private:
    void reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

// Handle to a started sequence, for stopping it.
struct SequenceId {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

// The five waits.
struct Wait {
    WaitKind kind;
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Seconds of scaled time (frozen while the time scale is 0).
inline Wait seconds(double s) { return {WaitKind::ScaledSeconds, s}; }
// Seconds of real (unscaled) time.
inline Wait realSeconds(double s) { return {WaitKind::RealSeconds, s}; }
inline Wait nextFrame() { return {WaitKind::NextFrame, 0}; }
inline Wait endOfFrame() { return {WaitKind::EndOfFrame, 0}; }
// The next physics step (none run while the time scale is 0).
inline Wait nextPhysicsStep() { return {WaitKind::PhysicsStep, 0}; }

} // namespace engine
