// Prioritised events. Listeners run in ascending priority, equal priorities in order of subscription;
// a listener that returns true ends the notification. Subscribing and unsubscribing are safe from any
// thread and during a notification: a notification runs over the listeners present when it began,
// skipping any that were removed meanwhile. Adding and removing cost O(log n) in the number of listeners
// (an ordered map by priority and subscription, and one by identity), so that thousands of
// controls can come and go without walking the whole list.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <type_traits>
#include <utility>
#include <vector>

enum ofEventOrder {
    OF_EVENT_ORDER_BEFORE_APP = 0,  // the toolkit's own controls
    OF_EVENT_ORDER_APP = 100,       // the application's handlers
    OF_EVENT_ORDER_AFTER_APP = 200,
};

namespace of_detail {
// The identity of a listener method: the bytes of its member-function (or function) pointer, zero-padded.
using MethodId = std::array<unsigned char, 16>;

template <typename M>
MethodId methodId(M method) {
    static_assert(sizeof(M) <= sizeof(MethodId), "listener method pointer larger than expected");
    static_assert(std::is_trivially_copyable<M>::value, "listener method pointer must be trivially copyable");
    MethodId id{};
    std::memcpy(id.data(), &method, sizeof(M));
    return id;
}

template <typename M>
M methodFromId(const MethodId& id) {
    M method;
    std::memcpy(&method, id.data(), sizeof(M));
    return method;
}
}  // namespace of_detail

template <typename T>
class ofEvent {
public:
    // Calls the listener: object is the listener object (null for a free function), method its pointer.
    using Invoker = bool (*)(void* object, const of_detail::MethodId& method, T& args);

    ofEvent() = default;
    ofEvent(const ofEvent&) = delete;
    ofEvent& operator=(const ofEvent&) = delete;

    // Adds a listener identified by (owner, method); a listener with the same identity is not added twice.
    // An event with few listeners (a parameter's) takes it into its maps at once. In a larger one the
    // subscription waits in a short list until the next notification, size() or a full list, so that one
    // unsubscribed soon after (a control set up and then added to a group) costs no map node.
    void add(const void* owner, const of_detail::MethodId& method, Invoker invoke, void* object, int priority) {
        std::lock_guard<std::mutex> lock(mutex_);
        const Identity identity{owner, method};
        if (waiting_.empty() && byIdentity_.size() < kFewListeners) {
            unsubscribeWaiting();
            subscribeNow(identity, Order{priority, nextSubscription_++}, Listener{invoke, object, method});
            return;
        }
        // A second subscription while the first still waits changes nothing.
        if (findWaiting(identity) != kNotWaiting) return;
        waiting_.push_back({identity, Order{priority, nextSubscription_++}, Listener{invoke, object, method}});
        waitingOwners_.push_back(owner);
        if (waiting_.size() >= kMaxWaiting) subscribeWaiting();
    }

    // Outside a notification the unsubscription from the maps of a larger event waits too, in a list of
    // its own, and the next notification, size(), or a full list applies the waiting ones in key order:
    // a burst of controls destroyed then costs no walk down the maps each. One that cancels a waiting
    // subscription of a listener not in the maps (a control added to a group) costs nothing more.
    void remove(const void* owner, const of_detail::MethodId& method) {
        std::lock_guard<std::mutex> lock(mutex_);
        const Identity identity{owner, method};
        const std::size_t waiting = findWaiting(identity);
        if (waiting != kNotWaiting) {
            waiting_.erase(waiting_.begin() + static_cast<std::ptrdiff_t>(waiting));
            waitingOwners_.erase(waitingOwners_.begin() + static_cast<std::ptrdiff_t>(waiting));
        }
        if (notifying_ == 0) {
            if (byIdentity_.empty()) return;
            if (waiting != kNotWaiting && !maybeSubscribed(identity)) return;
            if (unsubscribing_.empty() && byIdentity_.size() <= kFewListeners) {
                const auto found = byIdentity_.find(identity);
                if (found != byIdentity_.end()) eraseNow(found);
                return;
            }
            unsubscribing_.push_back(identity);
            if (unsubscribing_.size() >= kMaxUnsubscribing) unsubscribeWaiting();
            return;
        }
        const auto found = byIdentity_.find(identity);
        if (found == byIdentity_.end()) return;
        const auto it = found->second;
        byIdentity_.erase(found);
        probe_ = byIdentity_.end();
        // A running notification may stand on this node: mark it, erase it when the last one ends.
        it->second.removed = true;
        removedDuringNotify_.push_back(it);
    }

    // Runs the listeners; true when one of them ended the event.
    bool notify(T& args) {
        std::unique_lock<std::mutex> lock(mutex_);
        subscribeWaiting();
        ++notifying_;
        const std::uint64_t horizon = nextSubscription_;  // later subscriptions wait for the next notification
        bool usedUp = false;
        // No node is erased while notifying_ > 0, so the iterator stays valid across the unlocked calls.
        for (auto it = byOrder_.begin(); it != byOrder_.end(); ++it) {
            if (it->second.removed || it->first.second >= horizon) continue;
            const Listener call = it->second;
            lock.unlock();
            const bool stop = call.invoke(call.object, call.method, args);
            lock.lock();
            if (stop) {
                usedUp = true;
                break;
            }
        }
        if (--notifying_ == 0) {
            for (const auto& it : removedDuringNotify_) byOrder_.erase(it);
            removedDuringNotify_.clear();
        }
        return usedUp;
    }

    // The number of listeners subscribed now.
    std::size_t size() const {
        std::lock_guard<std::mutex> lock(mutex_);
        subscribeWaiting();
        return byIdentity_.size();
    }

private:
    struct Listener {
        Invoker invoke = nullptr;
        void* object = nullptr;
        of_detail::MethodId method{};
        bool removed = false;  // unsubscribed during a notification, erased when it ends
    };
    using Order = std::pair<int, std::uint64_t>;  // priority, then subscription number
    using OrderMap = std::map<Order, Listener>;

    struct Identity {
        const void* owner;
        of_detail::MethodId method;
        bool operator==(const Identity& o) const { return owner == o.owner && method == o.method; }
        // By address first: a new control's listeners sort near those of the controls made just before
        // it, so the searches of a burst of new controls stay on a path that is already in cache.
        bool operator<(const Identity& o) const {
            if (owner != o.owner) return std::less<const void*>()(owner, o.owner);
            return method < o.method;
        }
    };

    struct Waiting {
        Identity identity;
        Order order;
        Listener listener;
    };
    static constexpr std::size_t kMaxWaiting = 32;
    static constexpr std::size_t kMaxUnsubscribing = 1024;
    static constexpr std::size_t kFewListeners = 8;  // up to this many, changes go to the maps at once
    static constexpr std::size_t kNotWaiting = ~std::size_t{0};
    using IdentityMap = std::map<Identity, typename OrderMap::iterator>;

    // The index of the identity's subscription in waiting_ (there is at most one), or kNotWaiting. First a
    // look over the owners alone (a loop without branches), then from the newest: a control added to a
    // group cancels the subscription it has just made.
    std::size_t findWaiting(const Identity& identity) const {
        bool any = false;
        for (const void* o : waitingOwners_) any |= (o == identity.owner);
        if (!any) return kNotWaiting;
        for (std::size_t i = waitingOwners_.size(); i-- > 0;)
            if (waitingOwners_[i] == identity.owner && waiting_[i].identity == identity) return i;
        return kNotWaiting;
    }

    // Puts the listener into the maps unless its identity is there. Under mutex_.
    void subscribeNow(const Identity& identity, const Order& order, const Listener& listener) {
        const auto slot = byIdentity_.lower_bound(identity);
        if (slot != byIdentity_.end() && !(identity < slot->first)) return;
        byIdentity_.emplace_hint(slot, identity, byOrder_.emplace(order, listener).first);
    }

    // Takes the subscription out of the maps. Under mutex_, outside notifications.
    void eraseNow(typename IdentityMap::iterator it) const {
        byOrder_.erase(it->second);
        byIdentity_.erase(it);
        probe_ = byIdentity_.end();
    }

    // True when the identity is not in byIdentity_ and would go just before `slot`: it lies strictly
    // between the key before slot and slot's key. Under mutex_.
    bool fitsAt(typename IdentityMap::iterator slot, const Identity& identity) const {
        return (slot == byIdentity_.end() || identity < slot->first) &&
               (slot == byIdentity_.begin() || std::prev(slot)->first < identity);
    }

    // False when the identity is surely not in the maps: it fits at probe_. Otherwise searches, and
    // leaves probe_ there; the controls of one panel lie together in memory, so one search serves them
    // all. Under mutex_.
    bool maybeSubscribed(const Identity& identity) const {
        if (fitsAt(probe_, identity)) return false;
        probe_ = byIdentity_.lower_bound(identity);
        return probe_ != byIdentity_.end() && !(identity < probe_->first);
    }

    // Applies the waiting unsubscriptions, then moves the waiting subscriptions into the maps, in order;
    // one whose identity is subscribed already is dropped. Every subscription in waiting_ came after the
    // last unsubscription of its identity, so the unsubscriptions go first. Keeps the maps as one set of
    // listeners, so it may run in const calls. Under mutex_.
    void subscribeWaiting() const {
        unsubscribeWaiting();
        // The insertion point of the last priority seen: after every listener of that priority.
        bool haveBefore = false;
        int beforePriority = 0;
        typename OrderMap::iterator before;
        // The key after the last one taken in: a panel's two groups, and panels made one after the other in
        // fresh memory, follow each other there, so most need no search (and no step to a next node,
        // which from the last node climbs the whole tree).
        auto slot = byIdentity_.end();
        for (const Waiting& w : waiting_) {
            if (!fitsAt(slot, w.identity)) {
                slot = byIdentity_.lower_bound(w.identity);
                if (slot != byIdentity_.end() && !(w.identity < slot->first)) continue;  // subscribed already
            }
            if (!haveBefore || beforePriority != w.order.first) {
                before = byOrder_.upper_bound(Order{w.order.first, UINT64_MAX});
                beforePriority = w.order.first;
                haveBefore = true;
            }
            byIdentity_.emplace_hint(slot, w.identity, byOrder_.emplace_hint(before, w.order, w.listener));
        }
        waiting_.clear();
        waitingOwners_.clear();
        // An event with few subscribers (a parameter's, subscribed once by its control) keeps no buffers.
        if (waiting_.capacity() < kMaxWaiting) {
            std::vector<Waiting>().swap(waiting_);
            std::vector<const void*>().swap(waitingOwners_);
        }
    }

    // Erases the identities in unsubscribing_ from the maps. In key order, each search starts from where
    // the last one ended and walks at most a few nodes before it searches from the root again, so a batch
    // of neighbours (the controls of one panel, or identities above every subscribed one) costs about one
    // search, and none costs more than O(log n). Under mutex_, outside notifications.
    void unsubscribeWaiting() const {
        if (unsubscribing_.empty()) return;
        std::sort(unsubscribing_.begin(), unsubscribing_.end());
        auto it = byIdentity_.lower_bound(unsubscribing_.front());
        for (const Identity& identity : unsubscribing_) {
            // `it` is the first subscription not below the previous identity, so not below this one either
            // unless it lies below this identity; then walk, or search.
            for (int steps = 0; it != byIdentity_.end() && it->first < identity; ++steps) {
                if (steps == 8) {
                    it = byIdentity_.lower_bound(identity);
                    break;
                }
                ++it;
            }
            if (it != byIdentity_.end() && !(identity < it->first)) {
                byOrder_.erase(it->second);
                it = byIdentity_.erase(it);
            }
        }
        probe_ = byIdentity_.end();
        unsubscribing_.clear();
    }

    mutable std::mutex mutex_;
    mutable OrderMap byOrder_;                                          // calling order
    mutable IdentityMap byIdentity_;                                    // subscribed now
    mutable typename IdentityMap::iterator probe_ = byIdentity_.end();  // see maybeSubscribed; end() after an erase
    mutable std::vector<Waiting> waiting_;  // subscriptions not yet in the maps, oldest first, one per identity
    mutable std::vector<const void*> waitingOwners_;  // the owner of each entry of waiting_, at its index
    mutable std::vector<Identity> unsubscribing_;     // unsubscriptions not yet applied to the maps
    std::vector<typename OrderMap::iterator> removedDuringNotify_;
    std::uint64_t nextSubscription_ = 0;
    int notifying_ = 0;  // notifications under way, on any thread
};

namespace of_detail {
template <typename T, typename L, typename R>
bool invokeMember(void* object, const MethodId& id, T& args) {
    const auto method = methodFromId<R (L::*)(T&)>(id);
    if constexpr (std::is_void<R>::value) {
        (static_cast<L*>(object)->*method)(args);
        return false;
    } else {
        return (static_cast<L*>(object)->*method)(args);
    }
}

template <typename T>
bool invokeFunction(void*, const MethodId& id, T& args) {
    return methodFromId<bool (*)(T&)>(id)(args);
}
}  // namespace of_detail

template <typename T, typename L>
void ofAddListener(ofEvent<T>& event, L* listener, bool (L::*method)(T&), int priority = OF_EVENT_ORDER_AFTER_APP) {
    event.add(listener, of_detail::methodId(method), &of_detail::invokeMember<T, L, bool>, listener, priority);
}

template <typename T, typename L>
void ofAddListener(ofEvent<T>& event, L* listener, void (L::*method)(T&), int priority = OF_EVENT_ORDER_AFTER_APP) {
    event.add(listener, of_detail::methodId(method), &of_detail::invokeMember<T, L, void>, listener, priority);
}

template <typename T, typename L>
void ofRemoveListener(ofEvent<T>& event, L* listener, bool (L::*method)(T&), int = OF_EVENT_ORDER_AFTER_APP) {
    event.remove(listener, of_detail::methodId(method));
}

template <typename T, typename L>
void ofRemoveListener(ofEvent<T>& event, L* listener, void (L::*method)(T&), int = OF_EVENT_ORDER_AFTER_APP) {
    event.remove(listener, of_detail::methodId(method));
}

template <typename T>
void ofAddListener(ofEvent<T>& event, bool (*fn)(T&), int priority = OF_EVENT_ORDER_AFTER_APP) {
    event.add(reinterpret_cast<const void*>(fn), of_detail::methodId(fn), &of_detail::invokeFunction<T>, nullptr,
              priority);
}

template <typename T>
void ofRemoveListener(ofEvent<T>& event, bool (*fn)(T&), int = OF_EVENT_ORDER_AFTER_APP) {
    event.remove(reinterpret_cast<const void*>(fn), of_detail::methodId(fn));
}

template <typename T>
bool ofNotifyEvent(ofEvent<T>& event, T& args) {
    return event.notify(args);
}
