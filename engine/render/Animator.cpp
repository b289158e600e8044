#include "engine/render/Animator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"

namespace engine {

// In double, the quotient's whole part times d and the difference are exact
// while the quotient stays below 2^29, and a quotient rounded up to the next
// whole number is put back.
float loopTime(float t, float d) {
    if (t < d) return t;
    const double td = static_cast<double>(t), dd = static_cast<double>(d);
    const double q = std::trunc(td / dd);
    if (!(q < 536870912.0)) return std::fmod(t, d); // beyond the exact range (or not finite)
    double r = td - q * dd;
    if (r < 0) r += dd;
    else if (r >= dd) r -= dd;
    return static_cast<float>(r);
}

namespace {
// Advances every live animator after lateUpdate.
class AnimationSystem : public System {
public:
    explicit AnimationSystem(World&) {}
    void afterLateUpdate(World& w) override {
        const TimeState& t = w.time();
        // Raw copy: objects are freed only at the end of the frame, and one
        // switched off meanwhile is no longer active and enabled.
        snapshot_.assign(live.begin(), live.end());
        const auto scaled = static_cast<float>(t.deltaTime), unscaled = static_cast<float>(t.unscaledDeltaTime);
        for (Animator* a : snapshot_)
            if (a->animating()) a->advance(a->unscaledTime ? unscaled : scaled);
    }
    std::vector<Animator*> live;

private:
    std::vector<Animator*> snapshot_; // kept, so a frame allocates nothing
};
} // namespace

float AnimClip::duration() const {
    if (length > 0) return length;
    return fps > 0 ? static_cast<float>(frames.size()) / fps : 0;
}

AnimClip& Animator::addClip(const std::string& name, std::vector<int> frames, float fps, bool loop) {
    AnimClip c;
    c.name = name;
    c.frames = std::move(frames);
    c.fps = fps;
    c.loop = loop;
    clips.push_back(std::move(c));
    return clips.back();
}

void Animator::declareBool(const std::string& name, bool initial) {
    bools_[name] = initial;
    ++paramsVersion_;
}

void Animator::declareInteger(const std::string& name, int initial) {
    ints_[name] = initial;
    ++paramsVersion_;
}

// Once per name and animator: a behaviour sets its parameters every frame.
void Animator::undeclared(const std::string& name, const char* kind) {
    if (std::find(reported_.begin(), reported_.end(), name) != reported_.end()) return;
    reported_.push_back(name);
    Log::error("animator on \"" + gameObject()->name() + "\" has no " + kind + " parameter \"" + name + "\"");
}

void Animator::checkStates() {
    checkedStates_ = states.data();
    checkedCount_ = states.size();
    for (const auto& s : states)
        for (const auto& cond : s.when) {
            const bool isBool = cond.op == AnimCondition::Op::IsTrue || cond.op == AnimCondition::Op::IsFalse;
            if (isBool ? !bools_.count(cond.param) : !ints_.count(cond.param))
                undeclared(cond.param, isBool ? "bool" : "integer");
        }
}

bool Animator::getBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

int Animator::getInteger(const std::string& name) const {
    auto it = ints_.find(name);
    return it == ints_.end() ? 0 : it->second;
}

const AnimClip* Animator::findClip(const std::string& name) const {
    for (const auto& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

bool Animator::play(const std::string& clipName) {
    const AnimClip* c = findClip(clipName);
    if (!c) return false;
    forced_ = clipName;
    current_ = clipName;
    choiceVersion_ = UINT64_MAX;
    time_ = 0;
    show(*c);
    return true;
}

void Animator::stop() {
    forced_.clear();
    choiceVersion_ = UINT64_MAX;
}

bool Animator::isPlaying(const std::string& clipName) const {
    if (current_ != clipName) return false;
    const AnimClip* c = findClip(clipName);
    return c && (c->loop || time_ < c->duration());
}

bool Animator::holds(const AnimState& s) const {
    for (const auto& cond : s.when) {
        switch (cond.op) {
        case AnimCondition::Op::IsTrue: if (!getBool(cond.param)) return false; break;
        case AnimCondition::Op::IsFalse: if (getBool(cond.param)) return false; break;
        case AnimCondition::Op::Equals: if (getInteger(cond.param) != cond.value) return false; break;
        case AnimCondition::Op::NotEquals: if (getInteger(cond.param) == cond.value) return false; break;
        }
    }
    return true;
}

void Animator::show(const AnimClip& c) {
    quietUntil_ = -std::numeric_limits<float>::infinity();
    if (c.apply) c.apply(gameObject(), time_);
    if (c.frames.empty()) return;
    const float d = c.duration();
    float t = time_;
    if (c.loop && d > 0) t = loopTime(t, d);
    size_t i = c.fps > 0 ? static_cast<size_t>(t * c.fps) : 0;
    i = std::min(i, c.frames.size() - 1);
    if (!c.apply && c.fps > 0) {
        // Until the next picture (or the loop's start) nothing can change.
        // The moment is worked out in floats, off by a few units in the last
        // place of the clock and of the picture's length: it is taken a
        // hundredth of a picture and a few of the clock's units early, so
        // rounding never makes it late. (A quarter of a picture, as it was,
        // sent water through the whole look on six frames of twenty-four.)
        float wait = std::numeric_limits<float>::infinity();
        if (i + 1 < c.frames.size()) wait = static_cast<float>(i + 1) / c.fps - t;
        if (c.loop && d > 0) wait = std::min(wait, d - t);
        const float clockUnit = std::nextafter(std::max(time_, 1.f), std::numeric_limits<float>::infinity()) - std::max(time_, 1.f);
        quietUntil_ = time_ + wait - 0.01f / c.fps - 8 * clockUnit;
    }
    if (&c == shownClip_ && i == shownFrame_) return; // the same picture as last frame
    shownClip_ = &c;
    shownFrame_ = i;
    // World sprites and UI images (carousel arrows, loading spinners) alike.
    if (Sprite* s = target ? target : gameObject()->getComponent<Sprite>()) s->texture = c.frames[i];
    else if (auto* p = gameObject()->getComponent<AnimatedPicture>()) p->showFrame(c.frames[i]);
}

void Animator::advanceFurther(float dt) {
    // The picture may change but the choice stands: the states would choose
    // current_ again, so they are not asked (their conditions are map
    // lookups by name; a driving tank's tracks change picture every few
    // frames).
    if (choiceStands()) {
        time_ += dt;
        if (const AnimClip* c = currentClipData()) show(*c);
        else quietUntil_ = -std::numeric_limits<float>::infinity();
        return;
    }
    if (!forced_.empty()) {
        const AnimClip* c = findClip(forced_);
        if (c && !c->loop && time_ >= c->duration()) forced_.clear();
    }
    if (checkedStates_ != states.data() || checkedCount_ != states.size()) checkStates();
    const std::string* want = &forced_;
    if (want->empty())
        for (const auto& s : states)
            if (holds(s)) {
                want = &s.clip;
                break;
            }
    if (want->empty()) return;
    if (forced_.empty()) {
        choiceVersion_ = paramsVersion_;
        choiceStates_ = states.data();
        choiceCount_ = states.size();
    } else {
        choiceVersion_ = UINT64_MAX;
    }
    if (*want != current_) {
        current_ = *want;
        time_ = 0;
    } else {
        time_ += dt;
    }
    if (const AnimClip* c = currentClipData()) show(*c);
    else quietUntil_ = -std::numeric_limits<float>::infinity(); // a clip of that name added later shows at once
}

// The clip named current_, found again only when the name or the list changed
// since the last look: most animators play one clip for their whole life.
const AnimClip* Animator::currentClipData() {
    if (cachedClip_ < clips.size() && clips[cachedClip_].name == current_) return &clips[cachedClip_];
    for (size_t i = 0; i < clips.size(); ++i)
        if (clips[i].name == current_) {
            cachedClip_ = i;
            return &clips[i];
        }
    cachedClip_ = SIZE_MAX;
    return nullptr;
}

void Animator::engineEnable() {
    listed_ = true;
    world().system<AnimationSystem>().live.push_back(this);
}
void Animator::engineDisable() {
    listed_ = false;
    auto& v = world().system<AnimationSystem>().live;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

} // namespace engine
