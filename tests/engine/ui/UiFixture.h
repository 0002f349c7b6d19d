#pragma once
// An engine with the widget system over a fed Input, scenes written from JSON objects, and
// lookups by object path. The screen size is put back after each test.

#include "EngineFixture.h"

#include "engine/core/Input.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <string>

namespace th::test {

class UiTest : public EngineTest {
public:
    UiTest() {
        Screen::ResetSize();
        engine->AddSystem(&ui);
    }
    ~UiTest() override { Screen::ResetSize(); }

    // Opens a scene made of these objects (a JSON list's contents).
    void Open(const std::string& objects) {
        WriteScene("Ui", R"({"objects": [)" + objects + "]}");
        ASSERT_TRUE(engine->OpenScene("Ui"));
    }
    GameObject* Object(const std::string& path) {
        GameObject* o = engine->activeScene().Find(path);
        EXPECT_NE(o, nullptr) << "no object at " << path;
        return o;
    }
    template <class T> T* Get(const std::string& path) {
        GameObject* o = Object(path);
        T* c = o ? o->GetComponent<T>() : nullptr;
        EXPECT_NE(c, nullptr) << path << " lacks the component";
        return c;
    }

    Input input;
    UiSystem ui{input};
};

// An object with a UiRect and more components, e.g.
//   Widget("Close", R"("sizeDelta": [80, 80])", R"({"type": "Image"})")
// rect holds UiRect fields, components and children are JSON list items; all may be empty.
inline std::string Widget(const std::string& name, const std::string& rect,
                          const std::string& components = "", const std::string& children = "") {
    std::string out = R"({"name": ")" + name + R"(", "components": [{"type": "UiRect")";
    if (!rect.empty()) out += ", " + rect;
    out += "}";
    if (!components.empty()) out += ", " + components;
    out += "]";
    if (!children.empty()) out += R"(, "children": [)" + children + "]";
    return out + "}";
}

inline std::string CanvasObject(const std::string& name, const std::string& children,
                                const std::string& canvasFields = "") {
    std::string canvas = R"({"type": "Canvas")" + (canvasFields.empty() ? "" : ", " + canvasFields) + "}";
    return R"({"name": ")" + name + R"(", "components": [)" + canvas + R"(], "children": [)" + children +
           "]}";
}

// A button whose click calls Ping on a Probe of its own, so the trace reads "<name>.Ping".
// `path` is the button's own path in the file; buttonFields are more fields of the Button.
inline std::string ButtonObject(const std::string& name, const std::string& rect, const std::string& path,
                                const std::string& buttonFields = "", const std::string& children = "") {
    std::string components =
        R"({"type": "Image"}, {"type": "Probe"}, {"type": "Button", "onClick": [{"target": ")" + path +
        R"(", "handler": "Ping"}])" + (buttonFields.empty() ? "" : ", " + buttonFields) + "}";
    return Widget(name, rect, components, children);
}

// The Ping lines of the trace since the last TakeTrace: which buttons were clicked.
inline std::vector<std::string> Clicks(EngineTest& t) {
    std::vector<std::string> out;
    for (auto& line : t.TakeTrace())
        if (line.size() > 5 && line.compare(line.size() - 5, 5, ".Ping") == 0) out.push_back(line);
    return out;
}

} // namespace th::test
