#include "analysis/AnalysisLog.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <mutex>
#include <vector>

#include "platform/Encoding.h"
#include "platform/FileIO.h"
#include "platform/UiServices.h"

namespace vorlik {

namespace {

const char kLogOpenFailed[] = "解析ログファイルのオープンに失敗しました。";
const char kLogWriteFailed[] = "致命：解析ログファイルの書込に失敗しました。";

std::mutex logMutex;
std::FILE* logFile = nullptr;
std::string logPath;
// A log file that could not be opened, reported then; storing the run's log finds it missing and says so no
// more.
std::string unopenedPath;

}  // namespace

void AppendChangeLogLine(const std::string& text) { Ui().AppendChangeLogLine(text); }

void ResetProgress(const std::string& caption) { Ui().SetProgress(caption, 0); }

void ClearChangeLog() { Ui().ClearChangeLog(); }

void ClearAnalysisLogView() { Ui().ClearAnalysisLogView(); }

int ReportMessage(const std::string& message, const std::string& followUp) {
    if (followUp.empty()) {
        AppendChangeLogLine(message);
        Ui().ShowMessage(message);
        return kAnswerOk;
    }
    const int answer = Ui().AskYesNo(message);
    if (answer == kAnswerYes) return kAnswerYes;
    AppendChangeLogLine(followUp);
    return kAnswerNo;
}

void WriteLogLine(const std::string& text) {
    if (text.empty()) return;
    bool failed = false;
    int error = 0;
    std::string failedPath;
    // The view is served outside the file's lock: a front end that hands the line to its own thread must
    // never wait for a thread that waits for this lock.
    Ui().ShowLogLine(text);
    {
        std::lock_guard<std::mutex> lock(logMutex);
        if (logFile) {
            std::string bytes;
            Utf8ToCp932(text, bytes);  // a character without a code page 932 form is written as "?"
            bytes += "\r\n";
            if (std::fwrite(bytes.data(), 1, bytes.size(), logFile) != bytes.size() || std::fflush(logFile) != 0) {
                error = errno;
                std::fclose(logFile);
                logFile = nullptr;
                failed = true;
                failedPath = logPath;
            }
        }
    }
    if (failed) {
        Ui().ReportFileError(failedPath, std::strerror(error));
        ReportMessage(kLogWriteFailed);
    }
}

bool OpenAnalysisLog(const std::string& path) {
    std::string error;
    {
        std::lock_guard<std::mutex> lock(logMutex);
        if (logFile) std::fclose(logFile);
        logFile = OpenRegularFileForWriting(path, &error);
        logPath = path;
        unopenedPath = logFile ? std::string() : path;
        if (logFile) return true;
    }
    Ui().ReportFileError(path, error);
    ReportMessage(kLogOpenFailed);
    return false;
}

void CloseAnalysisLog() {
    bool failed = false;
    int error = 0;
    std::string path;
    {
        std::lock_guard<std::mutex> lock(logMutex);
        if (!logFile) return;
        failed = std::fclose(logFile) != 0;
        error = errno;
        logFile = nullptr;
        path = logPath;
    }
    if (failed) {
        Ui().ReportFileError(path, std::strerror(error));
        ReportMessage(kLogWriteFailed);
    }
}

bool AnalysisLogIsOpen() {
    std::lock_guard<std::mutex> lock(logMutex);
    return logFile != nullptr;
}

std::string LogPathForResult(const std::string& resultPath) {
    const size_t keep = resultPath.size() >= 3 ? resultPath.size() - 3 : 0;
    return resultPath.substr(0, keep) + "log";
}

void AppendLogToFile(BinaryWriter& out, const std::string& resultPath) {
    const std::string path = LogPathForResult(resultPath);
    std::string bytes, error;
    bool reported = false;
    {
        std::lock_guard<std::mutex> lock(logMutex);
        reported = !unopenedPath.empty() && unopenedPath == path;
        if (reported) unopenedPath.clear();
    }
    if (!ReadWholeFile(path, bytes, &error)) {
        if (!reported) {
            Ui().ReportFileError(path, error);
            ReportMessage(kLogOpenFailed);
        }
    } else {
        for (const std::string& line : SplitLines(bytes)) {
            if (line.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) continue;
            out.WriteInt32(static_cast<int32_t>(line.size()));
            out.WriteBytes(line.data(), line.size());
        }
    }
    out.WriteInt32(-1);
}

bool ExtractAnalysisLog(BinaryReader& in, const std::string& resultPath) {
    const std::string path = LogPathForResult(resultPath);
    std::string text;
    for (;;) {
        int32_t length = 0;
        if (!in.ReadInt32(length)) return false;
        if (length < 0) break;
        if (!in.CanHold(length, 1)) return false;
        const size_t start = text.size();
        text.resize(start + static_cast<size_t>(length));
        if (!in.ReadBytes(text.data() + start, static_cast<size_t>(length))) return false;
        text += "\r\n";
    }
    std::string error;
    if (!WriteFileAtomically(path, text, &error)) {
        Ui().ReportFileError(path, error);
        ReportMessage(kLogOpenFailed);
        return false;
    }
    WriteLogLine("解析ログを " + path + " に保存しました。");
    return true;
}

}  // namespace vorlik
