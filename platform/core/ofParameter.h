// A named value with an optional range and a change event. Copies share one value, as controls and
// their owners expect. Every assignment raises the change event synchronously, also for an equal value;
// a value assigned while the event is being raised is stored without raising it again.
// Main thread only.
#pragma once

#include <memory>
#include <string>

#include "ofEvent.h"

template <typename T>
class ofParameter {
public:
    ofParameter() : obj_(std::make_shared<Value>()) {}
    explicit ofParameter(const T& v) : ofParameter() { obj_->value = v; }
    ofParameter(const std::string& name, const T& v) : ofParameter(v) { obj_->name = name; }
    ofParameter(const std::string& name, const T& v, const T& min, const T& max) : ofParameter(name, v) {
        obj_->min = min;
        obj_->max = max;
    }

    // Sets name, range and value; the value assignment raises the change event.
    ofParameter& set(const std::string& name, const T& v, const T& min, const T& max) {
        obj_->name = name;
        obj_->min = min;
        obj_->max = max;
        return set(v);
    }
    ofParameter& set(const std::string& name, const T& v) {
        obj_->name = name;
        return set(v);
    }
    ofParameter& set(const T& v) {
        obj_->value = v;
        if (obj_->notifying) return *this;
        obj_->notifying = true;
        auto keep = obj_;  // a listener may drop the last other copy
        keep->changed.notify(keep->value);
        keep->notifying = false;
        return *this;
    }
    ofParameter& operator=(const T& v) { return set(v); }

    const T& get() const { return obj_->value; }
    operator const T&() const { return obj_->value; }  // NOLINT: reads like the value
    const T* operator->() const { return &obj_->value; }

    const T& getMin() const { return obj_->min; }
    const T& getMax() const { return obj_->max; }
    void setMin(const T& v) { obj_->min = v; }
    void setMax(const T& v) { obj_->max = v; }
    const std::string& getName() const { return obj_->name; }
    void setName(const std::string& name) { obj_->name = name; }

    template <typename L, typename M>
    void addListener(L* listener, M method, int priority = OF_EVENT_ORDER_AFTER_APP) {
        ofAddListener(obj_->changed, listener, method, priority);
    }
    template <typename L, typename M>
    void removeListener(L* listener, M method, int priority = OF_EVENT_ORDER_AFTER_APP) {
        ofRemoveListener(obj_->changed, listener, method, priority);
    }

    ofEvent<T>& changedEvent() { return obj_->changed; }

private:
    struct Value {
        T value{};
        T min{};
        T max{};
        std::string name;
        bool notifying = false;  // true while the change event is being raised
        ofEvent<T> changed;
    };
    std::shared_ptr<Value> obj_;
};
