#pragma once
// Named pipes put where the program writes a file, and a reader for them that plays the
// watchdog. A program that opens one of them for writing waits for a reader for good, and no
// timer of its own thread can end that wait; the reader, on a thread of its own, opens the pipes
// once the deadline has passed (at once, with no deadline, so that a writer finds a reader
// there): the program's open returns, what it writes is caught, and the test, which asks
// Written(), fails instead of hanging. Keep it alive while the program may still open the pipes:
// once it is gone, nothing lets a waiting writer go.
#include "pipewatchdog.h"

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

class PipeReader {
public:
    explicit PipeReader(std::vector<std::string> pipes,
                        std::chrono::milliseconds deadline = std::chrono::seconds(3))
        // A writer whose reader has gone gets SIGPIPE, which would end the whole test program.
        : oldPipeSignal_(std::signal(SIGPIPE, SIG_IGN)), pipes_(std::move(pipes)),
          thread_([this, deadline] { Watch(deadline); }) {}
    ~PipeReader() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
        std::signal(SIGPIPE, oldPipeSignal_);
    }
    PipeReader(const PipeReader&) = delete;
    PipeReader& operator=(const PipeReader&) = delete;

    // Waits until the pipes are held open for reading (at once with no deadline).
    void WaitUntilReading() {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return reading_; });
    }

    // Whether the deadline has passed and the pipes are held open for reading: an open for
    // writing made before that which returned without a reader did not wait for one.
    bool Reading() const {
        std::lock_guard lock(mutex_);
        return reading_;
    }

    // The pipes that someone wrote to (each once), in order, up to this moment.
    std::vector<std::string> Written() {
        std::lock_guard lock(mutex_);
        Drain();
        return written_;
    }

private:
    void Watch(std::chrono::milliseconds deadline) {
        std::unique_lock lock(mutex_);
        if (wake_.wait_for(lock, deadline, [this] { return stop_; })) return;
        // Held open until the test ends: a writer let go may open the pipe again at once.
        for (const std::string& pipe : pipes_)
            fds_.push_back(::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
        reading_ = true;
        wake_.notify_all();
        while (!stop_) {
            Drain();
            wake_.wait_for(lock, std::chrono::milliseconds(20), [this] { return stop_; });
        }
        for (int fd : fds_)
            if (fd >= 0) ::close(fd);
        fds_.clear();
    }
    // Reads what stands in the pipes; under the lock.
    void Drain() {
        for (std::size_t i = 0; i < fds_.size(); ++i) {
            char data[4096];
            while (fds_[i] >= 0 && ::read(fds_[i], data, sizeof data) > 0) {
                bool known = false;
                for (const std::string& seen : written_)
                    known = known || seen == pipes_[i];
                if (!known) written_.push_back(pipes_[i]);
            }
        }
    }

    using SignalHandler = void (*)(int);
    SignalHandler oldPipeSignal_;
    std::vector<std::string> pipes_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    bool reading_ = false;
    std::vector<int> fds_;
    std::vector<std::string> written_;
    std::thread thread_;
};
