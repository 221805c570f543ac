#include "tests/qt/report/ReportTestSupport.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <filesystem>

#include "platform/NumberText.h"
#include "tests/TestSupport.h"

extern char** environ;

namespace vorlik::test {

ProcessOutcome RunProcess(const std::string& program, const std::vector<std::string>& args,
                          const std::string& folder) {
    ScratchFolder capture;
    ProcessOutcome outcome;
    const std::string outPath = capture.File("stdout.txt"), errPath = capture.File("stderr.txt");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> argv = {const_cast<char*>(program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
        int wstatus = 0;
        waitpid(pid, &wstatus, 0);
        outcome.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    outcome.out = ReadFile(outPath);
    outcome.err = ReadFile(errPath);
    return outcome;
}

ProcessOutcome CheckWithOpenpyxl(const std::string& mode, const std::string& workbook) {
    return RunProcess(VORLIK_PYTHON3, {std::string(VORLIK_SOURCE_DIR) + "/tests/qt/report/check_workbook.py", mode,
                                       workbook});
}

std::vector<std::pair<std::string, std::string>> ReadZipEntries(const std::string& path) {
    std::vector<std::pair<std::string, std::string>> entries;
    int error = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (!zip) return entries;
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        if (zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &stat) != 0) break;
        std::string bytes(static_cast<size_t>(stat.size), '\0');
        zip_file_t* file = zip_fopen_index(zip, static_cast<zip_uint64_t>(i), 0);
        if (!file) break;
        const zip_int64_t read = zip_fread(file, bytes.data(), stat.size);
        zip_fclose(file);
        if (read != static_cast<zip_int64_t>(stat.size)) break;
        entries.emplace_back(stat.name, bytes);
    }
    zip_close(zip);
    return entries;
}

std::vector<std::string> FilesStartingWith(const std::string& folder, const std::string& prefix) {
    std::vector<std::string> names;
    std::error_code code;
    for (const auto& entry : std::filesystem::directory_iterator(folder, code)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0) names.push_back(name);
    }
    return names;
}

const char kWideFrequencyNote[] =
    "警告：シート「過渡事象発生頻度」は表計算の列数の上限（16,384列、XFD列まで）を超えたため、XFE列以降の3,619列を"
    "出力しませんでした。";

std::string WideFrequencyTable() {
    std::string table = "Table 20000 0";
    for (int i = 1; i <= 20000; ++i) table += CFormat(" %g 0.00005", 1e-6 * i / 20000);
    return table;
}

std::string RunCaseWithWideFrequency() {
    std::string text = ReadFile(DataPath("analysis/pwr_run.dat"));
    const std::string fixed = "event_frequency     Fixed 1e-06";
    const size_t at = text.find(fixed);
    if (at == std::string::npos) return std::string();
    return text.replace(at, fixed.size(), "event_frequency     " + WideFrequencyTable());
}

}  // namespace vorlik::test
