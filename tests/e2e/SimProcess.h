#pragma once
#include <sys/types.h>

#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// Runs the busgame-sim binary the build made, as a child process without a shell.
namespace e2e {

struct Finished {
    int exitCode = -1; // -1 when it did not exit normally (a signal, a crash)
    std::string out;
    std::string err;
};

// Runs to the end; standard output and error are captured through files in `workDir`.
Finished runSim(const std::vector<std::string>& args, const std::string& workDir);

// A run whose standard output is read line by line while it goes on.
class LiveSim {
public:
    explicit LiveSim(const std::vector<std::string>& args);
    ~LiveSim();
    LiveSim(const LiveSim&) = delete;
    LiveSim& operator=(const LiveSim&) = delete;

    // The next line of standard output; false at its end.
    bool readLine(std::string& line);
    void killHard();      // SIGKILL
    int wait();           // exit code, or -signal

private:
    pid_t pid_ = -1;
    FILE* out_ = nullptr;
    bool reaped_ = false;
    int status_ = 0;
};

// Every JSON line of a trace.
std::vector<nlohmann::json> traceLines(const std::string& text);

} // namespace e2e
