#pragma once
// The bonus items' kinds and the one process-wide event that announces a
// pickup. Handlers subscribe while their object is enabled.
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"

namespace game {

// A multicast event: handlers are called in the order they subscribed.
template <class Arg>
class GameEvent {
public:
    using Handler = std::function<void(Arg)>;
    // Returns a ticket for unsubscribe.
    int subscribe(Handler h) {
        handlers_.push_back({++last_, std::move(h)});
        return last_;
    }
    void unsubscribe(int ticket) {
        for (auto it = handlers_.begin(); it != handlers_.end(); ++it)
            if (it->first == ticket) {
                handlers_.erase(it);
                return;
            }
    }
    void invoke(Arg a) {
        // Copy: a handler may unsubscribe (or subscribe) while it runs.
        auto copy = handlers_;
        for (auto& [ticket, h] : copy)
            if (subscribed(ticket)) h(a);
    }
    size_t size() const { return handlers_.size(); }
    void clear() { handlers_.clear(); }
private:
    bool subscribed(int ticket) const {
        for (auto& p : handlers_)
            if (p.first == ticket) return true;
        return false;
    }
    std::vector<std::pair<int, Handler>> handlers_;
    int last_ = 0;
};

class BonusesTrigger : public engine::Behaviour {
public:
    enum Types {
        Base_Defense = 0,
        Bonus_DestroyAI = 1,
        Bonus_Kaska = 2,
        Bonus_Life = 3,
        Bonus_TimeStop = 4,
        Bonus_UpTank = 5,
        Bonus_Pistol = 6,
        Bonus_Korablik = 7,
    };
    using BonusDelegate = std::function<void(Types)>;
    static inline GameEvent<Types> OnBonusPickedUp;

    Types type = Base_Defense;
    bool playerPicked = false; // who took the item: the player (true) or an enemy

    // The item whose pickup is being announced, for the handlers that ask who
    // took it. Taken items stay alive, parked off the field, so a plain scene
    // search could find an older one; outside an announcement it falls back
    // to that search.
    static BonusesTrigger* pickedItem();

protected:
    static inline engine::Ref<BonusesTrigger> announcing_;
};

} // namespace game
