/*
 * Stores timed and queued actions under one mutex and hands them over for the caller to run. The
 * take methods move the actions out and return them, so they run with the lock released and may
 * add more work without deadlocking; what they add waits for a later take.
 */
#include "Scheduler.h"

#include <algorithm>

namespace emu {

void Scheduler::addTimeout(int owner, double dueTime, Action action) {
    std::lock_guard lock(mutex_);
    // The sequence number is taken under the same lock as the insertion, so it follows the order
    // of registration.
    timeouts_.push_back({owner, dueTime, nextSequence_++, std::move(action)});
}

void Scheduler::addQueued(int owner, Action action) {
    std::lock_guard lock(mutex_);
    queued_.push_back({owner, std::move(action)});
}

std::vector<Scheduler::Action> Scheduler::takeDueTimeouts(double now) {
    std::vector<Timeout> due;
    {
        std::lock_guard lock(mutex_);
        // Most ticks have nothing due. stable_partition takes a buffer from the heap, which
        // would count against whatever plugin is measured for allocating on idle ticks.
        if (std::none_of(timeouts_.begin(), timeouts_.end(),
                         [now](const Timeout& t) { return t.due <= now; })) {
            return {};
        }
        auto firstNotDue = std::stable_partition(timeouts_.begin(), timeouts_.end(),
                                                 [now](const Timeout& t) { return t.due <= now; });
        std::move(timeouts_.begin(), firstNotDue, std::back_inserter(due));
        timeouts_.erase(timeouts_.begin(), firstNotDue);
    }
    // With timeouts due at 2.0, 1.0 and 1.0, the two at 1.0 come first, in the order they were
    // added. The sort works on the local list and needs no lock.
    std::sort(due.begin(), due.end(), [](const Timeout& a, const Timeout& b) {
        return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
    });
    std::vector<Action> actions;
    for (auto& timeout : due) {
        actions.push_back(std::move(timeout.action));
    }
    return actions;
}

std::vector<Scheduler::Action> Scheduler::takeQueued() {
    std::vector<Queued> queued;
    {
        std::lock_guard lock(mutex_);
        // Swapping empties the shared list in one short step under the lock.
        queued.swap(queued_);
    }
    std::vector<Action> actions;
    for (auto& entry : queued) {
        actions.push_back(std::move(entry.action));
    }
    return actions;
}

void Scheduler::removeOwner(int owner) {
    // Declared outside the locked block so that the removed actions are destroyed after the mutex
    // is released. Destroying an action destroys what it captured, and that code might call the
    // scheduler again.
    std::vector<Timeout> doomedTimeouts;
    std::vector<Queued> doomedQueued;
    {
        std::lock_guard lock(mutex_);
        auto owned = [owner](const auto& entry) { return entry.owner == owner; };
        auto timeoutEnd = std::stable_partition(timeouts_.begin(), timeouts_.end(),
                                                [&](const Timeout& t) { return !owned(t); });
        std::move(timeoutEnd, timeouts_.end(), std::back_inserter(doomedTimeouts));
        timeouts_.erase(timeoutEnd, timeouts_.end());
        auto queuedEnd = std::stable_partition(queued_.begin(), queued_.end(),
                                               [&](const Queued& q) { return !owned(q); });
        std::move(queuedEnd, queued_.end(), std::back_inserter(doomedQueued));
        queued_.erase(queuedEnd, queued_.end());
    }
}

std::size_t Scheduler::countOwnedBy(int owner) const {
    std::lock_guard lock(mutex_);
    auto owned = [owner](const auto& entry) { return entry.owner == owner; };
    return std::count_if(timeouts_.begin(), timeouts_.end(), owned) +
           std::count_if(queued_.begin(), queued_.end(), owned);
}

}  // namespace emu
