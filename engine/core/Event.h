#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <utility>

namespace ambient {

// A subscription that ends when it is destroyed or reset, so a subscriber cannot forget to remove
// itself. Outliving its event is safe: it then does nothing.
class Subscription {
public:
    Subscription() = default;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& other) noexcept { *this = std::move(other); }
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            _event = std::move(other._event);
            _remove = other._remove;
            _id = other._id;
            other._remove = nullptr;
        }
        return *this;
    }
    ~Subscription() { Reset(); }

    void Reset() {
        if (_remove)
            if (std::shared_ptr<void> event = _event.lock()) _remove(event.get(), _id);
        _event.reset();
        _remove = nullptr;
    }
    // Subscribed to an event that still exists.
    bool Active() const { return _remove && !_event.expired(); }

private:
    template <class...>
    friend class Event;
    using RemoveFn = void (*)(void* event, std::uint64_t id);
    Subscription(std::weak_ptr<void> event, RemoveFn remove, std::uint64_t id)
        : _event(std::move(event)), _remove(remove), _id(id) {}

    std::weak_ptr<void> _event;
    RemoveFn _remove = nullptr;
    std::uint64_t _id = 0;
};

// A multicast callback list. Subscribers either hold the Subscription that Subscribe returns, or add
// themselves and remove themselves by the id they got; removing or adding during Invoke is safe
// (added callbacks run from the next Invoke on).
template <class... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;
    using Id = std::uint64_t;

    Event() = default;
    // A copy has the callbacks but not the subscriptions: those stay with the original.
    Event(const Event& other) : _entries(other._entries), _nextId(other._nextId) {}
    Event& operator=(const Event& other) {
        if (this != &other) {
            _self.reset();  // the ids the old subscriptions hold mean nothing in the new list
            _entries = other._entries;
            _nextId = other._nextId;
        }
        return *this;
    }

    [[nodiscard]] Subscription Subscribe(Callback cb) {
        const Id id = Add(std::move(cb));
        if (!_self) _self = std::shared_ptr<void>(this, [](void*) {});
        return Subscription(
            _self, [](void* e, Id i) { static_cast<Event*>(e)->Remove(i); }, id);
    }

    Id Add(Callback cb) {
        Id id = ++_nextId;
        _entries.push_back({id, std::move(cb)});
        return id;
    }
    void Remove(Id id) {
        for (auto& e : _entries)
            if (e.id == id) e.id = 0;
        if (_invoking == 0) Compact();
    }
    void Clear() {
        for (auto& e : _entries) e.id = 0;
        if (_invoking == 0) Compact();
    }
    bool Empty() const {
        for (auto& e : _entries)
            if (e.id != 0) return false;
        return true;
    }
    size_t Count() const {
        size_t n = 0;
        for (auto& e : _entries) n += e.id != 0;
        return n;
    }
    void Invoke(Args... args) {
        ++_invoking;
        const size_t n = _entries.size();
        try {
            for (size_t i = 0; i < n; ++i)
                if (_entries[i].id != 0) _entries[i].callback(args...);  // a deque keeps it in place
        } catch (...) {
            --_invoking;
            if (_invoking == 0) Compact();
            throw;
        }
        --_invoking;
        if (_invoking == 0) Compact();
    }

private:
    struct Entry {
        Id id;
        Callback callback;
    };
    void Compact() {
        std::erase_if(_entries, [](const Entry& e) { return e.id == 0; });
    }
    std::deque<Entry> _entries;  // growing never moves an entry that is being called
    Id _nextId = 0;
    int _invoking = 0;
    std::shared_ptr<void> _self;  // subscriptions watch it to know the event still exists
};

}  // namespace ambient
