#pragma once
// Whole-file reads and crash-safe writes. A write goes to a unique temporary file beside the target and
// replaces the target only when every byte is on disk, so a full disk never leaves a half file behind.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace vorlik {

// The most bytes a read takes. A result file holds at most 10^7 crack records of 56 bytes (560 MB, the
// hard stop of the crack sampling) besides blocks of a few MB; the sample cases write 5.7 MB (PWR) and
// 14 MB (BWR). 4 GiB is far above that and still a size a reader can hold in memory.
constexpr std::uint64_t kMaxFileBytes = std::uint64_t{4} << 30;
// Case files and the outside programs' text files are read whole, then decoded and split into lines at
// about three times their size. The sample case is 52 KB, its largest VFLAW table 4.7 MB.
constexpr std::uint64_t kMaxTextFileBytes = std::uint64_t{256} << 20;

// Reads a whole file; false (with the reason in error) when it cannot be opened or read. Only a regular file
// is read: a FIFO or device is refused without waiting on it ("not a regular file"), a folder as the system
// says ("Is a directory"); one of more than maxBytes is refused with the text of EFBIG, one that memory
// cannot hold with the text of ENOMEM.
bool ReadWholeFile(const std::string& path, std::string& bytes, std::string* error = nullptr,
                   std::uint64_t maxBytes = kMaxFileBytes);

// The file a write to path replaces: path with its chain of symbolic links followed, a relative link read
// from the link's own folder; path itself when it is no link. The file need not exist (a dangling link
// names the file a write creates). False (with the reason) for a chain that never ends.
bool WriteTargetOf(const std::string& path, std::string& target, std::string* error = nullptr);

// Writes bytes to path through a temporary file beside the write target (WriteTargetOf) and a rename, so a
// symbolic link stays and its target gets the bytes. A target that exists and is not a regular file is
// refused and left alone. False (with the reason) on any failure (a full disk, a file-size limit), in which
// case no temporary is left and the old file, if any, is left as it was.
bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string* error = nullptr);

// Opens path for writing as a regular file, emptied or created (through a symbolic link, its target);
// something that exists and is not a regular file is refused without being opened for long or changed, a
// FIFO without waiting for a reader. Null (with the reason) when refused or when it cannot be opened.
std::FILE* OpenRegularFileForWriting(const std::string& path, std::string* error = nullptr);

// Text lines of a file as the outside programs and this system write them: split at LF, a CR before
// the LF (or at the very end) removed.
std::vector<std::string> SplitLines(const std::string& text);

// Turns a path stored in a case (UTF-8 already, with '\' or '/' separators, absolute or relative) into
// a path to open: separators become '/', a relative path is taken from baseFolder.
std::string ResolveStoredPath(const std::string& stored, const std::string& baseFolder);

// The directory the process started in (never changed afterwards).
std::string CurrentDirectory();

bool FileExists(const std::string& path);

}  // namespace vorlik
