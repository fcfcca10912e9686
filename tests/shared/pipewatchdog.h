#pragma once
// Named pipes put where the program reads a file, and a watchdog for them. A program that opens
// one of them for reading waits for a writer for good, and no timer of its own thread can end
// that wait; the watchdog, on a thread of its own, plays the writer once the deadline has
// passed: the program's open returns, it reads an empty file and goes on, and the test, which
// asks Opened(), fails instead of hanging.
#include <sys/stat.h>

#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

// Makes a named pipe at path; false when it cannot be made.
inline bool MakePipe(const std::string& path) {
    return ::mkfifo(path.c_str(), 0600) == 0;
}

class PipeWatchdog {
public:
    explicit PipeWatchdog(std::vector<std::string> pipes,
                          std::chrono::milliseconds deadline = std::chrono::seconds(3))
        : pipes_(std::move(pipes)), thread_([this, deadline] { Watch(deadline); }) {}
    ~PipeWatchdog() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    PipeWatchdog(const PipeWatchdog&) = delete;
    PipeWatchdog& operator=(const PipeWatchdog&) = delete;

    // The pipes that someone held open for reading after the deadline (each once), in order.
    std::vector<std::string> Opened() const {
        std::lock_guard lock(mutex_);
        return opened_;
    }

private:
    void Watch(std::chrono::milliseconds deadline) {
        std::unique_lock lock(mutex_);
        if (wake_.wait_for(lock, deadline, [this] { return stop_; })) return;
        // Until the test ends: a program let go from one pipe may be caught by the next.
        while (!stop_) {
            for (const std::string& pipe : pipes_) {
                // Without a reader waiting the open fails at once (ENXIO) and nothing happens.
                const int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd < 0) continue;
                ::close(fd);
                bool known = false;
                for (const std::string& seen : opened_)
                    known = known || seen == pipe;
                if (!known) opened_.push_back(pipe);
            }
            wake_.wait_for(lock, std::chrono::milliseconds(50), [this] { return stop_; });
        }
    }

    std::vector<std::string> pipes_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::vector<std::string> opened_;
    std::thread thread_;
};
