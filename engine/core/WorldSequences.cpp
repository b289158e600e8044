// The sequence scheduler: starts, resumes and stops the behaviours'
// coroutines at the waits of the frame.
#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Waits compare clocks with a little slack so that sixty frames of 1/60 s
// count as one second whatever the rounding of the sum.
constexpr double kClockSlack = 1e-6;
} // namespace

SequenceId World::startSequence(Behaviour* owner, Sequence seq) {
    if (!seq.valid()) return {};
    if (!owner || owner->gameObject()->destroyed_ || !owner->gameObject()->activeInHierarchy()) {
        Log::error("a sequence cannot start on an inactive object" +
                   (owner ? std::string(" (") + owner->gameObject()->name() + ")" : std::string()));
        return {};
    }
    auto entry = std::make_unique<SequenceEntry>();
    SequenceEntry* e = entry.get();
    e->id = nextSequenceId_++;
    e->owner = owner;
    Sequence::Handle h = seq.release();
    h.promise().entry = e;
    e->root = h;
    e->leaf = h;
    sequences_.push_back(std::move(entry));
    ++owner->sequencesOwned_;
    resumeEntry(e);
    return {e->dead ? 0 : e->id};
}

void World::resumeEntry(SequenceEntry* e) {
    e->running = true;
    e->kind = WaitKind::None;
    std::coroutine_handle<> leaf = e->leaf;
    leaf.resume();
    e->running = false;
    if (e->finished || e->killed || e->kind == WaitKind::None) {
        if (!e->dead) retire(e);
    }
}

void World::registerWait(SequenceEntry* e, WaitKind kind, double secs) {
    e->kind = kind;
    e->registeredFrame = time_.frameCount;
    e->registeredStep = time_.stepCount;
    if (kind == WaitKind::ScaledSeconds) e->wakeAt = time_.time + secs;
    else if (kind == WaitKind::RealSeconds) e->wakeAt = time_.unscaledTime + secs;
}

void World::resumeWaiting(WaitKind kind) {
    // The frame pass serves next-frame and both kinds of seconds together, in
    // the order the sequences were started.
    const bool framePass = kind == WaitKind::NextFrame;
    auto ready = [&](const SequenceEntry* e) {
        if (e->dead || e->killed || e->running) return false;
        if (framePass) {
            if (e->registeredFrame >= time_.frameCount) return false;
            switch (e->kind) {
            case WaitKind::NextFrame: return true;
            case WaitKind::ScaledSeconds: return time_.time + kClockSlack >= e->wakeAt;
            case WaitKind::RealSeconds: return time_.unscaledTime + kClockSlack >= e->wakeAt;
            default: return false;
            }
        }
        return e->kind == kind;
    };
    std::vector<SequenceEntry*> snapshot;
    for (auto& up : sequences_)
        if (ready(up.get())) snapshot.push_back(up.get());
    for (SequenceEntry* e : snapshot) {
        // A sequence resumed earlier in this pass may have stopped this one.
        if (e->dead || e->killed || e->running) continue;
        if (framePass ? !ready(e) : e->kind != kind) continue;
        resumeEntry(e);
    }
}

void World::stopSequence(SequenceId id) {
    for (auto& up : sequences_) {
        SequenceEntry* e = up.get();
        if (e->id != id.id || e->dead) continue;
        if (e->running) e->killed = true;
        else retire(e);
    }
}

void World::stopSequencesOf(Behaviour* owner) {
    if (owner->sequencesOwned_ == 0) return; // the usual case when a field is cleared
    for (auto& up : sequences_) {
        SequenceEntry* e = up.get();
        if (e->owner != owner || e->dead) continue;
        if (e->running) e->killed = true;
        else retire(e);
    }
}

void World::retire(SequenceEntry* e) {
    e->root.destroy();
    e->dead = true;
    sequencesNeedSweep_ = true;
    if (e->owner) --e->owner->sequencesOwned_;
}

void World::disownSequences(Behaviour* owner) {
    if (owner->sequencesOwned_ == 0) return;
    // Only sequences running now (stopped from inside themselves) are left:
    // they end when they return, after their owner is freed.
    for (auto& up : sequences_)
        if (up->owner == owner) up->owner = nullptr;
    owner->sequencesOwned_ = 0;
}

size_t World::sequenceCount() const {
    size_t n = 0;
    for (auto& up : sequences_)
        if (!up->dead) ++n;
    return n;
}

void World::sweepSequences() {
    if (!sequencesNeedSweep_) return;
    sequences_.erase(std::remove_if(sequences_.begin(), sequences_.end(),
                                    [](const std::unique_ptr<SequenceEntry>& e) { return e->dead; }),
                     sequences_.end());
    sequencesNeedSweep_ = false;
}

} // namespace engine
