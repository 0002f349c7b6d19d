// Which behaviours a phase of the frame calls, and in what order, while behaviours are enabled,
// disabled, activated, deactivated, re-parented, created and destroyed during it. Each case
// starts probes A, B, C (created in that order, one frame run), acts from inside A's or C's
// Update, and compares the Update and LateUpdate calls of the next two frames.

#include "EngineFixture.h"

#include <gmock/gmock.h>

namespace th::test {
namespace {

using Lines = std::vector<std::string>;

struct PhaseCase {
    const char* name;
    // Runs once after A, B, C have started and before the two traced frames.
    std::function<void(EngineTest&, Probe& a, Probe& b, Probe& c)> arrange;
    Lines expected;
};

class FramePhases : public EngineTest, public ::testing::WithParamInterface<PhaseCase> {};

Lines Calls(const Lines& trace) {
    Lines out;
    for (auto& line : trace)
        if (line.find(".Update") != std::string::npos || line.find(".LateUpdate") != std::string::npos ||
            line.find(".Start") != std::string::npos || line.find(".OnDestroy") != std::string::npos ||
            line.starts_with("--"))
            out.push_back(line);
    return out;
}

TEST_P(FramePhases, CallWhatIsRunnableInCreationOrder) {
    Probe* a = Spawn("A");
    Probe* b = Spawn("B");
    Probe* c = Spawn("C");
    Step();
    GetParam().arrange(*this, *a, *b, *c);
    TakeTrace();
    Step();
    Trace().push_back("--");
    Step();
    EXPECT_EQ(Calls(TakeTrace()), GetParam().expected);
}

// Replaces the hook with one that runs once, on the first traced frame.
void Once(const std::string& label, const std::string& event, std::function<void()> act) {
    Hooks()[label][event] = [label, event, act](Probe&) {
        Hooks()[label].erase(event);
        act();
    };
}

const PhaseCase kCases[] = {
    {"NothingChanges",
     [](EngineTest&, Probe&, Probe&, Probe&) {},
     {"A.Update", "B.Update", "C.Update", "A.LateUpdate", "B.LateUpdate", "C.LateUpdate", "--", "A.Update",
      "B.Update", "C.Update", "A.LateUpdate", "B.LateUpdate", "C.LateUpdate"}},

    {"DisabledLaterInThePhaseIsNotCalledInIt",
     [](EngineTest&, Probe&, Probe&, Probe& c) { Once("A", "Update", [&c] { c.SetEnabled(false); }); },
     {"A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate", "--", "A.Update", "B.Update", "A.LateUpdate",
      "B.LateUpdate"}},

    {"EnabledLaterInThePhaseIsCalledInIt",
     [](EngineTest&, Probe&, Probe&, Probe& c) {
         c.SetEnabled(false);
         Once("A", "Update", [&c] { c.SetEnabled(true); });
     },
     {"A.Update", "B.Update", "C.Update", "A.LateUpdate", "B.LateUpdate", "C.LateUpdate", "--", "A.Update",
      "B.Update", "C.Update", "A.LateUpdate", "B.LateUpdate", "C.LateUpdate"}},

    {"EnabledEarlierInThePhaseWaitsAndKeepsItsPlace",
     [](EngineTest&, Probe& a, Probe&, Probe&) {
         a.SetEnabled(false);
         Once("C", "Update", [&a] { a.SetEnabled(true); });
     },
     {"B.Update", "C.Update", "A.LateUpdate", "B.LateUpdate", "C.LateUpdate", "--", "A.Update", "B.Update",
      "C.Update", "A.LateUpdate", "B.LateUpdate", "C.LateUpdate"}},

    {"MostEnabledEarlierInThePhaseWaitAndKeepTheirPlaces",
     [](EngineTest&, Probe& a, Probe& b, Probe&) {
         a.SetEnabled(false);
         b.SetEnabled(false);
         Once("C", "Update", [&a, &b] {
             b.SetEnabled(true);
             a.SetEnabled(true);
         });
     },
     {"C.Update", "A.LateUpdate", "B.LateUpdate", "C.LateUpdate", "--", "A.Update", "B.Update", "C.Update",
      "A.LateUpdate", "B.LateUpdate", "C.LateUpdate"}},

    {"DisabledAndEnabledAgainInThePhaseIsCalledOnce",
     [](EngineTest&, Probe&, Probe&, Probe& c) {
         Once("A", "Update", [&c] {
             c.SetEnabled(false);
             c.SetEnabled(true);
         });
     },
     {"A.Update", "B.Update", "C.Update", "A.LateUpdate", "B.LateUpdate", "C.LateUpdate", "--", "A.Update",
      "B.Update", "C.Update", "A.LateUpdate", "B.LateUpdate", "C.LateUpdate"}},

    {"DisablingItselfInUpdateSkipsItsLateUpdate",
     [](EngineTest&, Probe&, Probe& b, Probe&) { Once("B", "Update", [&b] { b.SetEnabled(false); }); },
     {"A.Update", "B.Update", "C.Update", "A.LateUpdate", "C.LateUpdate", "--", "A.Update", "C.Update",
      "A.LateUpdate", "C.LateUpdate"}},

    {"DeactivatedLaterInThePhaseIsNotCalledInIt",
     [](EngineTest&, Probe&, Probe&, Probe& c) {
         Once("A", "Update", [&c] { c.gameObject().SetActive(false); });
     },
     {"A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate", "--", "A.Update", "B.Update", "A.LateUpdate",
      "B.LateUpdate"}},

    {"ActivatedLaterInThePhaseIsCalledInIt",
     [](EngineTest&, Probe&, Probe&, Probe& c) {
         c.gameObject().SetActive(false);
         Once("A", "Update", [&c] { c.gameObject().SetActive(true); });
     },
     {"A.Update", "B.Update", "C.Update", "A.LateUpdate", "B.LateUpdate", "C.LateUpdate", "--", "A.Update",
      "B.Update", "C.Update", "A.LateUpdate", "B.LateUpdate", "C.LateUpdate"}},

    {"DestroyedInThePhaseIsNotCalledAgain",
     [](EngineTest&, Probe&, Probe& b, Probe&) { Once("A", "Update", [&b] { Destroy(&b.gameObject()); }); },
     {"A.Update", "C.Update", "A.LateUpdate", "C.LateUpdate", "B.OnDestroy", "--", "A.Update", "C.Update",
      "A.LateUpdate", "C.LateUpdate"}},

    {"CreatedInThePhaseStartsNextFrame",
     [](EngineTest& t, Probe&, Probe&, Probe&) { Once("B", "Update", [&t] { t.Spawn("D"); }); },
     {"A.Update", "B.Update", "C.Update", "A.LateUpdate", "B.LateUpdate", "C.LateUpdate", "--", "D.Start",
      "A.Update", "B.Update", "C.Update", "D.Update", "A.LateUpdate", "B.LateUpdate", "C.LateUpdate",
      "D.LateUpdate"}},

    // C moves under an inactive object made after it; it leaves the phases, and comes back
    // in its old place when moved out again.
    {"ReparentedUnderAnInactiveParentLeavesThePhase",
     [](EngineTest& t, Probe&, Probe&, Probe& c) {
         GameObject* shelf = t.engine->CreateObject("Shelf");
         shelf->SetActive(false);
         Once("A", "Update", [&c, shelf] { c.transform().SetParent(&shelf->transform()); });
         Once("A", "LateUpdate", [&c] { c.transform().SetParent(nullptr); });
     },
     {"A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate", "C.LateUpdate", "--", "A.Update", "B.Update",
      "C.Update", "A.LateUpdate", "B.LateUpdate", "C.LateUpdate"}},

    // Deactivating B's parent takes B out; activating it again in the same phase, while the
    // walk is before B, brings B back in.
    {"ParentDeactivatedAndActivatedAgainBeforeItsChildIsReached",
     [](EngineTest& t, Probe&, Probe& b, Probe&) {
         GameObject* holder = t.engine->CreateObject("Holder");
         b.transform().SetParent(&holder->transform());
         Once("A", "Update", [holder] {
             holder->SetActive(false);
             holder->SetActive(true);
         });
     },
     {"A.Update", "B.Update", "C.Update", "A.LateUpdate", "B.LateUpdate", "C.LateUpdate", "--", "A.Update",
      "B.Update", "C.Update", "A.LateUpdate", "B.LateUpdate", "C.LateUpdate"}},
};

INSTANTIATE_TEST_SUITE_P(Lists, FramePhases, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PhaseCase>& info) { return info.param.name; });

// A type that overrides only LateUpdate is called there, in its place among the others, and
// in no other phase.
class LateOnly : public Behaviour {
public:
    void LateUpdate() override { Trace().push_back(gameObject().name() + ".late"); }
};

class UpdateInBase : public LateOnly {};

class KeepsUpdatePrivate : public Behaviour {
    void Update() override {}
};

TEST(FrameCallbacks, FollowWhatTheTypeOverrides) {
    EXPECT_EQ(FrameCallbacksOf<Behaviour>(), 0);
    EXPECT_EQ(FrameCallbacksOf<LateOnly>(), kLateUpdateCallback);
    EXPECT_EQ(FrameCallbacksOf<UpdateInBase>(), kLateUpdateCallback);
    EXPECT_EQ(FrameCallbacksOf<KeepsUpdatePrivate>(), kUpdateCallback);
    EXPECT_EQ(FrameCallbacksOf<Probe>(), kAllFrameCallbacks);
}

TEST_F(EngineTest, AnOverrideIsCalledInItsPlaceInCreationOrder) {
    Spawn("A");
    engine->CreateObject("L")->AddComponent<LateOnly>();
    Spawn("B");
    Step();
    TakeTrace();
    Step();
    EXPECT_THAT(TakeTrace(), ::testing::ElementsAre("A.FixedUpdate", "B.FixedUpdate", "A.Update", "B.Update",
                                                    "A.LateUpdate", "L.late", "B.LateUpdate"));
}

// The cached active state follows changes above the object, not only on it.
TEST_F(EngineTest, ActiveInHierarchyFollowsAncestorsAndReparenting) {
    GameObject* top = engine->CreateObject("Top");
    GameObject* middle = engine->CreateObject("Middle", &top->transform());
    GameObject* leaf = engine->CreateObject("Leaf", &middle->transform());
    GameObject* other = engine->CreateObject("Other");
    EXPECT_TRUE(leaf->activeInHierarchy());
    top->SetActive(false);
    EXPECT_FALSE(leaf->activeInHierarchy());
    leaf->transform().SetParent(&other->transform());
    EXPECT_TRUE(leaf->activeInHierarchy());
    other->SetActive(false);
    EXPECT_FALSE(leaf->activeInHierarchy());
    top->SetActive(true);
    leaf->transform().SetParent(&middle->transform());
    EXPECT_TRUE(leaf->activeInHierarchy());
}

} // namespace
} // namespace th::test
