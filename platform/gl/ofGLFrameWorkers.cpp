// The frame builder's worker threads: a queue under one mutex, filled by the builder's thread and
// drained by the workers. The builder's thread and the workers only.
#include "ofGLFrameWorkers.h"

#include <system_error>

ofGLFrameWorkers::ofGLFrameWorkers(int threads, Task task) : task_(task) {
    // std::thread reports a failure to start by throwing; keep it inside this function. With fewer
    // threads, or none, the jobs still run.
    try {
        for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { work(); });
    } catch (const std::system_error&) {
    }
}

ofGLFrameWorkers::~ofGLFrameWorkers() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
}

void ofGLFrameWorkers::submit(void* job) {
    if (threads_.empty()) {
        task_(job);
        return;
    }
    bool wake = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(job);
        ++unfinished_;
        wake = sleeping_ > 0 && queue_.size() - next_ >= kWakeEvery;
    }
    if (wake) wake_.notify_one();
}

void ofGLFrameWorkers::wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (unfinished_ > 0) {
        lock.unlock();
        wake_.notify_all();  // the jobs queued since the last wake-up
        lock.lock();
        done_.wait(lock, [this] { return unfinished_ == 0; });
    }
    queue_.clear();
    next_ = 0;
}

void ofGLFrameWorkers::work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        if (stop_) return;
        if (next_ == queue_.size()) {
            ++sleeping_;
            wake_.wait(lock, [this] { return stop_ || next_ < queue_.size(); });
            --sleeping_;
            continue;
        }
        void* job = queue_[next_++];
        lock.unlock();
        task_(job);
        lock.lock();
        if (--unfinished_ == 0) done_.notify_one();
    }
}
