#pragma once
// A progress folder of the bench's own: named after the process, so benches run side by side
// never share a store, emptied before the run and removed after it. Declare it before the
// session that uses it, so it goes after the session has closed the store.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

class BenchFolder {
public:
    explicit BenchFolder(const std::string& name)
        : path_((std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()))).string()) {
        std::filesystem::remove_all(path_);
    }
    ~BenchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
};
