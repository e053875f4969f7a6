// A test peer running in its own process (tests/peers/zre_peer.cpp), driven through its standard
// input and read through its standard output; it ends with the test process (EndWithTest).
#pragma once

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <algorithm>
#include <functional>
#include <optional>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "end_with_test.h"

// Owns the child process and the two pipe ends that lead to it. Call ready() first, because uuid()
// and endpoint() are empty until it has read the READY line. Output is read only inside the wait
// methods, so lines() shows what the waits have read so far and not what is still in the pipe.
class PeerProcess {
public:
    using Clock = std::chrono::steady_clock;

    // `prefix` runs the peer through another program (e.g. "ip netns exec <name>").
    explicit PeerProcess(std::vector<std::string> args, std::vector<std::string> prefix = {})
    {
        // in carries the child's standard input and out its standard output; index 0 is the
        // reading end of each.
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0)
            return;
        // Both insertions go to the front, so the prefix must come second. The result is prefix,
        // peer path, arguments.
        args.insert(args.begin(), ZRE_PEER_PATH);
        args.insert(args.begin(), prefix.begin(), prefix.end());
        std::vector<char*> argv;
        // argv points into the strings of args, which must not change from here until execvp.
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        const ruvidevi_test::EndWithTest endWithTest;
        pid_ = fork();
        if (pid_ == 0) {
            endWithTest();
            dup2(in[0], 0);
            dup2(out[1], 1);
            close(in[1]);
            close(out[0]);
            execvp(argv[0], argv.data());
            // Reached only if execvp failed. _exit skips the exit handlers and stdio buffers
            // copied from the test process. The closed pipe then makes ready() return false.
            _exit(127);
        }
        // The parent must give up its copy of the child's ends, above all out[1]: while any writer
        // is open, read would never report that the child has ended.
        close(in[0]);
        close(out[1]);
        toChild_ = in[1];
        fromChild_ = out[0];
        // Keeps peers started later from holding these ends after their exec. Otherwise closing
        // toChild_ wouldn't give this child an end of input.
        fcntl(toChild_, F_SETFD, FD_CLOEXEC);
        fcntl(fromChild_, F_SETFD, FD_CLOEXEC);
    }

    ~PeerProcess()
    {
        // Skipped when killHard() or quit() has already reaped the child. waitpid is needed so
        // that no zombie stays behind.
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            kill(pid_, SIGCONT);
            waitpid(pid_, nullptr, 0);
        }
        if (toChild_ >= 0)
            close(toChild_);
        if (fromChild_ >= 0)
            close(fromChild_);
    }

    // Waits for READY and returns true; uuid() and endpoint() are known afterwards.
    bool ready(int timeoutMs = 5000)
    {
        // Matches FAILED as well, so a peer that can't start ends the wait at once instead of
        // using up the time-out.
        auto line = waitFor([](const std::string& l) { return l.rfind("READY ", 0) == 0 || l.rfind("FAILED", 0) == 0; }, timeoutMs);
        if (!line || line->rfind("READY ", 0) != 0)
            return false;
        std::stringstream ss(*line);
        std::string word;
        ss >> word >> uuid_ >> endpoint_;
        return true;
    }

    void send(const std::string& line)
    {
        // The peer acts only on complete lines, hence the added newline.
        std::string l = line + "\n";
        ssize_t n = write(toChild_, l.data(), l.size());
        (void)n;
    }

    // Reads lines until one matches; every line read is kept in lines().
    std::optional<std::string> waitFor(const std::function<bool(const std::string&)>& match, int timeoutMs)
    {
        // Lines that earlier waits read and passed over come first, so events may be awaited in
        // another order than they arrived.
        for (size_t i = scanned_; i < lines_.size(); ++i) {
            if (match(lines_[i])) {
                return takeAt(i);
            }
        }
        scanned_ = lines_.size();
        auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        while (Clock::now() < deadline) {
            int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
            struct pollfd p = {fromChild_, POLLIN, 0};
            // In the last millisecond left rounds down to 0, and max(1, ...) avoids spinning then.
            // It also keeps out negative values, which poll takes as no time limit.
            if (poll(&p, 1, std::max(1, left)) <= 0)
                continue;
            char buffer[4096];
            ssize_t n = read(fromChild_, buffer, sizeof buffer);
            // The peer has closed its output, usually by ending, so nothing more can come and the
            // rest of the time-out is not waited for.
            if (n <= 0)
                return std::nullopt;
            partial_.append(buffer, static_cast<size_t>(n));
            size_t nl;
            while ((nl = partial_.find('\n')) != std::string::npos) {
                lines_.push_back(partial_.substr(0, nl));
                partial_.erase(0, nl + 1);
            }
            for (size_t i = scanned_; i < lines_.size(); ++i)
                if (match(lines_[i]))
                    return takeAt(i);
            scanned_ = lines_.size();
        }
        return std::nullopt;
    }

    // Compares only the start of the line: "SHOUT id G" also matches "SHOUT id G 0102". End the
    // prefix with a space to match a whole word.
    std::optional<std::string> waitPrefix(const std::string& prefix, int timeoutMs)
    {
        return waitFor([&](const std::string& l) { return l.rfind(prefix, 0) == 0; }, timeoutMs);
    }

    // Forgets the lines read so far.
    void clear()
    {
        // Drops complete lines only. A half-read line stays in partial_, and output still in the
        // pipe turns up in the next wait.
        lines_.clear();
        scanned_ = 0;
    }

    // Every line that was read and not taken by a wait.
    const std::vector<std::string>& lines() const { return lines_; }

    void signal(int sig)
    {
        // The check matters because kill with -1 would signal every process the user may signal.
        if (pid_ > 0)
            kill(pid_, sig);
    }

    void killHard()
    {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            // Once reaped, the id may be given to another process, so signal() and the destructor
            // must not use it again.
            pid_ = -1;
        }
    }

    // Returns the peer's exit status, -1 if a signal ended it, or -2 if it is still running after
    // the time-out, in which case the destructor kills it. Its last output isn't read here and can
    // still be awaited.
    int quit(int timeoutMs = 3000)
    {
        send("quit");
        auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        int status = 0;
        while (Clock::now() < deadline) {
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            usleep(10000);
        }
        return -2;
    }

    const std::string& uuid() const { return uuid_; }
    const std::string& endpoint() const { return endpoint_; }

private:
    std::string takeAt(size_t i)
    {
        std::string line = lines_[i];
        lines_.erase(lines_.begin() + static_cast<long>(i));
        // Starts the next wait from the oldest kept line, since it may look for one that this wait
        // passed over.
        scanned_ = 0;
        return line;
    }

    // -1 when there is no child to signal or reap.
    pid_t pid_ = -1;
    int toChild_ = -1;
    int fromChild_ = -1;
    std::string partial_;
    std::vector<std::string> lines_;
    size_t scanned_ = 0;
    std::string uuid_;
    std::string endpoint_;
};
