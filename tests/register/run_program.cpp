/*
 * Starts a program with posix_spawn, its standard output and error sent to two temporary files,
 * then polls until it ends and gathers both files into a ProgramResult. RunProgram is RunProgramIn
 * without a change of working directory. A program still running past the limit is killed once and
 * still waited for. exitCode stays -1 unless the program exited normally, and a failed start puts
 * its own message first in err.
 */
#include "tests/register/run_program.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

// The caller's environment, handed to the child unchanged.
extern char** environ;

namespace register_test {

namespace {
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
}  // namespace

ProgramResult RunProgram(const std::string& path, const std::vector<std::string>& args, int limitSeconds) {
    return RunProgramIn("", path, args, limitSeconds);
}

ProgramResult RunProgramIn(const std::string& dir, const std::string& path,
                           const std::vector<std::string>& args, int limitSeconds) {
    // Output goes to files rather than pipes: nothing can block however much the program prints.
    char outName[] = "/tmp/run_program_out_XXXXXX";
    char errName[] = "/tmp/run_program_err_XXXXXX";
    // mkstemp rewrites the XXXXXX in place, so outName and errName become the paths read and
    // removed at the end.
    int outFd = mkstemp(outName);
    int errFd = mkstemp(errName);
    if (outFd < 0 || errFd < 0) throw std::runtime_error("mkstemp failed");

    // argv[0] is the path itself; argv points into argv0's strings, which must live until
    // posix_spawn returns, and ends with the required null.
    std::vector<std::string> argv0{path};
    argv0.insert(argv0.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argv0) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outFd, 1);
    posix_spawn_file_actions_adddup2(&actions, errFd, 2);
    // With an empty dir the child starts in the caller's working directory.
    if (!dir.empty()) posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    pid_t pid = 0;
    int rc = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The child holds its own copies on descriptors 1 and 2, so the parent's are no longer needed.
    close(outFd);
    close(errFd);

    ProgramResult result;
    if (rc == 0) {
        int status = 0;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limitSeconds);
        pid_t waited;
        for (;;) {
            waited = waitpid(pid, &status, WNOHANG);
            // Polling goes on while the child still runs (0) or the wait was interrupted; any
            // other result, an error included, ends the loop.
            if (waited != 0 && !(waited < 0 && errno == EINTR)) break;
            // timedOut makes SIGKILL go out once; the loop then waits until the killed child is
            // reaped.
            if (std::chrono::steady_clock::now() > deadline && !result.timedOut) {
                kill(pid, SIGKILL);
                result.timedOut = true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // A child ended by a signal, the kill included, keeps exitCode at -1.
        if (waited == pid && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    } else {
        result.err = "cannot start " + path;
    }
    result.out = Slurp(outName);
    result.err += Slurp(errName);
    std::remove(outName);
    std::remove(errName);
    return result;
}

}  // namespace register_test
