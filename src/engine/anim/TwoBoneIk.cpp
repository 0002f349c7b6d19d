#include "engine/anim/TwoBoneIk.h"

#include <algorithm>
#include <cmath>

namespace th {
namespace {

constexpr float kTiny = 1e-6f;

// The part of v at right angles to the unit vector axis.
Vector3 Across(Vector3 v, Vector3 axis) {
    return v - axis * Vector3::Dot(v, axis);
}

Vector3 AnyAcross(Vector3 axis) {
    return Across(std::fabs(axis.y) < 0.9f ? Vector3::Up() : Vector3::Forward(), axis).Normalized();
}

} // namespace

TwoBonePose SolveTwoBoneIk(const TwoBoneChain& chain, Vector3 target, Vector3 bendToward,
                           Vector3 fallbackBend) {
    float upper = Vector3::Distance(chain.root, chain.mid);
    float lower = Vector3::Distance(chain.mid, chain.end);
    Vector3 toTarget = target - chain.root;
    float distance = toTarget.Length();
    // A target on the root itself gives no direction: keep the one the chain has.
    Vector3 axis = distance > kTiny ? toTarget / distance : (chain.end - chain.root).Normalized();
    if (axis == Vector3::Zero() || upper < kTiny) return {chain.mid, chain.end};

    Vector3 bend = Across(bendToward - chain.root, axis);
    if (bend.Length() < kTiny) bend = Across(chain.mid - chain.root, axis);
    if (bend.Length() < kTiny) bend = Across(fallbackBend, axis);
    bend = bend.Length() < kTiny ? AnyAcross(axis) : bend.Normalized();

    float reach = std::clamp(distance, std::fabs(upper - lower), upper + lower);
    if (reach < kTiny) return {chain.root + bend * upper, chain.root};
    // Law of cosines: the angle between the upper bone and the root-to-end line.
    float cosRoot =
        std::clamp((upper * upper + reach * reach - lower * lower) / (2 * upper * reach), -1.0f, 1.0f);
    float sinRoot = std::sqrt(1 - cosRoot * cosRoot);
    Vector3 mid = chain.root + axis * (cosRoot * upper) + bend * (sinRoot * upper);
    Vector3 end = distance == reach ? target : chain.root + axis * reach;
    return {mid, end};
}

} // namespace th
