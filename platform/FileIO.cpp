#include "platform/FileIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>

namespace vorlik {

namespace {

const char kNotRegularFileCause[] = "not a regular file";

// As many links as the kernel itself follows in one path before it gives up with ELOOP.
constexpr int kMaxLinkHops = 40;

void SetError(std::string* error, const std::string& text) {
    if (error) *error = text;
}

void SetErrno(std::string* error, int code) { SetError(error, std::strerror(code)); }

// What is said of a path that names no regular file: a folder keeps the system's own words.
void SetNotRegular(std::string* error, mode_t mode) {
    SetError(error, S_ISDIR(mode) ? std::strerror(EISDIR) : kNotRegularFileCause);
}

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }
    int Release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

bool ClearNonBlocking(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

// Reads the rest of fd into bytes, refusing more than maxBytes.
bool ReadAll(int fd, std::string& bytes, std::uint64_t maxBytes, std::string* error) {
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR) continue;
            SetErrno(error, errno);
            return false;
        }
        if (count == 0) return true;
        if (bytes.size() + static_cast<std::uint64_t>(count) > maxBytes) {
            SetErrno(error, EFBIG);
            return false;
        }
        bytes.append(buffer, static_cast<size_t>(count));
    }
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::string& bytes, std::string* error, std::uint64_t maxBytes) {
    bytes.clear();
    struct stat info;
    // Something that is not a regular file is not even opened: a FIFO would wait for a writer, a device
    // would never end (/dev/zero), and opening some devices has effects of its own.
    if (::stat(path.c_str(), &info) != 0) {
        SetErrno(error, errno);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        SetNotRegular(error, info.st_mode);
        return false;
    }
    // Non-blocking, so that a FIFO put at the path since the look above cannot hold the open either.
    Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.Get() < 0) {
        SetErrno(error, errno);
        return false;
    }
    if (::fstat(file.Get(), &info) != 0 || !ClearNonBlocking(file.Get())) {
        SetErrno(error, errno);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        SetNotRegular(error, info.st_mode);
        return false;
    }
    if (info.st_size < 0 || static_cast<std::uint64_t>(info.st_size) > maxBytes) {
        SetErrno(error, EFBIG);
        return false;
    }
    try {
        bytes.reserve(static_cast<size_t>(info.st_size));
        if (ReadAll(file.Get(), bytes, maxBytes, error)) return true;
    } catch (const std::bad_alloc&) {
        SetErrno(error, ENOMEM);
    }
    std::string().swap(bytes);
    return false;
}

bool WriteTargetOf(const std::string& path, std::string& target, std::string* error) {
    target = path;
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat info;
        if (::lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return true;
        std::error_code code;
        const std::filesystem::path link = std::filesystem::read_symlink(target, code);
        if (code) {
            SetError(error, code.message());
            return false;
        }
        target = link.is_absolute() ? link.string() : (std::filesystem::path(target).parent_path() / link).string();
    }
    SetErrno(error, ELOOP);
    return false;
}

bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string* error) {
    // Renaming over a link would replace the link; over a device or FIFO, the device node.
    std::string target;
    if (!WriteTargetOf(path, target, error)) return false;
    struct stat info;
    const bool exists = ::lstat(target.c_str(), &info) == 0;
    if (exists && !S_ISREG(info.st_mode)) {
        SetNotRegular(error, info.st_mode);
        return false;
    }
    std::filesystem::path targetPath(target);
    std::filesystem::path folder = targetPath.parent_path();
    std::string pattern = (folder.empty() ? std::string(".") : folder.string()) + "/." +
                          targetPath.filename().string() + ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        SetErrno(error, errno);
        return false;
    }
    auto fail = [&](int code) {
        SetErrno(error, code);
        if (fd >= 0) ::close(fd);
        ::unlink(name.data());
        return false;
    };
    // The file keeps the permissions of the file it replaces; mkstemp makes a new one private, so give
    // that the permissions an ordinary new file would have.
    mode_t mode = 0;
    if (exists) {
        mode = info.st_mode & 0777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(fd, mode);
    const char* data = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        // Under a file-size limit (SIGXFSZ ignored) the write stops short, and the next one fails with EFBIG.
        const ssize_t written = ::write(fd, data, left);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return fail(written < 0 ? errno : EIO);
        data += written;
        left -= static_cast<size_t>(written);
    }
    if (::fsync(fd) != 0) return fail(errno);
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0) return fail(errno);
    if (std::rename(name.data(), target.c_str()) != 0) return fail(errno);
    return true;
}

std::FILE* OpenRegularFileForWriting(const std::string& path, std::string* error) {
    struct stat info;
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        SetNotRegular(error, info.st_mode);
        return nullptr;
    }
    // Neither emptied nor waited on before it is known to be a regular file: something put at the path
    // since the look above is left as it is.
    Descriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666));
    if (file.Get() < 0 || ::fstat(file.Get(), &info) != 0) {
        SetErrno(error, errno);
        return nullptr;
    }
    if (!S_ISREG(info.st_mode)) {
        SetNotRegular(error, info.st_mode);
        return nullptr;
    }
    if (::ftruncate(file.Get(), 0) != 0 || !ClearNonBlocking(file.Get())) {
        SetErrno(error, errno);
        return nullptr;
    }
    std::FILE* stream = ::fdopen(file.Get(), "wb");
    if (!stream) {
        SetErrno(error, errno);
        return nullptr;
    }
    file.Release();
    return stream;
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        size_t stop = end;
        if (stop > start && text[stop - 1] == '\r') --stop;
        lines.emplace_back(text, start, stop - start);
        start = end + 1;
    }
    return lines;
}

std::string ResolveStoredPath(const std::string& stored, const std::string& baseFolder) {
    std::string path = stored;
    for (char& c : path)
        if (c == '\\') c = '/';
    bool absolute = !path.empty() && path[0] == '/';
    // A drive letter ("C:/...") cannot name anything here; keep it as given so the open fails plainly.
    if (absolute || baseFolder.empty() || (path.size() > 1 && path[1] == ':')) return path;
    return (std::filesystem::path(baseFolder) / path).lexically_normal().string();
}

std::string CurrentDirectory() {
    static const std::string start = std::filesystem::current_path().string();
    return start;
}

bool FileExists(const std::string& path) {
    std::error_code code;
    return std::filesystem::exists(path, code);
}

}  // namespace vorlik
