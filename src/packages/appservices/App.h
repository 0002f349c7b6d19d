#pragma once
// The app-services SDK's default app instance: made on first use, after a successful
// dependency check, and from then on the owner of the analytics log. Safe to fetch from the
// check's worker thread.

#include <string>

namespace th::appservices {

class App {
public:
    static App& DefaultInstance();
    static bool Exists();
    const std::string& name() const { return name_; }

private:
    App() = default;
    std::string name_ = "[DEFAULT]";
};

} // namespace th::appservices
