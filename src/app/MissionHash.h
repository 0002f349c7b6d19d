#pragma once
// The bot line's "hash": where a mission's bodies are, as one number, so that two runs can be
// compared bit for bit. FNV-1a 64 (Fnv1a.h) over the position (x, y, z) and the rotation (x, y,
// z, w) of the bike, its trailer, every cargo item and every traffic agent (cars and
// pedestrians), in that order; cargo and traffic in the order of the active scene's hierarchy.
// What is not there is left out (before the mission there is nothing to hash).

#include <cstdint>
#include <string>

namespace th {

uint64_t HashMission();
// 16 lower-case hex digits.
std::string HashText(uint64_t hash);

} // namespace th
