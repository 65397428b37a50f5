// Tests of parameters: change events on every assignment, shared values, and assignment during an event.
#include <gtest/gtest.h>

#include <vector>

#include "ofParameter.h"

namespace {

// Records every value the change event delivers; may assign again from inside the event.
struct Watcher {
    ofParameter<int>* param;
    std::vector<int> seen;
    int reassign = -1;  // when not -1, assigned to the parameter from inside the event
    // The value is recorded before the nested assignment, so seen holds what raised the event.
    // With reassign set, every call assigns again; if that raised the event too, the calls would
    // never end.
    void changed(int& v) {
        seen.push_back(v);
        if (reassign != -1) *param = reassign;
    }
};

struct AssignCase {
    const char* name;
    std::vector<int> assignments;
    int reassign;
    std::vector<int> expectedSeen;
    int expectedValue;
};

class ParameterAssignment : public ::testing::TestWithParam<AssignCase> {};

// In the last case, assigning 5 records 5 and the listener stores 6. Assigning 6 then equals the
// stored value but must still raise, which gives {5, 6} and a final value of 6.
TEST_P(ParameterAssignment, RaisesOncePerOutsideAssignment) {
    const AssignCase& c = GetParam();
    ofParameter<int> p("History Size", 256, 4, 4096);
    Watcher w{&p, {}, c.reassign};
    // Subscribing comes after construction, so the initial 256 is not among the values seen.
    p.addListener(&w, &Watcher::changed, 200);
    for (int v : c.assignments) p = v;
    EXPECT_EQ(w.seen, c.expectedSeen);
    EXPECT_EQ(p.get(), c.expectedValue);
}

INSTANTIATE_TEST_SUITE_P(Cases, ParameterAssignment,
                         ::testing::Values(AssignCase{"new_value", {1000}, -1, {1000}, 1000},
                                           AssignCase{"equal_value_still_raises", {256, 256}, -1, {256, 256}, 256},
                                           AssignCase{
                                               "nested_assignment_is_stored_silently", {1000}, 1000, {1000}, 1000},
                                           AssignCase{"nested_different_value_stored_silently", {1000}, 7, {1000}, 7},
                                           AssignCase{"each_outside_assignment_raises", {5, 6}, 6, {5, 6}, 6}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(Parameter, SetRaisesTheEventAndKeepsNameAndRange) {
    ofParameter<int> p;
    Watcher w{&p, {}};
    // The listener joins while the parameter is still default-constructed, so the single 256 it
    // sees must come from set, which delivers value, name and range in one call.
    p.addListener(&w, &Watcher::changed, 200);
    p.set("History Size", 256, 4, 4096);
    EXPECT_EQ(w.seen, std::vector<int>{256});
    EXPECT_EQ(p.getName(), "History Size");
    EXPECT_EQ(p.getMin(), 4);
    EXPECT_EQ(p.getMax(), 4096);
}

TEST(Parameter, CopiesShareOneValueAndEvent) {
    ofParameter<int> a(3);
    ofParameter<int> b = a;
    Watcher w{&a, {}};
    a.addListener(&w, &Watcher::changed);
    // The assignment goes through b while the listener was added through a, so both checks hold
    // only if the copy shares value and event.
    b = 9;
    EXPECT_EQ(a.get(), 9);
    EXPECT_EQ(w.seen, std::vector<int>{9});
}

TEST(Parameter, RemovedListenerHearsNothing) {
    ofParameter<bool> p(false);
    struct B {
        int n = 0;
        void changed(bool&) { ++n; }
    } b;
    p.addListener(&b, &B::changed, 0);
    p = true;
    p.removeListener(&b, &B::changed, 0);
    // This assignment must still store false while the count stays at 1: removing the listener
    // silences the event for it, not the parameter.
    p = false;
    EXPECT_EQ(b.n, 1);
    EXPECT_FALSE(p.get());
}

}  // namespace
