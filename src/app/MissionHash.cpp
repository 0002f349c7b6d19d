/*
 * Feeds the places of the mission's bodies through one running Fnv1a, in which each byte mixes
 * into the state the next one starts from, so reordering the calls can change the number.
 */
#include "MissionHash.h"

#include "Fnv1a.h"

#include "engine/core/Engine.h"
#include "game/gameplay/GameManager.h"
#include "packages/traffic/TrafficAgent.h"
#include "packages/vehicle/Cargo.h"
#include "packages/vehicle/Trailer.h"

#include <cstdio>

namespace th {
namespace {

void AddPlace(Fnv1a& hash, const Transform& t) {
    Vector3 p = t.position();
    Quaternion r = t.rotation();
    for (float v : {p.x, p.y, p.z, r.x, r.y, r.z, r.w})
        hash.Add(v);
}

template <class T> void AddAll(Fnv1a& hash) {
    for (GameObject* root : Engine::Current().activeScene().RootObjects())
        for (T* each : root->GetComponentsInChildren<T>(true))
            AddPlace(hash, each->transform());
}

} // namespace

// Without a manager or player only the bike and trailer are skipped; with no cargo or traffic
// either, the result is Fnv1a's starting value, not zero.
uint64_t HashMission() {
    Fnv1a hash;
    if (GameManager::Manager && GameManager::Manager->player) {
        const vehicle::VehicleController& bike = *GameManager::Manager->player;
        AddPlace(hash, bike.transform());
        if (const vehicle::Trailer* trailer = bike.attachedTrailer()) AddPlace(hash, trailer->transform());
    }
    AddAll<vehicle::Cargo>(hash);
    AddAll<traffic::TrafficAgent>(hash);
    return hash.value();
}

// Short values are padded with zeros, so 255 becomes 00000000000000ff; the 17th char holds the
// terminator.
std::string HashText(uint64_t hash) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

} // namespace th
