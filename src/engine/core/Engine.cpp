// The frame. One Engine::Step runs these phases, in this order:
//   1. time      frame delta = min(real delta, 0.3333 s) x time scale; game time advances
//   2. input     systems read devices; widgets dispatch clicks
//   3. start     Start of every enabled behaviour on an active object not started yet
//   4. fixed     0..n steps of 0.02 s catching up with game time: FixedUpdate, then each
//                system's FixedStep (physics step, trigger and collision callbacks)
//   5. update    Update
//   6. routines  routines whose wait is over resume (next frame, time, condition)
//   7. invokes   delayed calls that are due
//   8. late      LateUpdate
//   9. animate   animation clips and the IK pass
//  10. render
//  11. end       deferred destruction, then a pending scene switch
// Objects created during a phase are not visited by that phase; their Start comes next frame.

#include "engine/core/Engine.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectBuilder.h"
#include "engine/core/Time.h"
#include "engine/core/TypeName.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdlib>

namespace th {
namespace {

Engine* currentEngine = nullptr;
// Float sums of frame times must not make a 0.5 s wait miss the frame at which 0.5 s passed.
constexpr double kTimeEpsilon = 1e-5;
// Rounds of a teardown whose callbacks create objects in what is torn down (see TearDown).
constexpr int kTearDownRounds = 16;

void PreOrder(GameObject* root, std::vector<GameObject*>& out) {
    out.push_back(root);
    for (auto& child : root->children()) PreOrder(child.get(), out);
}

} // namespace

[[noreturn]] void RefDereferencedAbsent(const char* typeName) {
    std::fprintf(stderr, "A Ref<%s> was used after its target was destroyed or never set; test it first.\n",
                 TypeName(typeName).c_str());
    std::abort();
}

Engine::Engine(EngineOptions options)
    : options_(std::move(options)), active_(std::make_unique<Scene>("")),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad")) {
    assert(!currentEngine && "only one Engine may run at a time");
    currentEngine = this;
    RegisterEngineComponents(registry_);
}

Engine::~Engine() {
    UnloadAll();
    for (auto& r : routines_)
        if (r->handle && !r->running) r->handle.destroy();
    routines_.clear();
    currentEngine = nullptr;
}

Engine& Engine::Current() {
    assert(currentEngine && "No engine is running. Did you create an Engine?");
    return *currentEngine;
}

bool Engine::HasCurrent() { return currentEngine != nullptr; }

void Engine::AddSystem(EngineSystem* system) { systems_.push_back(system); }
void Engine::RemoveSystem(EngineSystem* system) { std::erase(systems_, system); }

void Engine::SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }

void Engine::Quit(int exitCode) {
    if (quitRequested_ && exitCode_ != 0) return; // the first failure is the one to report
    quitRequested_ = true;
    exitCode_ = exitCode;
}

// ---- the frame ----

void Engine::Step(double realDelta) {
    ++frame_;
    unscaledDeltaTime_ = float(std::min(std::max(realDelta, 0.0), double(Time::kMaxFrameDelta)));
    deltaTime_ = unscaledDeltaTime_ * timeScale_;
    gameTime_ += deltaTime_;
    realTime_ += realDelta;

    for (EngineSystem* s : systems_) s->Input();

    RunStarts();

    fixedAccumulator_ += deltaTime_;
    while (fixedAccumulator_ + kTimeEpsilon >= Time::kFixedDeltaTime) {
        fixedAccumulator_ -= Time::kFixedDeltaTime;
        inFixedStep_ = true;
        ForEachRunnable([](Behaviour* b) { b->FixedUpdate(); });
        for (EngineSystem* s : systems_) s->FixedStep(Time::kFixedDeltaTime);
        inFixedStep_ = false;
    }
    if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;

    ForEachRunnable([](Behaviour* b) { b->Update(); });
    ResumeRoutines();
    RunInvokes();
    ForEachRunnable([](Behaviour* b) { b->LateUpdate(); });

    for (EngineSystem* s : systems_) s->Animate(deltaTime_);
    for (EngineSystem* s : systems_) s->Render();

    EndOfFrame();
}

void Engine::RunStarts() {
    size_t count = behaviours_.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = behaviours_[i];
        if (!b || b->started_ || !b->awoken_ || !b->enabled_) continue;
        GameObject& go = b->gameObject();
        if (go.destroyPending() || !go.activeInHierarchy()) continue;
        b->started_ = true;
        b->Start();
    }
}

template <class F> void Engine::ForEachRunnable(F&& call) {
    size_t count = behaviours_.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = behaviours_[i];
        if (!b || !b->started_ || !b->enabled_) continue;
        GameObject& go = b->gameObject();
        if (go.destroyPending() || !go.activeInHierarchy()) continue;
        call(b);
    }
}

void Engine::BroadcastApplicationPause(bool paused) {
    size_t count = behaviours_.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = behaviours_[i];
        if (!b || !b->awoken_) continue;
        GameObject& go = b->gameObject();
        if (go.destroyPending() || !go.activeInHierarchy()) continue;
        b->OnApplicationPause(paused);
    }
}

// ---- routines ----

RoutineHandle Engine::StartRoutine(Behaviour* owner, Routine routine) {
    auto handle = routine.Release();
    if (!handle) return {};
    if (!owner->gameObject().activeInHierarchy()) {
        Log::Warning("Routine not started: " + owner->gameObject().name() + " is inactive");
        handle.destroy();
        return {};
    }
    auto state = std::make_shared<RoutineState>();
    state->handle = handle;
    state->owner = owner;
    handle.promise().state = state.get();
    routines_.push_back(state);

    state->running = true;
    handle.resume();
    state->running = false;
    if (state->error) {
        Log::Error("A routine of " + owner->gameObject().name() + " failed and ended");
        state->finished = true;
    }
    if (handle.done()) state->finished = true;
    if (state->finished || state->stopped) {
        handle.destroy();
        state->handle = {};
    }
    return RoutineHandle(state);
}

void Engine::StopRoutine(const RoutineHandle& routine) {
    auto& s = routine.state();
    if (!s || s->finished || s->stopped) return;
    s->stopped = true;
    s->until = nullptr; // lets go of what it waited for (a download aborts at once)
    if (!s->running && s->handle) {
        s->handle.destroy();
        s->handle = {};
    }
}

void Engine::StopAllRoutines(Behaviour* owner) {
    for (auto& r : routines_)
        if (r->owner == owner) StopRoutine(RoutineHandle(r));
}

void Engine::ResumeRoutines() {
    size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<RoutineState> s = routines_[i];
        if (s->finished || s->stopped || !s->handle) continue;
        if (frame_ <= s->waitFrame) continue;
        bool ready = false;
        switch (s->wait) {
        case RoutineState::Wait::None:
        case RoutineState::Wait::NextFrame: ready = true; break;
        case RoutineState::Wait::Seconds: ready = gameTime_ - s->startTime + kTimeEpsilon >= s->seconds; break;
        case RoutineState::Wait::Until: ready = !s->until || s->until(); break;
        }
        if (!ready || s->stopped) continue;
        s->until = nullptr;
        s->running = true;
        s->handle.resume();
        s->running = false;
        if (s->error) {
            Log::Error("A routine of " + s->owner->gameObject().name() + " failed and ended");
            s->finished = true;
        }
        if (s->handle.done()) s->finished = true;
        if (s->finished || s->stopped) {
            s->handle.destroy();
            s->handle = {};
        }
    }
    std::erase_if(routines_, [](auto& s) { return !s->handle; });
}

// ---- delayed calls ----

void Engine::AddInvoke(Behaviour* owner, std::string key, std::function<void()> call, float seconds) {
    invokes_.push_back({owner, std::move(key), std::move(call), gameTime_ + std::max(0.0f, seconds), frame_});
}

void Engine::CancelInvokes(Behaviour* owner, const std::string* key) {
    for (auto& inv : invokes_)
        if (inv.owner == owner && (!key || inv.key == *key)) inv.owner = nullptr;
}

bool Engine::HasInvoke(const Behaviour* owner, const std::string* key) const {
    return std::any_of(invokes_.begin(), invokes_.end(),
                       [&](auto& inv) { return inv.owner == owner && (!key || inv.key == *key); });
}

void Engine::RunInvokes() {
    size_t count = invokes_.size();
    for (size_t i = 0; i < count; ++i) {
        Invocation& inv = invokes_[i];
        if (!inv.owner || frame_ <= inv.frame || gameTime_ + kTimeEpsilon < inv.due) continue;
        auto call = std::move(inv.call);
        inv.owner = nullptr; // cleared before the call: the call may add more invokes
        call();
    }
    std::erase_if(invokes_, [](auto& inv) { return !inv.owner; });
}

// ---- objects ----

void Engine::Register(GameObject* root) {
    std::vector<GameObject*> all;
    PreOrder(root, all);
    for (GameObject* go : all)
        for (auto& c : go->components())
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
                behaviours_.push_back(b);
                ++liveBehaviours_;
            }
}

void Engine::Attached(Component* component) {
    auto* b = dynamic_cast<Behaviour*>(component);
    if (!b) return;
    behaviours_.push_back(b);
    ++liveBehaviours_;
    if (!b->gameObject().activeInHierarchy() || newObjectsSleep_) return;
    b->awoken_ = true;
    b->Awake();
    if (b->enabled_ && !b->enableSent_ && !b->gameObject().destroyPending()) {
        b->enableSent_ = true;
        b->OnEnable();
    }
}

void Engine::Activate(GameObject* root) {
    if (!root->activeSelf() || root->destroyPending()) return;
    // Components are visited by index: Awake may add components to its own object.
    for (size_t i = 0; i < root->components().size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(root->components()[i].get());
        if (!b) continue;
        if (!b->awoken_) {
            b->awoken_ = true;
            b->Awake();
            // A component that destroys its object while waking (a second single instance)
            // leaves the rest of it asleep.
            if (root->destroyPending()) return;
        }
        if (b->enabled_ && !b->enableSent_ && root->activeInHierarchy()) {
            b->enableSent_ = true;
            b->OnEnable();
        }
    }
    for (size_t i = 0; i < root->children().size(); ++i) Activate(root->children()[i].get());
}

void Engine::Deactivate(GameObject* root) {
    for (size_t i = 0; i < root->components().size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(root->components()[i].get());
        if (!b) continue;
        if (b->enableSent_) {
            b->enableSent_ = false;
            b->OnDisable();
        }
        StopAllRoutines(b);
    }
    for (size_t i = 0; i < root->children().size(); ++i) {
        GameObject* child = root->children()[i].get();
        if (child->activeSelf()) Deactivate(child);
    }
}

GameObject* Engine::CreateObject(std::string name, Transform* parent) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* go = owned.get();
    if (parent) {
        go->parent_ = &parent->gameObject();
        go->scene_ = parent->gameObject().scene_;
        go->parent_->children_.push_back(std::move(owned));
    } else {
        go->scene_ = active_.get();
        active_->roots_.push_back(std::move(owned));
    }
    return go;
}

GameObject* Engine::Instantiate(const Prefab& prefab, Transform* parent) {
    if (!prefab) {
        Log::Error("Instantiate called with a missing resource");
        return nullptr;
    }
    std::unique_ptr<GameObject> built;
    try {
        auto roots = ObjectBuilder(registry_, *this).Build(*prefab.data());
        built = std::move(roots.front());
    } catch (const LoadError& e) {
        Log::Error(e.what());
        Quit(2);
        return nullptr;
    }
    GameObject* go = built.get();
    if (parent) {
        go->parent_ = &parent->gameObject();
        go->parent_->children_.push_back(std::move(built));
        go->SetSceneRecursive(go->parent_->scene_);
    } else {
        active_->roots_.push_back(std::move(built));
        go->SetSceneRecursive(active_.get());
    }
    Register(go);
    if (go->activeInHierarchy() && !newObjectsSleep_) Activate(go);
    return go;
}

void Engine::Destroy(GameObject* object, float delay) {
    if (!object || !object->IsAlive()) return;
    if (delay > 0) {
        timedDestroys_.push_back({Ref<GameObject>(object), gameTime_ + delay});
        return;
    }
    if (object->destroyPending_) return;
    std::vector<GameObject*> subtree;
    PreOrder(object, subtree);
    for (GameObject* go : subtree) go->destroyPending_ = true;
    destroyQueue_.push_back(Ref<GameObject>(object));
}

void Engine::Destroy(Component* component) {
    if (!component || !component->IsAlive()) return;
    if (dynamic_cast<Transform*>(component)) {
        Log::Error("A Transform cannot be destroyed; destroy its GameObject instead");
        return;
    }
    componentDestroyQueue_.push_back(Ref<Component>(component));
}

void Engine::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    if (object->parent()) {
        Log::Warning("DontDestroyOnLoad only works for root objects; " + object->name() + " has a parent");
        return;
    }
    if (object->scene_ == persistent_.get()) return;
    std::unique_ptr<GameObject> owned = Detach(object);
    if (!owned) return;
    persistent_->roots_.push_back(std::move(owned));
    object->SetSceneRecursive(persistent_.get());
}

std::vector<std::unique_ptr<GameObject>>* Engine::OwnerList(GameObject* object) {
    if (object->parent_) return &object->parent_->children_;
    if (object->scene_) return &object->scene_->roots_;
    return nullptr;
}

std::unique_ptr<GameObject> Engine::Detach(GameObject* object) {
    auto* list = OwnerList(object);
    if (!list) return nullptr;
    auto it = std::find_if(list->begin(), list->end(), [&](auto& p) { return p.get() == object; });
    if (it == list->end()) return nullptr;
    std::unique_ptr<GameObject> owned = std::move(*it);
    list->erase(it);
    return owned;
}

// Every OnDisable of the whole set, then every OnDestroy, then the memory goes. What those
// callbacks create inside the set (children of its objects, components on them, roots of the
// scenes given) goes with it in a further round: left out, it would be freed unseen while
// the frame still holds its behaviours. Each round can make more, so after kTearDownRounds
// new objects stay asleep (no Awake, so nothing to undo) and go without callbacks.
void Engine::TearDown(std::vector<GameObject*> roots, std::initializer_list<Scene*> scenes) {
    std::set<GameObject*> rooted(roots.begin(), roots.end());
    std::set<GameObject*> known;
    std::set<Behaviour*> seen;
    std::vector<GameObject*> all; // everything met in any round, even if moved out since
    for (int round = 0;; ++round) {
        for (Scene* scene : scenes)
            for (GameObject* r : scene->RootObjects())
                if (rooted.insert(r).second) roots.push_back(r);
        std::vector<GameObject*> walked;
        for (GameObject* r : roots)
            PreOrder(r, walked);
        std::vector<Behaviour*> doomed;
        for (GameObject* go : walked) {
            if (known.insert(go).second) all.push_back(go);
            go->destroyPending_ = true;
            for (auto& c : go->components())
                if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && seen.insert(b).second)
                    doomed.push_back(b);
        }
        if (doomed.empty()) break;
        if (round == kTearDownRounds) {
            Log::Error("Objects kept creating objects while being torn down; after " +
                       std::to_string(kTearDownRounds) + " rounds the new ones go without waking");
            newObjectsSleep_ = true;
        }
        for (Behaviour* b : doomed)
            if (b->enableSent_) {
                b->enableSent_ = false;
                b->OnDisable();
            }
        for (Behaviour* b : doomed)
            if (b->awoken_) b->OnDestroy();
        for (Behaviour* b : doomed) {
            StopAllRoutines(b);
            CancelInvokes(b, nullptr);
            auto it = std::find(behaviours_.begin(), behaviours_.end(), b);
            if (it != behaviours_.end()) {
                *it = nullptr;
                --liveBehaviours_;
            }
        }
    }
    newObjectsSleep_ = false;
    for (GameObject* go : all) {
        go->MarkDead();
        for (auto& c : go->components()) c->MarkDead();
    }
    for (GameObject* r : roots) Detach(r); // frees the subtree
}

void Engine::TearDownComponent(Component* component) {
    if (auto* b = dynamic_cast<Behaviour*>(component)) {
        if (b->enableSent_) {
            b->enableSent_ = false;
            b->OnDisable();
        }
        if (b->awoken_) b->OnDestroy();
        StopAllRoutines(b);
        CancelInvokes(b, nullptr);
        auto it = std::find(behaviours_.begin(), behaviours_.end(), b);
        if (it != behaviours_.end()) {
            *it = nullptr;
            --liveBehaviours_;
        }
    }
    component->MarkDead();
    auto& list = component->gameObject().components_;
    std::erase_if(list, [&](auto& c) { return c.get() == component; });
}

void Engine::ProcessDestroys() {
    // Callbacks may destroy more; keep going until nothing is left.
    for (int round = 0; round < 64 && (!destroyQueue_.empty() || !componentDestroyQueue_.empty()); ++round) {
        auto components = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (auto& c : components)
            if (c) TearDownComponent(c.Get());

        auto queue = std::move(destroyQueue_);
        destroyQueue_.clear();
        std::vector<GameObject*> roots;
        for (auto& ref : queue) {
            GameObject* go = ref.Get();
            if (!go) continue;
            bool ancestorDoomed = false;
            for (GameObject* p = go->parent(); p; p = p->parent())
                if (std::any_of(queue.begin(), queue.end(), [&](auto& q) { return q.Get() == p; }))
                    ancestorDoomed = true;
            if (!ancestorDoomed) roots.push_back(go);
        }
        if (!roots.empty()) TearDown(roots);
    }
}

void Engine::EndOfFrame() {
    for (auto& t : timedDestroys_)
        if (t.object && gameTime_ + kTimeEpsilon >= t.due) {
            Destroy(t.object.Get());
            t.object = nullptr;
        }
    std::erase_if(timedDestroys_, [](auto& t) { return !t.object; });
    ProcessDestroys();

    if (pendingLoad_) {
        std::shared_ptr<const PrefabData> parsed;
        bool ready = true;
        if (pendingLoad_->parsed.valid()) {
            if (options_.deterministicLoads && frame_ > pendingLoad_->requestFrame) pendingLoad_->parsed.wait();
            ready = pendingLoad_->parsed.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
            if (ready) parsed = pendingLoad_->parsed.get();
        }
        if (ready) {
            auto load = std::move(pendingLoad_);
            if (!load->parsed.valid() && !parsed) parsed = ReadSceneFile(options_.contentDir, load->name);
            if (parsed) {
                SwitchTo(load->name, parsed);
                if (load->operation) load->operation->done = true;
            } else {
                Quit(2);
            }
        }
    }

    if (liveBehaviours_ * 2 < behaviours_.size()) std::erase(behaviours_, nullptr);
}

// ---- scenes ----

void Engine::SwitchTo(const std::string& name, std::shared_ptr<const PrefabData> parsed) {
    std::vector<std::unique_ptr<GameObject>> built;
    try {
        built = ObjectBuilder(registry_, *this).Build(*parsed);
    } catch (const LoadError& e) {
        Log::Error(e.what());
        Quit(2);
        return;
    }
    // Objects made while the old scene goes go with it, unless marked to survive by then.
    TearDown(active_->RootObjects(), {active_.get()});
    // Routines, calls and timed destroys of the old scene are gone; drop their records now.
    // Those of survivors go on.
    std::erase_if(routines_, [](auto& s) { return !s->handle; });
    std::erase_if(invokes_, [](auto& inv) { return !inv.owner; });
    std::erase(behaviours_, nullptr);
    std::erase_if(timedDestroys_, [](auto& t) { return !t.object; });

    active_ = std::make_unique<Scene>(name);
    Log::Info("Scene \"" + name + "\" loaded");
    for (EngineSystem* s : systems_) s->SceneSwitched();
    std::vector<GameObject*> roots;
    for (auto& r : built) {
        roots.push_back(r.get());
        r->SetSceneRecursive(active_.get());
        active_->roots_.push_back(std::move(r));
    }
    for (GameObject* r : roots) Register(r);
    for (GameObject* r : roots)
        if (r->IsAlive()) Activate(r);
    // A second single instance destroyed itself while waking: it goes before the first frame.
    ProcessDestroys();
}

bool Engine::OpenScene(const std::string& name) {
    auto parsed = ReadSceneFile(options_.contentDir, name);
    if (!parsed) return false;
    bool failedBefore = quitRequested_ && exitCode_ != 0;
    SwitchTo(name, parsed);
    return !(quitRequested_ && exitCode_ != 0 && !failedBefore) && active_->name() == name;
}

void Engine::UnloadAll() {
    TearDown(active_->RootObjects(), {active_.get()});
    // A survivor's OnDestroy may still make objects in either scene.
    TearDown(persistent_->RootObjects(), {persistent_.get(), active_.get()});
}

void Engine::LoadScene(const std::string& name) {
    pendingLoad_ = std::make_unique<PendingLoad>();
    pendingLoad_->name = name;
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(const std::string& name) {
    pendingLoad_ = std::make_unique<PendingLoad>();
    pendingLoad_->name = name;
    pendingLoad_->operation = std::make_shared<AsyncOperation>(name);
    pendingLoad_->requestFrame = frame_;
    pendingLoad_->parsed = std::async(std::launch::async, [dir = options_.contentDir, name] {
        return ReadSceneFile(dir, name);
    });
    return pendingLoad_->operation;
}

Prefab Engine::LoadResource(const std::string& path, bool reportMissing) {
    auto it = resourceCache_.find(path);
    if (it != resourceCache_.end()) return it->second;
    if (resourcesBuilding_.contains(path))
        throw LoadError("Cannot load resource \"" + path +
                        "\": it refers to itself, directly or through other resources");
    auto parsed = ReadResourceFile(options_.contentDir, path, reportMissing);
    if (!parsed) return {};
    // Build once without waking anything, so a prefab that does not match the code is
    // reported here, by file, object and field, rather than half-built in a scene.
    resourcesBuilding_.insert(path);
    struct Built {
        std::set<std::string>& building;
        const std::string& path;
        ~Built() { building.erase(path); }
    } built{resourcesBuilding_, path};
    try {
        ObjectBuilder(registry_, *this).Build(*parsed);
    } catch (const LoadError& e) {
        Log::Error(e.what());
        Quit(2);
        return {};
    }
    Prefab prefab(path, parsed);
    resourceCache_[path] = prefab;
    return prefab;
}

// ---- facades ----

GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
    return Engine::Current().Instantiate(prefab, parent);
}
void Destroy(GameObject* object, float delay) { Engine::Current().Destroy(object, delay); }
void Destroy(Component* component) { Engine::Current().Destroy(component); }
void DontDestroyOnLoad(GameObject* object) { Engine::Current().DontDestroyOnLoad(object); }

float Time::DeltaTime() { return Engine::Current().deltaTime(); }
float Time::UnscaledDeltaTime() { return Engine::Current().unscaledDeltaTime(); }
double Time::GameTime() { return Engine::Current().gameTime(); }
double Time::RealTime() { return Engine::Current().realTime(); }
uint64_t Time::FrameCount() { return Engine::Current().frameCount(); }
float Time::TimeScale() { return Engine::Current().timeScale(); }
void Time::SetTimeScale(float scale) { Engine::Current().SetTimeScale(scale); }

} // namespace th
