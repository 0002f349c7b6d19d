// One case per engine habit the game relies on: each builds a small scene, runs frames and
// compares the trace of callbacks (or a few observed values) with what must happen.

#include "EngineFixture.h"

#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/core/Time.h"

#include <gmock/gmock.h>

#include <chrono>
#include <thread>

namespace th::test {
namespace {

using ::testing::ElementsAre;
using Lines = std::vector<std::string>;

// run drives the engine through the fixture and returns what it saw; the order of those lines is
// part of the rule under test.
struct HabitCase {
    const char* name;
    std::function<Lines(EngineTest&)> run;
    Lines expected;
};

class EngineHabits : public EngineTest, public ::testing::WithParamInterface<HabitCase> {};

TEST_P(EngineHabits, Holds) {
    const HabitCase& c = GetParam();
    // The lists must match line for line, so a callback that comes twice or too early fails the
    // case as surely as one that is missing.
    EXPECT_EQ(c.run(*this), c.expected);
}

// A probe that records only the events named.
Lines Only(const Lines& trace, const std::vector<std::string>& events) {
    // Keeps the trace's order, whatever the order of events. A line matches when it ends in the
    // event with a dot just before it, so asking for "Update" takes "P.Update" but not
    // "P.FixedUpdate" or "P.LateUpdate".
    Lines out;
    for (auto& line : trace)
        for (auto& e : events)
            if (line.size() > e.size() && line.compare(line.size() - e.size(), e.size(), e) == 0 &&
                line[line.size() - e.size() - 1] == '.')
                out.push_back(line);
    return out;
}

// A running scene "S" of one probe, an empty scene "Next" to switch to and a resource of one
// probe, both named as given.
void StartOneProbeScene(EngineTest& t, const std::string& object, const std::string& resource) {
    // The names are pasted into the JSON as they are, so they must not contain quotes or
    // backslashes.
    t.WriteScene("S", R"({"objects": [{"name": ")" + object + R"(", "components": [{"type": "Probe"}]}]})");
    t.WriteScene("Next", R"({"objects": []})");
    t.WriteResource(resource, R"({"name": ")" + resource + R"(", "components": [{"type": "Probe"}]})");
    t.engine->OpenScene("S");
    // The step lets the probe start, and taking the trace drops its wake and start lines. A case
    // that counts callbacks must allow for that.
    t.Step();
    t.TakeTrace();
}

// Two probes on A and one on B let a trace show both the order of components within an object and
// the order of objects.
const char* kTwoObjects = R"({"objects": [
    {"name": "A", "components": [{"type": "Probe", "label": "a1"}, {"type": "Probe", "label": "a2"}]},
    {"name": "B", "components": [{"type": "Probe", "label": "b1"}]}
]})";

const HabitCase kCases[] = {
    {"LoadWakesEveryComponentPairedBeforeAnyStart",
     [](EngineTest& t) {
         t.WriteScene("S", kTwoObjects);
         t.engine->OpenScene("S");
         // OpenScene wakes the probes and the step starts them. Each Awake is followed at once by
         // the same component's OnEnable, and all three pairs come before a1.Start.
         t.Step();
         return Only(t.TakeTrace(), {"Awake", "OnEnable", "Start"});
     },
     {"a1.Awake", "a1.OnEnable", "a2.Awake", "a2.OnEnable", "b1.Awake", "b1.OnEnable", "a1.Start", "a2.Start",
      "b1.Start"}},

    {"AwakeWaitsForAnInactiveObjectAndRunsForADisabledComponent",
     [](EngineTest& t) {
         t.WriteScene("S", R"({"objects": [
             {"name": "Off", "active": false, "components": [{"type": "Probe"}]},
             {"name": "Disabled", "components": [{"type": "Probe", "enabled": false}]}]})");
         t.engine->OpenScene("S");
         // Disabled gets Awake alone, without OnEnable or Start, while Off gets nothing at all.
         // The second frame shows that Start is held back and not merely a frame late.
         t.Step(2);
         Lines out = Only(t.TakeTrace(), {"Awake", "OnEnable", "Start"});
         out.push_back("--activate--");
         t.engine->activeScene().Find("Off")->SetActive(true);
         t.Step();
         for (auto& l : Only(t.TakeTrace(), {"Awake", "OnEnable", "Start"}))
             out.push_back(l);
         return out;
     },
     {"Disabled.Awake", "--activate--", "Off.Awake", "Off.OnEnable", "Off.Start"}},

    {"StartRunsOnceBeforeTheFirstFixedUpdateAndUpdate",
     [](EngineTest& t) {
         t.Spawn("P");
         // A frame of 0.02 s holds exactly one fixed step, so each of the two frames shows one
         // FixedUpdate ahead of its Update.
         t.Step(2, 0.02);
         return Only(t.TakeTrace(), {"Start", "FixedUpdate", "Update"});
     },
     {"P.Start", "P.FixedUpdate", "P.Update", "P.FixedUpdate", "P.Update"}},

    {"InstantiateWakesTheCopyInsideTheCallAndStartsItNextFrame",
     [](EngineTest& t) {
         t.WriteResource("Copy", R"({"name": "Copy", "components": [{"type": "Probe"}]})");
         Probe* spawner = t.Spawn("Spawner");
         t.Step();
         // The hook runs after "Spawner.Update" is recorded. "Spawner.after" then marks the return
         // from Instantiate: the copy's Awake and OnEnable stand before it, its Start only in the
         // following frame. The hook removes itself so that the second frame makes no second copy.
         Hooks()["Spawner"]["Update"] = [](Probe& p) {
             Instantiate(Resources::Load("Copy"));
             p.Record("after");
             Hooks()["Spawner"].erase("Update");
         };
         t.TakeTrace();
         t.Step(2);
         (void)spawner;
         return Only(t.TakeTrace(), {"Awake", "OnEnable", "after", "Start", "Update"});
     },
     {"Spawner.Update", "Copy.Awake", "Copy.OnEnable", "Spawner.after", "Copy.Start", "Spawner.Update",
      "Copy.Update"}},

    {"TeardownSendsEveryOnDisableBeforeAnyOnDestroy",
     [](EngineTest& t) {
         t.WriteScene("S", kTwoObjects);
         t.WriteScene("Empty", R"({"objects": []})");
         t.engine->OpenScene("S");
         t.Step();
         t.TakeTrace();
         // The load is only requested here; the step carries it out. The OnDisable lines of all
         // three probes come first, across both objects, and only then the OnDestroy lines, in the
         // same order.
         t.engine->LoadScene("Empty");
         t.Step();
         return Only(t.TakeTrace(), {"OnDisable", "OnDestroy"});
     },
     {"a1.OnDisable", "a2.OnDisable", "b1.OnDisable", "a1.OnDestroy", "a2.OnDestroy", "b1.OnDestroy"}},

    {"FramePhasesRunInOrder",
     [](EngineTest& t) {
         Probe* p = t.Spawn("P");
         t.TakeTrace();
         // The probe is passed as an argument and not captured: a coroutine copies its parameters
         // into its own frame, but captures stay in the lambda object, a temporary gone before the
         // routine resumes. The other routines here are written the same way.
         p->StartRoutine([](Probe* self) -> Routine {
             co_await WaitForNextFrame{};
             self->Record("routine");
         }(p));
         // A delay of zero does not call Ping on the spot. It runs within the frame, after the
         // routines and before LateUpdate.
         p->Invoke(&Probe::Ping, 0.0f);
         t.Step(1, 0.02);
         return t.TakeTrace();
     },
     {"P.Start", "P.FixedUpdate", "P.Update", "P.routine", "P.Ping", "P.LateUpdate"}},

    {"FixedStepsCatchUpWithGameTimeAndAreCapped",
     [](EngineTest& t) {
         Probe* p = t.Spawn("P");
         // The count is never reset, so the expected lines are running totals: 2, then 2 + 3 = 5,
         // then 5 + 16 = 21.
         int fixed = 0;
         Hooks()["P"]["FixedUpdate"] = [&fixed](Probe&) { ++fixed; };
         Lines out;
         t.Step(1, 0.05); // 2 steps, 0.01 carried
         out.push_back(std::to_string(fixed));
         t.Step(1, 0.05); // 0.06: 3 steps
         out.push_back(std::to_string(fixed));
         t.Step(1, 5.0); // clamped to 0.3333: 16 steps, not 250
         out.push_back(std::to_string(fixed));
         (void)p;
         return out;
     },
     {"2", "5", "21"}},

    {"DeltaIsScaledRealTimeAndTheFixedStepInsideFixedUpdate",
     [](EngineTest& t) {
         Lines out;
         t.Spawn("P");
         Hooks()["P"]["Update"] = [&out](Probe&) { out.push_back("update " + std::to_string(Time::DeltaTime())); };
         Hooks()["P"]["FixedUpdate"] = [&out](Probe&) {
             out.push_back("fixed " + std::to_string(Time::DeltaTime()));
         };
         // The 0.04 s frame becomes 0.02 s of game time, which is also one fixed step. That is why
         // a FixedUpdate runs at all and why both lines show the same number; the fixed one comes
         // first.
         Time::SetTimeScale(0.5f);
         t.Step(1, 0.04);
         return out;
     },
     {"fixed 0.020000", "update 0.020000"}},

    {"TimeScaleZeroFreezesGameTimeButNotUpdateOrConditions",
     [](EngineTest& t) {
         Probe* p = t.Spawn("P");
         bool flag = false;
         p->StartRoutine([](Probe* self) -> Routine {
             co_await WaitForSeconds{0.1f};
             self->Record("timed");
         }(p));
         // The flag goes in by pointer, so the condition reads its current value each time it is
         // checked.
         p->StartRoutine([](Probe* self, bool* f) -> Routine {
             co_await WaitUntil{[f] { return *f; }};
             self->Record("until");
         }(p, &flag));
         p->Invoke(&Probe::Ping, 0.1f);
         t.Step(); // start
         t.TakeTrace();
         Time::SetTimeScale(0);
         // Over 30 frames without game time, the timed wait and the delayed Ping come no nearer
         // and no fixed step is due.
         t.Step(30);
         // The condition is looked at again in the next frame even though time stands still, so
         // "P.until" is the one event left in the trace.
         flag = true;
         t.Step();
         Lines out = Only(t.TakeTrace(), {"timed", "until", "Ping", "FixedUpdate"});
         out.push_back(Time::DeltaTime() == 0 ? "delta 0" : "delta not 0");
         return out;
     },
     {"P.until", "delta 0"}},

    {"UpdateStillRunsAtTimeScaleZero",
     [](EngineTest& t) {
         t.Spawn("P");
         Time::SetTimeScale(0);
         // Update and LateUpdate go on in pairs, one pair a frame, so code in them must cope with
         // a delta of zero.
         t.Step(3);
         return Only(t.TakeTrace(), {"Update", "LateUpdate"});
     },
     {"P.Update", "P.LateUpdate", "P.Update", "P.LateUpdate", "P.Update", "P.LateUpdate"}},

    {"TimeWaitResumesOnTheFirstFrameWithEnoughGameTime",
     [](EngineTest& t) {
         Probe* p = t.Spawn("P");
         Lines out;
         p->StartRoutine([](Lines* o) -> Routine {
             co_await WaitForSeconds{1.0f};
             o->push_back("resumed at frame " + std::to_string(Time::FrameCount()));
         }(&out));
         // Four frames of 0.25 s add up to exactly 1 s, and reaching the time is enough to resume.
         // The fifth frame would show a second resume if there were one.
         t.Step(5, 0.25);
         return out;
     },
     {"resumed at frame 4"}},

    {"StartingARoutineRunsItToItsFirstWaitAndAnyWaitResumesLater",
     [](EngineTest& t) {
         Probe* p = t.Spawn("P");
         Lines out;
         // The body runs inside StartRoutine, so "body 0" is written before "returned".
         p->StartRoutine([](Lines* o) -> Routine {
             o->push_back("body " + std::to_string(Time::FrameCount()));
             // A wait of zero seconds still gives way until the next frame, frame 1.
             co_await WaitForSeconds{0};
             o->push_back("after zero wait " + std::to_string(Time::FrameCount()));
             // A condition that already holds does not let the routine run straight on either; it
             // resumes in frame 2.
             co_await WaitUntil{[] { return true; }};
             o->push_back("after true condition " + std::to_string(Time::FrameCount()));
         }(&out));
         out.push_back("returned");
         t.Step(3);
         return out;
     },
     {"body 0", "returned", "after zero wait 1", "after true condition 2"}},

    {"ARoutineWaitsForABackgroundTaskWhileFramesRun",
     [](EngineTest& t) {
         Probe* p = t.Spawn("P");
         // Atomic because the worker reads it while the test's thread writes it. The worker holds
         // it by reference, so it has to live until the task is done.
         std::atomic<bool> release{false};
         Lines out;
         auto task = RunInBackground([&release] {
             while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
             return 42;
         });
         p->StartRoutine([](Lines* o, std::shared_ptr<Task<int>> work) -> Routine {
             co_await work;
             o->push_back("result " + std::to_string(work->Result()));
         }(&out, task));
         // The worker cannot finish before release is set, so these five frames prove that
         // awaiting a task does not block the engine.
         t.Step(5);
         out.push_back("5 frames ran");
         release = true;
         // Waits for the task itself and not for a fixed time, so that the single step below is
         // sure to find the result ready.
         while (!task->IsDone())
             std::this_thread::sleep_for(std::chrono::milliseconds(1));
         t.Step();
         return out;
     },
     {"5 frames ran", "result 42"}},

    {"DisablingKeepsRoutinesDeactivatingAndStoppingEndThem",
     [](EngineTest& t) {
         Lines out;
         // The name is taken by value so that each routine keeps its own copy. The wait comes
         // before the first line, so starting a ticker writes nothing.
         auto ticker = [](Lines* o, std::string name) -> Routine {
             for (;;) {
                 co_await WaitForNextFrame{};
                 o->push_back(name);
             }
         };
         Probe* disabled = t.Spawn("Disabled");
         Probe* deactivated = t.Spawn("Deactivated");
         Probe* stopped = t.Spawn("Stopped");
         disabled->StartRoutine(ticker(&out, "disabled"));
         deactivated->StartRoutine(ticker(&out, "deactivated"));
         stopped->StartRoutine(ticker(&out, "stopped"));
         // Three ways to interrupt a routine: disabling the component leaves it running, while
         // deactivating the object or stopping the routines ends it. Hence three lines in three
         // frames, all from the disabled one.
         disabled->SetEnabled(false);
         deactivated->gameObject().SetActive(false);
         stopped->StopAllRoutines();
         t.Step(2);
         deactivated->gameObject().SetActive(true); // routines do not come back
         t.Step();
         return out;
     },
     {"disabled", "disabled", "disabled"}},

    {"DestroyingTheOwnerEndsItsRoutinesAndDelayedCalls",
     [](EngineTest& t) {
         Lines out;
         Probe* p = t.Spawn("P");
         // Destroy takes effect only at the end of the frame, so the routine still ticks once in
         // frame 1. After that neither it nor the pending Ping has an owner to run on.
         p->StartRoutine([](Lines* o) -> Routine {
             for (;;) {
                 co_await WaitForNextFrame{};
                 o->push_back("tick " + std::to_string(Time::FrameCount()));
             }
         }(&out));
         p->Invoke(&Probe::Ping, 0.1f);
         Destroy(&p->gameObject()); // gone at the end of frame 1
         t.Step(10);
         for (auto& l : Only(t.TakeTrace(), {"Ping"}))
             out.push_back(l);
         return out;
     },
     {"tick 1"}},

    {"StartingARoutineOnAnInactiveObjectWarnsAndRunsNothing",
     [](EngineTest& t) {
         Probe* p = t.Spawn("P");
         p->gameObject().SetActive(false);
         Lines out;
         LogCapture log;
         // The handle that comes back is already done although the body never ran, so code that
         // waits on it is not left hanging.
         RoutineHandle h = p->StartRoutine([](Lines* o) -> Routine {
             o->push_back("ran");
             co_return;
         }(&out));
         out.push_back(h.IsDone() ? "done" : "pending");
         out.push_back(std::to_string(log.Count(LogLevel::Warning)) + " warning");
         return out;
     },
     {"done", "1 warning"}},

    {"DelayedCallsRunOnGameTimeAndCanBeCancelled",
     [](EngineTest& t) {
         Probe* p = t.Spawn("P");
         Lines out;
         Hooks()["P"]["Ping"] = [&out](Probe&) { out.push_back("ping " + std::to_string(Time::FrameCount())); };
         p->Invoke(&Probe::Ping, 0.5f);
         // Only one ping is expected from ten frames, so Invoke calls once and does not repeat.
         t.Step(10, 0.1); // due at frame 5
         p->Invoke(&Probe::Ping, 0.1f);
         out.push_back(p->IsInvoking(&Probe::Ping) ? "pending" : "idle");
         // Cancels before the call is due. The 0.3 s that follow go past its 0.1 s delay without
         // another ping, and IsInvoking without a method then finds nothing pending.
         p->CancelInvoke(&Probe::Ping);
         t.Step(3, 0.1);
         out.push_back(p->IsInvoking() ? "pending" : "idle");
         return out;
     },
     {"ping 5", "pending", "idle"}},

    {"DestroyedObjectIsPresentUntilTheEndOfTheFrameWithoutMoreUpdates",
     [](EngineTest& t) {
         Probe* victim = t.Spawn("Victim");
         t.Spawn("Child", &victim->gameObject().transform());
         t.Spawn("Watcher");
         Ref<GameObject> ref(&victim->gameObject());
         // A Ref to the child's component, kept to show that destroying a parent also clears
         // references into its children.
         Ref<Probe> childRef(victim->gameObject().transform().GetChild(0)->gameObject().GetComponent<Probe>());
         t.Step();
         t.TakeTrace();
         // Watcher was spawned last, so in frame 2 Victim and Child have had their Update when
         // this runs. Neither gets a LateUpdate in that frame.
         Hooks()["Watcher"]["Update"] = [&](Probe&) {
             if (Time::FrameCount() == 2) Destroy(ref.Get());
         };
         // The Ref still reads present in the LateUpdate of the frame that called Destroy. The
         // OnDestroy lines follow, parent before child, and the next frame sees it absent.
         Hooks()["Watcher"]["LateUpdate"] = [&](Probe& w) { w.Record(ref ? "sees present" : "sees absent"); };
         t.Step(2);
         Lines out = Only(t.TakeTrace(), {"Update", "LateUpdate", "sees present", "sees absent", "OnDestroy"});
         out.push_back(childRef ? "child present" : "child absent");
         return out;
     },
     {"Victim.Update", "Child.Update", "Watcher.Update", "Watcher.LateUpdate", "Watcher.sees present",
      "Victim.OnDestroy", "Child.OnDestroy", "Watcher.Update", "Watcher.LateUpdate", "Watcher.sees absent",
      "child absent"}},

    {"DestroyWithDelayWaitsForGameTime",
     [](EngineTest& t) {
         Probe* p = t.Spawn("P");
         Ref<GameObject> ref(&p->gameObject());
         Destroy(&p->gameObject(), 0.5f);
         Lines out;
         // Four frames make 0.4 s, short of the 0.5 s delay. The fifth reaches it, and the object
         // is gone when that step returns.
         t.Step(4, 0.1);
         out.push_back(ref ? "present" : "absent");
         t.Step(1, 0.1);
         out.push_back(ref ? "present" : "absent");
         return out;
     },
     {"present", "absent"}},

    {"ASurvivorsTimedDestroyOutlivesASceneSwitch",
     [](EngineTest& t) {
         t.WriteScene("S", R"({"objects": [
             {"name": "Hub", "components": [{"type": "Single"}],
              "children": [{"name": "Child", "components": [{"type": "Probe"}]}]},
             {"name": "Local", "components": [{"type": "Probe"}]}]})");
         t.WriteScene("Next", R"({"objects": []})");
         t.engine->OpenScene("S");
         Ref<GameObject> child(&Single::Instance->transform().GetChild(0)->gameObject());
         Ref<GameObject> local(t.engine->activeScene().Find("Local"));
         // The child belongs to the surviving hub, so its timer must live through the switch. The
         // frame that switches counts too: 0.1 s, then 0.3 s, then the last 0.1 s make the 0.5 s.
         Destroy(child.Get(), 0.5f);
         Destroy(local.Get(), 0.5f); // goes with its scene before it is due
         t.engine->LoadScene("Next");
         t.Step(1, 0.1);
         Lines out = Only(t.TakeTrace(), {"OnDestroy"});
         out.push_back("--switched--");
         // Local's own timer was still pending when its scene went. The later trace holds only
         // "Child.OnDestroy", so that timer brings no second call.
         t.Step(3, 0.1);
         out.push_back(child ? "child present at 0.4 s" : "child absent at 0.4 s");
         t.Step(1, 0.1);
         for (auto& l : Only(t.TakeTrace(), {"OnDestroy"}))
             out.push_back(l);
         out.push_back(child ? "child present at 0.5 s" : "child absent at 0.5 s");
         out.push_back(Single::Instance ? "hub present" : "hub absent");
         return out;
     },
     {"Local.OnDestroy", "--switched--", "child present at 0.4 s", "Child.OnDestroy", "child absent at 0.5 s",
      "hub present"}},

    {"ObjectsMadeWhileTheOldSceneGoesGoWithIt",
     [](EngineTest& t) {
         t.WriteScene("S", R"({"objects": [{"name": "A", "components": [{"type": "Probe"}]},
                                           {"name": "B", "components": [{"type": "Probe"}]}]})");
         t.WriteScene("Next", R"({"objects": [{"name": "New", "components": [{"type": "Probe"}]}]})");
         t.WriteResource("LateRoot", R"({"name": "LateRoot", "components": [{"type": "Probe"}]})");
         t.engine->OpenScene("S");
         t.Step();
         t.TakeTrace();
         std::vector<Ref<GameObject>> late;
         // LateRoot is made halfway through the OnDisable pass and wakes inside the call, but does
         // not join that pass. It goes in a further round of OnDisable and OnDestroy, before New
         // wakes, and never starts.
         Hooks()["A"]["OnDisable"] = [&late](Probe&) {
             late.emplace_back(Instantiate(Resources::Load("LateRoot")));
         };
         // Makes a child under an object whose own OnDestroy is running. It is torn down in the
         // same later round as LateRoot.
         Hooks()["B"]["OnDestroy"] = [&late, &t](Probe& b) {
             late.emplace_back(&t.Spawn("LateChild", &b.transform())->gameObject());
         };
         t.engine->LoadScene("Next");
         t.Step(2); // the frame after the switch runs its start phase over what is left
         Lines out = Only(t.TakeTrace(), {"Awake", "OnEnable", "OnDisable", "OnDestroy", "Start"});
         for (auto& ref : late)
             out.push_back(ref ? "late object present" : "late object gone");
         // Leaves New as the only root, so nothing made during the teardown leaks into the new
         // scene.
         out.push_back(std::to_string(t.engine->activeScene().RootObjects().size()) + " root");
         return out;
     },
     {"A.OnDisable", "LateRoot.Awake", "LateRoot.OnEnable", "B.OnDisable", "A.OnDestroy", "B.OnDestroy",
      "LateChild.Awake", "LateChild.OnEnable", "LateChild.OnDisable", "LateRoot.OnDisable",
      "LateChild.OnDestroy", "LateRoot.OnDestroy", "New.Awake", "New.OnEnable", "New.Start",
      "late object gone", "late object gone", "1 root"}},

    {"AChildMadeWhileItsParentIsDestroyedGoesWithIt",
     [](EngineTest& t) {
         Probe* parent = t.Spawn("Parent");
         t.Step();
         t.TakeTrace();
         Ref<GameObject> late;
         // The same rule for a single Destroy, without a scene switch: the late child wakes, then
         // gets its own OnDisable and OnDestroy, and has no Start or Update.
         Hooks()["Parent"]["OnDestroy"] = [&late, &t](Probe& p) {
             late = &t.Spawn("LateChild", &p.transform())->gameObject();
         };
         Destroy(&parent->gameObject());
         t.Step(2);
         Lines out = Only(t.TakeTrace(), {"Awake", "OnEnable", "OnDisable", "OnDestroy", "Start", "Update"});
         out.push_back(late ? "late child present" : "late child gone");
         return out;
     },
     {"Parent.OnDisable", "Parent.OnDestroy", "LateChild.Awake", "LateChild.OnEnable", "LateChild.OnDisable",
      "LateChild.OnDestroy", "late child gone"}},

    {"AnObjectMadeWhileTheOldSceneGoesAndMarkedToSurviveSurvives",
     [](EngineTest& t) {
         StartOneProbeScene(t, "A", "Keeper");
         Ref<GameObject> keeper;
         Hooks()["A"]["OnDestroy"] = [&keeper](Probe&) {
             keeper = Instantiate(Resources::Load("Keeper"));
             // Marked inside the hook, while the old scene is still going. That is what sets
             // Keeper apart from an unmarked object made at the same moment, which would go with
             // the scene; Keeper starts as usual and gets no OnDisable.
             DontDestroyOnLoad(keeper.Get());
         };
         t.engine->LoadScene("Next");
         t.Step(2);
         Lines out = Only(t.TakeTrace(), {"Awake", "OnEnable", "OnDisable", "OnDestroy", "Start"});
         // Being alive is not enough: the object must also have moved to the persistent scene.
         out.push_back(keeper && keeper->scene() == &t.engine->persistentScene() ? "keeper survives"
                                                                                 : "keeper gone");
         return out;
     },
     {"A.OnDisable", "A.OnDestroy", "Keeper.Awake", "Keeper.OnEnable", "Keeper.Start", "keeper survives"}},

    {"ATeardownWhoseObjectsKeepMakingObjectsEnds",
     [](EngineTest& t) {
         StartOneProbeScene(t, "Chain", "Chain");
         // Each link makes the next as it goes.
         Hooks()["Chain"]["OnDestroy"] = [](Probe&) { Instantiate(Resources::Load("Chain")); };
         LogCapture log;
         t.engine->LoadScene("Next");
         t.Step(2);
         Lines trace = t.TakeTrace();
         auto count = [&trace](const char* line) { return std::count(trace.begin(), trace.end(), line); };
         // The first Chain woke before StartOneProbeScene dropped the trace, but its OnDestroy is
         // in it, hence the one added. Were 3 links woken here, 4 would have to be destroyed. The
         // engine ends the chain itself and logs a single error.
         return Lines{count("Chain.Awake") > 1 ? "links made" : "no links made",
                      count("Chain.Awake") + 1 == count("Chain.OnDestroy") ? "every link woken went"
                                                                           : "a woken link stayed",
                      std::to_string(log.Count(LogLevel::Error)) + " error",
                      std::to_string(t.engine->activeScene().RootObjects().size()) + " roots"};
     },
     {"links made", "every link woken went", "1 error", "0 roots"}},

    {"RefsIntoAnUnloadedSceneReadAbsent",
     [](EngineTest& t) {
         t.WriteScene("S", kTwoObjects);
         t.WriteScene("Empty", R"({"objects": []})");
         t.engine->OpenScene("S");
         // The Ref is kept across the switch. It has to read absent afterwards, so that a holder
         // can test it before use and not follow a pointer into a scene that is gone.
         Ref<Probe> ref(t.engine->activeScene().Find("B")->GetComponent<Probe>());
         Lines out{ref ? "present" : "absent"};
         t.engine->LoadScene("Empty");
         t.Step();
         out.push_back(ref ? "present" : "absent");
         return out;
     },
     {"present", "absent"}},

    {"APlainLoadLetsTheRestOfTheFrameRun",
     [](EngineTest& t) {
         t.WriteScene("S", R"({"objects": [{"name": "Old", "components": [{"type": "Probe"}]}]})");
         t.WriteScene("Next", R"({"objects": [{"name": "New", "components": [{"type": "Probe"}]}]})");
         t.engine->OpenScene("S");
         t.Step();
         t.TakeTrace();
         // The load is only noted. The rest of this Update and the LateUpdate still run, the
         // switch follows at the end of the frame, and New starts in the next one.
         Hooks()["Old"]["Update"] = [](Probe& p) {
             SceneManager::LoadScene("Next");
             p.Record("after load call");
         };
         t.Step(2);
         return Only(t.TakeTrace(), {"Update", "after load call", "LateUpdate", "OnDestroy", "Awake", "Start"});
     },
     {"Old.Update", "Old.after load call", "Old.LateUpdate", "Old.OnDestroy", "New.Awake", "New.Start",
      "New.Update", "New.LateUpdate"}},

    {"SurvivorsAreUntouchedBySceneSwitches",
     [](EngineTest& t) {
         t.WriteScene("S", R"({"objects": [{"name": "Hub", "components": [{"type": "Single"}]},
                                           {"name": "Local", "components": [{"type": "Probe"}]}]})");
         t.WriteScene("Next", R"({"objects": [{"name": "Other", "components": [{"type": "Probe"}]}]})");
         t.engine->OpenScene("S");
         t.Step();
         t.TakeTrace();
         t.engine->LoadScene("Next");
         t.Step();
         // The hub would show up here if the switch disabled, destroyed or woke it again. Other
         // has no Start line because one step covers only the switch; Start belongs to the frame
         // after.
         Lines out = Only(t.TakeTrace(), {"OnDisable", "OnDestroy", "Awake", "OnEnable", "Start"});
         out.push_back(Single::Instance ? "hub present" : "hub absent");
         return out;
     },
     {"Local.OnDisable", "Local.OnDestroy", "Other.Awake", "Other.OnEnable", "hub present"}},

    // What the old scene left of a fixed step is not carried into the new one: its steps fall
    // on the same frames however the frames before the switch went.
    {"ANewSceneStartsItsFixedStepsOnAStepBoundary",
     [](EngineTest& t) {
         t.WriteScene("S", R"({"objects": []})");
         t.WriteScene("Next", R"({"objects": [{"name": "N", "components": [{"type": "Probe"}]}]})");
         t.engine->OpenScene("S");
         t.Step(1, 0.015); // 0.015 of a step left over
         t.engine->LoadScene("Next");
         // A frame of no length carries out the switch without adding time of its own.
         t.Step(1, 0);
         int fixed = 0;
         // With the old remainder, the first frame would reach 0.03 s and already run a step. From
         // zero, frames of 0.015 s give no step, then one with 0.01 s left, then one more at 0.025
         // s: totals 0, 1, 2.
         Hooks()["N"]["FixedUpdate"] = [&fixed](Probe&) { ++fixed; };
         Lines out;
         for (int frame = 0; frame < 3; ++frame) {
             t.Step(1, 0.015);
             out.push_back(std::to_string(fixed));
         }
         return out;
     },
     {"0", "1", "2"}},

    {"ABackgroundLoadKeepsTheCurrentSceneRunningUntilTheSwitch",
     [](EngineTest& t) {
         t.WriteScene("S", R"({"objects": [{"name": "Old", "components": [{"type": "Probe"}]}]})");
         t.WriteScene("Next", R"({"objects": [{"name": "New", "components": [{"type": "Probe"}]}]})");
         t.engine->OpenScene("S");
         t.Step();
         t.TakeTrace();
         auto op = SceneManager::LoadSceneAsync("Next");
         // The file is read on a worker; give it real time, frames keep running meanwhile.
         auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
         // The deadline turns a load that never finishes into a "not done" line, so the case fails
         // and does not hang.
         while (!op->IsDone() && std::chrono::steady_clock::now() < deadline) {
             t.Step();
             std::this_thread::sleep_for(std::chrono::milliseconds(1));
         }
         Lines trace = t.TakeTrace();
         // One Update of the old probe during the wait is enough; how many there are depends on
         // how fast the worker reads.
         bool oldRan = std::find(trace.begin(), trace.end(), "Old.Update") != trace.end();
         Lines out{op->IsDone() ? "done" : "not done", t.engine->activeScene().name(),
                   t.engine->activeScene().Find("New") ? "new objects" : "no new objects",
                   oldRan ? "old scene ran meanwhile" : "old scene stood still"};
         return out;
     },
     {"done", "Next", "new objects", "old scene ran meanwhile"}},

    {"HeadlessBackgroundLoadsSwitchAtTheFrameAfterTheRequest",
     [](EngineTest& t) {
         // The fixture's engine goes before its replacement is built, so the two never exist side
         // by side. The new one has a registry of its own, so Probe has to be added again before a
         // scene can use it.
         t.engine.reset();
         EngineOptions options;
         options.contentDir = t.content.string();
         options.deterministicLoads = true;
         t.engine = std::make_unique<Engine>(options);
         t.engine->registry().Add<Probe>("Probe");
         t.WriteScene("Next", R"({"objects": [{"name": "New", "components": [{"type": "Probe"}]}]})");
         t.Step(); // frame 1
         // Requested between frames 1 and 2, the load is done when frame 2 ends. Unlike the case
         // above, this needs no polling or sleeping, as the switch falls on a known frame.
         auto op = SceneManager::LoadSceneAsync("Next");
         t.Step(); // frame 2: the request frame ends
         Lines out{op->IsDone() ? "done after frame 2" : "pending after frame 2"};
         t.Step(); // frame 3
         out.push_back(op->IsDone() ? "done after frame 3" : "pending after frame 3");
         return out;
     },
     {"done after frame 2", "done after frame 3"}},

    {"ASecondSingleInstanceDestroysItselfAndNeverStarts",
     [](EngineTest& t) {
         // Both objects are called Hub, so only the labels tell them apart in the trace.
         t.WriteScene("S", R"({"objects": [{"name": "Hub", "components": [{"type": "Single", "label": "first"}]}]})");
         t.WriteScene("S2", R"({"objects": [{"name": "Hub", "components": [{"type": "Single", "label": "second"}]}]})");
         t.engine->OpenScene("S");
         t.Step();
         t.engine->LoadScene("S2");
         // The second one wakes, finds itself surplus and goes: it gets no OnEnable, Start or
         // Update. The first keeps updating in both frames and remains the one root of the
         // persistent scene.
         t.Step(2);
         Lines out = Only(t.TakeTrace(), {"Awake", "OnEnable", "Start", "Update"});
         out.push_back(std::to_string(t.engine->persistentScene().RootObjects().size()) + " survivor");
         out.push_back(t.engine->activeScene().Find("Hub") ? "copy stayed" : "copy gone");
         return out;
     },
     {"first.Awake", "first.OnEnable", "first.Start", "first.Update", "first.Update", "second.Awake",
      "first.Update", "1 survivor", "copy gone"}},

    {"OnlyRootsCanSurviveLoads",
     [](EngineTest& t) {
         Probe* parent = t.Spawn("Parent");
         Probe* child = t.Spawn("Child", &parent->gameObject().transform());
         LogCapture log;
         // A child cannot be kept apart from its parent, so the call logs a warning and moves
         // nothing into the persistent scene.
         DontDestroyOnLoad(&child->gameObject());
         return Lines{std::to_string(log.Count(LogLevel::Warning)) + " warning",
                      std::to_string(t.engine->persistentScene().RootObjects().size()) + " survivors"};
     },
     {"1 warning", "0 survivors"}},
};

// Each case becomes a test of its own, named after its name field, so these must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rules, EngineHabits, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace th::test
