#pragma once
// Two-bone inverse kinematics for an arm or a leg: where the middle joint (elbow, knee) and the
// end (wrist, ankle) go so that the end meets a target while both bones keep their lengths.
// Pure math on world positions; the Animator turns the answer into bone rotations.
//
// The chain bends in the plane through the root, the target and `bendToward`, with the middle
// joint on that point's side of the root-to-target line (an elbow or knee hint). When
// `bendToward` lies on that line the chain keeps the side its middle joint is on now; when that
// is on the line too (a straight chain), it bends toward `fallbackBend`, a direction, or failing
// that some side. A target beyond reach straightens the chain toward it; one
// nearer than the bones can fold (|upper - lower|) is met as near as they fold.

#include "engine/core/Math.h"

namespace th {

struct TwoBoneChain {
    Vector3 root, mid, end;
};

struct TwoBonePose {
    Vector3 mid, end;
};

TwoBonePose SolveTwoBoneIk(const TwoBoneChain& chain, Vector3 target, Vector3 bendToward,
                           Vector3 fallbackBend);

} // namespace th
