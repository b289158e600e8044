// Objects: creation, the lifecycle of their components, deferred
// destruction and the find functions.
#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

namespace {
const char* const kUntagged = "Untagged"; // every object's tag until set
}

GameObject* World::createObject(const std::string& name, GameObject* parent) {
    auto obj = std::unique_ptr<GameObject>(new GameObject(this, name));
    GameObject* raw = obj.get();
    if (buildingPrototype_ || (parent && parent->prototype_)) {
        raw->prototype_ = true;
        prototypes_.push_back(std::move(obj));
    } else {
        raw->slot_ = objects_.size();
        objects_.push_back(std::move(obj));
        // The newest object: last in its name's list.
        for (NamedList& l : named_)
            if (l.name == name) l.objects.push_back(raw);
    }
    if (parent) {
        raw->parent_ = parent;
        if (parent->children_.empty()) parent->children_.reserve(4);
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

void World::endConstruction(GameObject* asleep) {
    if (constructionDepth_ <= 0) return;
    if (--constructionDepth_ > 0) return;
    std::vector<Component*> pending;
    pending.swap(pendingLifecycle_);
    for (Component* c : pending) c->attached_ = true;
    const uint64_t sequencesBefore = nextSequenceId_;
    for (Component* c : pending) {
        GameObject* o = c->gameObject_;
        if (o->destroyed_ || !o->activeInHierarchy()) continue;
        bool wakeOnly = false;
        if (asleep)
            for (const GameObject* a = o; a; a = a->parent_)
                if (a == asleep) {
                    wakeOnly = true;
                    break;
                }
        if (wakeOnly) c->engineAwake();
        else runLifecycle(c);
    }
    // The list's room is kept for the next construction (a level builds
    // thousands of objects, twenty tanks in one frame).
    pending.clear();
    if (pendingLifecycle_.empty() && pendingLifecycle_.capacity() < pending.capacity()) pendingLifecycle_.swap(pending);
    if (asleep && !asleep->destroyed_ && asleep->activeSelf_) {
        asleep->activeSelf_ = false;
        settleAsleep(asleep, nextSequenceId_ != sequencesBefore);
    }
}

void World::settleAsleep(GameObject* o, bool sequencesStarted) {
    // Usually no wake switched anything on or started anything: a look, no
    // callbacks. Otherwise the whole walk that setActive(false) makes.
    bool anyLive = sequencesStarted;
    std::vector<GameObject*>& stack = settleStack_;
    stack.clear();
    stack.push_back(o);
    while (!anyLive && !stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        for (auto& c : g->components_)
            if (c->live_) anyLive = true;
        for (GameObject* k : g->children_) stack.push_back(k);
    }
    if (anyLive) deactivateTree(o);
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
    if (Behaviour* b = asBehaviour(c); !tearingDown_ && b && b->registered_ && b->index_ < behaviours_.size() && behaviours_[b->index_] == b)
        refreshPassBits(b->index_);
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
        if (auto* b = asBehaviour(c)) stopSequencesOf(b);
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
            if (auto* b = asBehaviour(c.get())) stopSequencesOf(b);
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
        // The lists keep their room from one clear to the next: freeing
        // blocks that large makes the allocator sweep all its small free
        // chunks, in the very frame that frees thousands.
        std::vector<GameObject*> roots, tree;
        roots.swap(freeRoots_);
        tree.swap(freeTree_);
        roots.clear();
        tree.clear();
        // Marked as they are taken, so a root queued twice (a level clear
        // queues thousands) is taken once and the free below finds them by
        // the mark.
        for (GameObject* o : q) {
            bool underDoomed = false;
            for (GameObject* p = o->parent_; p; p = p->parent_)
                if (p->destroyed_) {
                    underDoomed = true;
                    break;
                }
            if (!underDoomed && !o->freeing_) {
                o->freeing_ = true;
                roots.push_back(o);
            }
        }
        for (GameObject* r : roots) {
            const size_t first = tree.size();
            tree.push_back(r);
            for (size_t i = first; i < tree.size(); ++i)
                for (auto* k : tree[i]->children_) {
                    // A child made or moved under the object after it was
                    // destroyed is not marked yet; it is freed with it, so it
                    // must leave the start queue and tag lists as the rest do.
                    k->destroyed_ = true;
                    k->freeing_ = true;
                    tree.push_back(k);
                }
        }
        for (GameObject* o : tree)
            for (auto& c : o->components_) {
                if (c->live_) setLive(c.get(), false);
                if (auto* b = asBehaviour(c.get())) stopSequencesOf(b);
            }
        if (!tearingDown_)
            for (GameObject* o : tree)
                for (auto& c : o->components_)
                    if (auto* b = asBehaviour(c.get()); b && b->awoken_) b->onDestroy();
        for (GameObject* r : roots)
            if (r->parent_ && !r->parent_->destroyed_) {
                auto& sib = r->parent_->children_;
                sib.erase(std::remove(sib.begin(), sib.end(), r), sib.end());
            }
        for (auto it = tree.rbegin(); it != tree.rend(); ++it)
            for (auto& c : (*it)->components_) {
                c->engineDetach();
                if (auto* b = asBehaviour(c.get())) disownSequences(b);
            }
        startQueue_.erase(std::remove_if(startQueue_.begin(), startQueue_.end(),
                                         [](Behaviour* b) { return b->gameObject()->destroyed_; }),
                          startQueue_.end());
        pendingLifecycle_.erase(std::remove_if(pendingLifecycle_.begin(), pendingLifecycle_.end(),
                                               [](Component* c) { return c->gameObject()->destroyed_; }),
                                pendingLifecycle_.end());
        // Out of the tag lists before they are freed (each list once).
        std::vector<std::vector<GameObject*>*> lists;
        for (GameObject* o : tree)
            if (o->tag_ != kUntagged)
                if (auto it = tagged_.find(o->tag_); it != tagged_.end() &&
                                                     std::find(lists.begin(), lists.end(), &it->second) == lists.end())
                    lists.push_back(&it->second);
        for (auto* list : lists) std::erase_if(*list, [](const GameObject* g) { return g->destroyed_; });
        for (NamedList& l : named_)
            for (GameObject* o : tree)
                if (o->name_ == l.name) {
                    std::erase_if(l.objects, [](const GameObject* g) { return g->destroyed_; });
                    break;
                }
        // Freed in creation order, as a walk over the list would.
        std::sort(tree.begin(), tree.end(), [](const GameObject* a, const GameObject* b) { return a->slot_ < b->slot_; });
        // A field's worth is freed over the next frames (its memory only:
        // every Ref to it reads null now, in the order the frees would have
        // given the slots back), so the frame that clears it does not also
        // pay for thousands of frees.
        const bool defer = tree.size() >= kDeferFreeAt;
        for (GameObject* o : tree) {
            if (o->slot_ >= objects_.size() || objects_[o->slot_].get() != o) {
                Log::error("world: a destroyed object is not in the list of scene objects (" + o->name_ + "); not freed");
                continue;
            }
            std::unique_ptr<GameObject>& up = objects_[o->slot_];
            up->children_.clear();
            up->parent_ = nullptr;
            if (defer) {
                for (auto& c : up->components_) c->releaseSlot();
                up->releaseSlot();
                toFree_.push_back(std::move(up));
            } else {
                up.reset();
            }
            ++objectHoles_;
        }
        if (objectHoles_ * 4 > objects_.size() + 64) compactObjects();
        q.clear();
        if (destroyQueue_.empty()) destroyQueue_.swap(q);
        freeRoots_.swap(roots);
        freeTree_.swap(tree);
    }
    // Holes cost a skipped entry per pass until a quarter of the list are
    // holes: then one squeeze, so a frame that frees a bullet does not walk
    // every behaviour of the field.
    if (behaviourIndexDirty_ && static_cast<size_t>(behaviourIndexDirty_) * 4 > behaviours_.size() + 64)
        compactBehaviours();
}

void World::compactObjects() {
    objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
    for (size_t i = 0; i < objects_.size(); ++i) objects_[i]->slot_ = i;
    objectHoles_ = 0;
}

void World::freeSomeDestroyed() {
    if (toFree_.empty()) return;
    const size_t n = std::min(toFree_.size() - toFreeNext_, kFreedPerFrame);
    // Oldest first; a field's objects stay whole until their turn.
    for (size_t i = 0; i < n; ++i) toFree_[toFreeNext_ + i].reset();
    toFreeNext_ += n;
    if (toFreeNext_ == toFree_.size()) {
        toFree_.clear();
        toFreeNext_ = 0;
    }
}

GameObject* World::findByName(const std::string& name) const {
    const NamedList* list = nullptr;
    for (const NamedList& l : named_)
        if (l.name == name) list = &l;
    if (!list && named_.size() < kNamedLists) {
        NamedList l{name, {}};
        for (const auto& o : objects_)
            if (o && o->name_ == name) l.objects.push_back(o.get());
        named_.push_back(std::move(l));
        list = &named_.back();
    }
    if (list) {
        for (GameObject* o : list->objects)
            if (!o->destroyed_ && o->activeInHierarchy()) return o;
        return nullptr;
    }
    for (const auto& o : objects_)
        if (o && !o->destroyed_ && o->name_ == name && o->activeInHierarchy()) return o.get();
    return nullptr;
}

void World::rename(GameObject* o, const std::string& from, const std::string& to) {
    auto bySerial = [](const GameObject* a, const GameObject* b) { return a->serial() < b->serial(); };
    for (NamedList& l : named_) {
        if (l.name == from) std::erase(l.objects, o);
        if (l.name == to) l.objects.insert(std::lower_bound(l.objects.begin(), l.objects.end(), o, bySerial), o);
    }
}

void World::retag(GameObject* o, const std::string& from, const std::string& to) {
    auto bySerial = [](const GameObject* a, const GameObject* b) { return a->serial() < b->serial(); };
    if (from != kUntagged) {
        auto it = tagged_.find(from);
        if (it != tagged_.end()) {
            auto& list = it->second;
            const auto at = std::lower_bound(list.begin(), list.end(), o, bySerial);
            if (at != list.end() && *at == o) list.erase(at);
        }
    }
    if (to != kUntagged) {
        auto& list = tagged_[to];
        // Usually the newest object: it goes at the end.
        if (list.empty() || list.back()->serial() < o->serial()) list.push_back(o);
        else list.insert(std::lower_bound(list.begin(), list.end(), o, bySerial), o);
    }
}

GameObject* World::findWithTag(const std::string& tag) const {
    if (tag == kUntagged) {
        for (const auto& o : objects_)
            if (o && !o->destroyed_ && o->tag_ == tag && o->activeInHierarchy()) return o.get();
        return nullptr;
    }
    const auto it = tagged_.find(tag);
    if (it == tagged_.end()) return nullptr;
    for (GameObject* o : it->second)
        if (!o->destroyed_ && o->activeInHierarchy()) return o;
    return nullptr;
}

std::vector<GameObject*> World::findAllWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    if (tag == kUntagged) {
        for (const auto& o : objects_)
            if (o && !o->destroyed_ && o->tag_ == tag && o->activeInHierarchy()) out.push_back(o.get());
        return out;
    }
    const auto it = tagged_.find(tag);
    if (it == tagged_.end()) return out;
    for (GameObject* o : it->second)
        if (!o->destroyed_ && o->activeInHierarchy()) out.push_back(o);
    return out;
}

std::vector<GameObject*> World::allObjects() const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (o && !o->destroyed_) out.push_back(o.get());
    return out;
}

} // namespace engine
