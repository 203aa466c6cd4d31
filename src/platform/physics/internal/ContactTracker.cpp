#include "platform/physics/internal/ContactTracker.h"

#include <algorithm>

#include "platform/physics/Collider.h"

namespace rt {

namespace {

// A step has a handful of new pairs: sorted by insertion, stable, without the buffer that
// std::stable_sort takes from the heap on every call. Any stable sort gives the same order.
template <class Less>
void stableSort(std::vector<ContactPair>& pairs, Less less) {
    if (pairs.size() > 32) return std::stable_sort(pairs.begin(), pairs.end(), less);
    for (size_t i = 1; i < pairs.size(); ++i) {
        if (!less(pairs[i], pairs[i - 1])) continue;
        ContactPair moving = std::move(pairs[i]);
        size_t j = i;
        for (; j > 0 && less(moving, pairs[j - 1]); --j) pairs[j] = std::move(pairs[j - 1]);
        pairs[j] = std::move(moving);
    }
}

bool pairLess(const ContactPair& x, const ContactPair& y) { return x.keyLess(y); }

} // namespace

const ContactTracker::Touching* ContactTracker::find(uint64_t ids, bool trigger) const {
    size_t lo = 0, hi = touching_.size();
    while (lo < hi) {
        size_t mid = (lo + hi) / 2;
        if (less(touching_[mid].ids, touching_[mid].pair.trigger, ids, trigger)) lo = mid + 1;
        else hi = mid;
    }
    if (lo == touching_.size() || touching_[lo].ids != ids || touching_[lo].pair.trigger != trigger) return nullptr;
    return &touching_[lo];
}

ContactTracker::Touching* ContactTracker::find(uint64_t ids, bool trigger) {
    return const_cast<Touching*>(static_cast<const ContactTracker&>(*this).find(ids, trigger));
}

void ContactTracker::beginStep() {
    ++step_;
    adds_ = 0;
    added_.clear();
    gone_.clear();
}

void ContactTracker::add(Collider* a, Collider* b, uint32_t idA, uint32_t idB, bool trigger, const Vec3& point,
                         const Vec3& velocityOfBRelativeToA) {
    bool inOrder = idA < idB;
    const uint64_t ids = inOrder ? idsOf(idA, idB) : idsOf(idB, idA);
    size_t n = adds_++;
    Touching* t = nullptr;
    if (n < foundAt_.size() && foundAt_[n] < touching_.size() && touching_[foundAt_[n]].ids == ids &&
        touching_[foundAt_[n]].pair.trigger == trigger)
        t = &touching_[foundAt_[n]];
    else if ((t = find(ids, trigger))) {
        if (foundAt_.size() <= n) foundAt_.resize(n + 1);
        foundAt_[n] = size_t(t - touching_.data());
    }
    if (t) {
        if (t->step == step_) return; // a later contact of the same pair
        t->step = step_;
        t->pair.point = point;
        t->pair.velocityOfBRelativeToA = inOrder ? velocityOfBRelativeToA : -velocityOfBRelativeToA;
        return;
    }
    ContactPair& p = added_.emplace_back();
    if (inOrder) {
        p.idA = idA; p.idB = idB; p.a = a; p.b = b;
        p.velocityOfBRelativeToA = velocityOfBRelativeToA;
    } else {
        p.idA = idB; p.idB = idA; p.a = b; p.b = a;
        p.velocityOfBRelativeToA = -velocityOfBRelativeToA;
    }
    p.trigger = trigger;
    p.point = point;
}

bool ContactTracker::touchedLastStep(uint32_t idA, uint32_t idB, bool trigger) const {
    return find(idsOf(std::min(idA, idB), std::max(idA, idB)), trigger) != nullptr;
}

void ContactTracker::endStep(std::vector<Report>& out, const std::function<bool(const ContactPair&)>& stillTouching) {
    out.clear();
    // The new pairs, in pair order, each once with its first point.
    stableSort(added_, pairLess);
    added_.erase(std::unique(added_.begin(), added_.end(), [](const ContactPair& x, const ContactPair& y) { return x.sameKey(y); }),
                 added_.end());
    // Pairs that lost their points but are still within reach carry on touching; the others
    // are gone.
    bool anyGone = false;
    for (Touching& t : touching_) {
        t.began = false;
        if (t.step == step_) continue;
        const ContactPair& p = t.pair;
        if (p.lifeA->alive && p.lifeB->alive && stillTouching(p)) continue;
        t.step = 0; // marks it gone
        anyGone = true;
    }
    if (anyGone || !added_.empty()) {
        // The touching pairs of this step: the last step's less the gone ones, and the new ones
        // with their colliders' liveness (a pair may outlive a destroyed collider by a step).
        merged_.clear();
        merged_.reserve(touching_.size() + added_.size());
        auto next = added_.begin();
        auto takeNew = [&] {
            Touching t{idsOf(next->idA, next->idB), std::move(*next++), step_, true};
            t.pair.lifeA = t.pair.a->liveness();
            t.pair.lifeB = t.pair.b->liveness();
            merged_.push_back(std::move(t));
        };
        for (Touching& t : touching_) {
            while (next != added_.end() && next->keyLess(t.pair)) takeNew();
            if (t.step == 0) gone_.push_back(std::move(t.pair));
            else merged_.push_back(std::move(t));
        }
        while (next != added_.end()) takeNew();
        touching_.swap(merged_);
        merged_.clear();
    }
    // The reports in pair order: the gone pairs' and the touching ones' interleaved.
    auto g = gone_.begin();
    auto reportGone = [&] {
        const ContactPair& p = *g++;
        if (p.lifeA->alive && p.lifeB->alive) out.push_back({p.trigger ? Event::Left : Event::Ended, &p});
    };
    for (const Touching& t : touching_) {
        while (g != gone_.end() && g->keyLess(t.pair)) reportGone();
        if (t.began) out.push_back({t.pair.trigger ? Event::Entered : Event::Began, &t.pair});
        else if (t.pair.trigger) out.push_back({Event::Stayed, &t.pair});
    }
    while (g != gone_.end()) reportGone();
}

void ContactTracker::clear() {
    touching_.clear();
    foundAt_.clear();
    added_.clear();
    gone_.clear();
    merged_.clear();
}

} // namespace rt
