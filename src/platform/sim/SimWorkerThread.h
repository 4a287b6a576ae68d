#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace nimbrel::sim {

// A real thread other than the main one, for work the platform runs off the main loop. The desktop
// hands it one piece of work at a time and waits until it is done, so the work runs truly apart
// from the main thread yet at a point of the virtual clock that a script can name.
class SimWorkerThread {
  public:
    SimWorkerThread() = default;
    SimWorkerThread(const SimWorkerThread&) = delete;
    SimWorkerThread& operator=(const SimWorkerThread&) = delete;
    ~SimWorkerThread();

    // The thread starts on first use.
    void runAndWait(std::function<void()> work);

  private:
    void run();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::function<void()> work_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace nimbrel::sim
