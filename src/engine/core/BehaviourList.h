#pragma once
// Behaviours in creation order that the frame walks: the engine keeps one for every behaviour,
// one for those not started yet, and one per per-frame callback for those it calls in that
// phase. It may change while it is walked, with the habits the frame promises: one removed
// during the walk is not visited after, one added during the walk is visited if it comes
// after the one being visited and was created before the walk began.

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace th {

class Behaviour;

class BehaviourList {
public:
    // At its place in creation order; nothing if it is already in.
    void Insert(Behaviour* behaviour);
    // Nothing if it is not in.
    void Erase(Behaviour* behaviour);

    // Calls visit for each behaviour in order, those created from `createdFrom` on (by
    // Behaviour creation number) left out. One walk at a time.
    template <class F> void ForEach(uint64_t createdFrom, F&& visit) {
        assert(!walking_ && "a behaviour list is walked by one loop at a time");
        walking_ = true;
        for (cursor_ = 0; cursor_ < entries_.size() && entries_[cursor_].order < createdFrom; ++cursor_)
            if (Behaviour* b = entries_[cursor_].behaviour) visit(b);
        walking_ = false;
        CompactIfSparse();
    }

private:
    struct Entry {
        uint64_t order;
        Behaviour* behaviour; // null: erased, kept until the walk ends so positions stay
    };
    std::vector<Entry>::iterator Find(uint64_t order);
    void CompactIfSparse();

    std::vector<Entry> entries_;
    size_t holes_ = 0;
    size_t cursor_ = 0;
    bool walking_ = false;
};

} // namespace th
