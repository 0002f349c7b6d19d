// Scene and prefab files: what they set, and how a file that does not match the code fails.

#include "EngineFixture.h"
#include "Fifo.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace th::test {
namespace {

// A component with every kind of field a file can set.
class Settings : public Behaviour {
public:
    // A list element that reflects its own fields, so a file writes it as an object with these
    // keys. A key may be left out: a wheel given as {"radius": 0.5} loads without a name.
    struct Wheel {
        float radius = 0;
        std::string name;
        void Reflect(Fields& f) {
            f("radius", radius);
            f("name", name);
        }
    };
    // Files give the mode as a number counted from zero, so 2 is C. Reordering the enumerators
    // changes what existing files mean.
    enum class Mode { A, B, C };
    bool flag = false;
    int count = 0;
    float speed = 0;
    std::string title;
    Vector3 offset;
    Color tint;
    Mode mode = Mode::A;
    // A file gives a Ref as the path of an object, such as "Points/P1"; the load fails if the
    // object is not there or lacks the component.
    Ref<Transform> target;
    Ref<Probe> probe;
    std::vector<Ref<Transform>> points;
    std::vector<Wheel> wheels;
    Prefab spawn;
    Event<> clicked;
    Event<bool> toggled;
    // The strings are the keys a file may use, and they need not match the member names for the
    // compiler to accept them. A key in the file that is not listed here, such as "sped", fails
    // the load.
    void Reflect(Fields& f) override {
        f("flag", flag);
        f("count", count);
        f("speed", speed);
        f("title", title);
        f("offset", offset);
        f("tint", tint);
        f("mode", mode);
        f("target", target);
        f("probe", probe);
        f("points", points);
        f("wheels", wheels);
        f("spawn", spawn);
        f("clicked", clicked);
        f("toggled", toggled);
    }
};

class SceneFileTest : public EngineTest {
protected:
    // The base constructor has already run, so the engine exists here. Registering in the
    // constructor makes the type known before a test opens a scene; an unregistered name fails as
    // an unknown component.
    SceneFileTest() { engine->registry().Add<Settings>("Settings"); }
    // Loads a scene made of the given objects; returns the first error line, or "".
    std::string LoadError(const std::string& objects) {
        // The text goes inside the list brackets, so callers pass one object without them, or
        // several separated by commas.
        WriteScene("S", R"({"objects": [)" + objects + "]}");
        LogCapture log;
        bool ok = engine->OpenScene("S");
        auto lines = log.Lines();
        // Checked on each use of the helper: a load that succeeds logs nothing, and one that fails
        // logs at least one line.
        EXPECT_EQ(ok, lines.empty());
        return lines.empty() ? "" : lines.front().text;
    }
};

TEST_F(SceneFileTest, EveryFieldKindIsSet) {
    // The prefab has to exist before the scene opens, because a "spawn" path with no resource
    // behind it fails the load.
    WriteResource("Things/Box", R"({"name": "Box"})");
    WriteScene("S", R"({"objects": [
        {"name": "Points", "children": [{"name": "P1", "position": [1, 2, 3]}, {"name": "P2"}]},
        {"name": "Holder", "tag": "Player", "rotation": [0, 90, 0], "scale": 2, "components": [
            {"type": "Probe"},
            {"type": "Settings", "enabled": false, "flag": true, "count": -7, "speed": 2.5, "title": "Go",
             "offset": [1, 0, -1], "tint": [1, 0, 0, 0.5], "mode": 2, "target": "Points/P1",
             "probe": "Holder", "points": ["Points/P1", "Points/P2"],
             "wheels": [{"radius": 0.4, "name": "front"}, {"radius": 0.5}], "spawn": "Things/Box",
             "clicked": [{"target": "Holder", "handler": "Ping"}],
             "toggled": [{"target": "Holder", "handler": "SetCounter", "arg": 9}]}]}]})");
    ASSERT_TRUE(engine->OpenScene("S"));
    GameObject* holder = engine->activeScene().Find("Holder");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->tag(), "Player");
    // A single number for "scale" applies to the other axes too, so y is 2 as well.
    EXPECT_NEAR(holder->transform().localScale().y, 2, 1e-6f);
    auto* s = holder->GetComponent<Settings>();
    // "enabled" stands among the fields in the file but is not in Reflect: it belongs to the
    // component itself.
    EXPECT_FALSE(s->enabled());
    EXPECT_TRUE(s->flag);
    EXPECT_EQ(s->count, -7);
    EXPECT_FLOAT_EQ(s->speed, 2.5f);
    EXPECT_EQ(s->title, "Go");
    EXPECT_EQ(s->offset, Vector3(1, 0, -1));
    EXPECT_EQ(s->tint, (Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(s->mode, Settings::Mode::C);
    ASSERT_TRUE(s->target);
    // Points has no position of its own, so the world position of P1 equals the [1, 2, 3] written
    // for it.
    EXPECT_EQ(s->target->position(), Vector3(1, 2, 3));
    // The path names the object, and the type of the Ref picks the component on it. Here that is
    // the Probe beside these very Settings.
    EXPECT_EQ(s->probe.Get(), holder->GetComponent<Probe>());
    ASSERT_EQ(s->points.size(), 2u);
    EXPECT_EQ(s->points[1]->gameObject().name(), "P2");
    ASSERT_EQ(s->wheels.size(), 2u);
    EXPECT_EQ(s->wheels[0].name, "front");
    EXPECT_FLOAT_EQ(s->wheels[1].radius, 0.5f);
    EXPECT_EQ(s->spawn.path(), "Things/Box");

    // Drops what opening the scene recorded, so the comparison below sees just the two handlers.
    TakeTrace();
    s->clicked.Invoke();
    // The event passes true, but the handler takes an int and gets the "arg" from the file, which
    // is why the counter ends at 9.
    s->toggled.Invoke(true);
    EXPECT_EQ(TakeTrace(), (std::vector<std::string>{"Holder.Ping", "Holder.SetCounter"}));
    EXPECT_EQ(holder->GetComponent<Probe>()->counter, 9);
}

TEST_F(SceneFileTest, AHandlerWhoseComponentIsGoneDoesNothing) {
    // Button comes before Target in the list, so its handler refers to an object further down the
    // file. References must resolve whatever the order of the objects.
    WriteScene("S", R"({"objects": [
        {"name": "Button", "components": [{"type": "Settings", "clicked": [{"target": "Target", "handler": "Ping"}]}]},
        {"name": "Target", "components": [{"type": "Probe"}]}]})");
    ASSERT_TRUE(engine->OpenScene("S"));
    Destroy(engine->activeScene().Find("Target"));
    // Destroy takes effect during the frame, not at the call, so a frame has to run before the
    // component is gone. The trace is then emptied of what that frame recorded.
    Step();
    TakeTrace();
    engine->activeScene().Find("Button")->GetComponent<Settings>()->clicked.Invoke();
    EXPECT_TRUE(TakeTrace().empty());
}

// One broken scene: the text of its objects, and a part of the message that the first error line
// must contain.
struct BadFile {
    const char* name;
    const char* objects;
    const char* message;
};

class SceneFileErrors : public SceneFileTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(SceneFileErrors, NameTheFileTheObjectAndTheField) {
    std::string error = LoadError(GetParam().objects);
    EXPECT_NE(error.find("S.json: object "), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
    EXPECT_EQ(engine->exitCode(), 2);
    // A failed load must also remove the objects it had built before it met the error.
    EXPECT_TRUE(engine->activeScene().RootObjects().empty()) << "no half-built scene";
}

// Messages give the object's full path, as in "Hud/Timer", and the place in a list counted from
// zero: in BadListElement the first wheel is good, so the error names wheels[1]. An object whose
// name cannot be read is shown as "?".
const BadFile kBadFiles[] = {
    {"UnknownComponent", R"({"name": "Hud", "components": [{"type": "Nope"}]})",
     "object \"Hud\": unknown component \"Nope\""},
    {"UnknownField", R"({"name": "Hud", "children": [{"name": "Timer", "components": [{"type": "Settings", "sped": 1}]}]})",
     "object \"Hud/Timer\": component Settings, field \"sped\": no such field"},
    {"WrongType", R"({"name": "Hud", "components": [{"type": "Settings", "count": "three"}]})",
     "component Settings, field \"count\": expected an integer"},
    {"MissingReference", R"({"name": "Hud", "components": [{"type": "Settings", "target": "Hud/Nowhere"}]})",
     "field \"target\": no object at path \"Hud/Nowhere\""},
    {"ReferenceWithoutTheComponent", R"({"name": "Hud", "components": [{"type": "Settings", "probe": "Hud"}]})",
     "field \"probe\": object \"Hud\" has no test::Probe component"},
    {"UnknownHandler",
     R"({"name": "Hud", "components": [{"type": "Probe"}, {"type": "Settings", "clicked": [{"target": "Hud", "handler": "Pong"}]}]})",
     "field \"clicked\": object \"Hud\" has no handler \"Pong\""},
    {"HandlerOfTheWrongShape",
     R"({"name": "Hud", "components": [{"type": "Probe"}, {"type": "Settings", "clicked": [{"target": "Hud", "handler": "SetCounter"}]}]})",
     "handler \"SetCounter\": the handler takes int but the event passes nothing"},
    {"MissingPrefab", R"({"name": "Hud", "components": [{"type": "Settings", "spawn": "Nope/Nothing"}]})",
     "field \"spawn\": no resource at path \"Nope/Nothing\""},
    {"BadListElement", R"({"name": "Hud", "components": [{"type": "Settings", "wheels": [{"radius": 1}, {"radios": 1}]}]})",
     "field \"wheels[1]\", field \"radios\": no such field"},
    {"UnknownObjectKey", R"({"name": "Hud", "colour": 3})", "object \"Hud\": unknown key \"colour\""},
    {"NameThatIsNotAText", R"({"name": ["Hud"]})", "object \"?\": \"name\" must be a text"},
};

// GoogleTest puts these names into the test names, so they must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Bad, SceneFileErrors, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneFileTest, AFileThatIsNotJsonIsNamed) {
    // The text breaks off inside an object, so the parser fails before there is an object to name;
    // the message names the file alone.
    WriteScene("S", R"({"objects": [ {"name": )");
    LogCapture log;
    EXPECT_FALSE(engine->OpenScene("S"));
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_NE(log.Lines()[0].text.find("S.json: not valid JSON"), std::string::npos);
}

// Each would otherwise build itself without end and overflow the stack.
TEST_F(SceneFileTest, AResourceThatRefersToItselfFailsToLoadAndSaysSo) {
    // Three ways round: Self holds itself as a child, Ping and Pong include each other, and
    // Spawner names itself in a Prefab field. The last shows that loading follows prefab fields as
    // well as children.
    WriteResource("Loops/Self", R"({"name": "Self", "children": [{"prefab": "Loops/Self"}]})");
    WriteResource("Loops/Ping", R"({"prefab": "Loops/Pong"})");
    WriteResource("Loops/Pong", R"({"name": "Pong", "children": [{"prefab": "Loops/Ping"}]})");
    WriteResource("Loops/Spawner",
                  R"({"name": "Spawner", "components": [{"type": "Settings", "spawn": "Loops/Spawner"}]})");
    for (std::string path : {"Loops/Self", "Loops/Ping", "Loops/Spawner"}) {
        SCOPED_TRACE(path);
        LogCapture log;
        EXPECT_FALSE(Resources::Load(path));
        auto lines = log.Lines();
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(lines.front().text.find("\": it refers to itself, directly or through other resources"),
                  std::string::npos)
            << lines.front().text;
        EXPECT_EQ(engine->exitCode(), 2);
    }
    // A scene that places one fails to load, naming it.
    EXPECT_NE(LoadError(R"({"prefab": "Loops/Self"})").find("Loops/Self"), std::string::npos);
}

// An object with `generations` levels of children below it, the last holding `innermost`.
std::string Generations(int generations, const std::string& innermost = R"({"name": "Last"})") {
    // Generations(2) gives an O holding an O holding the innermost object. The text is built with
    // loops, so the helper itself does not recurse at 30000 levels.
    std::string text;
    for (int i = 0; i < generations; ++i)
        text += R"({"name": "O", "children": [)";
    text += innermost;
    for (int i = 0; i < generations; ++i)
        text += "]}";
    return text;
}

// Building walks children recursively, so nesting past the limits used to overflow the stack.
TEST_F(SceneFileTest, NestingIsBoundedInAFile) {
    // Inside both limits: 201 nested objects against 256, and 403 levels of objects and lists
    // against 512, which are two for the scene, two for each of the 200 generations and one for
    // the last object.
    WriteScene("S", R"({"objects": [)" + Generations(200) + "]}");
    ASSERT_TRUE(engine->OpenScene("S"));
    Transform* last = &engine->activeScene().Find("O")->transform();
    for (int i = 0; i < 200; ++i)
        last = last->GetChild(0);
    EXPECT_EQ(last->gameObject().name(), "Last");

    std::string scene = (content / "scenes/S.json").string();
    // The depth of the text alone refuses this file, at two levels for each generation, so the
    // message names the file and no object.
    EXPECT_EQ(LoadError(Generations(30000)),
              "Cannot load " + scene + ": nested too deeply: more than 512 levels of objects and lists");
    // Every object's path is kept; long ones deep down once took memory growing with the square of the depth.
    std::string longName = R"({"name": ")" + std::string(600, 'n') + R"("})";
    // The path is "O/O/" and 600 letters, 604 characters in all. With so little nesting, the
    // length is what fails.
    EXPECT_NE(LoadError(Generations(2, longName)).find("\": its path is longer than 512 characters"),
              std::string::npos);
}

TEST_F(SceneFileTest, NestingIsBoundedAcrossTheFilesAnObjectIncludes) {
    // Three prefabs of 100 generations each, each holding the next at its bottom.
    WriteResource("Deep/C", Generations(100));
    // No file is too deep alone, but the levels add up: A fills 1 to 100, B 101 to 200, and C
    // starts at 201. Level 257 falls inside C, so the error names that file.
    WriteResource("Deep/B", Generations(100, R"({"prefab": "Deep/C"})"));
    WriteResource("Deep/A", Generations(100, R"({"prefab": "Deep/B"})"));
    std::string error = LoadError(R"({"prefab": "Deep/A"})");
    EXPECT_NE(error.find("Deep/C.json: object \""), std::string::npos) << error;
    EXPECT_NE(
        error.find("nested too deeply: more than 256 levels of objects, counting the prefabs they include"),
        std::string::npos)
        << error;
}

// A FIFO used to block the load for ever in its open; nothing but a regular file is read.
TEST_F(SceneFileTest, AFileThatIsNotARegularFileIsRefusedAtOnce) {
    std::filesystem::create_directories(content / "scenes/Folder.json");
    std::filesystem::create_directories(content / "resources/Things");
    std::string fifoScene = MakeFifo(content / "scenes/Fifo.json");
    std::string fifoResource = MakeFifo(content / "resources/Things/Fifo.json");
    for (auto [scene, says] : {std::pair{"Fifo", "Fifo.json: it is a FIFO, not a regular file"},
                               std::pair{"Folder", "Folder.json: it is a folder, not a regular file"}}) {
        LogCapture log;
        RunWithoutHanging(fifoScene, [&] { EXPECT_FALSE(engine->OpenScene(scene)); });
        auto lines = log.Lines();
        ASSERT_EQ(lines.size(), 1u);
        // Compared whole, so the message must give the full path and say what kind of thing was
        // found.
        EXPECT_EQ(lines[0].text, "Cannot load " + (content / "scenes").string() + "/" + says);
    }
    LogCapture log;
    RunWithoutHanging(fifoResource, [&] { EXPECT_FALSE(Resources::Load("Things/Fifo")); });
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "Cannot load " + fifoResource + ": it is a FIFO, not a regular file"));
}

TEST_F(SceneFileTest, AMissingResourceLoadsNothingAndNamesThePath) {
    LogCapture log;
    Prefab p = Resources::Load("LevelMode/Level_41");
    EXPECT_FALSE(p);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Resources.Load: no resource at path \"LevelMode/Level_41\": " +
                                                  (content / "resources/LevelMode/Level_41.json").string() +
                                                  " not found"));
    // Asking for a resource that is not there is logged as an error but leaves the exit code
    // alone, unlike a resource that is there and fails to load, which sets 2.
    EXPECT_EQ(engine->exitCode(), 0);
}

// Scene names come from saves and the command line; none may reach a file outside the scenes
// folder, though each of these names one that is there.
TEST_F(SceneFileTest, ANameWithAFolderOrDotsIsRefusedWhereverItComesFrom) {
    const std::string scene = R"({"objects": [{"name": "Marker"}]})";
    WriteFile("settings.json", scene);
    WriteScene("sub/S", scene);
    WriteScene("..", scene);
    WriteScene("a\\b", scene);
    WriteScene("S", scene);
    // The last name needs its explicit length: built from the literal alone it would end at the
    // null character and become "S", which is a good name.
    for (const std::string& name :
         std::vector<std::string>{"../settings", "sub/S", "..", "a\\b", "", "./S", std::string("S\0x", 3)}) {
        LogCapture log;
        EXPECT_FALSE(engine->OpenScene(name)) << name;
        EXPECT_TRUE(
            log.Contains(LogLevel::Error, "No scene named \"" + name + "\": a scene name is a file name in " +
                                              content.string() + "/scenes, without folders or \"..\""))
            << name;
    }
    EXPECT_TRUE(engine->OpenScene("S"));
    // Names refused by OpenScene leave the exit code at 0. The same kind of name given to
    // LoadScene below makes the engine quit with 2 once a frame has run, while S stays the active
    // scene.
    EXPECT_EQ(engine->exitCode(), 0);

    LogCapture quiet;
    engine->LoadScene("../settings");
    Step();
    EXPECT_EQ(engine->activeScene().name(), "S");
    EXPECT_TRUE(engine->quitRequested());
    EXPECT_EQ(engine->exitCode(), 2);
}

TEST_F(SceneFileTest, APrefabIsCopiedUnderAParentWithItsOwnPlacement) {
    WriteResource("Cargo/Crates", R"({"name": "Crates", "position": [0, 1, 0], "children": [
        {"name": "Crate", "position": [0.5, 0, 0], "components": [{"type": "Probe"}]}]})");
    Transform& trailer = Spawn("Trailer")->transform();
    trailer.SetPosition({10, 0, 0});
    GameObject* copy = Instantiate(Resources::Load("Cargo/Crates"), &trailer);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform().parent(), &trailer);
    // The prefab's position is kept relative to the parent: 10 from the trailer, plus 1 up for
    // Crates, plus 0.5 for Crate gives (10.5, 1, 0).
    EXPECT_EQ(copy->transform().Find("Crate")->position(), Vector3(10.5f, 1, 0));
    // Without a parent the same prefab gives a separate object, placed at its own position in the
    // world.
    GameObject* second = Instantiate(Resources::Load("Cargo/Crates"));
    EXPECT_NE(second, copy);
    EXPECT_EQ(second->transform().position(), Vector3(0, 1, 0));
}

TEST_F(SceneFileTest, NestedPrefabsTakeOverrides) {
    WriteResource("UI/Panel", R"({"name": "Panel", "components": [{"type": "Probe"}]})");
    // Keys beside "prefab" replace the name and active state of the copy, while the listed
    // components are added to those the prefab brings.
    WriteScene("S", R"({"objects": [{"prefab": "UI/Panel", "name": "PausePanel", "active": false,
                                      "components": [{"type": "Settings", "title": "added"}]},
        {"name": "User", "components": [{"type": "Settings", "probe": "PausePanel"}]}]})");
    ASSERT_TRUE(engine->OpenScene("S"));
    GameObject* panel = engine->activeScene().Find("PausePanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->activeSelf());
    ASSERT_NE(panel->GetComponent<Settings>(), nullptr);
    EXPECT_EQ(panel->GetComponent<Settings>()->title, "added");
    // This reference proves two things: the object is found by its new name though it is inactive,
    // and the Probe from the prefab is still there beside the added Settings.
    EXPECT_TRUE(engine->activeScene().Find("User")->GetComponent<Settings>()->probe);
}

} // namespace
} // namespace th::test
