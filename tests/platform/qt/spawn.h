// Starting a program of the tests as a process of its own, with pipes to its standard streams.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

// Runs a helper program as a child process and lets a test talk to it over pipes. The constructor
// spawns it with a changed environment, and its output is then read line by line. Waiting, killing
// and asking whether it runs share one record of the exit, because a child can be reaped only
// once; later questions are answered from that record. The destructor kills a child not yet
// reaped, so a test that fails early does not leave its helper running.
extern char** environ;

namespace zelk::test {

class Process {
public:
    // `env` entries ("NAME=value", or "NAME" to remove it) change the test's own environment;
    // `cwd`, when given, is the working directory it starts in. With `joinErrors` its standard
    // error goes where its output goes.
    Process(const std::string& path, const std::vector<std::string>& args, const std::vector<std::string>& env,
            const std::string& cwd = {}, bool joinErrors = false) {
        int in[2], out[2];
        // Close-on-exec keeps the parent's ends out of the child. Otherwise the child would itself
        // hold the write end of its input and never see it end after closeInput. The copies made
        // by the dup2 actions do not carry the flag.
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        if (joinErrors) posix_spawn_file_actions_adddup2(&actions, out[1], 2);
        if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
        std::vector<std::string> argStore{path};
        argStore.insert(argStore.end(), args.begin(), args.end());
        std::vector<char*> argv;
        // argv and envp point into the strings of their stores, so neither store may change
        // between here and the spawn.
        for (auto& a : argStore) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> envStore = mergedEnvironment(env);
        std::vector<char*> envp;
        for (auto& e : envStore) envp.push_back(e.data());
        envp.push_back(nullptr);
        if (posix_spawn(&pid_, path.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        // With the parent's copies of the child's ends closed, stdout_ reports end of file once
        // the last process writing to it has gone.
        stdin_ = in[1];
        stdout_ = out[0];
    }
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    ~Process() {
        closeInput();
        if (stdout_ >= 0) ::close(stdout_);
        // Once reaped, the pid may belong to another process, so it is signalled only while no
        // exit is recorded.
        if (pid_ > 0 && !exited_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }

    // One line of its output, or "" when none comes within the time.
    std::string readLine(std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
        std::string line;
        const auto end = std::chrono::steady_clock::now() + timeout;
        char c;
        while (std::chrono::steady_clock::now() < end) {
            pollfd p{stdout_, POLLIN, 0};
            // Waits in slices of 100 ms so that the deadline is checked in between; a wait
            // interrupted by a signal just goes round again.
            if (::poll(&p, 1, 100) <= 0) continue;
            // One byte at a time, so nothing after the newline is consumed and the next call
            // starts on the next line.
            if (::read(stdout_, &c, 1) != 1) break;
            if (c == '\n') return line;
            line.push_back(c);
        }
        // Reached at end of file or when time is up: a line cut short is returned as far as it
        // came.
        return line;
    }
    void closeInput() {
        if (stdin_ >= 0) ::close(stdin_);
        stdin_ = -1;
    }
    void kill() {
        ::kill(pid_, SIGKILL);
        wait();
    }
    // The exit status, or -1 when it did not exit normally within the time.
    int wait(std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (!exited_ && std::chrono::steady_clock::now() < end) {
            int status = 0;
            const pid_t r = ::waitpid(pid_, &status, WNOHANG);
            if (r == pid_) {
                exited_ = true;
                // A child ended by a signal, as after kill(), is recorded as -1; one that exits
                // with 7 gives 7.
                status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // Running out of time records nothing, so the child can be waited for again.
        return exited_ ? status_ : -1;
    }
    bool running() {
        if (exited_) return false;
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) != pid_) return true;
        exited_ = true;
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return false;
    }

private:
    static std::vector<std::string> mergedEnvironment(const std::vector<std::string>& changes) {
        std::vector<std::string> out;
        for (char** e = environ; *e; ++e) out.emplace_back(*e);
        for (const auto& change : changes) {
            const std::string name = change.substr(0, change.find('='));
            // The '=' is part of the comparison: a change to "HOME" removes "HOME=/x" and leaves
            // "HOMEDIR=/y". Removing before adding keeps a name from appearing twice.
            std::erase_if(out, [&](const std::string& e) { return e.compare(0, name.size() + 1, name + "=") == 0; });
            if (change.find('=') != std::string::npos) out.push_back(change);
        }
        return out;
    }

    pid_t pid_ = -1;
    int stdin_ = -1;
    int stdout_ = -1;
    bool exited_ = false;
    int status_ = -1;
};

}  // namespace zelk::test
