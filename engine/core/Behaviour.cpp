#include "engine/core/Behaviour.h"

#include "engine/core/World.h"

namespace engine {

SequenceId Behaviour::startSequence(Sequence seq) { return world().startSequence(this, std::move(seq)); }
void Behaviour::stopSequence(SequenceId id) { world().stopSequence(id); }
void Behaviour::stopAllSequences() { world().stopSequencesOf(this); }

void Behaviour::markSkip(uint8_t bit) {
    World& w = world();
    if (registered_ && index_ < w.skipBits_.size()) w.skipInPass(index_, bit);
}

void Behaviour::engineAwake() {
    if (awoken_) return;
    awoken_ = true;
    World& w = world();
    if (!registered_) w.registerBehaviour(this);
    awake();
}

void Behaviour::engineEnable() {
    World& w = world();
    if (!started_ && !startQueued_) {
        startQueued_ = true;
        w.startQueue_.push_back(this);
    }
    connectLinks(true);
    onEnable();
}

void Behaviour::engineDisable() {
    // A world being torn down calls no onDisable, but its behaviours must
    // still leave the process-wide events.
    if (!world().tearingDown_) onDisable();
    connectLinks(false);
}

void Behaviour::connectLinks(bool on) {
    listening_ = on;
    for (auto& l : links_) {
        if (on) l->connect();
        else l->disconnect();
    }
}

void Behaviour::engineDetach() {
    connectLinks(false);
    World& w = world();
    if (registered_ && index_ < w.behaviours_.size() && w.behaviours_[index_] == this) {
        w.behaviours_[index_] = nullptr;
        ++w.behaviourIndexDirty_;
        if (!w.tearingDown_) w.refreshPassBits(index_);
        for (auto& stale : w.passStale_) ++stale; // a hole in every list it was in, or about as many
    }
    registered_ = false;
}

} // namespace engine
