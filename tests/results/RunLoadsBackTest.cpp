// Whatever a run writes when it ends well, the program's own loader reads back: small cases varied over
// the kinds of input (plant type, sampling, a fluence map, distributions) and over the bounds the check
// lets each physical quantity reach, each run to its end and its result file loaded again.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "analysis/ResultFile.h"
#include "core/VorlikApp.h"
#include "model/PhysicalBounds.h"
#include "model/Validation.h"
#include "platform/FileIO.h"
#include "platform/NumberText.h"
#include "platform/RecordingUi.h"
#include "tests/TestSupport.h"

namespace vorlik {
namespace {

struct Variation {
    const char* name;
    std::function<void(InputDocument&)> vary;
};

// A history of two rows with the given values at its ends.
void SetHistory(XYTable& table, double first, double last, double end = 1000.0) {
    table.ResetTable();
    table.ParseRow("0 " + FormatExact(first));
    table.ParseRow(FormatExact(end) + " " + FormatExact(last));
}

void SetAllHistories(InputDocument& d, const std::function<void(TransientEvent&)>& set) {
    for (int i = 0; i < d.events.GetCount(); ++i) set(*d.events.GetEvent(i));
}

// The property table k of every material: two rows of the given value.
void SetProperty(InputDocument& d, int k, double value) {
    for (MaterialData* m : {&d.materials.base, &d.materials.clad, &d.materials.weld}) {
        XYTable& table = m->PropertyTable(k);
        table.ResetTable();
        table.ParseRow("20 " + FormatExact(value));
        table.ParseRow("400 " + FormatExact(value));
    }
}

void SetDensities(InputDocument& d, const std::string& text) {
    for (const char* token : {"clad", "base", "weld", "base_surf", "weld_surf", "base_embe", "weld_embe"})
        d.cracks.GetCrackData(token)->crack_density.Set(text);
}

class RunLoadsBackTest : public testing::Test {
protected:
    void SetUp() override {
        InstallResultFileHandlers();
        savedMaxThreads_ = theApp.MaxThreads;
        theApp.MaxThreads = 4;
    }
    void TearDown() override {
        SetResultFileLoader(nullptr);
        theApp.InputDocument.ResetDocument(1);
        theApp.InputDocument.ResetDocument(0);
        theApp.MaxThreads = savedMaxThreads_;
    }
    // Loads the case again as a user opens it (the result file it names is read whole), then forgets it and
    // the result file.
    void ExpectItLoadsBack(const std::string& casePath, const std::string& resultPath) {
        InputDocument& document = theApp.InputDocument;
        document.ResetDocument(1);
        document.ResetDocument(0);
        ui_->Clear();
        ui_->QueueAnswer(kAnswerYes);
        testing::internal::CaptureStdout();
        const bool loaded = document.LoadInputFile(casePath, 0);
        testing::internal::GetCapturedStdout();
        EXPECT_TRUE(loaded);
        EXPECT_NE(document.CurrentResults, nullptr);
        EXPECT_TRUE(ui_->Texts("message").empty()) << testing::PrintToString(ui_->Texts("message"));
        Forget(resultPath);
    }
    void Forget(const std::string& resultPath) {
        theApp.InputDocument.ResetDocument(1);
        theApp.InputDocument.ResetDocument(0);
        ui_->Clear();
        std::error_code ignored;
        std::filesystem::remove(resultPath, ignored);
    }
    ScopedRecordingUi ui_;
    test::ScratchFolder folder_;
    int savedMaxThreads_ = 0;
};

TEST_F(RunLoadsBackTest, EveryRunThatEndsWellLoadsBack) {
    const auto crack = [](InputDocument& d, const char* token) { return d.cracks.GetCrackData(token); };
    const Variation variations[] = {
        {"the case as it is", [](InputDocument&) {}},
        {"Latin hypercube sampling", [](InputDocument&) { theApp.LhsNotUsed = 0; }},
        {"a BWR with every crack kind",
         [&](InputDocument& d) {
             d.plant.plant_type = 1;
             for (const char* token : {"base_surf", "weld_surf", "base_embe", "weld_embe"}) {
                 *crack(d, token) = *crack(d, "base");
             }
         }},
        {"a fluence map",
         [](InputDocument& d) {
             ASSERT_EQ(d.neutron.Map.ImportFluenceMap(test::DataPath("files/pascal-map-92x10.csv")), 0);
             d.neutron.neutron_irradiation.Set("Normal 0 0.5");
         }},
        // Only a wall of the largest strengths carries the bound of pressures: it collapses any other.
        {"pressures at the bound on the strongest wall",
         [](InputDocument& d) {
             SetAllHistories(d, [](TransientEvent& e) { SetHistory(e.time_pressure, kMaxPressure, -kMaxPressure); });
             SetProperty(d, 6, kMaxPropertyValue);
             SetProperty(d, 7, kMaxPropertyValue);
         }},
        {"coolant temperatures at the bound",
         [](InputDocument& d) {
             SetAllHistories(d, [](TransientEvent& e) {
                 SetHistory(e.time_temperature, kMaxTemperature, -kMaxTemperature);
             });
         }},
        {"heat transfer at the bound",
         [](InputDocument& d) {
             SetAllHistories(d, [](TransientEvent& e) { SetHistory(e.time_transfer, kMaxHeatTransfer, 1.0); });
         }},
        {"a transient as long as the bound of times",
         [](InputDocument& d) {
             SetAllHistories(d, [](TransientEvent& e) {
                 SetHistory(e.time_temperature, 288.0, 20.0, kMaxTime);
                 SetHistory(e.time_transfer, 5000.0, 5000.0, kMaxTime);
                 SetHistory(e.time_pressure, 15.5, 0.0, kMaxTime);
             });
         }},
        {"frequencies at the bound",
         [](InputDocument& d) {
             SetAllHistories(d, [](TransientEvent& e) { e.event_frequency.Set("Fixed " + FormatExact(kMaxFrequency)); });
         }},
        // The 205.5 mm wall of a 1 km radius carries 0.12 MPa (1030 x 205.5 / (sqrt(3) x 999994.5)).
        {"a vessel of the largest radius and height without cracks, at a pressure its wall carries",
         [](InputDocument& d) {
             d.plant.body_radius.Set(FormatExact(kMaxLength));
             d.plant.body_height.Set(FormatExact(kMaxLength));
             SetDensities(d, "Fixed 0");
             SetAllHistories(d, [](TransientEvent& e) { SetHistory(e.time_pressure, 0.1, 0.1); });
         }},
        {"the thickest wall and a thin cladding",
         [](InputDocument& d) {
             d.plant.base_thickness.Set(FormatExact(kMaxLength));
             d.plant.clad_thickness.Set("1e-3");
             SetDensities(d, "Fixed 1e-5");  // some 18 cracks per sample in 1.8e6 m3 of base metal
         }},
        {"cracks at the bounds of depth, position and ratio",
         [&](InputDocument& d) {
             for (const char* token : {"clad", "base", "weld"}) {
                 crack(d, token)->crack_depth.Set("Fixed " + FormatExact(kMaxLength) + " 0");
                 crack(d, token)->crack_position.Set("Fixed " + FormatExact(kMaxLength) + " 0");
                 crack(d, token)->aspect_ratio.Set("Fixed " + FormatExact(kMaxRatio) + " 0");
             }
         }},
        {"distributed plant values",
         [](InputDocument& d) {
             d.plant.clad_thickness.Reset(RandomVariableType::Normal);
             d.plant.clad_thickness.Set("Normal 5.5 0.2");
             d.plant.clad_thickness.SetMinLimit("5");
             d.plant.clad_thickness.SetMaxLimit("6");
             d.plant.irradiation_temperature.Reset(RandomVariableType::Normal);
             d.plant.irradiation_temperature.Set("Uniform 280 295");
         }},
        {"reference temperatures at the bound",
         [](InputDocument& d) {
             d.materials.base.ref_temperature.Set(FormatExact(kMaxTemperature));
             d.materials.clad.ref_temperature.Set(FormatExact(-kMaxTemperature));
             d.materials.weld.ref_temperature.Set(FormatExact(kMaxTemperature));
         }},
        {"the largest Young's modulus and expansion", [](InputDocument& d) {
             SetProperty(d, 4, kMaxPropertyValue);
             SetProperty(d, 3, kMaxPropertyValue);
         }},
        {"the largest density, heat and conductivity", [](InputDocument& d) {
             for (int k : {0, 1, 2}) SetProperty(d, k, kMaxPropertyValue);
         }},
        {"the smallest conductivity and the largest heat", [](InputDocument& d) {
             SetProperty(d, 2, 1e-300);
             SetProperty(d, 1, kMaxPropertyValue);
         }},
        {"the largest strengths", [](InputDocument& d) {
             SetProperty(d, 6, kMaxPropertyValue);
             SetProperty(d, 7, kMaxPropertyValue);
         }},
        // A deviation that wide leaves the draws no room within limits: the initial RTndt goes without them.
        {"an irradiation temperature and prediction deviation at the bound",
         [](InputDocument& d) {
             d.plant.irradiation_temperature.Set(FormatExact(kMaxTemperature));
             theApp.RtndtSettings.PredictiveDeviation.Set(FormatExact(kMaxTemperature));
             for (MaterialData* metal : {&d.materials.base, &d.materials.weld}) {
                 metal->initial_rtndt.SetMaxLimit("");
                 metal->initial_rtndt.SetMinLimit("");
             }
         }},
    };
    const std::string casePath = folder_.File("case.dat");
    const std::string resultPath = casePath + ".out";
    InputDocument& document = theApp.InputDocument;
    for (const Variation& v : variations) {
        SCOPED_TRACE(v.name);
        testing::internal::CaptureStdout();
        test::WriteFile(casePath, test::ReadFile(test::DataPath("results/case.dat")));
        ASSERT_TRUE(document.LoadInputFile(casePath, 0));
        document.materials.max_sample.Set("10");
        v.vary(document);
        const int code = ValidateDocument(theApp);
        document.CreateResults(1);
        document.CurrentResults->ResultPath = resultPath;
        const bool saved = document.SaveInputFile(casePath);
        const bool completed = code == 0 && saved && RunAnalysis();
        testing::internal::GetCapturedStdout();
        ASSERT_EQ(code, 0);
        ASSERT_TRUE(saved);
        EXPECT_TRUE(completed) << testing::PrintToString(ui_->Texts("message"));
        // A run that shows a fatal message did not end well, even when it goes on to write its results.
        for (const std::string& message : ui_->Texts("message")) EXPECT_NE(message.rfind("致命：", 0), 0u) << message;

        theApp.LhsNotUsed = 1;
        ExpectItLoadsBack(casePath, resultPath);
    }
}

// Past the check (a run started without it), a pressure of 1e308 MPa makes stresses and failure depths that
// are not finite: the run ends with a fatal message and leaves no result file, not even an earlier one.
TEST_F(RunLoadsBackTest, ARunWhoseResultsAreNotFiniteEndsWithoutAResultFile) {
    const std::string casePath = folder_.File("case.dat");
    const std::string resultPath = casePath + ".out";
    InputDocument& document = theApp.InputDocument;
    testing::internal::CaptureStdout();
    test::WriteFile(casePath, test::ReadFile(test::DataPath("results/case.dat")));
    const bool read = document.LoadInputFile(casePath, 0);
    document.materials.max_sample.Set("20");
    SetHistory(document.events.GetEvent(0)->time_pressure, 1e308, 15.5);
    document.CreateResults(1);
    document.CurrentResults->ResultPath = resultPath;
    const bool saved = document.SaveInputFile(casePath);
    test::WriteFile(resultPath, "an earlier result");
    const bool completed = RunAnalysis();
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(read);
    ASSERT_TRUE(saved);
    EXPECT_NE(ValidateDocument(theApp), 0);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(FileExists(resultPath));
    const std::vector<std::string> messages = ui_->Texts("message");
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), kResultNotFiniteMessage);
}

// The same over cases drawn at random within the bounds: each quantity log-uniform from ordinary values up to
// its bound, with either sign where a sign is allowed. A drawn case the check refuses (a cladding thicker than
// a tenth of the wall, too many cracks) is no case of the property and is skipped.
TEST_F(RunLoadsBackTest, CasesDrawnWithinTheBoundsLoadBack) {
    std::mt19937 draw(20240208u);
    const auto upTo = [&draw](double ordinary, double bound) {
        return ordinary * std::pow(bound / ordinary, std::uniform_real_distribution<double>(0.0, 1.0)(draw));
    };
    const auto signed_ = [&draw](double value) { return draw() % 2 ? value : -value; };
    const std::string casePath = folder_.File("case.dat");
    const std::string resultPath = casePath + ".out";
    InputDocument& document = theApp.InputDocument;
    int ran = 0;
    for (int k = 0; k < 16; ++k) {
        SCOPED_TRACE(k);
        testing::internal::CaptureStdout();
        test::WriteFile(casePath, test::ReadFile(test::DataPath("results/case.dat")));
        const bool read = document.LoadInputFile(casePath, 0);
        document.materials.max_sample.Set("20");
        SetAllHistories(document, [&](TransientEvent& e) {
            SetHistory(e.time_pressure, signed_(upTo(15.5, kMaxPressure)), signed_(upTo(1.0, kMaxPressure)),
                       upTo(1000.0, kMaxTime));
            SetHistory(e.time_temperature, signed_(upTo(288.0, kMaxTemperature)), signed_(upTo(20.0, kMaxTemperature)),
                       upTo(1000.0, kMaxTime));
            SetHistory(e.time_transfer, upTo(5000.0, kMaxHeatTransfer), upTo(100.0, kMaxHeatTransfer),
                       upTo(1000.0, kMaxTime));
            e.event_frequency.Set("Fixed " + FormatExact(upTo(1e-6, kMaxFrequency)));
        });
        document.plant.body_radius.Set(FormatExact(upTo(2000.0, kMaxLength)));
        document.plant.base_thickness.Set(FormatExact(upTo(200.0, kMaxLength)));
        document.plant.clad_thickness.Set(FormatExact(upTo(0.001, 5.5)));
        for (MaterialData* m : {&document.materials.base, &document.materials.clad, &document.materials.weld})
            m->ref_temperature.Set(FormatExact(signed_(upTo(288.0, kMaxTemperature))));
        SetProperty(document, 4, upTo(2e5, kMaxPropertyValue));
        SetProperty(document, 3, upTo(1.2e-5, kMaxPropertyValue));
        SetProperty(document, 6, upTo(400.0, kMaxPropertyValue));
        // Densities of up to 20 cracks per sample and category, whatever the size of the vessel drawn.
        const PlantData& plant = document.plant;
        const double sizes[3] = {plant.body_radius.Get(-1) / 1000.0 * 6.283185307179586 * plant.body_height.Get(-1) / 1000.0,
                                 plant.GetBaseVolume(0.375), plant.GetWeldInterfaceArea(0.375)};
        const char* const tokens[3] = {"clad", "base", "weld"};
        for (int c = 0; c < 3; ++c) {
            CrackData& v = *document.cracks.GetCrackData(tokens[c]);
            v.crack_depth.Set("Fixed " + FormatExact(upTo(5.0, kMaxLength)) + " 0");
            v.aspect_ratio.Set("Fixed " + FormatExact(upTo(1.0, kMaxRatio)) + " 0");
            v.crack_density.Set("Fixed " + FormatExact(upTo(0.01, 20.0) / sizes[c]));
        }
        const int code = ValidateDocument(theApp);
        document.CreateResults(1);
        document.CurrentResults->ResultPath = resultPath;
        const bool completed = read && code == 0 && document.SaveInputFile(casePath) && RunAnalysis();
        testing::internal::GetCapturedStdout();
        if (code == 0) {
            ++ran;
            EXPECT_TRUE(completed) << testing::PrintToString(ui_->Texts("message"));
            ExpectItLoadsBack(casePath, resultPath);
        } else {
            Forget(resultPath);
        }
    }
    EXPECT_GE(ran, 8);
}

}  // namespace
}  // namespace vorlik
