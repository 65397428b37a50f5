// Tests of events: priority order, ending an event, and subscribing or unsubscribing during a notification.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "ofEvent.h"
#include "ofEvents.h"

namespace {

// A listener that appends its tag to a shared trace and optionally ends the event.
struct Tagged {
    std::string tag;
    // Points to a vector owned by the test and shared by its listeners, so one sequence shows the
    // order across all of them.
    std::vector<std::string>* trace;
    bool stop = false;
    bool onEvent(int&) {
        trace->push_back(tag);
        return stop;
    }
};

struct OrderCase {
    const char* name;
    std::vector<std::pair<std::string, int>> subscriptions;  // tag, priority, in order of subscription
    std::string stopAt;                                      // tag that returns true, or empty
    std::vector<std::string> expected;
    bool expectedUsedUp;
};

class EventOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(EventOrder, RunsByPriorityThenSubscriptionAndStopsOnTrue) {
    const OrderCase& c = GetParam();
    ofEvent<int> event;
    std::vector<std::string> trace;
    std::vector<Tagged> listeners;
    listeners.reserve(c.subscriptions.size());
    // Filled completely before the loop below passes out addresses, because a vector that grows
    // may move its elements. An empty stopAt equals none of the tags, so no listener ends the
    // event.
    for (const auto& [tag, prio] : c.subscriptions) listeners.push_back({tag, &trace, tag == c.stopAt});
    for (std::size_t i = 0; i < listeners.size(); ++i)
        ofAddListener(event, &listeners[i], &Tagged::onEvent, c.subscriptions[i].second);
    int arg = 0;
    // The result tells whether a listener returned true. In "true_at_last_listener" all of them
    // run and it is still true.
    EXPECT_EQ(ofNotifyEvent(event, arg), c.expectedUsedUp);
    EXPECT_EQ(trace, c.expected);
}

// The case names become part of the test names, so they must be unique and use letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, EventOrder,
    ::testing::Values(
        OrderCase{"by_priority", {{"app", 100}, {"gui", 0}, {"slider", 200}}, "", {"gui", "app", "slider"}, false},
        OrderCase{"equal_priority_in_subscription_order", {{"a", 0}, {"b", 0}, {"c", 0}}, "", {"a", "b", "c"}, false},
        OrderCase{"mixed", {{"p1", 0}, {"app", 100}, {"p2", 0}}, "", {"p1", "p2", "app"}, false},
        OrderCase{"true_ends_event", {{"p1", 0}, {"p2", 0}, {"app", 100}}, "p1", {"p1"}, true},
        OrderCase{"true_at_last_listener", {{"p1", 0}, {"app", 100}}, "app", {"p1", "app"}, true},
        OrderCase{"no_listeners", {}, "", {}, false}),
    [](const auto& p) { return std::string(p.param.name); });

struct Counter {
    int calls = 0;
    // Returns nothing, so this kind of listener cannot end the event.
    void onEvent(int&) { ++calls; }
};

TEST(Event, SameListenerIsAddedOnceAndRemovedByIdentity) {
    ofEvent<int> event;
    Counter a, b;
    ofAddListener(event, &a, &Counter::onEvent, 0);
    // The same object, method and priority again: this must change nothing, or a.calls would be 2
    // after the first notify.
    ofAddListener(event, &a, &Counter::onEvent, 0);
    ofAddListener(event, &b, &Counter::onEvent, 0);
    int arg = 0;
    event.notify(arg);
    EXPECT_EQ(a.calls, 1);
    ofRemoveListener(event, &a, &Counter::onEvent, 0);
    event.notify(arg);
    EXPECT_EQ(a.calls, 1);
    // Removing a leaves b in place although both use the same method; the object is part of the
    // identity.
    EXPECT_EQ(b.calls, 2);
}

// Listeners that change the list while it is being run.
struct Mutator {
    ofEvent<int>* event;
    Counter* victim;
    Counter* newcomer;
    void removeVictim(int&) { ofRemoveListener(*event, victim, &Counter::onEvent, 0); }
    void addNewcomer(int&) { ofAddListener(*event, newcomer, &Counter::onEvent, 0); }
    void removeSelf(int&) { ofRemoveListener(*event, this, &Mutator::removeSelf, 0); }
};

TEST(Event, ListenerRemovedDuringNotificationIsNotCalled) {
    ofEvent<int> event;
    Counter victim, newcomer;
    Mutator m{&event, &victim, &newcomer};
    // Subscribed first at the same priority, so it runs before the victim and removes it while the
    // victim's turn is still to come.
    ofAddListener(event, &m, &Mutator::removeVictim, 0);
    ofAddListener(event, &victim, &Counter::onEvent, 0);
    int arg = 0;
    event.notify(arg);
    EXPECT_EQ(victim.calls, 0);
    EXPECT_EQ(event.size(), 1u);
}

TEST(Event, ListenerAddedDuringNotificationRunsFromTheNextOne) {
    ofEvent<int> event;
    Counter victim, newcomer;
    Mutator m{&event, &victim, &newcomer};
    ofAddListener(event, &m, &Mutator::addNewcomer, 0);
    int arg = 0;
    event.notify(arg);
    EXPECT_EQ(newcomer.calls, 0);
    // addNewcomer runs again here, but the newcomer is already subscribed and is not added twice,
    // so its count is 1.
    event.notify(arg);
    EXPECT_EQ(newcomer.calls, 1);
}

TEST(Event, ListenerMayRemoveItself) {
    ofEvent<int> event;
    Counter victim, newcomer;
    Mutator m{&event, &victim, &newcomer};
    ofAddListener(event, &m, &Mutator::removeSelf, 0);
    int arg = 0;
    event.notify(arg);
    // The list is empty by now, and notifying it must do nothing.
    event.notify(arg);
    EXPECT_EQ(event.size(), 0u);
}

// A listener that raises the event again from inside the notification and unsubscribes on the way: the
// inner notification skips it, the outer one goes on with the listeners after it.
struct Reentrant {
    ofEvent<int>* event;
    std::vector<std::string>* trace;
    int depth = 0;
    void onEvent(int& arg) {
        trace->push_back("reentrant" + std::to_string(depth));
        if (depth++ > 0) return;
        ofRemoveListener(*event, this, &Reentrant::onEvent, 0);
        event->notify(arg);
    }
};

TEST(Event, NotificationInsideANotificationSeesRemovalsAtOnce) {
    ofEvent<int> event;
    std::vector<std::string> trace;
    Reentrant r{&event, &trace};
    Tagged after{"after", &trace};
    ofAddListener(event, &r, &Reentrant::onEvent, 0);
    ofAddListener(event, &after, &Tagged::onEvent, 0);
    int arg = 0;
    event.notify(arg);
    EXPECT_EQ(trace, (std::vector<std::string>{"reentrant0", "after", "after"}));
    EXPECT_EQ(event.size(), 1u);
    trace.clear();
    event.notify(arg);
    EXPECT_EQ(trace, (std::vector<std::string>{"after"}));
}

// Many listeners come and go, as the controls of thousands of panels do; the order stays exact.
TEST(Event, ManyListenersKeepTheirOrder) {
    ofEvent<int> event;
    std::vector<std::string> trace;
    std::vector<Tagged> listeners;
    listeners.reserve(3000);
    for (int i = 0; i < 3000; ++i) listeners.push_back({std::to_string(i), &trace});
    for (int i = 0; i < 3000; ++i) ofAddListener(event, &listeners[i], &Tagged::onEvent, (i % 3) * 100);
    for (int i = 0; i < 3000; i += 2) ofRemoveListener(event, &listeners[i], &Tagged::onEvent, 0);
    int arg = 0;
    event.notify(arg);
    std::vector<std::string> expected;
    for (int prio = 0; prio < 3; ++prio)
        for (int i = 1; i < 3000; i += 2)
            if (i % 3 == prio) expected.push_back(std::to_string(i));
    EXPECT_EQ(trace, expected);
}

// Subscriptions and unsubscriptions made between two notifications, in every order, whether the
// listener was subscribed at the last notification or not: the next notification sees exactly their
// outcome. Steps: "+x" subscribes x, "-x" unsubscribes it, "N" notifies (the trace keeps the last one).
struct ChangeCase {
    const char* name;
    std::vector<std::string> steps;
    std::vector<std::string> expected;  // the last notification's calls
};

// Each case runs on an event with no other listener, whose changes go to its lists at once, and on one
// with many, whose changes wait.
class EventChanges : public ::testing::TestWithParam<std::tuple<ChangeCase, int>> {};

TEST_P(EventChanges, NextNotificationSeesTheirOutcome) {
    const ChangeCase& c = std::get<0>(GetParam());
    const int others = std::get<1>(GetParam());
    ofEvent<int> event;
    std::vector<Counter> quiet(static_cast<std::size_t>(others));
    for (Counter& q : quiet) ofAddListener(event, &q, &Counter::onEvent, 0);
    std::vector<std::string> trace;
    Tagged a{"a", &trace}, b{"b", &trace};
    for (const std::string& step : c.steps) {
        Tagged* t = step.size() > 1 && step[1] == 'a' ? &a : &b;
        if (step[0] == '+') ofAddListener(event, t, &Tagged::onEvent, 0);
        if (step[0] == '-') ofRemoveListener(event, t, &Tagged::onEvent, 0);
        if (step[0] == 'N') {
            trace.clear();
            int arg = 0;
            event.notify(arg);
        }
    }
    EXPECT_EQ(trace, c.expected);
    EXPECT_EQ(event.size(), c.expected.size() + quiet.size());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EventChanges,
    ::testing::Combine(::testing::Values(
                           ChangeCase{
                               "removed_and_added_again_runs_last", {"+a", "+b", "N", "-a", "+a", "N"}, {"b", "a"}},
                           ChangeCase{"added_again_keeps_its_place", {"+a", "+b", "N", "+a", "N"}, {"a", "b"}},
                           ChangeCase{"added_again_then_removed_is_gone", {"+a", "+b", "N", "+a", "-a", "N"}, {"b"}},
                           ChangeCase{"added_twice_unnotified_then_removed", {"+a", "+a", "+b", "-a", "N"}, {"b"}},
                           ChangeCase{"removed_twice_then_added", {"+a", "+b", "N", "-a", "-a", "+a", "N"}, {"b", "a"}},
                           ChangeCase{"never_notified_added_removed_added", {"+a", "-a", "+b", "+a", "N"}, {"b", "a"}},
                           ChangeCase{"removed_before_it_was_ever_added", {"-a", "+b", "N"}, {"b"}},
                           ChangeCase{"all_removed", {"+a", "+b", "N", "-b", "-a", "N"}, {}}),
                       ::testing::Values(0, 40)),
    [](const auto& p) {
        return std::string(std::get<0>(p.param).name) + "_with_" + std::to_string(std::get<1>(p.param)) + "_others";
    });

// Random subscriptions, unsubscriptions and notifications of listeners that lie together in memory, as
// a panel's controls do, against a plain list of who is subscribed in which order: every notification
// calls exactly that list, however the changes were kept in between.
TEST(Event, RandomChangesMatchAPlainList) {
    ofEvent<int> event;
    std::vector<std::string> trace;
    std::vector<Tagged> listeners;
    listeners.reserve(64);
    for (int i = 0; i < 64; ++i) listeners.push_back({std::to_string(i), &trace});
    std::vector<int> subscribed;  // indices, in calling order (all at one priority)
    std::uint32_t state = 12345;
    auto next = [&state](std::uint32_t n) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % n;
    };
    for (int step = 0; step < 20000; ++step) {
        // Phases of about 9 and about 43 subscribers: around the size where changes start to wait.
        const std::uint32_t adds = (step / 2000) % 2 ? 10 : 2;
        const std::uint32_t what = next(16);
        const int i = static_cast<int>(next(64));
        const auto at = std::find(subscribed.begin(), subscribed.end(), i);
        if (what < adds) {
            ofAddListener(event, &listeners[i], &Tagged::onEvent, 0);
            if (at == subscribed.end()) subscribed.push_back(i);
        } else if (what < 15) {
            ofRemoveListener(event, &listeners[i], &Tagged::onEvent, 0);
            if (at != subscribed.end()) subscribed.erase(at);
        } else {
            trace.clear();
            int arg = 0;
            event.notify(arg);
            std::vector<std::string> expected;
            for (int k : subscribed) expected.push_back(std::to_string(k));
            ASSERT_EQ(trace, expected) << "at step " << step;
        }
    }
    EXPECT_EQ(event.size(), subscribed.size());
}

// Unsubscriptions of listeners already in the lists, more of them than wait at a time (as when a
// thousand panels are deleted), leave exactly the others, in order.
TEST(Event, ManyUnsubscriptionsOfNotifiedListeners) {
    ofEvent<int> event;
    std::vector<std::string> trace;
    std::vector<Tagged> listeners;
    listeners.reserve(5000);
    for (int i = 0; i < 5000; ++i) listeners.push_back({std::to_string(i), &trace});
    for (int i = 0; i < 5000; ++i) ofAddListener(event, &listeners[i], &Tagged::onEvent, (i % 2) * 100);
    int arg = 0;
    event.notify(arg);
    // Every third one goes, from the last to the first, so that the batches are not in key order.
    for (int i = 4999; i >= 0; --i)
        if (i % 3 == 0) ofRemoveListener(event, &listeners[i], &Tagged::onEvent, 0);
    trace.clear();
    event.notify(arg);
    std::vector<std::string> expected;
    for (int prio = 0; prio < 2; ++prio)
        for (int i = 0; i < 5000; ++i)
            if (i % 2 == prio && i % 3 != 0) expected.push_back(std::to_string(i));
    EXPECT_EQ(trace, expected);
    EXPECT_EQ(event.size(), expected.size());
}

// An event with one listener gains a second, before or after it in the calling order, and loses
// them again: the order holds throughout.
struct SoloCase {
    const char* name;
    int firstPriority;
    int secondPriority;
    std::vector<std::string> expected;
};

class EventSolo : public ::testing::TestWithParam<SoloCase> {};

TEST_P(EventSolo, SecondListenerKeepsTheOrder) {
    const SoloCase& c = GetParam();
    ofEvent<int> event;
    std::vector<std::string> trace;
    Tagged first{"first", &trace}, second{"second", &trace};
    ofAddListener(event, &first, &Tagged::onEvent, c.firstPriority);
    ofAddListener(event, &first, &Tagged::onEvent, c.firstPriority);  // once only
    EXPECT_EQ(event.size(), 1u);
    int arg = 0;
    event.notify(arg);
    EXPECT_EQ(trace, (std::vector<std::string>{"first"}));
    ofAddListener(event, &second, &Tagged::onEvent, c.secondPriority);
    ofAddListener(event, &first, &Tagged::onEvent, c.firstPriority);
    EXPECT_EQ(event.size(), 2u);
    trace.clear();
    event.notify(arg);
    EXPECT_EQ(trace, c.expected);
    // Back to one listener, then none, then one again.
    ofRemoveListener(event, &first, &Tagged::onEvent, 0);
    ofRemoveListener(event, &second, &Tagged::onEvent, 0);
    ofAddListener(event, &second, &Tagged::onEvent, 0);
    trace.clear();
    event.notify(arg);
    EXPECT_EQ(trace, (std::vector<std::string>{"second"}));
    ofRemoveListener(event, &first, &Tagged::onEvent, 0);  // not subscribed: changes nothing
    EXPECT_EQ(event.size(), 1u);
    ofRemoveListener(event, &second, &Tagged::onEvent, 0);
    trace.clear();
    event.notify(arg);
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(event.size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, EventSolo,
                         ::testing::Values(SoloCase{"second_after", 0, 100, {"first", "second"}},
                                           SoloCase{"second_before", 100, 0, {"second", "first"}},
                                           SoloCase{"same_priority", 0, 0, {"first", "second"}}),
                         [](const auto& p) { return std::string(p.param.name); });

// The only listener changes the event while it is being called: it may remove itself, subscribe another
// (which runs from the next notification on, after it) and raise the event again.
struct SoloMutator {
    ofEvent<int>* event;
    std::vector<std::string>* trace;
    Tagged* newcomer;
    int calls = 0;
    bool onEvent(int& arg) {
        trace->push_back("solo" + std::to_string(calls));
        if (calls++ > 0) return false;
        ofAddListener(*event, newcomer, &Tagged::onEvent, 0);
        event->notify(arg);  // the newcomer came after this notification began, not after the inner one
        ofRemoveListener(*event, this, &SoloMutator::onEvent, 0);
        return false;
    }
};

TEST(Event, OnlyListenerChangesTheEventWhileCalled) {
    ofEvent<int> event;
    std::vector<std::string> trace;
    Tagged newcomer{"newcomer", &trace};
    SoloMutator solo{&event, &trace, &newcomer};
    ofAddListener(event, &solo, &SoloMutator::onEvent, 0);
    int arg = 0;
    event.notify(arg);
    EXPECT_EQ(trace, (std::vector<std::string>{"solo0", "solo1", "newcomer"}));
    EXPECT_EQ(event.size(), 1u);
    trace.clear();
    event.notify(arg);
    EXPECT_EQ(trace, (std::vector<std::string>{"newcomer"}));
}

// The only listener removed by another's call, and one that ends the event.
TEST(Event, OnlyListenerRemovedOrEndingTheEvent) {
    ofEvent<int> event;
    std::vector<std::string> trace;
    Tagged stopper{"stopper", &trace, true};
    ofAddListener(event, &stopper, &Tagged::onEvent, 0);
    int arg = 0;
    EXPECT_TRUE(event.notify(arg));
    ofRemoveListener(event, &stopper, &Tagged::onEvent, 0);
    EXPECT_FALSE(event.notify(arg));
    EXPECT_EQ(trace, (std::vector<std::string>{"stopper"}));
}

// Unsubscriptions of many listeners in several orders (ascending, a panel's two groups the later first,
// descending): exactly the rest stay, in order.
class EventRemovalOrder : public ::testing::TestWithParam<const char*> {};

TEST_P(EventRemovalOrder, LeavesTheOthersInOrder) {
    const std::string order = GetParam();
    ofEvent<int> event;
    std::vector<std::string> trace;
    std::vector<Tagged> listeners;
    listeners.reserve(6000);
    for (int i = 0; i < 6000; ++i) listeners.push_back({std::to_string(i), &trace});
    for (int i = 0; i < 6000; ++i) ofAddListener(event, &listeners[i], &Tagged::onEvent, (i % 2) * 100);
    int arg = 0;
    event.notify(arg);
    std::vector<int> going;
    for (int i = 0; i < 6000; ++i)
        if (i % 5 != 0) going.push_back(i);
    if (order == "pairs_swapped")
        for (std::size_t k = 0; k + 1 < going.size(); k += 2) std::swap(going[k], going[k + 1]);
    if (order == "descending") std::reverse(going.begin(), going.end());
    for (int i : going) ofRemoveListener(event, &listeners[i], &Tagged::onEvent, 0);
    trace.clear();
    event.notify(arg);
    std::vector<std::string> expected;
    for (int prio = 0; prio < 2; ++prio)
        for (int i = 0; i < 6000; ++i)
            if (i % 2 == prio && i % 5 == 0) expected.push_back(std::to_string(i));
    EXPECT_EQ(trace, expected);
    EXPECT_EQ(event.size(), expected.size());
}

INSTANTIATE_TEST_SUITE_P(Orders, EventRemovalOrder, ::testing::Values("ascending", "pairs_swapped", "descending"));

TEST(Event, SubscribingFromOtherThreadsWhileNotifying) {
    ofEvent<int> event;
    constexpr int kThreads = 4;
    constexpr int kPerThread = 200;
    // Created at full size before any thread starts, so the addresses given to the event stay
    // valid. The plain int counters need no lock because the notifier thread alone runs the
    // listeners.
    std::vector<Counter> counters(kThreads * kPerThread);
    std::atomic<bool> done{false};
    std::thread notifier([&] {
        int arg = 0;
        while (!done.load()) event.notify(arg);
    });
    std::vector<std::thread> subscribers;
    for (int t = 0; t < kThreads; ++t) {
        subscribers.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) {
                Counter* c = &counters[t * kPerThread + i];
                ofAddListener(event, c, &Counter::onEvent, i % 3);
                // Odd entries are removed again, with the priority they were added with. That
                // leaves half of 4 * 200, so 400 listeners.
                if (i % 2) ofRemoveListener(event, c, &Counter::onEvent, i % 3);
            }
        });
    }
    // The subscribers finish first, so notifying overlaps with all their changes. The size is read
    // after the notifier has ended too.
    for (auto& s : subscribers) s.join();
    done = true;
    notifier.join();
    EXPECT_EQ(event.size(), static_cast<std::size_t>(kThreads * kPerThread / 2));
}

struct MouseProbe {
    std::vector<std::string>* trace;
    std::string tag;
    bool use = false;
    bool onPress(ofMouseEventArgs& a) {
        trace->push_back(tag + "@" + std::to_string(int(a.x)) + "," + std::to_string(int(a.y)));
        return use;
    }
};

TEST(CoreEvents, MousePressReachesControlsBeforeTheApplication) {
    std::vector<std::string> trace;
    MouseProbe app{&trace, "app"}, control{&trace, "control"};
    // The application subscribes first on purpose, so the control can come first in the trace by
    // priority alone.
    ofAddListener(ofEvents().mousePressed, &app, &MouseProbe::onPress, OF_EVENT_ORDER_APP);
    ofAddListener(ofEvents().mousePressed, &control, &MouseProbe::onPress, OF_EVENT_ORDER_BEFORE_APP);
    EXPECT_FALSE(ofNotifyMousePressed(12, 34));
    // The control now returns true, so the second press ends there and "app@5,6" is absent from
    // the trace.
    control.use = true;
    EXPECT_TRUE(ofNotifyMousePressed(5, 6));
    // The probes are local variables while the event outlives the test; left subscribed, they
    // would be called after their lifetime has ended.
    ofRemoveListener(ofEvents().mousePressed, &app, &MouseProbe::onPress, OF_EVENT_ORDER_APP);
    ofRemoveListener(ofEvents().mousePressed, &control, &MouseProbe::onPress, OF_EVENT_ORDER_BEFORE_APP);
    EXPECT_EQ(trace, (std::vector<std::string>{"control@12,34", "app@12,34", "control@5,6"}));
}

}  // namespace
