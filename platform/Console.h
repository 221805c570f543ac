#pragma once
// The console of long operations (loading a case or a result file, a run, the result file's save, the
// report): progress and log text goes to standard output as it comes and to whatever console the front end
// shows a person (UiServices::ShowConsoleText). Standard output is never reopened.
#include <string>

namespace vorlik {

// Writes text as it is (it carries its own line breaks) to standard output, flushed, and hands it to the
// console of the services in force. Whole texts of different threads never interleave.
void WriteConsole(const std::string& text);

}  // namespace vorlik
