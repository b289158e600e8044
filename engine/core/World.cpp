#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

namespace {
World* gCurrent = nullptr;
// Waits compare clocks with a little slack so that sixty frames of 1/60 s
// count as one second whatever the rounding of the sum.
constexpr double kClockSlack = 1e-6;
} // namespace

World::World() : previous_(gCurrent) { gCurrent = this; }

World::~World() {
    tearingDown_ = true;
    World* prev = gCurrent;
    gCurrent = this;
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
    for (auto& p : prototypes_)
        for (auto& c : p->components_) c->engineDetach();
    prototypes_.clear();
    systems_.clear();
    systemOrder_.clear();
    gCurrent = (prev == this) ? previous_ : prev;
}

World& World::current() { return *gCurrent; }
bool World::hasCurrent() { return gCurrent != nullptr; }

// ---- objects -----------------------------------------------------------------

GameObject* World::createObject(const std::string& name, GameObject* parent) {
    auto obj = std::unique_ptr<GameObject>(new GameObject(this, name));
    GameObject* raw = obj.get();
    if (buildingPrototype_ || (parent && parent->prototype_)) {
        raw->prototype_ = true;
        prototypes_.push_back(std::move(obj));
    } else {
        objects_.push_back(std::move(obj));
    }
    if (parent) {
        raw->parent_ = parent;
        parent->children_.push_back(raw);
    }
    return raw;
}

void World::onComponentAttached(Component* c) {
    GameObject* o = c->gameObject_;
    c->engineAttach();
    if (o->prototype_) return; // template data only: never alive
    if (constructionDepth_ > 0) {
        pendingLifecycle_.push_back(c);
        return;
    }
    c->attached_ = true;
    if (o->activeInHierarchy()) runLifecycle(c);
}

void World::endConstruction() {
    if (constructionDepth_ <= 0) return;
    if (--constructionDepth_ > 0) return;
    std::vector<Component*> pending;
    pending.swap(pendingLifecycle_);
    for (Component* c : pending) c->attached_ = true;
    for (Component* c : pending) {
        GameObject* o = c->gameObject_;
        if (o->destroyed_ || !o->activeInHierarchy()) continue;
        runLifecycle(c);
    }
}

void World::runLifecycle(Component* c) {
    GameObject* o = c->gameObject_;
    if (!c->attached_ || o->destroyed_ || !o->activeInHierarchy()) return;
    c->engineAwake();
    // awake may have switched things off again
    if (o->destroyed_ || !o->activeInHierarchy()) return;
    setLive(c, c->enabled_);
}

void World::setLive(Component* c, bool live) {
    if (c->live_ == live) return;
    c->live_ = live;
    if (live) c->engineEnable();
    else c->engineDisable();
}

void World::activateTree(GameObject* o) {
    if (o->destroyed_ || !o->activeInHierarchy()) return;
    // Copy: callbacks may add components or children.
    std::vector<Component*> comps;
    comps.reserve(o->components_.size());
    for (auto& c : o->components_) comps.push_back(c.get());
    for (Component* c : comps) runLifecycle(c);
    std::vector<GameObject*> kids = o->children_;
    for (GameObject* k : kids)
        if (k->activeSelf_) activateTree(k);
}

void World::deactivateTree(GameObject* o) {
    std::vector<Component*> comps;
    for (auto& c : o->components_) comps.push_back(c.get());
    for (Component* c : comps) {
        if (c->live_) setLive(c, false);
        if (auto* b = dynamic_cast<Behaviour*>(c)) stopSequencesOf(b);
    }
    std::vector<GameObject*> kids = o->children_;
    for (GameObject* k : kids) deactivateTree(k);
}

void World::destroy(GameObject* obj) {
    if (!obj || obj->destroyed_ || obj->prototype_) return;
    destroyQueue_.push_back(obj);
    std::vector<GameObject*> stack{obj};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->destroyed_ = true;
        // Its sequences end now: a destroyed object gets no further callbacks.
        for (auto& c : o->components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) stopSequencesOf(b);
        for (auto* k : o->children_) stack.push_back(k);
    }
}

void World::processDestroyed() {
    // onDestroy handlers may destroy more; loop until quiet.
    while (!destroyQueue_.empty()) {
        std::vector<GameObject*> q;
        q.swap(destroyQueue_);
        // Roots only: an object under another destroyed object goes with it.
        // Nothing is freed before this filter, so every pointer is still good.
        std::vector<GameObject*> roots;
        for (GameObject* o : q) {
            bool underDoomed = false;
            for (GameObject* p = o->parent_; p; p = p->parent_)
                if (p->destroyed_) {
                    underDoomed = true;
                    break;
                }
            if (!underDoomed && std::find(roots.begin(), roots.end(), o) == roots.end()) roots.push_back(o);
        }
        std::vector<GameObject*> tree;
        for (GameObject* r : roots) {
            const size_t first = tree.size();
            tree.push_back(r);
            for (size_t i = first; i < tree.size(); ++i)
                for (auto* k : tree[i]->children_) tree.push_back(k);
        }
        for (GameObject* o : tree)
            for (auto& c : o->components_) {
                if (c->live_) setLive(c.get(), false);
                if (auto* b = dynamic_cast<Behaviour*>(c.get())) stopSequencesOf(b);
            }
        if (!tearingDown_)
            for (GameObject* o : tree)
                for (auto& c : o->components_)
                    if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->awoken_) b->onDestroy();
        for (GameObject* r : roots)
            if (r->parent_ && !r->parent_->destroyed_) {
                auto& sib = r->parent_->children_;
                sib.erase(std::remove(sib.begin(), sib.end(), r), sib.end());
            }
        for (auto it = tree.rbegin(); it != tree.rend(); ++it)
            for (auto& c : (*it)->components_) c->engineDetach();
        startQueue_.erase(std::remove_if(startQueue_.begin(), startQueue_.end(),
                                         [](Behaviour* b) { return b->gameObject()->destroyed_; }),
                          startQueue_.end());
        pendingLifecycle_.erase(std::remove_if(pendingLifecycle_.begin(), pendingLifecycle_.end(),
                                               [](Component* c) { return c->gameObject()->destroyed_; }),
                                pendingLifecycle_.end());
        std::sort(tree.begin(), tree.end());
        for (auto& up : objects_)
            if (up && std::binary_search(tree.begin(), tree.end(), up.get())) {
                up->children_.clear();
                up->parent_ = nullptr;
                up.reset();
            }
        objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
    }
    if (behaviourIndexDirty_) {
        size_t out = 0;
        for (size_t i = 0; i < behaviours_.size(); ++i) {
            if (!behaviours_[i]) continue;
            behaviours_[out] = behaviours_[i];
            skipBits_[out] = skipBits_[i];
            behaviours_[out]->index_ = out;
            ++out;
        }
        behaviours_.resize(out);
        skipBits_.resize(out);
        behaviourIndexDirty_ = 0;
        passListsDirty_ = true;
    }
}

GameObject* World::findByName(const std::string& name) const {
    for (const auto& o : objects_)
        if (o && !o->destroyed_ && o->name_ == name && o->activeInHierarchy()) return o.get();
    return nullptr;
}

GameObject* World::findWithTag(const std::string& tag) const {
    for (const auto& o : objects_)
        if (o && !o->destroyed_ && o->tag_ == tag && o->activeInHierarchy()) return o.get();
    return nullptr;
}

std::vector<GameObject*> World::findAllWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (o && !o->destroyed_ && o->tag_ == tag && o->activeInHierarchy()) out.push_back(o.get());
    return out;
}

std::vector<GameObject*> World::allObjects() const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (o && !o->destroyed_) out.push_back(o.get());
    return out;
}

// ---- templates -----------------------------------------------------------------

void World::registerTemplate(const std::string& name, TemplateRecipe recipe) {
    recipes_[name] = std::move(recipe);
}

bool World::hasTemplate(const std::string& name) const { return recipes_.count(name) != 0; }

GameObject* World::buildTemplate(const std::string& name, bool prototype) {
    auto it = recipes_.find(name);
    if (it == recipes_.end()) {
        Log::error("unknown template \"" + name + "\"");
        return nullptr;
    }
    const bool wasProto = buildingPrototype_;
    buildingPrototype_ = prototype;
    GameObject* root = it->second(*this);
    buildingPrototype_ = wasProto;
    if (root) root->templateName_ = name;
    return root;
}

GameObject* World::templateObject(const std::string& name) {
    auto it = templateObjects_.find(name);
    if (it != templateObjects_.end()) return it->second;
    GameObject* proto = buildTemplate(name, true);
    if (proto) templateObjects_[name] = proto;
    return proto;
}

GameObject* World::instantiate(const std::string& templateName, Vec3 position, float rotation,
                               GameObject* parent) {
    beginConstruction();
    GameObject* root = buildTemplate(templateName, false);
    if (root) {
        if (parent) root->setParent(parent, false);
        root->setPosition(position);
        root->setRotation(rotation);
    }
    endConstruction();
    return root;
}

GameObject* World::instantiate(const GameObject* templateObj, Vec3 position, float rotation,
                               GameObject* parent) {
    if (!templateObj || templateObj->templateName_.empty()) {
        Log::error("instantiate: not a template object");
        return nullptr;
    }
    return instantiate(templateObj->templateName_, position, rotation, parent);
}

// ---- scenes --------------------------------------------------------------------

void World::registerScene(int index, SceneBuilder builder) { scenes_[index] = std::move(builder); }

void World::loadScene(int index) {
    if (!hasScene(index)) {
        Log::error("loadScene: no scene " + std::to_string(index));
        return;
    }
    pendingScene_ = index;
}

void World::unloadScene() {
    for (auto& up : objects_)
        if (up && !up->destroyed_ && !up->parent_) destroy(up.get());
    processDestroyed();
    for (auto& s : systemOrder_) s->sceneUnloaded(*this);
}

void World::loadSceneNow(int index) {
    auto it = scenes_.find(index);
    if (it == scenes_.end()) {
        Log::error("loadScene: no scene " + std::to_string(index));
        return;
    }
    World* prev = gCurrent;
    gCurrent = this;
    unloadScene();
    sceneIndex_ = index;
    beginConstruction();
    it->second(*this);
    endConstruction();
    gCurrent = prev;
}

// ---- frames --------------------------------------------------------------------

bool World::callable(Behaviour* b) const {
    return b && b->live_ && !b->gameObject()->destroyed_;
}

void World::rebuildPassLists() {
    const uint8_t bits[3] = {Behaviour::kSkipFixed, Behaviour::kSkipUpdate, Behaviour::kSkipLate};
    for (int p = 0; p < 3; ++p) {
        passLists_[p].clear();
        for (size_t i = 0; i < behaviours_.size(); ++i)
            if (behaviours_[i] && !(skipBits_[i] & bits[p])) passLists_[p].push_back(static_cast<uint32_t>(i));
    }
    passListsDirty_ = false;
}

void World::callAll(void (Behaviour::*fn)(), uint8_t skipBit) {
    if (passListsDirty_) rebuildPassLists();
    const int pass = skipBit == Behaviour::kSkipFixed ? 0 : skipBit == Behaviour::kSkipUpdate ? 1 : 2;
    // The list is only rebuilt here, between passes, so it stands still while
    // the pass runs: behaviours that join wait for the next pass; those that
    // leave read as null.
    const std::vector<uint32_t>& list = passLists_[pass];
    const size_t n = list.size();
    for (size_t k = 0; k < n; ++k) {
        const uint32_t i = list[k];
        if (i >= behaviours_.size() || (skipBits_[i] & skipBit)) continue;
        Behaviour* b = behaviours_[i];
        if (callable(b) && b->started_) (b->*fn)();
    }
}

void World::runFrame(double unscaledDt) {
    World* prev = gCurrent;
    gCurrent = this;
    TimeState& t = time_;
    ++t.frameCount;
    const double dt = std::clamp(unscaledDt, 0.0, t.maximumDeltaTime);
    t.unscaledDeltaTime = dt;
    t.unscaledTime += dt;
    t.deltaTime = dt * t.timeScale;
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
    if (t.timeScale > 0) {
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
    processDestroyed();
    if (pendingScene_ >= 0) {
        const int next = pendingScene_;
        pendingScene_ = -1;
        loadSceneNow(next);
    }
    for (auto& s : systemOrder_) s->frameEnd(*this);
    sweepSequences();
    gCurrent = prev;
}

// ---- sequences -----------------------------------------------------------------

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
        if (!e->dead) {
            e->root.destroy();
            e->dead = true;
            sequencesNeedSweep_ = true;
        }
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
        else {
            e->root.destroy();
            e->dead = true;
            sequencesNeedSweep_ = true;
        }
    }
}

void World::stopSequencesOf(Behaviour* owner) {
    for (auto& up : sequences_) {
        SequenceEntry* e = up.get();
        if (e->owner != owner || e->dead) continue;
        if (e->running) e->killed = true;
        else {
            e->root.destroy();
            e->dead = true;
            sequencesNeedSweep_ = true;
        }
    }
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
