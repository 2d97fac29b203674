#pragma once
// The game's executable as a child process with its standard output on a pipe, read line by line; its
// standard error goes to a file, or nowhere. A child still running when the test ends is killed.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

struct ExeChildOptions {
    std::string errFile;          // where its standard error goes; nowhere when empty
    std::vector<std::string> env; // settings of this run, as NAME=value
    bool smallPipe = false;       // a run that waits on a full pipe plays no further than the test reads
};

class ExeChild {
public:
    // `home`, when given, is the child's persistent folder.
    ExeChild(const std::string& exe, const std::vector<std::string>& args, const std::filesystem::path& home = {},
             const ExeChildOptions& options = {}) {
        int fds[2];
        if (::pipe(fds) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(fds[1], STDOUT_FILENO);
            const int err = options.errFile.empty()
                                ? ::open("/dev/null", O_WRONLY)
                                : ::open(options.errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (err >= 0) ::dup2(err, STDERR_FILENO);
            ::close(fds[0]);
            if (!home.empty()) ::setenv("TARVO_PERSISTENT_DIR", home.c_str(), 1);
            for (const std::string& e : options.env) {
                const auto eq = e.find('=');
                ::setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
            }
            std::vector<std::string> all{exe};
            all.insert(all.end(), args.begin(), args.end());
            std::vector<char*> argv;
            for (auto& a : all) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(exe.c_str(), argv.data());
            ::_exit(127);
        }
        ::close(fds[1]);
        out_ = fds[0];
        if (options.smallPipe) (void)::fcntl(out_, F_SETPIPE_SZ, 4096);
    }
    ~ExeChild() {
        if (pid_ > 0 && !waited_) {
            ::kill(pid_, SIGKILL);
            (void)Wait();
        }
        if (out_ >= 0) ::close(out_);
    }
    ExeChild(const ExeChild&) = delete;
    ExeChild& operator=(const ExeChild&) = delete;

    // The next line of its output without the line end; nothing once the output has closed.
    std::optional<std::string> Line() {
        for (;;) {
            if (const auto nl = buf_.find('\n'); nl != std::string::npos) {
                std::string line = buf_.substr(0, nl);
                buf_.erase(0, nl + 1);
                return line;
            }
            char chunk[4096];
            const ssize_t n = ::read(out_, chunk, sizeof chunk);
            if (n <= 0) return std::nullopt;
            buf_.append(chunk, static_cast<std::size_t>(n));
        }
    }
    std::vector<std::string> Rest() {
        std::vector<std::string> lines;
        while (auto l = Line()) lines.push_back(*l);
        return lines;
    }
    void Signal(int sig) { ::kill(pid_, sig); }
    // Its wait status.
    int Wait() {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        waited_ = true;
        return status;
    }

private:
    pid_t pid_ = -1;
    int out_ = -1;
    bool waited_ = false;
    std::string buf_;
};

} // namespace testsupport
