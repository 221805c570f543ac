/*
 * Provides test fixtures built on POSIX calls: a temporary folder made by mkdtemp and removed with
 * everything in it on destruction, a scoped switch to a decimal-comma locale that is undone
 * afterwards, and targets that are not regular files (a FIFO held open for reading and a character
 * device) whose state can be checked after a test. The FIFO and any device made by mknod lie
 * inside a ScratchFolder, so that folder must outlive them. Small helpers read and write whole
 * files in binary mode and build paths under the test data folder.
 */
#include "tests/TestSupport.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace vorlik::test {

ScratchFolder::ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vorlik-test-XXXXXX").string();
    // mkdtemp rewrites the six X characters in place, so the pattern is copied into a writable,
    // NUL-terminated buffer.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!mkdtemp(name.data())) throw std::runtime_error("mkdtemp failed");
    path_ = name.data();
}

ScratchFolder::~ScratchFolder() {
    std::error_code code;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, code);
}

ScopedCommaLocale::ScopedCommaLocale() {
    const char* current = std::setlocale(LC_ALL, nullptr);
    // The name is copied at once because a later setlocale call may overwrite the returned string;
    // "C" stands in when the query gives null.
    previous_ = current ? current : "C";
    // Names are tried in order and the first one accepted wins; if none is accepted, active_ stays
    // false and the locale is left as it was.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"}) {
        if (std::setlocale(LC_ALL, name)) {
            active_ = true;
            break;
        }
    }
}

ScopedCommaLocale::~ScopedCommaLocale() { std::setlocale(LC_ALL, previous_.c_str()); }

std::vector<std::string> FolderEntries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Sorting makes the result independent of the order in which the directory is read.
    std::sort(names.begin(), names.end());
    return names;
}

std::string SafeCharDevice(const ScratchFolder& folder) {
    const std::string made = folder.File("null-device");
    // mknod usually needs privilege. If it fails, /dev/null is offered only to a process that is
    // not root, and root gets an empty string.
    if (mknod(made.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) return made;
    return geteuid() != 0 ? "/dev/null" : std::string();
}

NotRegularFiles::NotRegularFiles(const ScratchFolder& folder, const std::string& fifoName) {
    const std::string fifo = folder.File(fifoName);
    if (mkfifo(fifo.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
    // O_NONBLOCK lets this open return without a writer. Holding the read end open means a
    // writer's open finds a reader.
    reader_ = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    if (reader_ < 0) throw std::runtime_error("cannot open the FIFO");
    paths_.push_back(fifo);
    device_ = SafeCharDevice(folder);
    // Paths() holds the FIFO first and, when there is one, the device second; LeftAlone relies on
    // paths_[0] being the FIFO.
    if (!device_.empty()) paths_.push_back(device_);
}

NotRegularFiles::~NotRegularFiles() { close(reader_); }

bool NotRegularFiles::LeftAlone() const {
    // symlink_status is used so that a path replaced by a symbolic link no longer counts as a FIFO
    // or device.
    char byte = 0;
    // 0: no writer has written a byte (a non-blocking read of a FIFO nobody writes to ends at once).
    return read(reader_, &byte, 1) == 0 && std::filesystem::is_fifo(std::filesystem::symlink_status(paths_[0])) &&
           (device_.empty() || std::filesystem::is_character_file(std::filesystem::symlink_status(device_)));
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    // A file that is empty or cannot be opened gives an empty string, because the insertion then
    // copies no characters.
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    // An existing file is truncated, and binary mode keeps the bytes free of newline translation.
    out << bytes;
}

// VORLIK_TEST_DATA is a macro that must be defined when this file is compiled.
std::string DataPath(const std::string& name) { return std::string(VORLIK_TEST_DATA) + "/" + name; }

}  // namespace vorlik::test
