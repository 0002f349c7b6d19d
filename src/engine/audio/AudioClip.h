#pragma once
// A sound by name: its path under content/sounds without extension ("Music/Menu",
// "Sounds/Click"). The backend finds and decodes the file; a scene file gives the path as a
// text ("clip": "Sounds/Click").

#include <string>

namespace th {

struct AudioClip {
    std::string path;

    explicit operator bool() const { return !path.empty(); }
    bool operator==(const AudioClip&) const = default;
};

} // namespace th
