// Runs a piece of a test in a child process with a deadline, so that a hang (a thread its
// partner never wakes, a join that never returns) or a crash fails the test that met it, with a
// message, instead of stopping the whole run until ctest's own timeout.
#pragma once

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <exception>
#include <functional>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace deadline {

struct Result {
    bool finished = false; // fn returned in time
    std::string text;      // what fn returned; otherwise what happened instead
};

// Runs fn in a child and waits at most seconds for it. fn runs in a copy of the process: it
// reports through what it returns, never through the test framework.
inline Result run(int seconds, const std::function<std::string()>& fn) {
    int fds[2];
    if (pipe(fds) != 0)
        return {false, "pipe failed"};
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return {false, "fork failed"};
    }
    if (pid == 0) {
        close(fds[0]);
        std::string msg;
        int code = 0;
        try {
            msg = fn();
        } catch (const std::exception& e) {
            msg = std::string("exception: ") + e.what();
            code = 1;
        }
        const char* p = msg.data();
        for (std::size_t left = msg.size(); left > 0;) {
            const ssize_t w = write(fds[1], p, left);
            if (w <= 0)
                break;
            p += w;
            left -= std::size_t(w);
        }
        _exit(code);
    }
    close(fds[1]);
    std::string msg;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    bool timed_out = false;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timed_out = true;
            break;
        }
        struct pollfd pfd {
            fds[0], POLLIN, 0
        };
        const int r = poll(&pfd, 1, int(left.count()));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0) {
            timed_out = r == 0;
            break;
        }
        char buf[4096];
        const ssize_t n = read(fds[0], buf, sizeof buf);
        if (n <= 0)
            break;
        msg.append(buf, std::size_t(n));
    }
    close(fds[0]);
    if (timed_out) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return {false, "no result within " + std::to_string(seconds) + " s (a hang?)"};
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFSIGNALED(status))
        return {false, "died of signal " + std::to_string(WTERMSIG(status)) + " " + msg};
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {false, msg.empty() ? std::string("failed without a word") : msg};
    return {true, msg};
}

} // namespace deadline
