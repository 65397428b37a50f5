// Prioritised events. Listeners run in ascending priority, equal priorities in order of subscription;
// a listener that returns true ends the notification. Subscribing and unsubscribing are safe from any
// thread and during a notification: a notification runs over the listeners present when it began,
// skipping any that were removed meanwhile.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

enum ofEventOrder {
    OF_EVENT_ORDER_BEFORE_APP = 0,  // the toolkit's own controls
    OF_EVENT_ORDER_APP = 100,       // the application's handlers
    OF_EVENT_ORDER_AFTER_APP = 200,
};

template <typename T>
class ofEvent {
public:
    ofEvent() = default;
    ofEvent(const ofEvent&) = delete;
    ofEvent& operator=(const ofEvent&) = delete;

    // Adds a listener; a listener with the same identity is not added twice.
    void add(std::function<bool(T&)> fn, const void* owner, std::vector<unsigned char> id, int priority) {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const auto& l : listeners_)
            if (l->owner == owner && l->id == id) return;
        auto listener = std::make_shared<Listener>();
        listener->fn = std::move(fn);
        listener->owner = owner;
        listener->id = std::move(id);
        listener->priority = priority;
        auto pos = std::upper_bound(listeners_.begin(), listeners_.end(), listener,
                                    [](const auto& a, const auto& b) { return a->priority < b->priority; });
        listeners_.insert(pos, std::move(listener));
    }

    void remove(const void* owner, const std::vector<unsigned char>& id) {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
            if ((*it)->owner == owner && (*it)->id == id) {
                (*it)->removed = true;
                listeners_.erase(it);
                return;
            }
        }
    }

    // Runs the listeners; true when one of them ended the event.
    bool notify(T& args) {
        std::vector<std::shared_ptr<Listener>> snapshot;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            snapshot = listeners_;
        }
        for (const auto& l : snapshot) {
            if (l->removed.load()) continue;
            if (l->fn(args)) return true;
        }
        return false;
    }

    std::size_t size() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return listeners_.size();
    }

private:
    struct Listener {
        std::function<bool(T&)> fn;
        const void* owner = nullptr;
        std::vector<unsigned char> id;
        int priority = 0;
        std::atomic<bool> removed{false};
    };

    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<Listener>> listeners_;  // sorted by priority, then subscription order
};

namespace of_detail {
// The identity of a listener method: the bytes of its member-function pointer.
template <typename M>
std::vector<unsigned char> methodId(M method) {
    std::vector<unsigned char> id(sizeof(M));
    std::memcpy(id.data(), &method, sizeof(M));
    return id;
}
}  // namespace of_detail

template <typename T, typename L>
void ofAddListener(ofEvent<T>& event, L* listener, bool (L::*method)(T&), int priority = OF_EVENT_ORDER_AFTER_APP) {
    event.add([listener, method](T& a) { return (listener->*method)(a); }, listener, of_detail::methodId(method),
              priority);
}

template <typename T, typename L>
void ofAddListener(ofEvent<T>& event, L* listener, void (L::*method)(T&), int priority = OF_EVENT_ORDER_AFTER_APP) {
    event.add(
        [listener, method](T& a) {
            (listener->*method)(a);
            return false;
        },
        listener, of_detail::methodId(method), priority);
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
    event.add(fn, reinterpret_cast<const void*>(fn), {}, priority);
}

template <typename T>
void ofRemoveListener(ofEvent<T>& event, bool (*fn)(T&), int = OF_EVENT_ORDER_AFTER_APP) {
    event.remove(reinterpret_cast<const void*>(fn), {});
}

template <typename T>
bool ofNotifyEvent(ofEvent<T>& event, T& args) {
    return event.notify(args);
}
