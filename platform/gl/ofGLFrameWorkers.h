// A few threads that run the frame builder's deferred jobs (the column spans of long curves) while the
// main thread goes on building the frame. One thread (the builder's) submits jobs and waits for them;
// each job runs on one worker, and a job's result is a function of the job alone, so the frame is the
// same whichever worker takes it. Without threads (they could not be started) jobs run in submit.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>
#include <vector>

class ofGLFrameWorkers {
public:
    using Task = void (*)(void* job);

    ofGLFrameWorkers(int threads, Task task);
    ~ofGLFrameWorkers();  // lets the workers finish the job each is on, leaves the rest and joins them
    ofGLFrameWorkers(const ofGLFrameWorkers&) = delete;
    ofGLFrameWorkers& operator=(const ofGLFrameWorkers&) = delete;

    // Queues the job; it must stay valid until wait() returns. Workers are woken only every few jobs
    // (and by wait()), so that a frame of many small jobs costs few wake-ups.
    void submit(void* job);
    // Returns once every submitted job has run.
    void wait();

private:
    // Queued jobs that wake a sleeping worker. Measured (256 rows under llvmpipe): waking one every 4 jobs
    // kept the main thread 7% of its time in wake-up system calls, every 16 under 2%.
    static constexpr std::size_t kWakeEvery = 16;

    void work();

    Task task_;
    std::mutex mutex_;
    std::condition_variable wake_;  // workers: a job is queued, or stop
    std::condition_variable done_;  // the submitter: the last job ran
    std::vector<void*> queue_;      // under mutex_; taken from next_ on
    std::size_t next_ = 0;
    std::size_t unfinished_ = 0;  // submitted and not yet run, under mutex_
    std::size_t sleeping_ = 0;    // workers waiting on wake_, under mutex_
    bool stop_ = false;
    std::vector<std::thread> threads_;
};
