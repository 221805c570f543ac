#include "analysis/PascalRun.h"

#include <string>
#include <vector>

#include "analysis/AnalysisLog.h"
#include "analysis/RunContext.h"
#include "model/CrackSampling.h"
#include "model/DrawFailure.h"
#include "model/InputDocument.h"
#include "model/ValidationMessageTable.h"
#include "model/files/OutsideText.h"
#include "model/files/PascalInput.h"
#include "model/files/PascalOutput.h"
#include "platform/NumberText.h"
#include "platform/UiServices.h"

namespace vorlik {

namespace {

// A fault of the PASCAL path ends the run: going on would evaluate a half-converted case.
int StopPascalRun(const std::string& message) {
    ReportMessage(message);
    StopRun(message);
    return 1;
}

std::string CannotOpen(const std::string& path) {
    return CFormat("致命：PASCAL ファイル %s を開けません。", path.c_str());
}

// The text of a code inside a message that is fatal already.
std::string CodeText(int code) {
    std::string text = ValidationMessageText(code);
    const std::string fatal = "致命：";
    if (text.rfind(fatal, 0) == 0) text.erase(0, fatal.size());
    return text;
}

std::string GeometryFault(const std::string& path, int code) {
    return CFormat("致命：PASCAL ファイル %s の形状：%s", path.c_str(), CodeText(code).c_str());
}

std::string TransientFault(const std::string& path, int code) {
    return CFormat("致命：PASCAL ファイル %s の過渡事象：%s", path.c_str(), CodeText(code).c_str());
}

// The checks of the case that the file's vessel and transient take part in, as the check before the run
// made them for the case's own: the geometry, the histories, and the bound of the crack count and the draws of
// the crack variables over the vessel the file describes.
std::string CheckPascalCase(const std::string& path, const InputDocument& document, const PlantData& plant,
                            const PascalInp& inp, int generatedMesh) {
    if (int code = plant.ValidateGeometry(generatedMesh)) return GeometryFault(path, code);
    EventList events = document.events;
    ApplyPascalTransient(inp, events);
    if (int code = events.ValidateEvents()) return TransientFault(path, code);
    const double cracks = ExpectedCrackCount(document.cracks, plant,
                                             static_cast<int>(document.materials.max_sample.Value));
    if (!CrackCountWithinBound(cracks)) return GeometryFault(path, kCrackCountTooLarge);
    if (int code = ValidateRunDraws(document, plant)) return GeometryFault(path, code);
    return std::string();
}

std::string MaterialFault(const std::string& path, int code) {
    return CFormat("致命：PASCAL ファイル %s の材料特性：%s", path.c_str(), CodeText(code).c_str());
}

// The input file of a run is its result file without ".out".
std::string InputPathOfRun(const RunContext& run) {
    if (!run.results) return std::string();
    const std::string& resultPath = run.results->ResultPath;
    return resultPath.size() > 4 ? resultPath.substr(0, resultPath.size() - 4) : std::string();
}

}  // namespace

int ReadPascalInp() {
    RunContext& run = CurrentRun();
    InputDocument& document = *run.document;
    if (!IsPascalMode(document.PascalMode, "inp")) return 0;

    std::string path;
    // Without a file the run evaluates the case's own transients, as it does when the file is missing.
    if (!ChooseOutsideFile("PASCAL INP データファイル（*.inp)|*.inp|全て(*.*)|*.*||", "inp", path) || path.empty()) {
        WriteLogLine("　　PASCAL 入力ファイルが選択されなかったため、入力データの過渡事象で解析します。");
        return 0;
    }
    document.PascalBasePath = path;
    if (!OutsideFileExists(path)) {
        WriteLogLine(CFormat("　　PASCAL ファイル %s がないため、入力データの過渡事象で解析します。", path.c_str()));
        return 0;
    }

    std::vector<std::string> lines;
    if (!ReadOutsideTextLines(path, lines)) return StopPascalRun(CannotOpen(path));
    PascalInp inp;
    std::string fault = ParsePascalInp(lines, path, inp);
    if (fault.empty()) fault = CheckPascalTimes(inp, path);
    if (!fault.empty()) return StopPascalRun(fault);
    if (document.events.GetCount() < 1) {
        return StopPascalRun("致命：PASCAL の過渡事象を書き込む事象がありません。");
    }

    // Everything is read and checked on copies first, so that a refused file leaves the case as it was.
    PlantData plant = document.plant;
    ApplyPascalVessel(inp, plant);
    const double cladThickness = plant.clad_thickness.Get(-1);
    const double baseThickness = plant.base_thickness.Get(-1);
    const std::string temperaturePath = GetPascalTemperaturePath(path);
    if (!OutsideFileExists(temperaturePath)) {
        // No mesh to take: the file's transient, vessel and tables are evaluated on the case's own time
        // grid and graded mesh, whose rules the geometry check applies.
        fault = CheckPascalCase(path, document, plant, inp, 1);
        if (!fault.empty()) return StopPascalRun(fault);
        MaterialSet materials = document.materials;
        ApplyPascalMaterials(inp, materials);
        if (int code = ValidatePascalMaterials(materials)) return StopPascalRun(MaterialFault(path, code));
        ApplyPascalTransient(inp, document.events);
        ApplyPascalMaterials(inp, document.materials);
        document.plant = plant;
        TakeMaterialsAndWall(run, document);
        WriteLogLine(CFormat("　　PASCAL ファイル %s がないため、入力データの分割と時刻で解析します。",
                             temperaturePath.c_str()));
        const std::string inputPath = InputPathOfRun(run);
        if (!inputPath.empty() && !document.SaveInputFile(inputPath)) {
            StopRun(CFormat("致命：入力ファイル %s を書き込めません。", inputPath.c_str()));
            return 1;
        }
        return 0;
    }
    if (!ReadOutsideTextLines(temperaturePath, lines)) return StopPascalRun(CannotOpen(temperaturePath));
    PascalMesh mesh;
    fault = ReadPascalMesh(lines, temperaturePath, cladThickness, baseThickness, mesh);
    if (!fault.empty()) return StopPascalRun(fault);
    ApplyPascalDivisions(mesh, plant);
    // The mesh read has been checked for what it is (count, order, interface at 0); the fold-back rule of
    // the mesh this program grades itself does not apply to it.
    fault = CheckPascalCase(path, document, plant, inp, 0);
    if (!fault.empty()) return StopPascalRun(fault);
    MaterialSet materials = document.materials;
    ApplyPascalMaterials(inp, materials);
    if (int code = ValidatePascalMaterials(materials)) return StopPascalRun(MaterialFault(path, code));

    // The pages may be repainting the case on the window's thread: the swap happens there.
    Ui().RunOnUiThread([&]() {
        ApplyPascalTransient(inp, document.events);
        ApplyPascalMaterials(inp, document.materials);
        document.plant = plant;
    });
    // The run took its property curves and dimensions from the case before the tables were replaced.
    TakeMaterialsAndWall(run, document);

    TransientEvent* event = document.events.GetEvent(0);
    run.RunEventCount = 1;
    run.RunEvents.assign(1, event);
    run.RunWork.assign(1, TransientWork());
    TransientWork& work = run.RunWork[0];
    work.NodeX = mesh.nodeX;
    work.Times = inp.times;
    // The #TRANS times are the times at which the transient is evaluated; splitting only adds points
    // between them.
    work.TableTimes = inp.times;
    work.TableTimeCount = static_cast<int>(inp.times.size());
    if (document.PascalMode == "inp") SplitPascalTimeSteps(work.Times, event->time_temperature);
    work.TimeCount = static_cast<int>(work.Times.size());
    AllocateStepArrays(work, document.plant.GetNodeCount());

    // The input file beside the result file must describe the case as it was run.
    const std::string inputPath = InputPathOfRun(run);
    if (!inputPath.empty() && !document.SaveInputFile(inputPath)) {
        StopRun(CFormat("致命：入力ファイル %s を書き込めません。", inputPath.c_str()));
    }
    return 1;
}

int ReadPascalTemperatureOutput() {
    RunContext& run = CurrentRun();
    InputDocument& document = *run.document;
    if (!IsPascalMode(document.PascalMode, "tmp") || run.RunWork.size() != 1) return 0;
    TransientWork& work = run.RunWork[0];
    const std::string path = GetPascalTemperaturePath(document.PascalBasePath);
    if (!OutsideFileExists(path)) {
        WriteLogLine(CFormat("　　PASCAL ファイル %s がないため、温度分布を計算します。", path.c_str()));
        return 0;
    }
    std::vector<std::string> lines;
    if (!ReadOutsideTextLines(path, lines)) return StopPascalRun(CannotOpen(path));
    PascalNodeValues temperature;
    const std::string fault =
        ParsePascalTemperatures(lines, path, work.TimeCount, document.plant.GetNodeCount(), temperature);
    if (!fault.empty()) return StopPascalRun(fault);
    work.BaseTemperature = temperature;
    work.WeldTemperature = std::move(temperature);
    return 1;
}

int ReadPascalStressOutput() {
    RunContext& run = CurrentRun();
    InputDocument& document = *run.document;
    if (!IsPascalMode(document.PascalMode, "str") || run.RunWork.size() != 1) return 0;
    TransientWork& work = run.RunWork[0];
    const std::string path = GetPascalStressPath(document.PascalBasePath);
    if (!OutsideFileExists(path)) {
        WriteLogLine(CFormat("　　PASCAL ファイル %s がないため、応力分布を計算します。", path.c_str()));
        return 0;
    }
    std::vector<std::string> lines;
    if (!ReadOutsideTextLines(path, lines)) return StopPascalRun(CannotOpen(path));
    PascalNodeValues axial, hoop;
    const std::string fault =
        ParsePascalStresses(lines, path, work.TimeCount, document.plant.GetNodeCount(), axial, hoop);
    if (!fault.empty()) return StopPascalRun(fault);
    work.BaseAxialStress = axial;
    work.WeldAxialStress = std::move(axial);
    work.BaseHoopStress = hoop;
    work.WeldHoopStress = std::move(hoop);
    return 1;
}

}  // namespace vorlik
