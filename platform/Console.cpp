#include "platform/Console.h"

#include <cstdio>
#include <mutex>

#include "platform/UiServices.h"

namespace vorlik {

namespace {
std::mutex consoleMutex;
}  // namespace

void WriteConsole(const std::string& text) {
    if (text.empty()) return;
    // One lock over both writes, so that standard output and the shown console hold the texts in one order;
    // ShowConsoleText never waits for another thread.
    std::lock_guard<std::mutex> lock(consoleMutex);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
    Ui().ShowConsoleText(text);
}

}  // namespace vorlik
