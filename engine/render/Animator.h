#pragma once
// Animators: boolean and integer parameters choose a state; each state plays a
// clip of sprite frames at a rate, looping or once. Named clips can also be
// played directly (they may drive other properties through `apply`).
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Sprite;

// The time into a looping clip: the remainder of t / d for 0 <= t and 0 < d,
// bit for bit what fmodf gives, without its slow loop (a field of water
// animates every frame).
float loopTime(float t, float d);

// A picture an animator can drive besides a Sprite: the UI's images take it
// on, so the animator needs nothing from the UI.
class AnimatedPicture {
public:
    virtual ~AnimatedPicture() = default;
    virtual void showFrame(int texture) = 0;
};

struct AnimClip {
    std::string name;
    std::vector<int> frames; // texture ids; may be empty for property-only clips
    float fps = 8;
    bool loop = true;
    float length = 0;        // seconds; 0 = frames / fps
    // Optional property animation, called with the clip's time (seconds).
    std::function<void(GameObject*, float)> apply;
    float duration() const;
};

struct AnimCondition {
    std::string param;
    enum class Op { IsTrue, IsFalse, Equals, NotEquals } op = Op::IsTrue;
    int value = 0;
};

struct AnimState {
    std::string clip;                   // clip played in this state
    std::vector<AnimCondition> when;    // all must hold; empty = always
};

class Animator : public Component {
public:
    std::vector<AnimClip> clips;
    // Checked in order; the first state whose conditions hold plays. None
    // holding: the sprite is left as it is. Set up before the animator plays:
    // the choice is worked out again when a parameter changes value, a clip
    // is played or stopped, or states are added, not when a state already
    // there is edited in place.
    std::vector<AnimState> states;
    Sprite* target = nullptr;           // default: the Sprite (or else the AnimatedPicture) on the same object
    bool unscaledTime = false;          // UI animations keep running in pause

    // The parameters are declared with the animator (by its template), each
    // with its starting value. Setting one it does not declare, or a state
    // that reads one, is a logged error: a misspelt name would otherwise make
    // a parameter of its own that no state reads.
    void declareBool(const std::string& name, bool initial = false);
    void declareInteger(const std::string& name, int initial = 0);
    void setBool(const std::string& name, bool v) {
        auto it = bools_.find(name);
        if (it == bools_.end()) return undeclared(name, "bool");
        if (it->second == v) return;
        it->second = v;
        ++paramsVersion_;
    }
    bool getBool(const std::string& name) const;
    void setInteger(const std::string& name, int v) {
        auto it = ints_.find(name);
        if (it == ints_.end()) return undeclared(name, "integer");
        if (it->second == v) return;
        it->second = v;
        ++paramsVersion_;
    }
    int getInteger(const std::string& name) const;
    // Plays a named clip from its start, over whatever the states choose,
    // until it ends (once) or another clip is played or stop() is called.
    bool play(const std::string& clipName);
    void stop();
    bool isPlaying(const std::string& clipName) const;
    const std::string& currentClip() const { return current_; }
    float clipTime() const { return time_; }
    const std::map<std::string, bool>& bools() const { return bools_; }
    const std::map<std::string, int>& ints() const { return ints_; }

    // Called by the animation system each frame. Inline, the common case: the
    // states would choose what plays now (nothing they read has changed since
    // they chose it) and the clip drives nothing but its picture, so until
    // the moment that picture can change only its time moves. Most animators
    // (water, a tank driving or standing) spend most frames so.
    void advance(float dt) {
        if (choiceStands() && time_ + dt < quietUntil_) {
            time_ += dt;
            return;
        }
        advanceFurther(dt);
    }
    // In the animation system's list (active and enabled), and not destroyed:
    // what isActiveAndEnabled says of a listed animator, without walking its
    // parents.
    bool animating() const { return listed_ && !gameObject()->isDestroyed(); }

    AnimClip& addClip(const std::string& name, std::vector<int> frames, float fps = 8, bool loop = true);

protected:
    void engineEnable() override;
    void engineDisable() override;

private:
    bool choiceStands() const {
        return forced_.empty() && choiceVersion_ == paramsVersion_ && choiceStates_ == states.data() &&
               choiceCount_ == states.size();
    }
    void advanceFurther(float dt);
    void undeclared(const std::string& name, const char* kind);
    void checkStates();
    const AnimClip* findClip(const std::string& name) const;
    const AnimClip* currentClipData();
    bool holds(const AnimState& s) const;
    void show(const AnimClip& c);
    std::map<std::string, bool> bools_;
    std::map<std::string, int> ints_;
    std::vector<std::string> reported_; // undeclared names already logged, one line each
    std::string current_;
    std::string forced_;
    float time_ = 0;
    const AnimClip* shownClip_ = nullptr; // what the sprite shows now, to skip repeats
    size_t shownFrame_ = 0;
    size_t cachedClip_ = SIZE_MAX; // index of current_ in clips, when known
    // Before this clip time the picture cannot change (set by show); a clip
    // edited in place shows the edit from its next picture on.
    float quietUntil_ = -1;
    // The states' last choice (current_) stands while no parameter has
    // changed, no clip was played or stopped and the states are the same list.
    uint64_t paramsVersion_ = 0;
    uint64_t choiceVersion_ = UINT64_MAX;
    const AnimState* choiceStates_ = nullptr;
    size_t choiceCount_ = 0;
    // The state list whose conditions were last checked against the declared
    // parameters.
    const AnimState* checkedStates_ = nullptr;
    size_t checkedCount_ = SIZE_MAX;
    bool listed_ = false; // between engineEnable and engineDisable
};

} // namespace engine
