/*
 * Starts the simulator binary as a child process with posix_spawn and hands its output back to the
 * end-to-end tests. runSim sends both output streams to files and blocks until the child has
 * ended, while LiveSim keeps the read end of a pipe on standard output, so that a test can follow
 * the run and kill it midway. Both give the child /dev/null as standard input. traceLines then
 * parses captured output into JSON values.
 */
#include "SimProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace e2e {

namespace {

// The result points into the strings of `args`, so that vector must stay alive and unchanged until
// the spawn; the closing null is the end mark posix_spawn needs.
std::vector<char*> argv(std::vector<std::string>& args) {
    std::vector<char*> v;
    for (auto& a : args) v.push_back(a.data());
    v.push_back(nullptr);
    return v;
}

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A normal exit gives 0 to 255 and a death by signal the negated number, so SIGKILL gives -9;
// -1000 lies outside both ranges.
int exitCodeOf(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return -WTERMSIG(status);
    return -1000;
}

} // namespace

Finished runSim(const std::vector<std::string>& args, const std::string& workDir) {
    std::vector<std::string> all = {BUSGAME_SIM_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    std::string outPath = workDir + "/stdout.txt", errPath = workDir + "/stderr.txt";
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    auto av = argv(all);
    pid_t pid;
    int rc = posix_spawn(&pid, all[0].c_str(), &fa, nullptr, av.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) throw std::runtime_error("cannot start " + all[0]);
    int status = 0;
    // The files are read only after the child has ended, when all it wrote is in them.
    waitpid(pid, &status, 0);
    Finished f;
    f.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    f.out = slurp(outPath);
    f.err = slurp(errPath);
    return f;
}

LiveSim::LiveSim(const std::vector<std::string>& args) {
    std::vector<std::string> all = {BUSGAME_SIM_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
    posix_spawn_file_actions_addclose(&fa, fds[0]);
    posix_spawn_file_actions_addclose(&fa, fds[1]);
    auto av = argv(all);
    int rc = posix_spawn(&pid_, all[0].c_str(), &fa, nullptr, av.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    // While the parent held this write end, readLine would never see the end of the output.
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        throw std::runtime_error("cannot start " + all[0]);
    }
    out_ = fdopen(fds[0], "r");
}

LiveSim::~LiveSim() {
    // Without the kill, wait() would block until the run ended by itself.
    if (!reaped_) {
        killHard();
        wait();
    }
    if (out_) fclose(out_);
}

bool LiveSim::readLine(std::string& line) {
    line.clear();
    int c;
    while ((c = fgetc(out_)) != EOF) {
        if (c == '\n') return true;
        line.push_back(char(c));
    }
    // A last line without a newline still counts as a line.
    return !line.empty();
}

void LiveSim::killHard() {
    if (!reaped_) kill(pid_, SIGKILL);
}

int LiveSim::wait() {
    // A child can be reaped only once, so the status is kept for later calls, and killHard stops
    // signalling a pid the system may have given to another process.
    if (!reaped_) {
        waitpid(pid_, &status_, 0);
        reaped_ = true;
    }
    return exitCodeOf(status_);
}

std::vector<nlohmann::json> traceLines(const std::string& text) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(text);
    std::string l;
    while (std::getline(in, l))
        if (!l.empty()) lines.push_back(nlohmann::json::parse(l));
    return lines;
}

} // namespace e2e
