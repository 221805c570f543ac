#include "platform/FileIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace vorlik {

namespace {
void SetError(std::string* error, const std::string& text) {
    if (error) *error = text;
}
}  // namespace

bool ReadWholeFile(const std::string& path, std::string& bytes, std::string* error) {
    bytes.clear();
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        SetError(error, std::strerror(errno));
        return false;
    }
    char buffer[65536];
    size_t count;
    errno = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, count);
    bool failed = std::ferror(file) != 0;
    // The cause of a failed read (a folder where a file should be) before fclose can change it.
    const int cause = errno;
    std::fclose(file);
    if (failed) {
        SetError(error, cause != 0 ? std::strerror(cause) : "read error");
        return false;
    }
    return true;
}

bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string* error) {
    std::filesystem::path target(path);
    std::filesystem::path folder = target.parent_path();
    std::string pattern = (folder.empty() ? std::string(".") : folder.string()) + "/." +
                          target.filename().string() + ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = mkstemp(name.data());
    if (fd < 0) {
        SetError(error, std::strerror(errno));
        return false;
    }
    const char* data = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            SetError(error, std::strerror(errno));
            ::close(fd);
            ::unlink(name.data());
            return false;
        }
        data += written;
        left -= static_cast<size_t>(written);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        SetError(error, std::strerror(errno));
        ::unlink(name.data());
        return false;
    }
    // mkstemp makes the file private; give it the permissions an ordinary new file would have.
    mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(name.data(), 0666 & ~mask);
    if (std::rename(name.data(), path.c_str()) != 0) {
        SetError(error, std::strerror(errno));
        ::unlink(name.data());
        return false;
    }
    return true;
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
