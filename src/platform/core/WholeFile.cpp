#include "platform/core/WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace rt {

namespace {

// What a name holds when it is not a regular file; "" for one.
std::string notRegular(const struct stat& st) {
    if (S_ISREG(st.st_mode)) return "";
    if (S_ISDIR(st.st_mode)) return "a folder, not a file";
    if (S_ISFIFO(st.st_mode)) return "a FIFO, not a regular file";
    if (S_ISSOCK(st.st_mode)) return "a socket, not a regular file";
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "a device, not a regular file";
    return "not a regular file";
}

std::string tooLarge(uint64_t limit) { return "larger than " + WholeFile::sizeText(limit) + ", too large to be read"; }

std::string systemReason(const char* doing, int error) {
    if (error == ENOENT) return WholeFile::kNoSuchFile;
    return std::string(doing) + " (" + std::strerror(error) + ")";
}

struct Fd {
    int fd;
    ~Fd() { ::close(fd); }
};

} // namespace

std::string WholeFile::sizeText(uint64_t bytes) {
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MB";
    return std::to_string(bytes) + " bytes";
}

std::string WholeFile::whyNotReadable(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return systemReason("cannot look at the file", errno);
    return notRegular(st);
}

std::string WholeFile::read(const std::string& path, uint64_t limit) {
    // Non-blocking, so that a FIFO swapped in after any earlier look cannot hold the open; the
    // kind is then told from the open file itself.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) throw WholeFileError(systemReason("cannot open the file", errno));
    Fd owned{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) throw WholeFileError(systemReason("cannot look at the file", errno));
    if (std::string kind = notRegular(st); !kind.empty()) throw WholeFileError(kind);
    if (uint64_t(st.st_size) > limit) throw WholeFileError(tooLarge(limit));

    // In one read where the size allows (a level scene is megabytes); the loop stops at the end
    // of the file, and a file that grows past the cap while it is read is refused all the same.
    // One byte more than the file holds, so that the read that finds its end has room to ask
    // for: a buffer of exactly the size had to grow (a copy of megabytes, in fresh pages) only
    // to be told there is nothing more.
    std::string text(size_t(st.st_size) + 1, '\0');
    size_t got = 0;
    for (;;) {
        if (got == text.size()) {
            if (text.size() > limit) throw WholeFileError(tooLarge(limit));
            text.resize(text.size() + 4096);
        }
        ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw WholeFileError(systemReason("cannot read the file", errno));
        if (n == 0) break;
        got += size_t(n);
    }
    if (got > limit) throw WholeFileError(tooLarge(limit));
    text.resize(got);
    return text;
}

} // namespace rt
