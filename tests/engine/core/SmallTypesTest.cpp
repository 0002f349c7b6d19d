// Handles, events and text formatting: the small types every component leans on.

#include "EngineFixture.h"

#include "engine/core/Format.h"

#include <gtest/gtest.h>

namespace th::test {
namespace {

// Doubled braces come out as literal ones, so "{{0}} {0}" gives "{0} Sheet". With three arguments
// the valid indexes are 0 to 2: "{3}", the non-number "{x}" and the unclosed "{" are copied
// through as they stand.
TEST(Format, IndexedPlaceholders) {
    struct Case {
        const char* pattern;
        std::string expected;
    };
    const Case cases[] = {
        {"[{0}] {1}", "[Sheet] bad row"},
        {"[{0}] {1}: {2}", "[Sheet] bad row: 7"},
        {"{1}{0}{1}", "bad rowSheetbad row"},
        {"{{0}} {0}", "{0} Sheet"},
        {"{3} {x} {", "{3} {x} {"},
    };
    for (auto& c : cases) EXPECT_EQ(Format(c.pattern, "Sheet", "bad row", 7), c.expected) << c.pattern;
}

class RefTest : public EngineTest {};

TEST_F(RefTest, AbsentWhenUnsetDestroyedOrOfAnotherType) {
    Ref<Probe> none;
    EXPECT_FALSE(none);
    EXPECT_EQ(none.Get(), nullptr);
    Probe* p = Spawn("P");
    Ref<Probe> ref(p);
    Ref<Behaviour> base = ref; // converts upward and shares the life record
    EXPECT_TRUE(ref);
    EXPECT_TRUE(base);
    EXPECT_TRUE(ref == base);
    Destroy(&p->gameObject());
    EXPECT_TRUE(ref) << "present until the end of the frame";
    // Destruction takes effect by the end of this frame. Both handles turn false together because
    // they share one life record.
    Step();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(base);
}

TEST_F(RefTest, UsingAnAbsentRefStopsWithAMessage) {
    Ref<Probe> none;
    EXPECT_DEATH((void)none->counter, "Ref<.*Probe> was used after its target was destroyed or never set");
}

struct Listener {
    std::vector<std::string>* out;
    // The cast drops the fraction, so 3.0f is recorded as "done 3". Both listeners write to one
    // vector, which therefore shows the order of the calls.
    void OnDone(float seconds) { out->push_back("done " + std::to_string(int(seconds))); }
};

TEST(EventTest, MemberListenersAreRemovedByTheSamePairAndChangesWaitForTheNextRaise) {
    std::vector<std::string> out;
    Event<float> completed;
    Listener a{&out}, b{&out};
    completed.Add(&a, &Listener::OnDone);
    completed.Add(&b, &Listener::OnDone);
    uint64_t token = completed.AddListener([&](float) {
        out.push_back("lambda");
        completed.Remove(&b, &Listener::OnDone); // takes effect next time
    });
    completed.Invoke(3);
    EXPECT_EQ(out, (std::vector<std::string>{"done 3", "done 3", "lambda"}));
    out.clear();
    completed.RemoveListener(token);
    // Both removals count by now: b went by its object and method, the lambda by its token, so a
    // alone answers.
    completed.Invoke(4);
    EXPECT_EQ(out, (std::vector<std::string>{"done 4"}));
}

} // namespace
} // namespace th::test
