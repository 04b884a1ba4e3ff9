#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/core/Event.h"

using namespace ambient;

namespace {

// A scoped subscription ends with its holder, on Reset, or when moved over; it survives the event.
TEST(EventTest, SubscriptionsEndWithTheirHolder) {
    Event<int> e;
    std::vector<int> got;
    {
        Subscription a = e.Subscribe([&](int v) { got.push_back(v); });
        Subscription b = e.Subscribe([&](int v) { got.push_back(10 * v); });
        e.Invoke(1);
        Subscription moved = std::move(a);
        EXPECT_FALSE(a.Active());
        EXPECT_TRUE(moved.Active());
        e.Invoke(2);
        b = e.Subscribe([&](int v) { got.push_back(100 * v); });  // the old one ends
        e.Invoke(3);
    }
    e.Invoke(4);
    EXPECT_EQ(got, (std::vector<int>{1, 10, 2, 20, 3, 300}));
    EXPECT_TRUE(e.Empty());

    std::optional<Event<int>> gone(std::in_place);
    Subscription late = gone->Subscribe([](int) {});
    gone.reset();
    EXPECT_FALSE(late.Active());
    late.Reset();  // nothing to remove from any more
}

// A subscriber may end its own and others' subscriptions from inside the call.
TEST(EventTest, SubscriptionsMayEndDuringInvoke) {
    Event<> e;
    int calls = 0;
    Subscription second;
    Subscription first = e.Subscribe([&] {
        ++calls;
        first.Reset();
        second.Reset();
    });
    second = e.Subscribe([&] { calls += 100; });
    e.Invoke();
    e.Invoke();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(e.Count(), 0u);
}

// A copy keeps the callbacks; the subscriptions still belong to the original.
TEST(EventTest, CopiesLeaveSubscriptionsWithTheOriginal) {
    Event<> e;
    int calls = 0;
    Subscription s = e.Subscribe([&] { ++calls; });
    Event<> copy = e;
    s.Reset();
    e.Invoke();
    copy.Invoke();
    EXPECT_EQ(calls, 1);
}

}  // namespace
