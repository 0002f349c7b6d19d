/*
 * Clears the came-home state in Progress before the shared loading routine starts.
 */
#include "game/flow/Loading_Start.h"

#include "game/state/Progress.h"

namespace th {

void Loading_Start::BeforeLoading() {
    Progress::SetCameHome(false);
}

} // namespace th
