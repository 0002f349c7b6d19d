/*
 * Builds a fresh engine over a temporary content folder for each test and records what its probes
 * go through. The engine's callbacks reach Probe::Record, which writes a trace line and then runs
 * the hook set for that label and event. Trace, hooks and Single's instance are shared by the
 * whole process, so the constructor empties them before it makes the engine.
 */
#include "EngineFixture.h"

#include <algorithm>
#include <fstream>

namespace th::test {

std::vector<std::string>& Trace() {
    static std::vector<std::string> trace;
    return trace;
}

std::map<std::string, std::map<std::string, Hook>>& Hooks() {
    static std::map<std::string, std::map<std::string, Hook>> hooks;
    return hooks;
}

void Probe::Record(const std::string& event) {
    std::string label = Label();
    // Written before the hook runs, so whatever the hook triggers comes later in the trace.
    Trace().push_back(label + "." + event);
    auto perLabel = Hooks().find(label);
    if (perLabel == Hooks().end()) return;
    auto hook = perLabel->second.find(event);
    if (hook != perLabel->second.end()) {
        Hook copy = hook->second; // the hook may replace itself
        copy(*this);
    }
}

Ref<Single> Single::Instance;

void Single::Awake() {
    Record("Awake");
    // A second instance destroys its own object and leaves the first in place.
    if (Instance) {
        Destroy(&gameObject());
        return;
    }
    Instance = this;
    DontDestroyOnLoad(&gameObject());
}

EngineTest::EngineTest() {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '_'); // parameterised names hold slashes
    // Process id and test name keep test processes running side by side out of each other's
    // folders.
    content = std::filesystem::temp_directory_path() / ("trailhaul-test-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(content);
    std::filesystem::create_directories(content / "scenes");
    std::filesystem::create_directories(content / "resources");
    Trace().clear();
    Hooks().clear();
    Single::Instance = nullptr;
    EngineOptions options;
    options.contentDir = content.string();
    engine = std::make_unique<Engine>(options);
    engine->registry().Add<Probe>("Probe");
    engine->registry().Add<Single>("Single");
}

EngineTest::~EngineTest() {
    // The engine goes first, while its content folder still exists.
    engine.reset();
    Hooks().clear();
    std::filesystem::remove_all(content);
}

void EngineTest::WriteFile(const std::string& relative, const std::string& text) {
    auto path = content / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

Probe* EngineTest::Spawn(const std::string& name, Transform* parent) {
    return engine->CreateObject(name, parent)->AddComponent<Probe>();
}

std::vector<std::string> EngineTest::TakeTrace() {
    auto out = Trace();
    Trace().clear();
    return out;
}

} // namespace th::test
