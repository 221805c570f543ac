#pragma once
// Helpers shared by the tests: a unique scratch folder removed afterwards, and a process locale with a
// decimal comma for the conversions that must not depend on it.
#include <clocale>
#include <filesystem>
#include <string>
#include <vector>

namespace vorlik::test {

class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// Sets a decimal-comma locale (de_DE.UTF-8) for the scope; Active() tells whether it could be set.
class ScopedCommaLocale {
public:
    ScopedCommaLocale();
    ~ScopedCommaLocale();
    bool Active() const { return active_; }

private:
    std::string previous_;
    bool active_ = false;
};

// The names in a folder, sorted (a temporary file left behind shows as a name starting with ".").
std::vector<std::string> FolderEntries(const std::filesystem::path& folder);

// A character device a test may point a write at and check afterwards: a null device made in folder where
// the process may make one, else /dev/null where a faulty write could not replace it (not root); empty when
// neither is safe.
std::string SafeCharDevice(const ScratchFolder& folder);

// Paths that are not regular files, for a write that must leave them alone: a FIFO in folder with a reader
// waiting on it (so a faulty open would not wait either, and the reader sees what it wrote), then
// SafeCharDevice when there is one.
class NotRegularFiles {
public:
    NotRegularFiles(const ScratchFolder& folder, const std::string& fifoName);
    ~NotRegularFiles();
    NotRegularFiles(const NotRegularFiles&) = delete;
    NotRegularFiles& operator=(const NotRegularFiles&) = delete;
    const std::vector<std::string>& Paths() const { return paths_; }
    // Whether the FIFO is still a FIFO that nothing was written into, and the device still a device.
    bool LeftAlone() const;

private:
    std::vector<std::string> paths_;
    std::string device_;
    int reader_ = -1;
};

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);
std::string DataPath(const std::string& name);

}  // namespace vorlik::test
