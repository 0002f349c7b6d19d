#pragma once
// The engine: owns the scenes, runs the frame (Step), schedules routines and delayed calls,
// destroys objects at the end of the frame and switches scenes. One engine runs at a time;
// the static facades (Time, SceneManager, Resources, Instantiate, Destroy) reach it.
// Its work is spread over files named for their concern: Frame.cpp (Step and the order of its
// phases), ObjectLifecycle.cpp (waking, activating and destroying objects), SceneLoading.cpp
// (scenes and resources) and the Scheduler it owns (routines and delayed calls).

#include "engine/core/BehaviourList.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"

#include <future>
#include <initializer_list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace th {

class Behaviour;
struct PrefabData;

// Work the engine's own subsystems (physics, widgets, animation, audio, rendering) do at
// their places in the frame. Registered with Engine::AddSystem; not owned by the engine.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void Input() {}
    // After every behaviour's FixedUpdate: step the simulation and report contacts.
    virtual void FixedStep(float /*dt*/) {}
    virtual void Animate(float /*dt*/) {}
    virtual void Render() {}
    // After the old scene is gone and before the new one wakes.
    virtual void SceneSwitched() {}
};

// Progress of a background scene load.
class AsyncOperation {
public:
    explicit AsyncOperation(std::string scene) : sceneName(std::move(scene)) {}
    bool IsDone() const { return done; }
    const std::string sceneName;
    bool done = false;
};

struct EngineOptions {
    std::string contentDir = "content";
    // Headless runs step on a fixed frame time far faster than real time; there a background
    // load is waited for at the end of the frame after its request, so a run with the same
    // inputs switches scenes at the same frame every time.
    bool deterministicLoads = false;
    // The run's seed: every gameplay generator draws its own stream from it (Random::Stream),
    // so a run with the same seed and the same inputs meets the same traffic.
    uint32_t seed = 1;
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    // One frame; realDelta is the real time since the previous frame in seconds.
    void Step(double realDelta);

    ComponentRegistry& registry() { return registry_; }
    const std::string& contentDir() const { return options_.contentDir; }
    uint32_t seed() const { return options_.seed; }
    void AddSystem(EngineSystem* system);
    void RemoveSystem(EngineSystem* system);

    // Objects. CreateObject and Instantiate wake the new objects (Awake, OnEnable) at once.
    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    // Null (and an error) when the prefab is empty or does not build.
    GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
    // At the end of the frame, or `delay` game seconds later (across scene switches for an
    // object that survives them).
    void Destroy(GameObject* object, float delay = 0);
    void Destroy(Component* component);
    void DontDestroyOnLoad(GameObject* object);

    // Scenes by name from <content>/scenes/<name>.json.
    Scene& activeScene() { return *active_; }
    Scene& persistentScene() { return *persistent_; }
    // Replaces the active scene at once; for start-up and tests. False (and an error) if it
    // does not load; the old scene then stays.
    bool OpenScene(const std::string& name);
    // Tears down every scene, persistent objects too (the end of a run), while the systems
    // that behaviours talk to in OnDisable and OnDestroy still exist.
    void UnloadAll();
    // Replaces the active scene at the end of this frame.
    void LoadScene(const std::string& name);
    // Reads the scene on a worker thread while this one runs; switches at the end of the
    // first frame after it is ready.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);

    // Resources by path from <content>/resources/<path>.json, cached. Missing: empty, and an
    // error unless reportMissing is false (the scene loader reports it its own way). A resource
    // that refers to itself while it is first built fails with a LoadError saying so.
    Prefab LoadResource(const std::string& path, bool reportMissing = true);

    // The application went to the background (paused true: minimised, focus lost, the phone's
    // home button) or came back. The platform layer calls it, outside Step; every awake
    // behaviour on an active object gets OnApplicationPause, in creation order, even disabled
    // ones (so an advertising clock stops whatever the behaviour's state).
    void BroadcastApplicationPause(bool paused);

    // A content error or a deliberate stop: the app's loop ends with this exit code.
    void Quit(int exitCode);
    bool quitRequested() const { return quitRequested_; }
    int exitCode() const { return exitCode_; }

    // Time (see Time.h).
    float deltaTime() const { return inFixedStep_ ? Time::kFixedDeltaTime : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    double gameTime() const { return gameTime_; }
    double realTime() const { return realTime_; }
    uint64_t frameCount() const { return frame_; }
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float scale);

    // Used by Behaviour and GameObject.
    RoutineHandle StartRoutine(Behaviour* owner, Routine routine) {
        return scheduler_.Start(owner, std::move(routine));
    }
    void StopRoutine(const RoutineHandle& routine) { scheduler_.Stop(routine); }
    void StopAllRoutines(Behaviour* owner) { scheduler_.StopAll(owner); }
    void AddInvoke(Behaviour* owner, std::string key, std::function<void()> call, float seconds);
    void CancelInvokes(Behaviour* owner, const std::string* key) { scheduler_.CancelInvokes(owner, key); }
    bool HasInvoke(const Behaviour* owner, const std::string* key) const {
        return scheduler_.HasInvoke(owner, key);
    }
    void Activate(GameObject* root);
    void Deactivate(GameObject* root);
    void Attached(Component* component);
    // Puts a started behaviour into, or takes it out of, the lists of the phases that call it,
    // after a change to whether it is enabled, active and not being destroyed.
    void Relist(Behaviour* behaviour);

private:
    struct TimedDestroy {
        Ref<GameObject> object;
        double due;
    };
    struct PendingLoad {
        std::string name;
        std::shared_ptr<AsyncOperation> operation; // null for a plain load
        std::future<std::shared_ptr<const PrefabData>> parsed;
        uint64_t requestFrame = 0;
    };

    // The frame's phases (Frame.cpp).
    void RunStarts();
    template <class F> void ForEachRunnable(BehaviourList& list, F&& call);
    void EndOfFrame();

    // Objects (ObjectLifecycle.cpp).
    void DestroyDue();
    void ProcessDestroys();
    // Tears down roots and everything under them; with scenes, also the roots that the
    // callbacks create in them.
    void TearDown(std::vector<GameObject*> roots, std::initializer_list<Scene*> scenes = {});
    void TearDownComponent(Component* component);
    void Unregister(Behaviour* behaviour);
    std::vector<std::unique_ptr<GameObject>>* OwnerList(GameObject* object);
    std::unique_ptr<GameObject> Detach(GameObject* object);
    void Register(GameObject* root);
    void Enlist(Behaviour* behaviour);
    void RelistObject(GameObject* object);
    static bool Runnable(const Behaviour& behaviour);

    // Scenes (SceneLoading.cpp).
    void SwitchIfLoaded();
    void SwitchTo(const std::string& name, std::shared_ptr<const PrefabData> parsed);

    EngineOptions options_;
    ComponentRegistry registry_;
    std::vector<EngineSystem*> systems_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    Scheduler scheduler_;
    // Behaviours by creation order: all of them, those not started yet, and those each
    // per-frame phase calls (started, enabled, active, not being destroyed, and overriding it).
    BehaviourList behaviours_;
    BehaviourList unstarted_;
    BehaviourList fixedUpdaters_;
    BehaviourList updaters_;
    BehaviourList lateUpdaters_;
    uint64_t nextOrder_ = 1;
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    std::vector<TimedDestroy> timedDestroys_;
    std::unique_ptr<PendingLoad> pendingLoad_;
    std::map<std::string, Prefab> resourceCache_;
    // Resources whose first build is under way, so one that names itself as a prefab (directly
    // or through others) fails instead of recursing without end.
    std::set<std::string> resourcesBuilding_;

    uint64_t frame_ = 0;
    double gameTime_ = 0;
    double realTime_ = 0;
    double fixedAccumulator_ = 0;
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    float timeScale_ = 1;
    bool inFixedStep_ = false;
    // Set while a teardown that kept creating objects ends: new objects are not woken.
    bool newObjectsSleep_ = false;
    bool quitRequested_ = false;
    int exitCode_ = 0;
};

// Facades for game code.
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
void Destroy(GameObject* object, float delay = 0);
void Destroy(Component* component);
void DontDestroyOnLoad(GameObject* object);

class SceneManager {
public:
    static void LoadScene(const std::string& name) { Engine::Current().LoadScene(name); }
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name) {
        return Engine::Current().LoadSceneAsync(name);
    }
    static Scene& GetActiveScene() { return Engine::Current().activeScene(); }
};

class Resources {
public:
    static Prefab Load(const std::string& path) { return Engine::Current().LoadResource(path); }
};

} // namespace th
