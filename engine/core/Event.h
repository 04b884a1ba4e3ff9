#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <utility>

namespace ambient {

// A multicast callback list. Subscribers add themselves and remove themselves by the id they got;
// removing or adding during Invoke is safe (added callbacks run from the next Invoke on).
template <class... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;
    using Id = std::uint64_t;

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
};

}  // namespace ambient
