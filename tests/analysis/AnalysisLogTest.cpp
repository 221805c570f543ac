/*
 * Tests the analysis log. Each non-empty line given to WriteLogLine reaches the recording UI's
 * "log" view and, while a log file is open, that file in code page 932 with CRLF endings. A
 * failure to open or write is reported through "file-error" and "message" events and leaves the
 * file closed. Other tests cover ReportMessage and the status lines as UI events, and the storage
 * of a log in result records as length-prefixed lines ended by a mark, which ExtractAnalysisLog
 * turns back into the file. Each test creates a ScopedRecordingUi first and leaves the log closed.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <thread>

#include "analysis/AnalysisLog.h"
#include "platform/Encoding.h"
#include "platform/FileIO.h"
#include "platform/NumberText.h"
#include "platform/RecordingUi.h"
#include "tests/TestSupport.h"

namespace vorlik {
namespace {

using Event = RecordingUi::Event;

TEST(AnalysisLog, LogFileOfAResultFile) {
    // The first two cases keep the folder and replace the final .out with .log; the third case
    // pins the result for a name shorter than ".out".
    EXPECT_EQ(LogPathForResult("case.dat.out"), "case.dat.log");
    EXPECT_EQ(LogPathForResult("/d/run.dat.out"), "/d/run.dat.log");
    EXPECT_EQ(LogPathForResult("ab"), "log");
}

TEST(AnalysisLog, LinesGoToTheViewAndToTheFileInCodePage932) {
    test::ScratchFolder folder;
    ScopedRecordingUi ui;
    const std::string path = folder.File("case.dat.log");
    ASSERT_TRUE(OpenAnalysisLog(path));
    EXPECT_TRUE(AnalysisLogIsOpen());
    WriteLogLine("******");
    WriteLogLine("");  // no line at all
    WriteLogLine("　PFM 2100：事象の選定");
    CloseAnalysisLog();
    EXPECT_FALSE(AnalysisLogIsOpen());
    WriteLogLine("after");  // view only
    // The empty line leaves no trace in the file, and the Japanese line is stored in its code page
    // 932 bytes.
    EXPECT_EQ(test::ReadFile(path), "******\r\n" + ToCp932("　PFM 2100：事象の選定") + "\r\n");
    // Offset 8 is just past the six asterisks and CR LF, so it is the first character of the
    // second stored line.
    EXPECT_EQ(test::ReadFile(path).substr(8, 2), "\x81\x40");  // the ideographic space
    EXPECT_EQ(ui->Texts("log"), (std::vector<std::string>{"******", "　PFM 2100：事象の選定", "after"}));
    // Ordinary writes raise no message.
    EXPECT_TRUE(ui->Texts("message").empty());
}

TEST(AnalysisLog, LinesOfParallelThreadsStayWhole) {
    test::ScratchFolder folder;
    ScopedRecordingUi ui;
    const std::string path = folder.File("p.log");
    ASSERT_TRUE(OpenAnalysisLog(path));
    std::vector<std::thread> team;
    // Four threads of 200 lines each write at once. Both sides are sorted because the interleaving
    // is not fixed, so equality shows that no line was torn or merged. The %03d keeps every line
    // distinct.
    for (int t = 0; t < 4; ++t) {
        team.emplace_back([t] {
            for (int i = 0; i < 200; ++i) WriteLogLine(CFormat("　スレッド %d 行 %03d", t, i));
        });
    }
    for (std::thread& thread : team) thread.join();
    CloseAnalysisLog();
    std::vector<std::string> lines = SplitLines(FromCp932(test::ReadFile(path)));
    // 800 = 4 threads × 200 lines, and the view must also have received every one.
    ASSERT_EQ(lines.size(), 800u);
    std::sort(lines.begin(), lines.end());
    std::vector<std::string> expected;
    for (int t = 0; t < 4; ++t)
        for (int i = 0; i < 200; ++i) expected.push_back(CFormat("　スレッド %d 行 %03d", t, i));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(ui->Texts("log").size(), 800u);
}

TEST(AnalysisLog, OpeningEmptiesAnOldFile) {
    test::ScratchFolder folder;
    ScopedRecordingUi ui;
    const std::string path = folder.File("x.log");
    test::WriteFile(path, "old contents\r\n");
    ASSERT_TRUE(OpenAnalysisLog(path));
    CloseAnalysisLog();
    EXPECT_EQ(test::ReadFile(path), "");
}

TEST(AnalysisLog, FileThatCannotBeCreatedIsReportedAtOnce) {
    test::ScratchFolder folder;
    ScopedRecordingUi ui;
    // The subfolder does not exist, so the file cannot be created and the failure is reported
    // during the open call itself.
    EXPECT_FALSE(OpenAnalysisLog(folder.File("missing/x.log")));
    EXPECT_FALSE(AnalysisLogIsOpen());
    EXPECT_EQ(ui->Texts("message"), std::vector<std::string>{"解析ログファイルのオープンに失敗しました。"});
    EXPECT_EQ(ui->Texts("file-error").size(), 1u);
    WriteLogLine("still shown");
    // Even without a file, lines still reach the view.
    EXPECT_EQ(ui->Texts("log"), std::vector<std::string>{"still shown"});
}

// A log through a symbolic link goes to the link's file, also to the file a dangling link names.
TEST(AnalysisLog, ALogThroughASymbolicLinkWritesItsTarget) {
    test::ScratchFolder folder;
    ScopedRecordingUi ui;
    std::filesystem::create_directory(folder.File("real"));
    test::WriteFile(folder.File("real/old.log"), "old contents\r\n");
    // The link targets are relative, so they resolve from the link's own folder. new.log dangles
    // because real/new.log does not exist yet.
    std::filesystem::create_symlink("real/old.log", folder.File("old.log"));
    std::filesystem::create_symlink("real/new.log", folder.File("new.log"));
    for (const char* name : {"old.log", "new.log"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(OpenAnalysisLog(folder.File(name)));
        WriteLogLine("line");
        CloseAnalysisLog();
        EXPECT_EQ(test::ReadFile(folder.File(std::string("real/") + name)), "line\r\n");
        // The link itself must survive and not be replaced by a regular file.
        EXPECT_TRUE(std::filesystem::is_symlink(folder.File(name)));
    }
    EXPECT_TRUE(ui->Texts("message").empty());
}

// A FIFO (even with a reader waiting on it) or a device where the log would go is neither waited on nor
// written: the log goes on without its file.
TEST(AnalysisLog, APathThatIsNotARegularFileIsRefused) {
    test::ScratchFolder folder;
    ScopedRecordingUi ui;
    // targets lives through the whole loop, so the FIFO's reader stays open while each open is
    // tried.
    const test::NotRegularFiles targets(folder, "fifo.log");
    for (const std::string& path : targets.Paths()) {
        SCOPED_TRACE(path);
        // Clearing per path lets each iteration's expectations see only its own events.
        ui->Clear();
        EXPECT_FALSE(OpenAnalysisLog(path));
        EXPECT_FALSE(AnalysisLogIsOpen());
        EXPECT_EQ(ui->Texts("file-error"), std::vector<std::string>{path + ": not a regular file"});
        EXPECT_EQ(ui->Texts("message"), std::vector<std::string>{"解析ログファイルのオープンに失敗しました。"});
        WriteLogLine("line");
        EXPECT_EQ(ui->Texts("log"), std::vector<std::string>{"line"});
    }
    // Checked after both attempts: nothing entered the FIFO and each path kept its file type.
    EXPECT_TRUE(targets.LeftAlone());
}

// A file-size limit in this process, with its signal ignored as the programs ignore it: a write beyond it
// fails with EFBIG as on a full disk.
class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(rlim_t bytes) {
        // The old limit is saved so that the destructor can put it back.
        getrlimit(RLIMIT_FSIZE, &previous_);
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        // By default SIGXFSZ ends the process; while it is ignored, the write that goes over the
        // limit returns EFBIG instead.
        sigaction(SIGXFSZ, &ignore, &previousAction_);
        // The hard limit is kept, because a process without privilege could not raise it again
        // when restoring.
        const rlimit limit{bytes, previous_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~ScopedFileSizeLimit() {
        // The limit is restored before the signal action, so the signal stays ignored for as long
        // as the small limit is in force.
        setrlimit(RLIMIT_FSIZE, &previous_);
        sigaction(SIGXFSZ, &previousAction_, nullptr);
    }

private:
    rlimit previous_{};
    struct sigaction previousAction_ {};
};

TEST(AnalysisLog, WriteFailureIsReportedAtOnceAndOnlyOnce) {
    test::ScratchFolder folder;
    ScopedRecordingUi ui;
    // "first" plus CR LF is 7 bytes, more than the 4 allowed, so the very first line fails to
    // write.
    ScopedFileSizeLimit limit(4);
    ASSERT_TRUE(OpenAnalysisLog(folder.File("x.log")));
    WriteLogLine("first");
    // One failed write closes the file at once.
    EXPECT_FALSE(AnalysisLogIsOpen());
    EXPECT_EQ(ui->Texts("file-error"), std::vector<std::string>{folder.File("x.log") + ": File too large"});
    EXPECT_EQ(ui->Texts("message"), std::vector<std::string>{"致命：解析ログファイルの書込に失敗しました。"});
    EXPECT_EQ(ui->Texts("changelog"), std::vector<std::string>{"致命：解析ログファイルの書込に失敗しました。"});
    // A later line raises no second message but still reaches the view, which ends with both
    // lines.
    WriteLogLine("second");
    EXPECT_EQ(ui->Texts("message").size(), 1u);
    EXPECT_EQ(ui->Texts("log"), (std::vector<std::string>{"first", "second"}));
}

TEST(ReportMessage, MirrorsTheMessageOrTheAnswerNo) {
    ScopedRecordingUi ui;
    // With one text, the call returns 1 and records a changelog event followed by a message event,
    // in that order.
    EXPECT_EQ(ReportMessage("警告：テスト"), 1);
    EXPECT_EQ(ui->Events(), (std::vector<Event>{{"changelog", "警告：テスト"}, {"message", "警告：テスト"}}));
    ui->Clear();
    // Each queued answer is consumed by the next question. The test expects 6 for Yes and 7 for
    // No, and only after No is the second text added to the changelog.
    ui->QueueAnswer(kAnswerYes);
    EXPECT_EQ(ReportMessage("解析の実行中です。強制終了しますか？", "解析を続行します。"), 6);
    EXPECT_TRUE(ui->Texts("changelog").empty());
    ui->QueueAnswer(kAnswerNo);
    EXPECT_EQ(ReportMessage("解析の実行中です。強制終了しますか？", "解析を続行します。"), 7);
    EXPECT_EQ(ui->Texts("changelog"), std::vector<std::string>{"解析を続行します。"});
    // Both calls with two texts asked a question.
    EXPECT_EQ(ui->Texts("question").size(), 2u);
}

TEST(ReportMessage, StatusLinesAndCaptionReachTheFrontEnd) {
    ScopedRecordingUi ui;
    AppendChangeLogLine("解析を開始しました。");
    // An empty caption still produces its own progress event.
    ResetProgress("結果ファイルの読込中...");
    ResetProgress("");
    EXPECT_EQ(ui->Events(), (std::vector<Event>{{"changelog", "解析を開始しました。"},
                                                {"progress", "結果ファイルの読込中..."},
                                                {"progress", ""}}));
}

TEST(StoredLog, RoundTripsThroughTheResultRecords) {
    test::ScratchFolder folder;
    ScopedRecordingUi ui;
    const std::string result = folder.File("case.dat.out");
    const std::string log = "line one\r\n\r\n" + ToCp932("計算開始") + "\r\n";
    test::WriteFile(folder.File("case.dat.log"), log);
    BinaryWriter out;
    // The log is read from the .log file named after the result. Each line becomes a record: a
    // 32-bit length in host byte order, then the line's bytes without CR LF. An empty line gives
    // length 0, and four 0xFF bytes end the list.
    AppendLogToFile(out, result);
    std::string expected;
    auto record = [&](const std::string& s) {
        int32_t n = static_cast<int32_t>(s.size());
        expected.append(reinterpret_cast<const char*>(&n), 4);
        expected += s;
    };
    record("line one");
    record("");
    record(ToCp932("計算開始"));
    expected.append("\xFF\xFF\xFF\xFF", 4);
    EXPECT_EQ(out.Bytes(), expected);

    // The file is overwritten so that the later comparison proves extraction rewrote it from the
    // records.
    test::WriteFile(folder.File("case.dat.log"), "overwritten");
    BinaryReader in(out.Bytes());
    ASSERT_TRUE(ExtractAnalysisLog(in, result));
    // Extraction must consume exactly the stored records and nothing more.
    EXPECT_EQ(in.Remaining(), 0u);
    EXPECT_EQ(test::ReadFile(folder.File("case.dat.log")), log);
    EXPECT_EQ(ui->Texts("log"),
              std::vector<std::string>{"解析ログを " + folder.File("case.dat.log") + " に保存しました。"});
}

TEST(StoredLog, MissingLogIsStoredAsTheEndMarkAlone) {
    test::ScratchFolder folder;
    ScopedRecordingUi ui;
    BinaryWriter out;
    // With no log file to read, the failure is reported and only the end mark is stored.
    AppendLogToFile(out, folder.File("none.dat.out"));
    EXPECT_EQ(out.Bytes(), std::string("\xFF\xFF\xFF\xFF", 4));
    EXPECT_EQ(ui->Texts("message"), std::vector<std::string>{"解析ログファイルのオープンに失敗しました。"});
    BinaryReader in(out.Bytes());
    ASSERT_TRUE(ExtractAnalysisLog(in, folder.File("none.dat.out")));
    // Extracting the end mark alone creates an empty log file.
    EXPECT_EQ(test::ReadFile(folder.File("none.dat.log")), "");
}

TEST(StoredLog, DamagedRecordsWriteNothing) {
    test::ScratchFolder folder;
    ScopedRecordingUi ui;
    // Each of these byte strings departs from the record layout built in the round-trip test.
    for (const std::string& bytes : {std::string("\x05\x00\x00\x00" "abc", 7), std::string("\x01\x00", 2),
                                     std::string("\x00\x00\x00\x7F", 4), std::string("\x02\x00\x00\x00" "ab", 6)}) {
        SCOPED_TRACE(bytes.size());
        BinaryReader in(bytes);
        EXPECT_FALSE(ExtractAnalysisLog(in, folder.File("bad.dat.out")));
        // A damaged input must not leave even a partial log file.
        EXPECT_FALSE(FileExists(folder.File("bad.dat.log")));
    }
}

}  // namespace
}  // namespace vorlik
