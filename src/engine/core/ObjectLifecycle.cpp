// Objects from birth to death: registering their behaviours, waking them (Awake, OnEnable),
// activating and deactivating subtrees, and destruction, which is deferred to the end of the
// frame and sends every OnDisable of what goes before any OnDestroy.

#include "engine/core/Engine.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectBuilder.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <set>

namespace th {
namespace {

// Rounds of a teardown whose callbacks create objects in what is torn down (see TearDown).
constexpr int kTearDownRounds = 16;

// Appends parents before their children, so several roots can share one list. The raw pointers are
// a snapshot: objects added to the tree later are not in it.
void PreOrder(GameObject* root, std::vector<GameObject*>& out) {
    out.push_back(root);
    for (auto& child : root->children()) PreOrder(child.get(), out);
}

} // namespace

// Enlists a freshly built subtree in pre-order, so a parent's behaviours get lower order numbers
// than those of its children. Instantiate calls it before waking anything.
void Engine::Register(GameObject* root) {
    std::vector<GameObject*> all;
    PreOrder(root, all);
    for (GameObject* go : all)
        for (auto& c : go->components())
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) Enlist(b);
}

// Gives out rising numbers, so a behaviour enlisted earlier holds the lower one. The three
// per-frame lists are not touched here; Relist fills them once the behaviour is runnable.
void Engine::Enlist(Behaviour* behaviour) {
    behaviour->order_ = nextOrder_++;
    behaviours_.Insert(behaviour);
    unstarted_.Insert(behaviour);
}

// destroyPending is part of the test, so an object stops being runnable as soon as Destroy marks
// it, well before its memory goes.
bool Engine::Runnable(const Behaviour& behaviour) {
    const GameObject& go = behaviour.gameObject();
    return behaviour.started_ && behaviour.enabled_ && !go.destroyPending() && go.activeInHierarchy();
}

// Brings the per-frame lists in line with Runnable, and must be called after a change to anything
// Runnable reads. listed_ records the last outcome, so repeated calls do nothing. A behaviour with
// only the update callback enters updaters_ alone.
void Engine::Relist(Behaviour* behaviour) {
    bool runnable = Runnable(*behaviour);
    if (runnable == behaviour->listed_) return;
    behaviour->listed_ = runnable;
    const std::pair<FrameCallback, BehaviourList*> phases[] = {{kFixedUpdateCallback, &fixedUpdaters_},
                                                               {kUpdateCallback, &updaters_},
                                                               {kLateUpdateCallback, &lateUpdaters_}};
    for (auto [callback, list] : phases) {
        if (!(behaviour->frameCallbacks_ & callback)) continue;
        if (runnable) list->Insert(behaviour);
        else list->Erase(behaviour);
    }
}

void Engine::RelistObject(GameObject* object) {
    for (auto& c : object->components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) Relist(b);
}

// Handles a component added to an object that already exists. On an active object it wakes at
// once; on an inactive one, or while new objects sleep, it is only enlisted, and Activate can wake
// it later.
void Engine::Attached(Component* component) {
    auto* b = dynamic_cast<Behaviour*>(component);
    if (!b) return;
    Enlist(b);
    if (!b->gameObject().activeInHierarchy() || newObjectsSleep_) return;
    // Set before the call so that an activation triggered from inside Awake does not run it a
    // second time; enableSent_ works the same way for OnEnable.
    b->awoken_ = true;
    b->Awake();
    // Tested after Awake, which may have disabled the behaviour, had OnEnable sent already or
    // destroyed the object.
    if (b->enabled_ && !b->enableSent_ && !b->gameObject().destroyPending()) {
        b->enableSent_ = true;
        b->OnEnable();
    }
}

// Wakes a subtree, each object's components before its children. Awake runs once per behaviour,
// guarded by awoken_, while OnEnable can run again after each Deactivate, which clears
// enableSent_. An inactive child stops the walk for its own subtree.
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
        // Awake may have switched off this object or one of its ancestors, so the hierarchy is
        // asked again before OnEnable.
        if (b->enabled_ && !b->enableSent_ && root->activeInHierarchy()) {
            b->enableSent_ = true;
            b->OnEnable();
        }
        // Puts behaviours that had already started back into the frame lists on reactivation; one
        // not yet started stays out, since Runnable needs started_.
        Relist(b);
    }
    // The size is read again on each step, so children that callbacks append are activated too.
    for (size_t i = 0; i < root->children().size(); ++i) Activate(root->children()[i].get());
}

// The object must already count as inactive when this runs, or Relist would leave its behaviours
// in the frame lists.
void Engine::Deactivate(GameObject* root) {
    for (size_t i = 0; i < root->components().size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(root->components()[i].get());
        if (!b) continue;
        Relist(b);
        if (b->enableSent_) {
            b->enableSent_ = false;
            b->OnDisable();
        }
        // Comes after OnDisable, so routines started in that callback are stopped too. Pending
        // invokes are not cancelled here; Unregister does that.
        StopAllRoutines(b);
    }
    for (size_t i = 0; i < root->children().size(); ++i) {
        GameObject* child = root->children()[i].get();
        // A child that is itself inactive is skipped with everything below it.
        if (child->activeSelf()) Deactivate(child);
    }
}

// The returned pointer does not own the object: the parent's child list does, or the active
// scene's root list when there is no parent.
GameObject* Engine::CreateObject(std::string name, Transform* parent) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* go = owned.get();
    if (parent) {
        go->parent_ = &parent->gameObject();
        GameObject::HierarchyChanged();
        go->scene_ = parent->gameObject().scene_;
        go->parent_->children_.push_back(std::move(owned));
    } else {
        go->scene_ = active_.get();
        active_->roots_.push_back(std::move(owned));
    }
    return go;
}

// Places the copy under its parent or in the active scene, registers it and only then wakes it, so
// Awake already sees the final parent and scene. Returns null for a missing resource and for a
// file that fails to load; the latter also ends the run through Quit(2).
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
        GameObject::HierarchyChanged();
        go->parent_->children_.push_back(std::move(built));
        go->SetSceneRecursive(go->parent_->scene_);
    } else {
        active_->roots_.push_back(std::move(built));
        go->SetSceneRecursive(active_.get());
    }
    Register(go);
    // Under an inactive parent the copy stays asleep, though its behaviours are already
    // registered.
    if (go->activeInHierarchy() && !newObjectsSleep_) Activate(go);
    return go;
}

// With a delay, only a due time is noted and the object keeps running: at game time 10, a delay of
// 2 is due at 12. Without one, the whole subtree is marked and leaves the frame lists at once,
// while callbacks and freeing wait for ProcessDestroys.
void Engine::Destroy(GameObject* object, float delay) {
    if (!object || !object->IsAlive()) return;
    if (delay > 0) {
        timedDestroys_.push_back({Ref<GameObject>(object), gameTime_ + delay});
        return;
    }
    // A second call on a marked object adds nothing, which also covers a child whose parent was
    // destroyed first.
    if (object->destroyPending_) return;
    std::vector<GameObject*> subtree;
    PreOrder(object, subtree);
    for (GameObject* go : subtree) {
        go->destroyPending_ = true;
        RelistObject(go);
    }
    destroyQueue_.push_back(Ref<GameObject>(object));
}

void Engine::Destroy(Component* component) {
    if (!component || !component->IsAlive()) return;
    if (dynamic_cast<Transform*>(component)) {
        Log::Error("A Transform cannot be destroyed; destroy its GameObject instead");
        return;
    }
    // The component is not marked, so it keeps running until the queue is processed. If it is
    // queued twice, the second Ref reads as absent after the first teardown.
    componentDestroyQueue_.push_back(Ref<Component>(component));
}

void Engine::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    if (object->parent()) {
        Log::Warning("DontDestroyOnLoad only works for root objects; " + object->name() + " has a parent");
        return;
    }
    if (object->scene_ == persistent_.get()) return;
    // Detach finds the owning list through scene_, so the scene may change only after it.
    // Ownership moves between lists while the object keeps its address.
    std::unique_ptr<GameObject> owned = Detach(object);
    if (!owned) return;
    persistent_->roots_.push_back(std::move(owned));
    object->SetSceneRecursive(persistent_.get());
}

// The parent is asked first, since a child also has a scene_ but is not among that scene's roots.
// Null means that neither is set.
std::vector<std::unique_ptr<GameObject>>* Engine::OwnerList(GameObject* object) {
    if (object->parent_) return &object->parent_->children_;
    if (object->scene_) return &object->scene_->roots_;
    return nullptr;
}

// Hands ownership to the caller, so ignoring the result frees the object and its subtree. parent_
// and scene_ keep their old values.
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
    // Each round walks the whole set again; these sets keep a root from being listed twice, and an
    // object or behaviour from being taken as new twice.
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
            RelistObject(go);
            for (auto& c : go->components())
                if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && seen.insert(b).second)
                    doomed.push_back(b);
        }
        // New objects without behaviours were marked and added to all above, so they need no
        // further round.
        if (doomed.empty()) break;
        // Rounds 0 to 15 run normally. In round 16 new objects are put to sleep before the
        // callbacks run, so what those create never wakes and sends no callbacks that could create
        // more, and the loop ends.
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
        // A behaviour that never woke gets no OnDestroy, but it is still unregistered below.
        for (Behaviour* b : doomed)
            if (b->awoken_) b->OnDestroy();
        for (Behaviour* b : doomed) Unregister(b);
    }
    newObjectsSleep_ = false;
    // Everything is marked dead before anything is freed, so a Ref from one doomed object to
    // another already reads as absent while destructors run.
    for (GameObject* go : all) {
        go->MarkDead();
        for (auto& c : go->components()) c->MarkDead();
    }
    for (GameObject* r : roots) Detach(r); // frees the subtree
}

// Follows the same order as TearDown for a single component. The erase comes last because it frees
// the component, and the pointer must not be used after it.
void Engine::TearDownComponent(Component* component) {
    if (auto* b = dynamic_cast<Behaviour*>(component)) {
        if (b->enableSent_) {
            b->enableSent_ = false;
            b->OnDisable();
        }
        if (b->awoken_) b->OnDestroy();
        Unregister(b);
    }
    component->MarkDead();
    auto& list = component->gameObject().components_;
    std::erase_if(list, [&](auto& c) { return c.get() == component; });
}

// Its routines and calls end with it; the frame no longer visits it.
void Engine::Unregister(Behaviour* behaviour) {
    StopAllRoutines(behaviour);
    CancelInvokes(behaviour, nullptr);
    // The lists are cleared whatever listed_ says, because behaviours_ and unstarted_ hold the
    // behaviour even when it was never runnable.
    for (BehaviourList* list : {&behaviours_, &unstarted_, &fixedUpdaters_, &updaters_, &lateUpdaters_})
        list->Erase(behaviour);
    behaviour->listed_ = false;
}

// Tears down queued components first, then objects. After 64 rounds whatever is still queued waits
// for the next call.
void Engine::ProcessDestroys() {
    // Callbacks may destroy more; keep going until nothing is left.
    for (int round = 0; round < 64 && (!destroyQueue_.empty() || !componentDestroyQueue_.empty()); ++round) {
        // The queue is moved out first, so a Destroy made by a callback goes into the emptied
        // member for the next round and does not disturb this loop.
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
            // An object below another queued one is dropped, since the ancestor's teardown covers
            // it: with HUD and its parent Canvas both queued, only Canvas becomes a root.
            bool ancestorDoomed = false;
            for (GameObject* p = go->parent(); p; p = p->parent())
                if (std::any_of(queue.begin(), queue.end(), [&](auto& q) { return q.Get() == p; }))
                    ancestorDoomed = true;
            if (!ancestorDoomed) roots.push_back(go);
        }
        if (!roots.empty()) TearDown(roots);
    }
}

// Passes objects whose time has come to Destroy, which queues them for ProcessDestroys. The small
// tolerance keeps rounding in the game time from delaying one by a frame. Entries whose target
// died earlier are dropped as well.
void Engine::DestroyDue() {
    for (auto& t : timedDestroys_)
        if (t.object && gameTime_ + Time::kEpsilon >= t.due) {
            Destroy(t.object.Get());
            t.object = nullptr;
        }
    std::erase_if(timedDestroys_, [](auto& t) { return !t.object; });
}

// These free functions let game code reach the running engine without holding a reference to it;
// Engine::Current() must be usable when they are called.
GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
    return Engine::Current().Instantiate(prefab, parent);
}
void Destroy(GameObject* object, float delay) { Engine::Current().Destroy(object, delay); }
void Destroy(Component* component) { Engine::Current().Destroy(component); }
void DontDestroyOnLoad(GameObject* object) { Engine::Current().DontDestroyOnLoad(object); }

} // namespace th
