// The world itself and the frame loop; objects, templates, scenes and the
// sequence scheduler have a source each (World*.cpp).
#include "engine/core/World.h"

#include <algorithm>
#include <atomic>
#include <bit>

namespace engine {

World::World() : previous_(current_) { current_ = this; }

World::~World() {
    tearingDown_ = true;
    toFree_.clear();
    World* prev = current_;
    current_ = this;
    for (auto& e : sequences_)
        if (!e->dead && e->root) {
            e->root.destroy();
            e->dead = true;
        }
    sequences_.clear();
    // Children first, so parents never outlive the pointers to them.
    for (auto it = objects_.rbegin(); it != objects_.rend(); ++it)
        if (*it)
            for (auto& c : (*it)->components_) setLive(c.get(), false);
    for (auto it = objects_.rbegin(); it != objects_.rend(); ++it)
        if (*it)
            for (auto& c : (*it)->components_) c->engineDetach();
    objects_.clear();
    named_.clear();
    for (auto& p : prototypes_)
        for (auto& c : p->components_) c->engineDetach();
    prototypes_.clear();
    systems_.clear();
    systemOrder_.clear();
    current_ = (prev == this) ? previous_ : prev;
}

size_t World::nextSystemSlot() {
    static std::atomic<size_t> next{0};
    return next++;
}

World& World::current() { return *current_; }
bool World::hasCurrent() { return current_ != nullptr; }

bool World::callable(Behaviour* b) const {
    return b && b->live_ && !b->gameObject()->destroyed_;
}

void World::registerBehaviour(Behaviour* b) {
    b->registered_ = true;
    b->index_ = behaviours_.size();
    behaviours_.push_back(b);
    skipBits_.push_back(0);
    // Appended, so a pass under way (which ends at the size it started with)
    // calls it from the next pass on.
    const uint32_t index = static_cast<uint32_t>(b->index_);
    for (int p = 0; p < 3; ++p) {
        std::vector<uint32_t>& list = passLists_[p];
        list.push_back(index);
        if (passLive_[p].size() * 64 < list.size()) passLive_[p].push_back(0);
        setPassBit(p, list.size() - 1, entryLive(index, skipBitOf(p)));
    }
}

bool World::entryLive(uint32_t index, uint8_t skipBit) const {
    return index < behaviours_.size() && behaviours_[index] && !(skipBits_[index] & skipBit) &&
           behaviours_[index]->live_;
}

ptrdiff_t World::passPosition(int pass, uint32_t index) const {
    const std::vector<uint32_t>& list = passLists_[pass];
    const auto it = std::lower_bound(list.begin(), list.end(), index);
    return it != list.end() && *it == index ? it - list.begin() : -1;
}

void World::setPassBit(int pass, size_t position, bool on) {
    uint64_t& word = passLive_[pass][position >> 6];
    const uint64_t mask = uint64_t{1} << (position & 63);
    word = on ? word | mask : word & ~mask;
}

void World::refreshPassBits(size_t index) {
    for (int p = 0; p < 3; ++p) {
        const ptrdiff_t at = passPosition(p, static_cast<uint32_t>(index));
        if (at >= 0) setPassBit(p, static_cast<size_t>(at), entryLive(static_cast<uint32_t>(index), skipBitOf(p)));
    }
}

void World::rebuildPassBits(int pass) {
    const std::vector<uint32_t>& list = passLists_[pass];
    std::vector<uint64_t>& bits = passLive_[pass];
    bits.assign((list.size() + 63) / 64, 0);
    const uint8_t bit = skipBitOf(pass);
    for (size_t k = 0; k < list.size(); ++k)
        if (entryLive(list[k], bit)) bits[k >> 6] |= uint64_t{1} << (k & 63);
}

bool World::passBitsAgree() const {
    for (int p = 0; p < 3; ++p) {
        const std::vector<uint32_t>& list = passLists_[p];
        const std::vector<uint64_t>& bits = passLive_[p];
        if (bits.size() != (list.size() + 63) / 64) return false;
        for (size_t k = 0; k < bits.size() * 64; ++k) {
            const bool set = (bits[k >> 6] >> (k & 63)) & 1;
            const bool want = k < list.size() && entryLive(list[k], skipBitOf(p));
            if (set != want) return false;
            if (k > 0 && k < list.size() && list[k - 1] >= list[k]) return false; // ascending, no repeats
        }
    }
    return true;
}

void World::skipInPass(size_t index, uint8_t bit) {
    if (skipBits_[index] & bit) return;
    skipBits_[index] |= bit;
    const int pass = passOf(bit);
    ++passStale_[pass];
    const ptrdiff_t at = passPosition(pass, static_cast<uint32_t>(index));
    if (at >= 0) setPassBit(pass, static_cast<size_t>(at), false);
}

void World::squeezePassList(int pass) {
    const uint8_t bit = skipBitOf(pass);
    std::vector<uint32_t>& list = passLists_[pass];
    std::erase_if(list, [&](uint32_t i) { return i >= behaviours_.size() || !behaviours_[i] || (skipBits_[i] & bit); });
    passStale_[pass] = 0;
    rebuildPassBits(pass);
}

void World::compactBehaviours() {
    // Old index to new, monotonic, so the pass lists keep their order.
    std::vector<uint32_t> moved(behaviours_.size(), 0xFFFFFFFFu);
    size_t out = 0;
    for (size_t i = 0; i < behaviours_.size(); ++i) {
        if (!behaviours_[i]) continue;
        behaviours_[out] = behaviours_[i];
        skipBits_[out] = skipBits_[i];
        behaviours_[out]->index_ = out;
        moved[i] = static_cast<uint32_t>(out);
        ++out;
    }
    behaviours_.resize(out);
    skipBits_.resize(out);
    behaviourIndexDirty_ = 0;
    for (int p = 0; p < 3; ++p) {
        std::vector<uint32_t>& list = passLists_[p];
        size_t w = 0;
        for (uint32_t i : list)
            if (i < moved.size() && moved[i] != 0xFFFFFFFFu) list[w++] = moved[i];
        list.resize(w);
        squeezePassList(p);
    }
}

void World::callAll(void (Behaviour::*fn)(), uint8_t skipBit) {
    const int pass = passOf(skipBit);
    // Squeezed only here, between passes, so the list stands still while the
    // pass runs: behaviours that join wait for the next pass; those that
    // leave read as null.
    if (passStale_[pass] * 2 > passLists_[pass].size() + 64) squeezePassList(pass);
    const std::vector<uint32_t>& list = passLists_[pass];
    const size_t n = list.size();
    if (plainPassScan_) {
        for (size_t k = 0; k < n && k < list.size(); ++k) { // a scene loaded at once inside a pass squeezes it
            const uint32_t i = list[k];
            if (i >= behaviours_.size() || (skipBits_[i] & skipBit)) continue;
            Behaviour* b = behaviours_[i];
            if (callable(b) && b->started_) (b->*fn)();
        }
        return;
    }
    // The same walk, by set bits. The word is read afresh after every call:
    // a callback that switches on a later entry gets it called in this pass,
    // one that switches off a later entry keeps it from being called.
    const std::vector<uint64_t>& bits = passLive_[pass];
    size_t k = 0;
    for (;;) {
        const size_t end = std::min(n, list.size());
        if (k >= end) break;
        size_t w = k >> 6;
        uint64_t word = bits[w] & (~uint64_t{0} << (k & 63));
        while (!word) {
            if (++w * 64 >= end) return;
            word = bits[w];
        }
        k = w * 64 + static_cast<size_t>(std::countr_zero(word));
        if (k >= end) break;
        const uint32_t i = list[k++];
        if (i >= behaviours_.size() || (skipBits_[i] & skipBit)) continue;
        Behaviour* b = behaviours_[i];
        if (callable(b) && b->started_) (b->*fn)();
    }
}

void World::runFrame(double unscaledDt) {
    World* prev = current_;
    current_ = this;
    TimeState& t = time_;
    ++t.frameCount;
    const double dt = std::clamp(unscaledDt, 0.0, t.maximumDeltaTime);
    t.unscaledDeltaTime = dt;
    t.unscaledTime += dt;
    t.deltaTime = t.held ? 0 : dt * t.timeScale;
    t.time += t.deltaTime;

    // 1. input, focus and pause
    for (auto& s : systemOrder_) s->frameInput(*this);
    auto notify = [this](std::vector<bool>& pending, bool focus) {
        std::vector<bool> q;
        q.swap(pending);
        for (bool v : q) {
            const size_t n = behaviours_.size();
            for (size_t i = 0; i < n; ++i) {
                Behaviour* b = behaviours_[i];
                if (!callable(b)) continue;
                if (focus) b->onApplicationFocus(v);
                else b->onApplicationPause(v);
            }
        }
    };
    notify(pendingFocus_, true);
    notify(pendingPause_, false);

    // 2. start
    {
        std::vector<Behaviour*> q;
        q.swap(startQueue_);
        for (Behaviour* b : q) {
            b->startQueued_ = false;
            if (b->started_) continue;
            if (!callable(b)) continue; // re-queued when it is enabled again
            b->started_ = true;
            b->start();
        }
    }

    // 3. physics steps
    if (t.timeScale > 0 && !t.held) {
        t.accumulator += t.deltaTime;
        int steps = 0;
        const double frameDelta = t.deltaTime;
        while (t.accumulator + 1e-9 >= t.fixedDeltaTime && steps < t.maxStepsPerFrame) {
            t.accumulator -= t.fixedDeltaTime;
            ++steps;
            ++t.stepCount;
            t.inFixedStep = true;
            t.deltaTime = t.fixedDeltaTime;
            callAll(&Behaviour::fixedUpdate, Behaviour::kSkipFixed);
            for (auto& s : systemOrder_) s->afterFixedUpdate(*this);
            resumeWaiting(WaitKind::PhysicsStep);
            t.inFixedStep = false;
            t.deltaTime = frameDelta;
        }
        // After a long hitch, drop the backlog rather than spiral.
        if (steps == t.maxStepsPerFrame && t.accumulator > t.fixedDeltaTime) t.accumulator = 0;
    }

    // 4. update, timed sequences, late update
    callAll(&Behaviour::update, Behaviour::kSkipUpdate);
    resumeWaiting(WaitKind::NextFrame);
    callAll(&Behaviour::lateUpdate, Behaviour::kSkipLate);
    for (auto& s : systemOrder_) s->afterLateUpdate(*this);

    // 5. render
    for (auto& s : systemOrder_) s->render(*this);

    // 6. end of frame
    resumeWaiting(WaitKind::EndOfFrame);

    // 7. destruction, then a requested scene load
    freeSomeDestroyed();
    processDestroyed();
    if (pendingScene_ >= 0) {
        const int next = pendingScene_;
        pendingScene_ = -1;
        loadSceneNow(next);
    }
    for (auto& s : systemOrder_) s->frameEnd(*this);
    sweepSequences();
    current_ = prev;
}

} // namespace engine
