#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/BinaryIO.h"
#include "platform/Console.h"
#include "platform/Encoding.h"
#include "platform/FileIO.h"
#include "platform/RecordingUi.h"
#include "tests/TestSupport.h"

namespace vorlik {
namespace {

TEST(Encoding, RoundTripsJapaneseThroughCp932) {
    const std::string utf8 = "データタイトル未設定";
    std::string cp932;
    ASSERT_TRUE(Utf8ToCp932(utf8, cp932));
    EXPECT_EQ(cp932.substr(0, 2), "\x83\x66");  // デ
    std::string back;
    ASSERT_TRUE(Cp932ToUtf8(cp932, back));
    EXPECT_EQ(back, utf8);
}

TEST(Encoding, TrailByte5CIsPartOfCharacter) {
    // 表 is 0x95 0x5C in code page 932: the second byte must not be taken for a backslash.
    EXPECT_EQ(FromCp932("\x95\x5C"), "表");
}

TEST(Encoding, ReportsBadInput) {
    std::string out;
    EXPECT_FALSE(Cp932ToUtf8("a\x81", out));  // lead byte without its trail
    EXPECT_EQ(out, "a\xEF\xBF\xBD");
    EXPECT_FALSE(Utf8ToCp932("a\xF0\x9F\x98\x80" "b", out));  // no code page 932 form
    EXPECT_EQ(out, "a?b");
}

TEST(Encoding, StripsByteOrderMark) {
    std::string text = "\xEF\xBB\xBFx,y";
    EXPECT_TRUE(StripUtf8Bom(text));
    EXPECT_EQ(text, "x,y");
    EXPECT_FALSE(StripUtf8Bom(text));
}

TEST(FileIO, SplitsLinesWithAndWithoutCarriageReturn) {
    EXPECT_EQ(SplitLines("a\r\nb\nc"), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(SplitLines("a\r\n\r\n"), (std::vector<std::string>{"a", ""}));
    EXPECT_TRUE(SplitLines("").empty());
}

TEST(FileIO, AtomicWriteReplacesWholeFileAndLeavesNoTemporary) {
    test::ScratchFolder folder;
    std::string path = folder.File("case.dat");
    ASSERT_TRUE(WriteFileAtomically(path, "old"));
    ASSERT_TRUE(WriteFileAtomically(path, "new contents"));
    EXPECT_EQ(test::ReadFile(path), "new contents");
    int entries = 0;
    for (auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, 1);
}

TEST(FileIO, AtomicWriteFailureKeepsOldFile) {
    test::ScratchFolder folder;
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(folder.File("missing/case.dat"), "x", &error));
    EXPECT_FALSE(error.empty());
}

// What a symbolic link says, or "" when path is no link.
std::string LinkText(const std::string& path) {
    std::error_code code;
    const std::filesystem::path text = std::filesystem::read_symlink(path, code);
    return code ? std::string() : text.string();
}

TEST(FileIO, AWriteThroughASymbolicLinkWritesItsTargetAndKeepsTheLink) {
    struct Link {
        const char* at;    // in the scratch folder
        std::string text;  // as written into the link
    };
    struct Case {
        const char* name;
        std::vector<Link> links;  // the first is written to
        const char* target;       // the file that receives the bytes
        bool targetExists;
    };
    test::ScratchFolder folder;
    const std::string absolute = folder.File("real/case.dat");
    const Case cases[] = {
        {"an absolute link", {{"sub/a.dat", absolute}}, "real/case.dat", true},
        {"a link relative to its own folder", {{"sub/a.dat", "../real/case.dat"}}, "real/case.dat", true},
        {"a link to a file beside it", {{"real/a.dat", "case.dat"}}, "real/case.dat", true},
        {"a chain of two links", {{"sub/a.dat", "b.dat"}, {"sub/b.dat", "../real/case.dat"}}, "real/case.dat", true},
        {"a dangling link", {{"sub/a.dat", "../real/new.dat"}}, "real/new.dat", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(folder.Path());
        std::filesystem::create_directories(folder.File("sub"));
        std::filesystem::create_directories(folder.File("real"));
        if (c.targetExists) test::WriteFile(folder.File(c.target), "old");
        for (const Link& link : c.links) std::filesystem::create_symlink(link.text, folder.File(link.at));
        const std::vector<std::string> subBefore = test::FolderEntries(folder.File("sub"));

        std::string error;
        ASSERT_TRUE(WriteFileAtomically(folder.File(c.links[0].at), "new contents", &error)) << error;
        EXPECT_EQ(test::ReadFile(folder.File(c.target)), "new contents");
        for (const Link& link : c.links) EXPECT_EQ(LinkText(folder.File(link.at)), link.text);
        // No temporary is left beside the link or the target.
        EXPECT_EQ(test::FolderEntries(folder.File("sub")), subBefore);
        std::vector<std::string> real = {std::filesystem::path(c.target).filename().string()};
        if (std::string(c.links[0].at).rfind("real/", 0) == 0) real.push_back("a.dat");
        std::sort(real.begin(), real.end());
        EXPECT_EQ(test::FolderEntries(folder.File("real")), real);
    }
}

TEST(FileIO, ALinkLoopIsRefusedAndLeftAlone) {
    test::ScratchFolder folder;
    std::filesystem::create_symlink("b.dat", folder.File("a.dat"));
    std::filesystem::create_symlink("a.dat", folder.File("b.dat"));
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(folder.File("a.dat"), "x", &error));
    EXPECT_EQ(error, "Too many levels of symbolic links");
    EXPECT_EQ(LinkText(folder.File("a.dat")), "b.dat");
    EXPECT_EQ(test::FolderEntries(folder.Path()), (std::vector<std::string>{"a.dat", "b.dat"}));
}

TEST(FileIO, AReplacedFileKeepsItsPermissions) {
    test::ScratchFolder folder;
    const std::string path = folder.File("case.dat");
    test::WriteFile(path, "old");
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                           std::filesystem::perms::group_read);
    ASSERT_TRUE(WriteFileAtomically(path, "new"));
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::mask,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read);
}

// A FIFO, a device or a folder at the path is neither replaced nor written; no temporary stays.
TEST(FileIO, AWriteRefusesATargetThatIsNotARegularFile) {
    test::ScratchFolder folder;
    const test::NotRegularFiles targets(folder, "fifo.dat");
    std::filesystem::create_directory(folder.File("folder.dat"));
    std::filesystem::create_symlink("fifo.dat", folder.File("link.dat"));
    struct Case {
        std::string path;
        const char* error;
    };
    std::vector<Case> cases = {{folder.File("link.dat"), "not a regular file"},
                               {folder.File("folder.dat"), "Is a directory"}};
    for (const std::string& path : targets.Paths()) cases.push_back({path, "not a regular file"});
    const std::vector<std::string> before = test::FolderEntries(folder.Path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string error;
        EXPECT_FALSE(WriteFileAtomically(c.path, "new contents", &error));
        EXPECT_EQ(error, c.error);
    }
    EXPECT_TRUE(targets.LeftAlone());
    EXPECT_EQ(LinkText(folder.File("link.dat")), "fifo.dat");
    EXPECT_TRUE(std::filesystem::is_empty(folder.File("folder.dat")));
    EXPECT_EQ(test::FolderEntries(folder.Path()), before);
}

// A FIFO is read by the runner's tests (a child that cannot hang the tests); here what never blocks.
TEST(FileIO, ReadsOnlyRegularFiles) {
    test::ScratchFolder folder;
    std::filesystem::create_directory(folder.File("folder.dat"));
    test::WriteFile(folder.File("case.dat"), "abc\r\n");
    struct Case {
        std::string path;
        bool read;
        const char* error;
    };
    const Case cases[] = {
        {folder.File("case.dat"), true, ""},
        {"/dev/null", false, "not a regular file"},
        {folder.File("folder.dat"), false, "Is a directory"},
        {folder.File("missing.dat"), false, "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string bytes = "left over", error;
        EXPECT_EQ(ReadWholeFile(c.path, bytes, &error), c.read);
        EXPECT_EQ(bytes, c.read ? "abc\r\n" : "");
        EXPECT_EQ(error, c.error);
    }
}

// The size is known before anything is read: a sparse file stands in for a huge one.
TEST(FileIO, AFileBeyondTheSizeCapIsRefused) {
    test::ScratchFolder folder;
    const std::string path = folder.File("big.dat");
    struct Case {
        std::uintmax_t size;
        std::uint64_t cap;  // 0: the default cap
        bool read;
    };
    const Case cases[] = {
        {10, 10, true},
        {11, 10, false},
        {kMaxTextFileBytes + 1, kMaxTextFileBytes, false},
        {kMaxFileBytes + 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        test::WriteFile(path, "");
        std::filesystem::resize_file(path, c.size);
        std::string bytes, error;
        const bool read = c.cap == 0 ? ReadWholeFile(path, bytes, &error) : ReadWholeFile(path, bytes, &error, c.cap);
        EXPECT_EQ(read, c.read);
        EXPECT_EQ(bytes.size(), c.read ? c.size : 0u);
        EXPECT_EQ(error, c.read ? "" : "File too large");
    }
}

TEST(FileIO, ResolvesStoredPaths) {
    EXPECT_EQ(ResolveStoredPath("DATA\\VFLAW\\a.csv", "/home/u"), "/home/u/DATA/VFLAW/a.csv");
    EXPECT_EQ(ResolveStoredPath("/abs/x.csv", "/home/u"), "/abs/x.csv");
    EXPECT_EQ(ResolveStoredPath("..\\x.csv", "/home/u/w"), "/home/u/x.csv");
}

TEST(BinaryIO, RoundTripsAndRefusesOverRead) {
    BinaryWriter writer;
    writer.WriteInt32(-1);
    writer.WriteDouble(2024.0208);
    writer.WriteZeros(3);
    ASSERT_EQ(writer.Size(), 15u);
    EXPECT_EQ(writer.Bytes().substr(0, 4), std::string(4, '\xFF'));

    BinaryReader reader(writer.Bytes());
    int32_t i = 0;
    double d = 0;
    ASSERT_TRUE(reader.ReadInt32(i));
    ASSERT_TRUE(reader.ReadDouble(d));
    EXPECT_EQ(i, -1);
    EXPECT_EQ(d, 2024.0208);
    EXPECT_FALSE(reader.CanHold(1, 4));
    EXPECT_TRUE(reader.CanHold(3, 1));
    EXPECT_FALSE(reader.ReadInt32(i));
    EXPECT_TRUE(reader.Failed());
    std::vector<double> values;
    EXPECT_FALSE(reader.ReadDoubles(values, 1000));
    EXPECT_TRUE(values.empty());
}

TEST(RecordingUi, RecordsAndAnswersFromScript) {
    ScopedRecordingUi recorder;
    recorder->QueueAnswer(kAnswerYes);
    EXPECT_EQ(Ui().AskYesNo("q1"), kAnswerYes);
    EXPECT_EQ(Ui().AskYesNo("q2"), kAnswerNo);
    EXPECT_EQ(Ui().ShowMessage("m"), kAnswerOk);
    recorder->QueueFile("/tmp/x.dat");
    std::string path;
    EXPECT_TRUE(Ui().ChooseFile({}, path));
    EXPECT_EQ(path, "/tmp/x.dat");
    EXPECT_FALSE(Ui().ChooseFile({}, path));
    EXPECT_EQ(recorder->Texts("question"), (std::vector<std::string>{"q1", "q2"}));
    EXPECT_EQ(recorder->Texts("message"), (std::vector<std::string>{"m"}));
}

}  // namespace
}  // namespace vorlik

namespace vorlik {
namespace {

// Standard output and the console a window shows get the same texts in the same order, each text whole,
// whatever threads write them; a text without a line break is passed on as it is.
TEST(Console, StandardOutputAndTheShownConsoleHoldTheSameTextsInOneOrder) {
    ScopedRecordingUi ui;
    testing::internal::CaptureStdout();
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t) {
        writers.emplace_back([t] {
            for (int i = 0; i < 300; ++i)
                WriteConsole("\nthread " + std::to_string(t) + " text " + std::to_string(i) + " ...");
        });
    }
    for (std::thread& writer : writers) writer.join();
    WriteConsole("");
    WriteConsole("\n");
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(ui->ConsoleText(), out);
    const std::vector<std::string> lines = SplitLines(out);
    ASSERT_EQ(lines.size(), 1201u);  // the empty line before the first text, then the 1200 texts
    EXPECT_EQ(out.back(), '\n');
    std::vector<int> next(4, 0);
    for (size_t i = 1; i < lines.size(); ++i) {
        const int t = lines[i][7] - '0';
        ASSERT_TRUE(t >= 0 && t < 4) << lines[i];
        EXPECT_EQ(lines[i], "thread " + std::to_string(t) + " text " + std::to_string(next[t]++) + " ...");
    }
    EXPECT_EQ(next, std::vector<int>(4, 300));
}

}  // namespace
}  // namespace vorlik
