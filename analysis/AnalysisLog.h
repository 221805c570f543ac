#pragma once
// The reporting channels of the system: change-log lines, the progress caption, message boxes mirrored in
// the change log, and the analysis log (standard output and a code page 932 file beside the result file).
#include <string>

#include "platform/BinaryIO.h"

namespace vorlik {

// Every status line, caption and message goes through these, from either thread.
void AppendChangeLogLine(const std::string& text);
void ResetProgress(const std::string& caption);
void ClearChangeLog();
void ClearAnalysisLogView();
// Without a follow-up: the message goes to the change log, then an OK box; returns 1. With one: a Yes/No
// box; No appends the follow-up to the change log. Returns 6 (Yes) or 7 (No).
int ReportMessage(const std::string& message, const std::string& followUp = std::string());

// One log line: to the log view of the front end and, while the log file is open, to the file (code page
// 932, CR LF). An empty text is no line. A file that cannot be written is reported at once and closed.
void WriteLogLine(const std::string& text);

// Opens (empties) the log file, through a symbolic link its target; a file that cannot be created, or a path
// that names something other than a regular file (never waited on or written), is reported and the log goes
// on without it.
bool OpenAnalysisLog(const std::string& path);
void CloseAnalysisLog();
bool AnalysisLogIsOpen();

// The log file of a result file: its path minus the last three characters, followed by "log".
std::string LogPathForResult(const std::string& resultPath);

// Stores the log file of a result file as length-prefixed lines ended by -1; a missing log is stored as the
// -1 alone and reported, unless it is the log file that OpenAnalysisLog could not open (reported then).
void AppendLogToFile(BinaryWriter& out, const std::string& resultPath);

// Reads the stored log and writes it back to the log file of the result file. False when the records are
// damaged (nothing is written then) or the file cannot be created (reported).
bool ExtractAnalysisLog(BinaryReader& in, const std::string& resultPath);

}  // namespace vorlik
