#pragma once
// Behaviours: the game's code, attached to scene objects. The World calls the
// hooks below in the frame order documented in World.h.
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace engine {

class Collider;
struct PointerEvent;

class Behaviour : public Component {
public:
    Behaviour() { behaviour_ = true; }

    // Called once when the object is created (or first activated if it was
    // created inactive), after a template or scene has been fully built.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    // Once, in the frame after the behaviour became active, before its first update.
    virtual void start() {}
    // The defaults mark the behaviour as not needing the call, so frames skip
    // behaviours that do not override them (call them from an override only
    // if you mean to stop receiving them).
    virtual void update() { markSkip(kSkipUpdate); }
    virtual void fixedUpdate() { markSkip(kSkipFixed); }
    virtual void lateUpdate() { markSkip(kSkipLate); }
    // Trigger contacts, delivered after every fixedUpdate of the physics step.
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onTriggerStay(Collider& /*other*/) {}
    virtual void onTriggerExit(Collider& /*other*/) {}
    // A sprite on this object left the view of every camera.
    virtual void onBecameInvisible() {}
    virtual void onBecameVisible() {}
    virtual void onApplicationFocus(bool /*focused*/) {}
    virtual void onApplicationPause(bool /*paused*/) {}
    virtual void onDestroy() {}

    // Pointer routing for UI objects: a behaviour that returns true here takes
    // pointer presses on its own rectangle (or a child graphic's).
    virtual bool handlesPointer() const { return false; }
    virtual void onPointerDown(const PointerEvent& /*e*/) {}
    virtual void onPointerDrag(const PointerEvent& /*e*/) {}
    virtual void onPointerUp(const PointerEvent& /*e*/) {}

    // Sequences owned by this behaviour.
    SequenceId startSequence(Sequence seq);
    void stopSequence(SequenceId id);
    void stopAllSequences();

    bool awoken() const { return awoken_; }
    bool started() const { return started_; }

protected:
    // Subscribes `handler` to `event` for as long as this behaviour is enabled
    // and active: it is connected each time the behaviour becomes so (just
    // before onEnable) and dropped each time it stops (just after onDisable,
    // and when its world is torn down or it is freed). Call it once, usually
    // in awake; handlers of one behaviour run in the order they were listened.
    template <class... Args, class F>
    void listen(Event<Args...>& event, F&& handler) {
        auto link = std::make_unique<EventLinkTo<Args...>>(event, std::forward<F>(handler));
        if (listening_) link->connect();
        links_.push_back(std::move(link));
    }

    void engineEnable() override;
    void engineDisable() override;
    void engineAwake() override;
    void engineDetach() override;

private:
    friend class World;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool registered_ = false;
    static constexpr uint8_t kSkipUpdate = 1, kSkipFixed = 2, kSkipLate = 4;
    void markSkip(uint8_t bit);
    size_t index_ = 0; // position in the World's behaviour list
    // Its sequences not yet ended, so stopping none costs no walk over all.
    uint32_t sequencesOwned_ = 0;
    // Subscriptions made by listen(), connected while listening_.
    std::vector<std::unique_ptr<EventLink>> links_;
    bool listening_ = false;
    void connectLinks(bool on);
};

// The component as a Behaviour, or null: a flag test, not a dynamic_cast.
inline Behaviour* asBehaviour(Component* c) { return c && c->isBehaviour() ? static_cast<Behaviour*>(c) : nullptr; }

} // namespace engine
