#pragma once
// Multicast events: handlers are called in the order they subscribed.
//
// An event is usually a process-wide static ("a bonus was picked up", "a
// fire button was pressed"), so it outlives scenes and worlds. Behaviours do
// not subscribe by hand: Behaviour::listen ties a handler to the time the
// behaviour is enabled and active.
//
// Dispatch is safe against changes: invoke() calls the handlers subscribed
// when it starts; one removed meanwhile (by any handler, its own too, or by
// clear()) is not called any more, one added meanwhile waits for the next
// invoke. An invoke from inside a handler runs at once, by the same rules.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    // Names one subscription; 0 is none. Tickets are never reused, so an old
    // ticket (say, from before a clear()) cannot remove a later handler.
    using Ticket = uint64_t;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    Ticket subscribe(Handler h) {
        if (!h) return 0;
        entries_.push_back(std::make_unique<Entry>(Entry{++last_, std::move(h)}));
        ++live_;
        return last_;
    }

    void unsubscribe(Ticket t) {
        if (t == 0) return;
        for (size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i]->ticket == t) {
                drop(i);
                return;
            }
    }

    void invoke(Args... args) {
        ++dispatching_;
        // Entries are heap cells, so a subscription that grows the list does
        // not move the handler that is running; removals only mark entries
        // until the outermost dispatch ends.
        const size_t n = entries_.size();
        for (size_t i = 0; i < n; ++i) {
            Entry* e = entries_[i].get();
            if (e->ticket != 0) e->handler(args...);
        }
        if (--dispatching_ == 0 && dead_) sweep();
    }

    // Live subscriptions.
    size_t size() const { return live_; }
    bool empty() const { return live_ == 0; }
    void clear() {
        for (size_t i = entries_.size(); i-- > 0;) drop(i);
    }

private:
    struct Entry {
        Ticket ticket; // 0 once removed
        Handler handler;
    };

    void drop(size_t i) {
        if (entries_[i]->ticket == 0) return;
        --live_;
        if (dispatching_ > 0) {
            entries_[i]->ticket = 0;
            dead_ = true;
        } else {
            entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }

    void sweep() {
        std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return e->ticket == 0; });
        dead_ = false;
    }

    std::vector<std::unique_ptr<Entry>> entries_;
    Ticket last_ = 0;
    size_t live_ = 0;
    int dispatching_ = 0;
    bool dead_ = false;
};

// One handler tied to one event, connected and dropped by its owner
// (Behaviour::listen keeps these). Dropped when it goes, too, so an owner
// freed without being switched off leaves nothing behind in the event.
class EventLink {
public:
    virtual ~EventLink() = default;
    virtual void connect() = 0;
    virtual void disconnect() = 0;
};

template <class... Args>
class EventLinkTo final : public EventLink {
public:
    EventLinkTo(Event<Args...>& event, typename Event<Args...>::Handler handler)
        : event_(event), handler_(std::move(handler)) {}
    ~EventLinkTo() override { disconnect(); }
    void connect() override {
        if (ticket_ == 0) ticket_ = event_.subscribe(handler_);
    }
    void disconnect() override {
        if (ticket_ == 0) return;
        event_.unsubscribe(ticket_);
        ticket_ = 0;
    }

private:
    Event<Args...>& event_;
    typename Event<Args...>::Handler handler_;
    typename Event<Args...>::Ticket ticket_ = 0;
};

} // namespace engine
