#pragma once
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/store/StorageArea.h"

namespace storetest {

namespace fs = std::filesystem;

// A folder of its own for each test (and each test process, so that two builds running their
// tests at once do not meet), removed again afterwards.
class TempFolder {
public:
    TempFolder() {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        path_ = fs::path(testing::TempDir()) / ("busgame-store-" + std::to_string(getpid()) + "-" + name);
        fs::remove_all(path_);
        fs::create_directories(path_);
        path_ = fs::canonical(path_); // the store names its files by their resolved names
    }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string operator/(const std::string& name) const { return (path_ / name).string(); }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

inline std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A plain connection to a store file, to look at or shape what is on disk behind the store's back.
class RawDb {
public:
    explicit RawDb(const std::string& path) {
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db_));
    }
    ~RawDb() { sqlite3_close_v2(db_); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    void exec(const std::string& sql) {
        char* err = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
            std::string message = err ? err : "?";
            sqlite3_free(err);
            throw std::runtime_error(message + " in: " + sql);
        }
    }

    std::optional<long long> value(const std::string& key) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db_, "SELECT value FROM progress WHERE key = ?1", -1, &s, nullptr);
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        std::optional<long long> v;
        if (sqlite3_step(s) == SQLITE_ROW) v = sqlite3_column_int64(s, 0);
        sqlite3_finalize(s);
        return v;
    }

private:
    sqlite3* db_ = nullptr;
};

// Runs `body` in a forked child and returns its wait status. The child ends with _exit(0) if the
// body returns, _exit(3) if it throws, unless the body kills it first.
inline int runInChild(const std::function<void()>& body) {
    pid_t pid = fork();
    if (pid == 0) {
        try {
            body();
        } catch (...) {
            _exit(3);
        }
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

// Runs `body` in a forked child and returns what it sent back: the text of the exception it
// threw, "" if it returned, or a note that it ended some other way.
inline std::string errorInChild(const std::function<void()>& body) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe");
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        std::string message;
        try {
            body();
        } catch (const std::exception& e) {
            message = e.what();
            if (message.empty()) message = "(an exception without a message)";
        }
        size_t done = 0;
        while (done < message.size()) {
            ssize_t n = write(fds[1], message.data() + done, message.size() - done);
            if (n <= 0) _exit(4);
            done += size_t(n);
        }
        _exit(0);
    }
    close(fds[1]);
    std::string message;
    char buffer[512];
    ssize_t n;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0) message.append(buffer, size_t(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "(the child ended with status " + std::to_string(status) + ")";
    return message;
}

// In a forked child: gives up the rights that let root write any file, so that permissions apply
// to it as they do to a player. Nothing to do when the tests do not run as root.
inline void becomePlayerWithoutRootRights() {
    if (geteuid() != 0) return;
    constexpr uid_t kNobody = 65534;
    if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)
        throw std::runtime_error("cannot drop root rights in the child");
}

// A page's local storage in memory, shared by the stores a test opens on it, and able to refuse
// reads or writes as a browser does (storage turned off, the quota full).
class MemoryArea final : public rt::StorageArea {
public:
    std::map<std::string, std::string> items;
    std::string refuseReads;  // the browser's reason, when not empty
    std::string refuseWrites; // likewise

    std::optional<std::string> getItem(const std::string& key) const override {
        if (!refuseReads.empty()) throw std::runtime_error(refuseReads);
        auto it = items.find(key);
        if (it == items.end()) return std::nullopt;
        return it->second;
    }
    void setItem(const std::string& key, const std::string& value) override {
        if (!refuseWrites.empty()) throw std::runtime_error(refuseWrites);
        items[key] = value;
    }
    void copyItem(const std::string& from, const std::string& to) override {
        if (auto v = getItem(from)) setItem(to, *v);
    }
};

inline bool killedBySigkill(int status) { return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL; }

} // namespace storetest
