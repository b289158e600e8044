#pragma once
// The World holds the scene's objects and runs frames. One frame, in order:
//  1. input events; focus and pause notifications
//  2. `start` of behaviours that became active since the last frame
//  3. physics steps of 0.02 s of scaled time (bounded catch-up; none while the
//     time scale is 0): fixedUpdate of all, contact callbacks, then sequences
//     waiting for a physics step
//  4. update of all, sequences waiting for the next frame or for seconds,
//     lateUpdate of all (then animators and sound sources advance)
//  5. render (or headless, the same culling); became-invisible callbacks
//  6. sequences waiting for the end of the frame
//  7. destruction of objects marked by destroy(), then a requested scene load
//
// Objects created or destroyed inside any callback are safe: passes walk a
// snapshot and skip whatever was destroyed or deactivated meanwhile.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace engine {

struct TimeState {
    double timeScale = 1;
    double deltaTime = 0;          // scaled, this frame (fixed step inside a physics step)
    double unscaledDeltaTime = 0;
    double fixedDeltaTime = 0.02;
    double time = 0;               // scaled seconds since start
    double unscaledTime = 0;       // real seconds since start
    double maximumDeltaTime = 0.1; // a long hitch counts as this much
    int maxStepsPerFrame = 8;
    uint64_t frameCount = 0;
    uint64_t stepCount = 0;
    bool inFixedStep = false;
    double accumulator = 0;
    // The platform holds the game (a full-screen ad covers it): scaled time
    // stands still whatever the time scale says, which keeps its value.
    bool held = false;
};

// Engine subsystems that take part in the frame (contacts, animation, audio,
// drawing, UI). Each one lives in the World and is found by type.
class System {
public:
    virtual ~System() = default;
    virtual void frameInput(World&) {}      // step 1
    virtual void afterFixedUpdate(World&) {} // step 3, contacts
    virtual void afterLateUpdate(World&) {}  // step 4 tail
    virtual void render(World&) {}           // step 5
    virtual void frameEnd(World&) {}         // after step 7
    virtual void sceneUnloaded(World&) {}
    // An object with still colliders on it or below it changed its transform
    // (or its parent); the physics system takes their boxes again.
    virtual void stillCollidersMoved(GameObject&) {}
};

using SceneBuilder = std::function<void(World&)>;
using TemplateRecipe = std::function<GameObject*(World&)>;

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world the behaviours live in (the last one constructed and alive).
    static World& current();
    static bool hasCurrent();

    // --- objects -------------------------------------------------------
    GameObject* createObject(const std::string& name, GameObject* parent = nullptr);
    // Marks the object and its subtree; they are freed at the end of the frame
    // and get no callbacks from now on but onDisable/onDestroy.
    void destroy(GameObject* obj);
    void destroy(Ref<GameObject> obj) { if (auto* o = obj.get()) destroy(o); }

    GameObject* findByName(const std::string& name) const;
    GameObject* findWithTag(const std::string& tag) const;
    std::vector<GameObject*> findAllWithTag(const std::string& tag) const;
    template <class T>
    T* findObjectOfType() const {
        for (const auto& o : objects_)
            if (o && !o->destroyed_ && o->activeInHierarchy())
                if (auto* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> findObjectsOfType() const {
        std::vector<T*> out;
        for (const auto& o : objects_)
            if (o && !o->destroyed_ && o->activeInHierarchy())
                for (auto* t : o->getComponents<T>()) out.push_back(t);
        return out;
    }
    // Every live scene object, in creation order (active or not).
    std::vector<GameObject*> allObjects() const;

    // Building a tree: awake/onEnable of everything added inside a
    // construction run once it ends, so recipes can wire fields first.
    void beginConstruction() { ++constructionDepth_; }
    void endConstruction() { endConstruction(nullptr); }

    // --- templates -----------------------------------------------------
    void registerTemplate(const std::string& name, TemplateRecipe recipe);
    bool hasTemplate(const std::string& name) const;
    // The template's own object, built once and never placed: its data can be
    // read (and it can be passed back to instantiate). Null if unknown.
    GameObject* templateObject(const std::string& name);
    GameObject* instantiate(const std::string& templateName, Vec3 position = {}, float rotation = 0,
                            GameObject* parent = nullptr);
    GameObject* instantiate(const GameObject* templateObj, Vec3 position = {}, float rotation = 0,
                            GameObject* parent = nullptr);
    // Builds and wakes the tree as instantiate does (awake runs with the tree
    // active, so its behaviours take their places in the update order now)
    // and leaves its root switched off, with no onEnable and onDisable in
    // between: what instantiate followed by setActive(false) ends with, for
    // objects held in reserve (a level's tanks). onEnable and start come
    // when the root is switched on. Inside another construction it is just
    // that pair of calls.
    GameObject* instantiateInactive(const std::string& templateName, Vec3 position = {}, float rotation = 0,
                                    GameObject* parent = nullptr);

    // --- scenes --------------------------------------------------------
    static constexpr int kDemoScene = 100;
    void registerScene(int index, SceneBuilder builder);
    bool hasScene(int index) const { return scenes_.count(index) != 0; }
    // Takes effect at the end of the frame.
    void loadScene(int index);
    // Loads at once (start-up, tests).
    void loadSceneNow(int index);
    int sceneIndex() const { return sceneIndex_; }

    // --- frames --------------------------------------------------------
    // Runs one whole frame with the given real frame time in seconds.
    void runFrame(double unscaledDt);
    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }
    void notifyFocus(bool focused) { pendingFocus_.push_back(focused); }
    void notifyPause(bool paused) { pendingPause_.push_back(paused); }
    // Focus and pause notes waiting for the next frame (the input recorder reads them).
    const std::vector<bool>& pendingFocus() const { return pendingFocus_; }
    const std::vector<bool>& pendingPause() const { return pendingPause_; }
    bool quitRequested() const { return quitRequested_; }
    void requestQuit() { quitRequested_ = true; }

    // --- sequences -----------------------------------------------------
    SequenceId startSequence(Behaviour* owner, Sequence seq);
    void stopSequence(SequenceId id);
    void stopSequencesOf(Behaviour* owner);
    size_t sequenceCount() const;

    // --- systems -------------------------------------------------------
    template <class T>
    T& system() {
        const size_t k = systemSlot<T>();
        if (k < systems_.size() && systems_[k]) return *static_cast<T*>(systems_[k]);
        auto owned = std::make_unique<T>(*this);
        T* raw = owned.get();
        systemOrder_.push_back(std::move(owned));
        if (systems_.size() <= k) systems_.resize(k + 1, nullptr);
        systems_[k] = raw;
        return *raw;
    }
    template <class T>
    T* findSystem() const {
        const size_t k = systemSlot<T>();
        return k < systems_.size() ? static_cast<T*>(systems_[k]) : nullptr;
    }
    // Every system, in the order they were created (the order of their calls).
    const std::vector<std::unique_ptr<System>>& systems() const { return systemOrder_; }

    // Behaviours in registration order (nulls where removed).
    const std::vector<Behaviour*>& behaviours() const { return behaviours_; }

    // Passes step over the entries that cannot be called a word of bits at a
    // time; with this on they test each entry instead, as they once did, so a
    // test can run the same play both ways and compare the calls.
    void setPlainPassScan(bool on) { plainPassScan_ = on; }
    // Whether every pass's bits say exactly which of its entries could be
    // called (a check for tests; it walks every list).
    bool passBitsAgree() const;

    // Internal, used by Sequence waits.
    void registerWait(SequenceEntry* e, WaitKind kind, double seconds);

private:
    friend class GameObject;
    friend class Component;
    friend class Behaviour;

    void onComponentAttached(Component* c);
    // Scene objects by tag, in creation order, so finding by tag (a frame's
    // work for some behaviours) walks the objects of that tag, not the field.
    // "Untagged" is not kept: finding it walks every object.
    void retag(GameObject* o, const std::string& from, const std::string& to);
    std::unordered_map<std::string, std::vector<GameObject*>> tagged_;
    // Scene objects of the names findByName was asked for, in creation order
    // (a destroyed one until it is freed): a few names are looked up every
    // frame (the player's tank), and a walk over a field's objects costs
    // thousands of instructions. Made on a name's first lookup; only the
    // first few names get a list, the rest are walked, so an object's
    // creation compares its name with a handful at most.
    struct NamedList {
        std::string name;
        std::vector<GameObject*> objects;
    };
    static constexpr size_t kNamedLists = 16;
    mutable std::vector<NamedList> named_;
    void rename(GameObject* o, const std::string& from, const std::string& to);
    void runLifecycle(Component* c);
    void activateTree(GameObject* o);
    void deactivateTree(GameObject* o);
    // With `asleep` (a root built in this construction): the components under
    // it are woken only, and it ends switched off.
    void endConstruction(GameObject* asleep);
    // Takes what the wakes of a tree switched on back off, as deactivateTree
    // would, without its copies when nothing is on.
    void settleAsleep(GameObject* o, bool sequencesStarted);
    void place(GameObject* root, Vec3 position, float rotation, GameObject* parent);
    // Ends a sequence that is not running: its frame freed, swept later.
    void retire(SequenceEntry* e);
    // Before a behaviour is freed: its sequences still running forget it.
    void disownSequences(Behaviour* owner);
    void setLive(Component* c, bool live);
    void unloadScene();
    void processDestroyed();
    void resumeWaiting(WaitKind kind);
    void resumeEntry(SequenceEntry* e);
    void sweepSequences();
    void callAll(void (Behaviour::*fn)(), uint8_t skipBit);
    bool callable(Behaviour* b) const;
    GameObject* buildTemplate(const std::string& name, bool prototype);

    // Creation order. A freed object leaves a hole (null) until a quarter of
    // the list are holes, so freeing a bullet does not walk the whole field.
    std::vector<std::unique_ptr<GameObject>> objects_;
    size_t objectHoles_ = 0;
    void compactObjects();
    std::vector<std::unique_ptr<GameObject>> prototypes_;
    std::vector<Behaviour*> behaviours_;
    // Per behaviour (same index): the frame calls it does not override, kept
    // beside the list so a pass skips them without touching the behaviour.
    std::vector<uint8_t> skipBits_;
    // Indices of the behaviours each pass calls (fixedUpdate, update,
    // lateUpdate), in registration order, kept up incrementally: a behaviour
    // that joins is appended; one that opts out or leaves stays listed but is
    // skipped, until the skipped entries are half its list and the list is
    // squeezed (between passes); the behaviour list itself is squeezed once a
    // quarter of it are holes, with the pass lists renumbered.
    std::vector<uint32_t> passLists_[3];
    uint32_t passStale_[3] = {0, 0, 0};
    // Per pass, one bit per entry of its list (64 to a word, none past its
    // end): set while the entry's behaviour is there, live and not opted out
    // of the pass. Most entries of a busy field are switched-off behaviours;
    // the pass finds the next set bit instead of visiting each. Kept up where
    // those three change, where entries are appended and where a list is
    // squeezed or renumbered.
    std::vector<uint64_t> passLive_[3];
    bool plainPassScan_ = false;
    bool entryLive(uint32_t index, uint8_t skipBit) const;
    // The entry's place in a pass list (which is in ascending order), or -1.
    ptrdiff_t passPosition(int pass, uint32_t index) const;
    void setPassBit(int pass, size_t position, bool on);
    // After its behaviour is freed, goes live or off: its bits in all passes.
    void refreshPassBits(size_t index);
    void rebuildPassBits(int pass);
    static uint8_t skipBitOf(int pass) {
        return pass == 0 ? Behaviour::kSkipFixed : pass == 1 ? Behaviour::kSkipUpdate : Behaviour::kSkipLate;
    }
    static int passOf(uint8_t skipBit) {
        return skipBit == Behaviour::kSkipFixed ? 0 : skipBit == Behaviour::kSkipUpdate ? 1 : 2;
    }
    void registerBehaviour(Behaviour* b);
    void skipInPass(size_t index, uint8_t bit);
    void squeezePassList(int pass);
    void compactBehaviours();
    std::vector<Behaviour*> startQueue_;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> pendingLifecycle_;
    std::vector<GameObject*> settleStack_;
    std::vector<GameObject*> freeRoots_, freeTree_; // processDestroyed's lists, kept for their room
    // Objects destroyed in a round of at least kDeferFreeAt, gone from the
    // field and with their slots given back, freed kFreedPerFrame at the end
    // of each frame.
    static constexpr size_t kDeferFreeAt = 256, kFreedPerFrame = 256;
    std::vector<std::unique_ptr<GameObject>> toFree_;
    size_t toFreeNext_ = 0;
    void freeSomeDestroyed();
    int constructionDepth_ = 0;
    bool buildingPrototype_ = false;

    std::map<std::string, TemplateRecipe> recipes_;
    std::map<std::string, GameObject*> templateObjects_;
    std::map<int, SceneBuilder> scenes_;
    int sceneIndex_ = -1;
    int pendingScene_ = -1;
    bool quitRequested_ = false;

    std::vector<std::unique_ptr<SequenceEntry>> sequences_;
    uint64_t nextSequenceId_ = 1;
    bool sequencesNeedSweep_ = false;

    std::vector<bool> pendingFocus_, pendingPause_;
    TimeState time_;

    std::vector<std::unique_ptr<System>> systemOrder_;
    // By a number each system type draws once per process: a component that
    // goes finds its system without hashing a type name (a field clear asks
    // thousands of times).
    std::vector<System*> systems_;
    static size_t nextSystemSlot();
    template <class T>
    static size_t systemSlot() {
        static const size_t slot = nextSystemSlot();
        return slot;
    }
    // The world the behaviours live in; each world remembers the one before it.
    static inline World* current_ = nullptr;
    World* previous_ = nullptr;
    bool tearingDown_ = false;
    int behaviourIndexDirty_ = 0;
};

// Static time access for behaviours, in the style the game code is written in.
struct Time {
    static float deltaTime() { return static_cast<float>(World::current().time().deltaTime); }
    static float unscaledDeltaTime() { return static_cast<float>(World::current().time().unscaledDeltaTime); }
    static float fixedDeltaTime() { return static_cast<float>(World::current().time().fixedDeltaTime); }
    static float timeScale() { return static_cast<float>(World::current().time().timeScale); }
    static void setTimeScale(float s) { World::current().time().timeScale = s < 0 ? 0.0 : static_cast<double>(s); }
    static double time() { return World::current().time().time; }
    static double unscaledTime() { return World::current().time().unscaledTime; }
    static uint64_t frameCount() { return World::current().time().frameCount; }
};

} // namespace engine
