#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>

#include "model/InputDocument.h"
#include "model/Validation.h"
#include "platform/Encoding.h"
#include "platform/FileIO.h"
#include "tests/TestSupport.h"
#include "tests/model/ModelTestSupport.h"

namespace vorlik {
namespace {

class InputFileTest : public test::CaseTest {
protected:
    void TearDown() override { SetResultFileLoader(nullptr); }

    // Writes UTF-8 lines (LF) as a case file: code page 932, CR LF unless told otherwise.
    std::string WriteCase(const std::string& name, const std::string& utf8, bool crlf = true) {
        const std::string path = folder.File(name);
        const std::string bytes = ToCp932(utf8);
        test::WriteFile(path, crlf ? ToCrLf(bytes) : bytes);
        return path;
    }
    // The saved file as UTF-8 with LF, after checking that it is CR LF throughout.
    std::string SavedText(const std::string& path) {
        const std::string bytes = test::ReadFile(path);
        std::string lf;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] == '\r') {
                EXPECT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n') << "lone CR at " << i;
                continue;
            }
            if (bytes[i] == '\n') {
                EXPECT_TRUE(i > 0 && bytes[i - 1] == '\r') << "LF without CR at " << i;
            }
            lf += bytes[i];
        }
        return FromCp932(lf);
    }
    std::string SaveAndRead() {
        const std::string path = folder.File("saved.dat");
        EXPECT_TRUE(Doc().SaveInputFile(path));
        return SavedText(path);
    }

    test::ScratchFolder folder;
};

const char* const kResetCaseWithoutCracks =
    "data_title            データタイトル未設定\n"
    "begin_plant\n"
    "  girth_division          2\n"
    "  axial_division          2\n"
    "  plant_type              pwr\n"
    "end_plant\n"
    "begin_neutron\n"
    "end_neutron\n"
    "begin_material        base\n"
    "  wps_model             on\n"
    "  ace_model             on\n"
    "  point2                on\n"
    "end_material\n"
    "begin_material        clad\n"
    "end_material\n"
    "begin_material        weld\n"
    "end_material\n"
    "begin_rtndt\n"
    "  consider_parent_and_child\n"
    "end_rtndt\n"
    "begin_residual\n"
    "  母材部周方向応力は考慮せず\n"
    "  母材部軸方向応力は考慮せず\n"
    "  溶接部周方向応力は考慮せず\n"
    "  溶接部軸方向応力は考慮せず\n"
    "  residual_stress     on\n"
    "end_residual\n";

// A save that fails midway (the disk fills; here a file-size limit of 1 KB in a child process, which ignores
// the limit's signal so that the write fails with EFBIG) leaves the case file as it was, and nothing beside it:
// the new contents are written apart and take the file's place only once written whole.
TEST_F(InputFileTest, ASaveThatFailsMidwayLeavesTheOldFileIntact) {
    const std::string path = folder.File("case.dat");
    const std::string old = test::ReadFile(test::DataPath("model/case-pwr.dat"));
    ASSERT_GT(old.size(), 4096u);
    test::WriteFile(path, old);
    ASSERT_TRUE(Doc().LoadInputFile(path, 0));
    Doc().SetName("changed title");
    const pid_t pid = fork();
    if (pid == 0) {
        const rlimit limit{1024, 1024};
        std::signal(SIGXFSZ, SIG_IGN);
        const bool saved = setrlimit(RLIMIT_FSIZE, &limit) == 0 && Doc().SaveInputFile(path);
        _exit(saved ? 0 : 3);
    }
    ASSERT_GT(pid, 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3);  // the save saw its failure
    EXPECT_TRUE(test::ReadFile(path) == old);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"case.dat"});
    // Without the limit the same save replaces the file.
    ASSERT_TRUE(Doc().SaveInputFile(path));
    EXPECT_NE(FromCp932(test::ReadFile(path)).find("changed_title"), std::string::npos);
}

TEST_F(InputFileTest, ResetCaseSavesExactlyItsDefaults) {
    const std::string path = folder.File("reset.dat");
    ASSERT_TRUE(Doc().SaveInputFile(path));
    const std::string expected = std::string(kResetCaseWithoutCracks) +
                                 "begin_crack           clad\n"
                                 "end_crack\n"
                                 "begin_crack           base\n"
                                 "end_crack\n"
                                 "begin_crack           weld\n"
                                 "end_crack\n";
    EXPECT_EQ(SavedText(path), expected);
    EXPECT_EQ(test::ReadFile(path).substr(0, 44),
              "data_title            \x83\x66\x81\x5B\x83\x5E\x83\x5E\x83\x43\x83\x67\x83\x8B"
              "\x96\xA2\x90\xDD\x92\xE8\r\n");
}

TEST_F(InputFileTest, CompleteCasesLoadAndSaveBackByteForByte) {
    for (const char* name : {"model/case-pwr.dat", "model/case-bwr.dat"}) {
        SCOPED_TRACE(name);
        const std::string original = test::ReadFile(test::DataPath(name));
        ASSERT_FALSE(original.empty());
        ASSERT_TRUE(Doc().LoadInputFile(test::DataPath(name), 0));
        const std::string path = folder.File("again.dat");
        ASSERT_TRUE(Doc().SaveInputFile(path));
        EXPECT_EQ(FromCp932(test::ReadFile(path)), FromCp932(original));
        EXPECT_TRUE(test::ReadFile(path) == original);
        // A second load in replace mode starts from a reset case: nothing of the first case remains.
        ASSERT_TRUE(Doc().LoadInputFile(path, 0));
        ASSERT_TRUE(Doc().SaveInputFile(path));
        EXPECT_TRUE(test::ReadFile(path) == original);
    }
    EXPECT_TRUE(ui->Events().empty());
}

TEST_F(InputFileTest, CompleteCasesHoldWhatTheirLinesSay) {
    ASSERT_TRUE(Doc().LoadInputFile(test::DataPath("model/case-bwr.dat"), 0));
    EXPECT_EQ(Doc().title, "ＢＷＲ試験ケース（圧力容器胴部）");
    EXPECT_EQ(Doc().PascalMode, "inp");
    EXPECT_EQ(theApp.LhsNotUsed, 1);
    EXPECT_EQ(theApp.GetThreadCount(), 2);
    EXPECT_EQ(Doc().plant.plant_type, 1);
    EXPECT_EQ(Doc().plant.GetNodeCount(), 51);
    ASSERT_EQ(Doc().events.GetCount(), 2);
    EXPECT_EQ(Doc().events.GetEvent(1)->event_name, "低温注水");
    EXPECT_EQ(Doc().residual.no_residual_stress, 1);
    EXPECT_EQ(theApp.RtndtSettings.ConsiderParentAndChild, 0);
    EXPECT_EQ(Doc().materials.GetMaxSample(), 500);
    EXPECT_EQ(Doc().materials.weld.AceNotUsed, 1);
    EXPECT_DOUBLE_EQ(Doc().materials.clad.KicValues[11], 7.0);
    EXPECT_EQ(Doc().cracks.weld_embe.crack_position.GetMaxLimitString("%g"), "150");
    EXPECT_EQ(Doc().cracks.base_surf.fix_priority, 1);

    ASSERT_TRUE(Doc().LoadInputFile(test::DataPath("model/case-pwr.dat"), 0));
    EXPECT_EQ(theApp.LhsNotUsed, 0);
    EXPECT_EQ(Doc().plant.plant_type, 0);
    EXPECT_EQ(Doc().PascalMode, "");
    EXPECT_EQ(theApp.RtndtSettings.ConsiderParentAndChild, 1);
    EXPECT_EQ(Doc().events.GetEvent(2)->event_frequency.Type, RandomVariableType::Table);
}

// A value typed with more digits than "%g" shows is written with the digits that read it back, and a
// case with such values saves back byte for byte.
TEST_F(InputFileTest, ValuesWithMoreDigitsSurviveSaveAndLoadExactly) {
    struct Case {
        const char* name;
        std::function<void(InputDocument&)> set;
        std::function<double(InputDocument&)> get;
        double expected;
        const char* line;
    };
    const Case cases[] = {
        {"plant value", [](InputDocument& d) { d.plant.body_radius.Set("2201.1634567"); },
         [](InputDocument& d) { return d.plant.body_radius.Get(-1); }, 2201.1634567,
         "  body_radius             2201.1634567\n"},
        {"tiny value", [](InputDocument& d) { d.plant.irradiation_temperature.Set("1e-300"); },
         [](InputDocument& d) { return d.plant.irradiation_temperature.Get(-1); }, 1e-300,
         "  irradiation_temperature 1e-300\n"},
        {"distribution", [](InputDocument& d) { d.materials.base.cu_content.Set("Normal 0.1612345 0.01"); },
         [](InputDocument& d) { return d.materials.base.cu_content.Param1; }, 0.1612345,
         "  cu_content            Normal 0.1612345 0.01\n"},
        {"limit", [](InputDocument& d) { d.materials.base.cu_content.SetMaxLimit("0.21000000000000002"); },
         [](InputDocument& d) { return d.materials.base.cu_content.GetMaxLimit(); }, 0.21000000000000002,
         "  maximum_cu            0.21000000000000002\n"},
        {"large", [](InputDocument& d) { d.neutron.plant_efpy.Set("123456789012"); },
         [](InputDocument& d) { return d.neutron.plant_efpy.Get(-1); }, 123456789012.0,
         "  plant_efpy          123456789012\n"},
        {"table row", [](InputDocument& d) { d.materials.base.temp_density.ParseRow("20.000001 7857.1234567"); },
         [](InputDocument& d) {
             XYTable& table = d.materials.base.temp_density;
             double x = 0.0, y = 0.0;
             const int row = table.FindRow(20.000001, 0);
             table.GetRowValues(row, x, y);
             return row >= 0 && x == 20.000001 ? y : -1.0;
         },
         7857.1234567, "  temp_density          20.000001 7857.1234567\n"},
        {"table variable",
         [](InputDocument& d) { d.events.GetEvent(0)->event_frequency.Set("Table 2 0 1.23456789e-05 0.5 2e-06 0.5"); },
         [](InputDocument& d) { return d.events.GetEvent(0)->event_frequency.TableValues[0]; }, 1.23456789e-05,
         "  event_frequency     Table 2 0 1.23456789e-05 0.5 2e-06 0.5\n"},
        {"toughness", [](InputDocument& d) { d.materials.base.SetKicParameter(0, "13.1812345"); },
         [](InputDocument& d) { return d.materials.weld.KicValues[0]; }, 13.1812345,
         "  kic_param0            13.1812345\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Doc().LoadInputFile(test::DataPath("model/case-pwr.dat"), 0));
        c.set(Doc());
        const std::string path = folder.File("digits.dat");
        ASSERT_TRUE(Doc().SaveInputFile(path));
        const std::string saved = test::ReadFile(path);
        EXPECT_NE(SavedText(path).find(c.line), std::string::npos) << SavedText(path);
        ASSERT_TRUE(Doc().LoadInputFile(path, 0));
        EXPECT_EQ(c.get(Doc()), c.expected);
        ASSERT_TRUE(Doc().SaveInputFile(path));
        EXPECT_TRUE(test::ReadFile(path) == saved);
    }
}

// The fixture with one line's text replaced, written as a case file; the bytes written.
std::string WriteReplaced(const std::string& path, const std::string& line, const std::string& replacement) {
    std::string text = FromCp932(test::ReadFile(test::DataPath("model/case-pwr.dat")));
    const std::size_t at = text.find(line);
    EXPECT_NE(at, std::string::npos) << line;
    if (at != std::string::npos) text.replace(at, line.size(), replacement);
    const std::string bytes = ToCp932(text);
    test::WriteFile(path, bytes);
    return bytes;
}

// A number field of a case file is read only when the whole field is one number. Anything else is named with
// its file, line and key, kept as read (saving writes the file back byte for byte) and refused by the check.
TEST_F(InputFileTest, FieldsThatAreNoWholeNumbersAreNamedKeptAndRefused) {
    struct Case {
        const char* line;  // as the fixture holds it (after the key's padding)
        const char* text;  // the damaged value
        int number;        // the line's number in the fixture
        const char* key;
    };
    const Case cases[] = {
        // Plain numbers, integers with a fraction or a letter.
        {"random_seed           20240208", "2024O208", 2, "random_seed"},
        {"max_thread            4", "4.0", 3, "max_thread"},
        {"  body_radius             2000", "2000abc", 6, "body_radius"},
        {"  base_thickness          200", "200e", 7, "base_thickness"},
        {"  clad_thickness          5.5", "15.4.4", 8, "clad_thickness"},
        {"  base_division           44", "40abc", 15, "base_division"},
        {"  plant_efpy          48", "4 8", 23, "plant_efpy"},
        {"  ref_temperature       20", "20C", 82, "ref_temperature"},
        {"  kic_param0            19.35", "19.35abc", 90, "kic_param0"},
        {"  max_sample            1000", "20.9", 105, "max_sample"},
        {"  predictive_deviation 8.5", "8,5", 145, "predictive_deviation"},
        {"  error_limit          3", "3x", 146, "error_limit"},
        // Parameters of distributions and entries and counts of table texts.
        {"  neutron_irradiation Normal 0.5 0.05", "Normal 0,5 0.05", 20, "neutron_irradiation"},
        {"  event_frequency     Lognormal 0.001 1.5", "Lognormal 0.001 1.5.1", 27, "event_frequency"},
        {"  ni_content            Uniform 0.5 0.8", "Uniform 0.5 0.8.0", 86, "ni_content"},
        {"  aspect_ratio          Table 2 0 2 0.5 6 0.5", "Table 2 0 2 0.5 6 O.5", 164, "aspect_ratio"},
        {"  aspect_ratio          Table 2 0 2 0.5 6 0.5", "Table 2.0 0 2 0.5 6 0.5", 164, "aspect_ratio"},
        {"  crack_density         Normal 5 0.5", "Normal 5 0.5x", 178, "crack_density"},
        // Limits.
        {"  max_irradiation     0.8", "0.8x", 21, "max_irradiation"},
        {"  min_frequency       1e-05", "1e-O5", 29, "min_frequency"},
        {"  min_rtndt             -50", ";", 89, "min_rtndt"},
        {"  maximum_position      75", "1e", 172, "maximum_position"},
        // Rows of tables: a y, an x, the x of a row without y.
        {"  time_temperature    600 150", "600 1,5", 31, "time_temperature"},
        {"  time_pressure       3600 1", "3600 1,0", 38, "time_pressure"},
        {"  temp_density          300 7770", "3OO 7770", 67, "temp_density"},
        {"  temp_yield           300", "30O", 136, "temp_yield"},
        {"  base_girth          0 100", "0 1OO", 151, "base_girth"},
    };
    const std::string path = folder.File("damaged.dat");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.text);
        // The line up to its value (indent, key and padding), then the damaged value.
        const std::string line = c.line;
        const std::size_t key = line.find_first_not_of(' ');
        const std::size_t value = line.find_first_not_of(' ', line.find(' ', key));
        const std::string bytes = WriteReplaced(path, line, line.substr(0, value) + c.text);
        ASSERT_TRUE(Doc().LoadInputFile(path, 0));
        ASSERT_EQ(Doc().DamagedFieldsRead.size(), 1u);
        const DamagedField& read = Doc().DamagedFieldsRead[0];
        EXPECT_EQ(read.Path, path);
        EXPECT_EQ(read.Line, c.number);
        EXPECT_EQ(read.Key, c.key);
        EXPECT_EQ(read.Text, c.text);
        EXPECT_EQ(DamagedFieldMessage(read), "入力データファイル " + path + " の " + std::to_string(c.number) +
                                                 " 行目の数値が不正です：" + c.key + " " + c.text);
        // The case holds it until it is corrected, and the check refuses it before anything else.
        const std::vector<DamagedField> held = Doc().DamagedFields();
        ASSERT_EQ(held.size(), 1u);
        EXPECT_EQ(held[0].Line, c.number);
        EXPECT_EQ(held[0].Text, c.text);
        EXPECT_EQ(ValidateDocument(theApp), kDamagedFieldCode);
        const std::string again = folder.File("again.dat");
        ASSERT_TRUE(Doc().SaveInputFile(again));
        EXPECT_EQ(FromCp932(test::ReadFile(again)), FromCp932(bytes));
        EXPECT_TRUE(test::ReadFile(again) == bytes);
    }
    EXPECT_TRUE(ui->Events().empty());
}

// Nothing of a damaged field is taken as a number; several are named in file order; a field merged from
// another file is named with that file; a value set afterwards (as a page sets it) makes the case valid.
TEST_F(InputFileTest, DamagedFieldsAreNotTakenAsNumbers) {
    std::string text = FromCp932(test::ReadFile(test::DataPath("model/case-pwr.dat")));
    for (const auto& [line, replacement] : std::vector<std::pair<std::string, std::string>>{
             {"  body_radius             2000", "  body_radius             2000abc"},
             {"  time_temperature    600 150", "  time_temperature    600 1,5"},
             {"  min_rtndt             -50", "  min_rtndt             ;"},
             {"  max_sample            1000", "  max_sample            20.9"}}) {
        text.replace(text.find(line), line.size(), replacement);
    }
    const std::string path = folder.File("several.dat");
    test::WriteFile(path, ToCp932(text));
    ASSERT_TRUE(Doc().LoadInputFile(path, 0));
    std::vector<std::pair<int, std::string>> named;
    for (const DamagedField& field : Doc().DamagedFieldsRead) named.emplace_back(field.Line, field.Key);
    EXPECT_EQ(named, (std::vector<std::pair<int, std::string>>{
                         {6, "body_radius"}, {31, "time_temperature"}, {89, "min_rtndt"}, {105, "max_sample"}}));
    EXPECT_FALSE(Doc().plant.body_radius.IsDefined());
    EXPECT_EQ(Doc().plant.body_radius.Get(-1), 0.0);
    const XYTable& temperature = Doc().events.GetEvent(0)->time_temperature;
    ASSERT_EQ(temperature.Count, 3);
    EXPECT_EQ(temperature.XValues[1].Value, 600.0);
    EXPECT_FALSE(temperature.YValues[1].IsDefined());
    const RandomVariable& rtndt = Doc().materials.base.initial_rtndt;
    EXPECT_TRUE(rtndt.Flags & RandomVariableFlags::MaxLimitSet);
    EXPECT_FALSE(rtndt.Flags & RandomVariableFlags::MinLimitSet);
    EXPECT_FALSE(Doc().materials.max_sample.IsDefined());
    EXPECT_EQ(Doc().DamagedFields().size(), 4u);

    // Corrected one by one, as the pages store values.
    Doc().plant.body_radius.Set("2000");
    Doc().events.GetEvent(0)->time_temperature.YValues[1].Set("150");
    Doc().materials.base.initial_rtndt.SetMinLimit("-50");
    EXPECT_EQ(ValidateDocument(theApp), kDamagedFieldCode);
    Doc().materials.max_sample.Set("1000");
    EXPECT_TRUE(Doc().DamagedFields().empty());
    EXPECT_EQ(ValidateDocument(theApp), 0);
    const std::string saved = folder.File("corrected.dat");
    ASSERT_TRUE(Doc().SaveInputFile(saved));
    EXPECT_TRUE(test::ReadFile(saved) == test::ReadFile(test::DataPath("model/case-pwr.dat")));

    // A merged file replaces the value its key names, and is named itself.
    const std::string merged = WriteCase("merge.dat", "begin_plant\n  body_radius   3000x\nend_plant\n");
    ASSERT_TRUE(Doc().LoadInputFile(merged, 1));
    ASSERT_EQ(Doc().DamagedFieldsRead.size(), 1u);
    EXPECT_EQ(DamagedFieldMessage(Doc().DamagedFieldsRead[0]),
              "入力データファイル " + merged + " の 2 行目の数値が不正です：body_radius 3000x");
    EXPECT_FALSE(Doc().plant.body_radius.IsDefined());
    EXPECT_EQ(ValidateDocument(theApp), kDamagedFieldCode);
    // A file read whole names nothing.
    ASSERT_TRUE(Doc().LoadInputFile(saved, 0));
    EXPECT_TRUE(Doc().DamagedFieldsRead.empty());
}

// A distribution whose parameters fail their check (the parameter codes of the status table) is saved as
// given, reopens as it was saved and is refused by the check with its message and the item's code.
TEST_F(InputFileTest, ParameterFailuresReopenAsTheyWereSaved) {
    struct Case {
        const char* text;     // stored as the page stores it
        const char* line;     // the line saved, by hand
        int type;
        double first, second;
        const char* message;  // the check's message for the status
    };
    const Case cases[] = {
        {"uni 0.8 0.8", "  ni_content            Uniform 0.8 0.8\r\n", RandomVariableType::Uniform, 0.8, 0.8,
         "確率分布の最大／最小関係が不適切です。"},  // 9989
        {"nor 0.8 0", "  ni_content            Normal 0.8 0\r\n", RandomVariableType::Normal, 0.8, 0.0,
         "標準偏差の値が不適切です。"},  // 9991
        {"log 0.8 0", "  ni_content            Lognormal 0.8 0\r\n", RandomVariableType::Lognormal, 0.8, 0.0,
         "標準偏差の値が不適切です。"},  // 9991
        {"log 0 0.1", "  ni_content            Lognormal 0 0.1\r\n", RandomVariableType::Lognormal, 0.0, 0.1,
         "対数平均の値が不適切です。"},  // 9992
        {"wei 0.8 5", "  ni_content            Weibull 0.8 5\r\n", RandomVariableType::Weibull, 0.8, 5.0,
         "尺度係数の値が不適切です。"},  // 9993
        {"wei 2 0", "  ni_content            Weibull 2 0\r\n", RandomVariableType::Weibull, 2.0, 0.0,
         "形状係数の値が不適切です。"},  // 9994
        {"exp 0 --", "  ni_content            Exponential 0 0\r\n", RandomVariableType::Exponential, 0.0, 0.0,
         "母数の値が不適切です。"},  // 9997
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(Doc().LoadInputFile(test::DataPath("model/case-pwr.dat"), 0));
        // As the chemistry page stores the weld's Ni, on a variable left empty first.
        Doc().materials.weld.ni_content.Reset(RandomVariableType::Normal);
        Doc().materials.weld.ni_content.Set(c.text);
        const std::string first = folder.File("first.dat");
        ASSERT_TRUE(Doc().SaveInputFile(first));
        const std::string saved = test::ReadFile(first);
        EXPECT_NE(FromCp932(saved).find(c.line), std::string::npos);

        ASSERT_TRUE(Doc().LoadInputFile(first, 0));
        const RandomVariable& ni = Doc().materials.weld.ni_content;
        EXPECT_TRUE(ni.IsDefined());
        EXPECT_EQ(ni.Type, c.type);
        EXPECT_EQ(ni.Param1, c.first);
        EXPECT_EQ(ni.Param2, c.second);
        EXPECT_TRUE(Doc().DamagedFieldsRead.empty());
        const std::string second = folder.File("second.dat");
        ASSERT_TRUE(Doc().SaveInputFile(second));
        EXPECT_TRUE(test::ReadFile(second) == saved);

        ui->Clear();
        EXPECT_EQ(ValidateDocument(theApp), 3211);  // 溶接材 Ni 含有量の設定が不適切です。
        EXPECT_EQ(ui->Texts("message"), std::vector<std::string>{c.message});
    }
}

// A case file saved in another encoding is not loaded garbled: a change-log line says why, and the case
// stays as it was. Code page 932 files, with or without Japanese text, load as before.
TEST_F(InputFileTest, FileNotInCodePage932LoadsNothing) {
    struct Case {
        const char* name;
        std::string bytes;
        bool loads;
    };
    // UTF-8 text is often valid code page 932 by chance (then it cannot be told apart); this title is not.
    const std::string japanese = "data_title            事象なしPWRデータ\r\nbegin_plant\r\n  body_radius             2000\r\nend_plant\r\n";
    const Case cases[] = {
        {"UTF-8 Japanese", japanese, false},
        {"code page 932 Japanese", ToCp932(japanese), true},
        {"ASCII only", "data_title            ascii\r\n", true},
        {"lead byte without trail", "data_title            \x81\r\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Doc().ResetDocument(1);
        Doc().ResetDocument(0);
        Doc().SetName("before");
        ui->Clear();
        const std::string path = folder.File("encoding.dat");
        test::WriteFile(path, c.bytes);
        EXPECT_EQ(Doc().LoadInputFile(path, 0), c.loads);
        if (c.loads) {
            EXPECT_NE(Doc().title, "before");
            EXPECT_TRUE(ui->Texts("changelog").empty());
        } else {
            EXPECT_EQ(Doc().title, "before");
            EXPECT_EQ(ui->Texts("changelog"),
                      std::vector<std::string>{"入力データファイルを読み込めませんでした（文字コードが CP932 ではありません）：" + path});
            EXPECT_TRUE(ui->Texts("message").empty());
        }
        EXPECT_TRUE(test::ReadFile(path) == c.bytes);
    }
}

TEST_F(InputFileTest, CrackBlockWhoseTableCannotBeReadIsReportedAndReadingGoesOn) {
    const std::string path = WriteCase("vflaw.dat",
                                       "begin_crack           base\n"
                                       "  vflaw_file            " + folder.File("none.csv") + "\n"
                                       "end_crack\n"
                                       "data_title            after\n");
    ASSERT_TRUE(Doc().LoadInputFile(path, 0));
    EXPECT_EQ(Doc().title, "after");
    const std::vector<std::string> messages = ui->Texts("message");
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), "亀裂密度の外部ファイルの内容が不適切です。");
    EXPECT_EQ(ui->Texts("changelog").back(), "亀裂密度の外部ファイルの内容が不適切です。");
    // Mirrored like every reported message: the change-log line, then the box.
    const std::vector<RecordingUi::Event> events = ui->Events();
    ASSERT_GE(events.size(), 2u);
    const RecordingUi::Event line{"changelog", "亀裂密度の外部ファイルの内容が不適切です。"};
    const RecordingUi::Event box{"message", "亀裂密度の外部ファイルの内容が不適切です。"};
    EXPECT_EQ(events[events.size() - 2], line);
    EXPECT_EQ(events.back(), box);
}

TEST_F(InputFileTest, TitleOnlyFileGivesAResetCaseWithThatTitle) {
    theApp.RandomSeed.Set("5");
    Doc().events.InsertEvent(0);
    const std::string path = WriteCase("title.dat", "data_title            My Case\n");
    ASSERT_TRUE(Doc().LoadInputFile(path, 0));
    EXPECT_EQ(Doc().title, "My_Case");
    EXPECT_FALSE(theApp.RandomSeed.IsDefined());
    EXPECT_EQ(Doc().events.GetCount(), 0);
    std::string expected = kResetCaseWithoutCracks;
    expected.replace(0, expected.find('\n'), "data_title            My_Case");
    EXPECT_EQ(SaveAndRead().substr(0, expected.size()), expected);
}

TEST_F(InputFileTest, RunSettingLinesFollowTheTitleInOrder) {
    theApp.RandomSeed.Set("1234");
    theApp.ThreadCount.Set("6");
    theApp.LhsNotUsed = 0;
    Doc().PascalMode = "tmp";
    const std::string text = SaveAndRead();
    EXPECT_EQ(text.substr(0, text.find("begin_plant")),
              "data_title            データタイトル未設定\n"
              "load_pascal_tmp\n"
              "random_seed           1234\n"
              "max_thread            6\n"
              "uselhs\n");
}

TEST_F(InputFileTest, SamplingModeOnReplaceAndOnMerge) {
    const std::string with = WriteCase("lhs.dat", "uselhs\n");
    const std::string without = WriteCase("plain.dat", "max_thread 3\n");
    ASSERT_TRUE(Doc().LoadInputFile(with, 0));
    EXPECT_EQ(theApp.LhsNotUsed, 0);
    ASSERT_TRUE(Doc().LoadInputFile(without, 1));
    EXPECT_EQ(theApp.LhsNotUsed, 0);
    EXPECT_EQ(theApp.GetThreadCount(), 3);
    ASSERT_TRUE(Doc().LoadInputFile(without, 0));
    EXPECT_EQ(theApp.LhsNotUsed, 1);
}

TEST_F(InputFileTest, PascalModeKeys) {
    const std::string path = WriteCase("pascal.dat", "load_pascal_str\n");
    ASSERT_TRUE(Doc().LoadInputFile(path, 0));
    EXPECT_EQ(Doc().PascalMode, "str");
    Doc().PascalMode = "xyz";  // not a level: not written
    EXPECT_EQ(SaveAndRead().find("load_pascal"), std::string::npos);
}

TEST_F(InputFileTest, GrammarBlanksTabsCapitalsAndUnknownNames) {
    const std::string path = WriteCase("grammar.dat",
                                       "  data_title      several   blanks  \n"
                                       "random_seed\t5\n"
                                       "MAX_THREAD 4\n"
                                       "whatever key\n"
                                       "begin_material        steel\n"
                                       "  temp_density 20 1\n"
                                       "  max_sample 10\n"
                                       "end_material\n"
                                       "begin_unknown\n"
                                       "  body_radius 5\n"
                                       "end_unknown\n"
                                       "begin_plant\n"
                                       "  body_radius    2000\n"
                                       "  data_title inside\n"
                                       "end_plant\n",
                                       false);
    ASSERT_TRUE(Doc().LoadInputFile(path, 0));
    EXPECT_EQ(Doc().title, "several___blanks");
    EXPECT_FALSE(theApp.RandomSeed.IsDefined());
    EXPECT_FALSE(theApp.ThreadCount.IsDefined());
    for (const MaterialData* m : {&Doc().materials.base, &Doc().materials.clad, &Doc().materials.weld}) {
        EXPECT_EQ(m->temp_density.Count, 0);
    }
    EXPECT_FALSE(Doc().materials.max_sample.IsDefined());
    EXPECT_DOUBLE_EQ(Doc().plant.body_radius.Get(-1), 2000.0);
}

TEST_F(InputFileTest, LineEndsOfEitherKindReadTheSame) {
    const std::string text = "data_title A\nbegin_plant\nbody_radius 1500\nend_plant\n";
    ASSERT_TRUE(Doc().LoadInputFile(WriteCase("lf.dat", text, false), 0));
    const std::string fromLf = SaveAndRead();
    ASSERT_TRUE(Doc().LoadInputFile(WriteCase("crlf.dat", text, true), 0));
    EXPECT_EQ(SaveAndRead(), fromLf);
    EXPECT_NE(fromLf.find("  body_radius             1500\n"), std::string::npos);
}

TEST_F(InputFileTest, BlockWithoutEndRunsToTheEndOfTheFile) {
    ASSERT_TRUE(Doc().LoadInputFile(WriteCase("open.dat", "begin_neutron\nplant_efpy 32\ndata_title X\n"), 0));
    EXPECT_DOUBLE_EQ(Doc().neutron.plant_efpy.Get(-1), 32.0);
    EXPECT_EQ(Doc().title, "データタイトル未設定");
}

TEST_F(InputFileTest, PrintsALoadingLinePerTopLevelLine) {
    const std::string path = WriteCase("console.dat",
                                       "data_title T\nload_pascal_inp\nbegin_plant\nbody_radius 1\nend_plant\n"
                                       "begin_material base\nend_material\nunknown_key v\n");
    testing::internal::CaptureStdout();
    ASSERT_TRUE(Doc().LoadInputFile(path, 0));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Loading data_title as T...\n"
              "Loading plant data...\n"
              "Loading material data(base)...\n"
              "Loading unknown_key as v...\n");
}

TEST_F(InputFileTest, FileThatCannotBeOpenedIsReportedAndChangesNothing) {
    Doc().SetName("kept");
    EXPECT_FALSE(Doc().LoadInputFile(folder.File("missing.dat"), 0));
    EXPECT_EQ(Doc().title, "kept");
    ASSERT_EQ(ui->Texts("file-error").size(), 1u);
    EXPECT_EQ(ui->Texts("file-error")[0].rfind(folder.File("missing.dat"), 0), 0u);
}

TEST_F(InputFileTest, FailedSaveIsReportedAndLeavesNoFile) {
    const std::string path = folder.File("no-such-folder/case.dat");
    EXPECT_FALSE(Doc().SaveInputFile(path));
    EXPECT_EQ(ui->Texts("file-error").size(), 1u);
    EXPECT_FALSE(FileExists(path));

    // A save over an existing file that fails keeps the old file whole.
    const std::string blocked = folder.File("blocked.dat");
    std::filesystem::create_directory(blocked);
    EXPECT_FALSE(Doc().SaveInputFile(blocked));
    EXPECT_TRUE(std::filesystem::is_directory(blocked));
}

TEST_F(InputFileTest, TitleWithLineBreakStaysOnOneLine) {
    Doc().SetName("two\r\nbegin_plant");
    const std::string text = SaveAndRead();
    EXPECT_EQ(text.substr(0, text.find('\n')), "data_title            two__begin_plant");
}

TEST_F(InputFileTest, MergeAddsBlocksToTheLoadedCase) {
    const std::string first = WriteCase("first.dat",
                                        "data_title First\nrandom_seed 11\n"
                                        "begin_plant\nbody_radius 2000\nbase_thickness 200\nend_plant\n"
                                        "begin_event\nevent_name A\nevent_frequency Normal 1 0.1\n"
                                        "time_temperature 0 288\ntime_temperature 10 200\nend_event\n"
                                        "begin_event\nevent_name B\nend_event\n"
                                        "begin_material base\ntemp_density 20 7857\ntemp_density 100 7830\n"
                                        "kic_param0 19\nmax_sample 100\nend_material\n"
                                        "begin_rtndt\nconsider_parent_and_child\nerror_limit 3\nend_rtndt\n"
                                        "result_file first.dat.out\n");
    const std::string second = WriteCase("second.dat",
                                         "begin_plant\nbase_thickness 210\nend_plant\n"
                                         "begin_event\nevent_name A\nevent_frequency Weibull 2 1\n"
                                         "time_pressure 0 15\nend_event\n"
                                         "begin_material base\ntemp_density 100 7000\ntemp_density 200 7800\n"
                                         "end_material\n"
                                         "begin_rtndt\npredictive_deviation 9\nend_rtndt\n"
                                         "result_file second.dat.out\n");
    ASSERT_TRUE(Doc().LoadInputFile(first, 0));
    EXPECT_EQ(ui->Texts("question").size(), 1u);  // answered No: input only
    EXPECT_EQ(Doc().CurrentResults, nullptr);
    ASSERT_TRUE(Doc().LoadInputFile(second, 1));
    EXPECT_EQ(ui->Texts("question").size(), 1u);  // merging asks nothing

    EXPECT_EQ(Doc().title, "First");
    EXPECT_TRUE(theApp.RandomSeed.IsDefined());
    EXPECT_DOUBLE_EQ(Doc().plant.body_radius.Get(-1), 2000.0);
    EXPECT_DOUBLE_EQ(Doc().plant.base_thickness.Get(-1), 210.0);
    ASSERT_EQ(Doc().events.GetCount(), 2);
    EXPECT_EQ(Doc().events.GetEvent(0)->event_name, "B");
    const TransientEvent* a = Doc().events.GetEvent(1);
    EXPECT_EQ(a->event_name, "A");
    EXPECT_EQ(a->event_frequency.Type, RandomVariableType::Weibull);
    EXPECT_EQ(a->time_temperature.Count, 0);
    EXPECT_EQ(a->time_pressure.Count, 1);
    const XYTable& density = Doc().materials.base.temp_density;
    ASSERT_EQ(density.Count, 3);
    double x = 0;
    double y = 0;
    density.GetRowValues(1, x, y);
    EXPECT_EQ(x, 100.0);
    EXPECT_EQ(y, 7000.0);
    EXPECT_EQ(Doc().materials.GetMaxSample(), 100);
    EXPECT_DOUBLE_EQ(Doc().materials.weld.KicValues[0], 19.0);
    EXPECT_EQ(theApp.RtndtSettings.ConsiderParentAndChild, 0);
    EXPECT_TRUE(theApp.RtndtSettings.ErrorLimit.IsDefined());
    EXPECT_TRUE(theApp.RtndtSettings.PredictiveDeviation.IsDefined());
}

TEST_F(InputFileTest, ToughnessOfTheBaseHoldsForAllMaterialsAfterLoad) {
    const std::string path = WriteCase("kic.dat",
                                       "begin_material weld\nkic_param0 99\nend_material\n"
                                       "begin_material base\nkic_param0 13.18\nnowps\nend_material\n");
    ASSERT_TRUE(Doc().LoadInputFile(path, 0));
    for (const MaterialData* m : {&Doc().materials.clad, &Doc().materials.weld}) {
        EXPECT_DOUBLE_EQ(m->KicValues[0], 13.18);
        EXPECT_EQ(m->WpsNotUsed, 1);
    }
}

bool g_loaderResult = false;
std::vector<std::string> g_loaderCalls;
bool RecordingLoader(InputDocument& document, const std::string& resultPath, const std::string& inputPath) {
    g_loaderCalls.push_back(resultPath + "|" + inputPath);
    if (g_loaderResult) document.CurrentResults->InitiationFrequencyMean[0] = 0.25;
    return g_loaderResult;
}

TEST_F(InputFileTest, SavedWithResultsNamesTheResultFileAndLoadingOffersIt) {
    Doc().CreateResults(1);
    const std::string path = folder.File("case.dat");
    ASSERT_TRUE(Doc().SaveInputFile(path));
    const std::string resultPath = std::filesystem::absolute(path).lexically_normal().string() + ".out";
    EXPECT_EQ(Doc().CurrentResults->ResultPath, resultPath);
    const std::string text = SavedText(path);
    EXPECT_EQ(text.substr(text.rfind("result_file")), "result_file           " + resultPath + "\n");

    g_loaderCalls.clear();
    g_loaderResult = true;
    SetResultFileLoader(RecordingLoader);
    ui->QueueAnswer(kAnswerYes);
    ASSERT_TRUE(Doc().LoadInputFile(path, 0));
    EXPECT_EQ(ui->Texts("question"),
              std::vector<std::string>{"指定のデータは結果ファイルを含みます。\r結果ファイルを読み込みますか？"});
    EXPECT_EQ(ui->Texts("changelog"), std::vector<std::string>{"結果ファイルを読み込みます。"});
    EXPECT_EQ(g_loaderCalls, std::vector<std::string>{resultPath + "|" + path});
    ASSERT_NE(Doc().CurrentResults, nullptr);
    EXPECT_EQ(Doc().CurrentResults->InitiationFrequencyMean[0], 0.25);
}

TEST_F(InputFileTest, UnloadableResultAsksForAnotherFileUntilCancelled) {
    g_loaderCalls.clear();
    g_loaderResult = false;
    SetResultFileLoader(RecordingLoader);
    theApp.WorkingDirectory = "/work/dir";
    ui->QueueFile("/other/chosen.out");
    EXPECT_FALSE(Doc().LoadResultFileOfCase("case.dat", "case.dat.out"));
    EXPECT_EQ(g_loaderCalls,
              (std::vector<std::string>{"case.dat.out|case.dat", "/other/chosen.out|case.dat"}));
    EXPECT_EQ(ui->Texts("file"), (std::vector<std::string>(2, "結果データファイル(*.out)|*.out|全て(*.*)|*.*||")));
    EXPECT_EQ(Doc().CurrentResults, nullptr);  // cancelled: the case stays, without results
    EXPECT_FALSE(Doc().LoadResultFileOfCase("case.dat", ""));
    EXPECT_EQ(g_loaderCalls.size(), 2u);
}

}  // namespace
}  // namespace vorlik

namespace vorlik {
namespace {

TEST_F(InputFileTest, CompleteCasesAreValidCases) {
    for (const char* name : {"model/case-pwr.dat", "model/case-bwr.dat"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(Doc().LoadInputFile(test::DataPath(name), 0));
        EXPECT_EQ(ValidateDocument(theApp), 0);
    }
}

}  // namespace
}  // namespace vorlik
