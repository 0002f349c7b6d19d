#include "engine/core/BehaviourList.h"

#include "engine/core/Behaviour.h"

#include <algorithm>

namespace th {

std::vector<BehaviourList::Entry>::iterator BehaviourList::Find(uint64_t order) {
    return std::lower_bound(entries_.begin(), entries_.end(), order,
                            [](const Entry& e, uint64_t o) { return e.order < o; });
}

void BehaviourList::Insert(Behaviour* behaviour) {
    uint64_t order = behaviour->order_;
    // New behaviours come last; only a re-enabled one needs the search.
    if (entries_.empty() || entries_.back().order < order) {
        entries_.push_back({order, behaviour});
        return;
    }
    auto it = Find(order);
    if (it != entries_.end() && it->order == order) {
        if (!it->behaviour) {
            it->behaviour = behaviour;
            --holes_;
        }
        return;
    }
    // Before the one being visited: passed already, and the cursor moves with what it visits.
    if (walking_ && size_t(it - entries_.begin()) <= cursor_) ++cursor_;
    entries_.insert(it, {order, behaviour});
}

void BehaviourList::Erase(Behaviour* behaviour) {
    auto it = Find(behaviour->order_);
    if (it == entries_.end() || it->behaviour != behaviour) return;
    it->behaviour = nullptr;
    ++holes_;
    if (!walking_) CompactIfSparse();
}

// Holes left by erasing cost a skip per walk; closing them costs a pass over the list, so that
// is done once they are half of it.
void BehaviourList::CompactIfSparse() {
    if (holes_ * 2 <= entries_.size()) return;
    std::erase_if(entries_, [](const Entry& e) { return !e.behaviour; });
    holes_ = 0;
}

} // namespace th
