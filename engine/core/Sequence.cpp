/*
 * Passes control between nested coroutines and the World: a wait parks the innermost one, and a
 * finished child resumes its parent.
 */
#include "engine/core/Sequence.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

std::coroutine_handle<> Sequence::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    if (p.continuation) return p.continuation;
    // No continuation means this is the root, so the whole sequence is over.
    if (p.entry) p.entry->finished = true;
    return std::noop_coroutine();
}

void Sequence::promise_type::unhandled_exception() noexcept {
    // A sequence that throws ends; the game goes on.
    try {
        // Rethrown only to learn its type; a parent awaiting this sequence then continues as after
        // a normal end.
        throw;
    } catch (const std::exception& e) {
        Log::error(std::string("sequence ended by an exception: ") + e.what());
    } catch (...) {
        Log::error("sequence ended by an unknown exception");
    }
}

void Wait::await_suspend(Sequence::Handle h) const noexcept {
    SequenceEntry* e = h.promise().entry;
    if (!e) {
        Log::error("a sequence waited without being started; it is dropped");
        return;
    }
    e->leaf = h;
    World::current().registerWait(e, kind, seconds);
}

} // namespace engine
