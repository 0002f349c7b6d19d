#pragma once
// Shared test scaffolding: an engine over a temporary content folder, a Probe behaviour that
// writes every callback it gets to a trace, and per-label hooks to act inside callbacks.

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Fields.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace th::test {

// "label.Event" lines in the order the callbacks ran.
std::vector<std::string>& Trace();
// Hooks run inside a probe's callback: Hooks()["A"]["Update"] = [](Probe& p) { ... }.
using Hook = std::function<void(class Probe&)>;
std::map<std::string, std::map<std::string, Hook>>& Hooks();

class Probe : public Behaviour {
public:
    std::string label; // defaults to the object's name
    int counter = 0;
    Ref<GameObject> other;

    std::string Label() const { return label.empty() ? gameObject().name() : label; }
    void Reflect(Fields& f) override {
        f("label", label);
        f("counter", counter);
        f("other", other);
        f.Handler("Ping", &Probe::Ping);
        f.Handler("SetCounter", &Probe::SetCounter);
    }
    void Ping() { Record("Ping"); }
    void SetCounter(int value) {
        counter = value;
        Record("SetCounter");
    }

    void Awake() override { Record("Awake"); }
    void OnEnable() override { Record("OnEnable"); }
    void Start() override { Record("Start"); }
    void FixedUpdate() override { Record("FixedUpdate"); }
    void Update() override { Record("Update"); }
    void LateUpdate() override { Record("LateUpdate"); }
    void OnDisable() override { Record("OnDisable"); }
    void OnDestroy() override { Record("OnDestroy"); }

    void Record(const std::string& event);
};

// A behaviour type that keeps one instance in a class-wide Ref, like the game's hubs.
class Single : public Probe {
public:
    static Ref<Single> Instance;
    void Awake() override;
};

class EngineTest : public ::testing::Test {
public:
    EngineTest();
    ~EngineTest() override;

    void WriteFile(const std::string& relative, const std::string& text);
    void WriteScene(const std::string& name, const std::string& json) { WriteFile("scenes/" + name + ".json", json); }
    void WriteResource(const std::string& path, const std::string& json) {
        WriteFile("resources/" + path + ".json", json);
    }
    void Step(int frames = 1, double dt = 1.0 / 60.0) {
        for (int i = 0; i < frames; ++i) engine->Step(dt);
    }
    // Creates an object with a Probe (woken at once, as at run time).
    Probe* Spawn(const std::string& name, Transform* parent = nullptr);
    // Trace lines since the last call.
    std::vector<std::string> TakeTrace();

    std::filesystem::path content;
    std::unique_ptr<Engine> engine;
};

} // namespace th::test
