// The value of a control that shows one: an ofParameter<T>, read like the value, whose change event the
// control hands out to listeners. Main thread only.
#pragma once

#include "ofParameter.h"

template <typename T>
class ofxGuiValue {
public:
    operator const T&() const { return value_.get(); }  // NOLINT: reads like the value
    ofParameter<T>& getParameter() { return value_; }

    template <typename L, typename M>
    void addListener(L* listener, M method, int priority = OF_EVENT_ORDER_AFTER_APP) {
        value_.addListener(listener, method, priority);
    }
    template <typename L, typename M>
    void removeListener(L* listener, M method, int priority = OF_EVENT_ORDER_AFTER_APP) {
        value_.removeListener(listener, method, priority);
    }

protected:
    ofxGuiValue() = default;
    ~ofxGuiValue() = default;

    ofParameter<T> value_;
};
