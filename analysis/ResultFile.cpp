#include "analysis/ResultFile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <limits>
#include <vector>

#include "analysis/AnalysisLog.h"
#include "analysis/PfmSteps.h"
#include "analysis/RunAnalysis.h"
#include "analysis/RunContext.h"
#include "model/InputDocument.h"
#include "model/InputFileHash.h"
#include "model/MaterialSampleResults.h"
#include "model/ResidualStressResults.h"
#include "platform/Console.h"
#include "platform/FileIO.h"
#include "platform/UiServices.h"

namespace vorlik {

const char kOldResultVersionMessage[] =
    "警告：旧バージョンの結果のため、フォーマットの相違により読込ができません。\r再計算を実行してください。";
const char kInputTamperedQuestion[] = "入力データの改竄を検出しました。\r結果ファイルの読込を中止しますか？";
const char kInputTamperedFollowUp[] = "結果ファイルの読込を続行します。";
const char kResultFileDamagedMessage[] = "致命：結果ファイルの内容が不適切なため、読込を中止しました。";
const char kResultFileMismatchMessage[] =
    "致命：結果ファイルが現在の入力データと整合しないため、読込を中止しました。";
const char kResultFileWriteFailedMessage[] = "致命：結果ファイルの書込に失敗しました。";
const char kResultNotFiniteMessage[] =
    "致命：解析結果に有限でない値が生じたため、結果ファイルを保存しませんでした。入力データを見直してください。";

namespace {

constexpr size_t kEfpyBytes = 50 * sizeof(double);
// Frequency, two failure depths and the eight probability arrays.
constexpr size_t kEventTailBytes = 3 * sizeof(double) + 8 * kEfpyBytes;

// The input file of a result file: its path minus ".out".
std::string InputPathOf(const std::string& resultPath) {
    return resultPath.substr(0, resultPath.size() >= 4 ? resultPath.size() - 4 : 0);
}

std::array<const std::vector<Curve>*, 6> StepCurves(const TransientEvent& event) {
    return {&event.StepBaseTemperature, &event.StepBaseHoopStress, &event.StepBaseAxialStress,
            &event.StepWeldTemperature, &event.StepWeldHoopStress, &event.StepWeldAxialStress};
}

std::array<std::vector<Curve>*, 6> StepCurves(TransientEvent& event) {
    return {&event.StepBaseTemperature, &event.StepBaseHoopStress, &event.StepBaseAxialStress,
            &event.StepWeldTemperature, &event.StepWeldHoopStress, &event.StepWeldAxialStress};
}

// The eight arrays of a block in file order (not member order).
std::array<const EfpyArray*, 8> ProbabilityArrays(const TransientEvent& event) {
    return {&event.CpiMean, &event.CpfMean, &event.Cpi95,  &event.Cpf95,
            &event.Cpi99,   &event.Cpf99,   &event.Cpi999, &event.Cpf999};
}

std::array<EfpyArray*, 8> ProbabilityArrays(TransientEvent& event) {
    return {&event.CpiMean, &event.CpfMean, &event.Cpi95,  &event.Cpf95,
            &event.Cpi99,   &event.Cpf99,   &event.Cpi999, &event.Cpf999};
}

struct FrequencyArray {
    const char* what;
    EfpyArray AnalysisResults::*member;
};

// The frequency block in file order, each with the name its console line gives it.
constexpr std::array<FrequencyArray, 8> kFrequencyArrays = {{
    {"Result of Crack Initiation Frequencies", &AnalysisResults::InitiationFrequencyMean},
    {"Result of Crack Propagation Frequencies", &AnalysisResults::FailureFrequencyMean},
    {"95.0 Percentile of Crack Initiation Frequencies", &AnalysisResults::InitiationFrequency95},
    {"95.0 Percentile of Crack Propagation Frequencies", &AnalysisResults::FailureFrequency95},
    {"99.0 Percentile of Crack Initiation Frequencies", &AnalysisResults::InitiationFrequency99},
    {"99.0 Percentile of Crack Propagation Frequencies", &AnalysisResults::FailureFrequency99},
    {"99.9 Percentile of Crack Initiation Frequencies", &AnalysisResults::InitiationFrequency999},
    {"99.9 Percentile of Crack Propagation Frequencies", &AnalysisResults::FailureFrequency999},
}};

bool AllFinite(const std::vector<double>& values) {
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

bool AllFinite(const EfpyArray& values) {
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// A run never writes a number that is not finite; a file that holds one is damaged.
bool EventResultsFinite(const TransientEvent& event) {
    if (!std::isfinite(event.MeanFrequency) || !std::isfinite(event.BaseFailureDepth) ||
        !std::isfinite(event.WeldFailureDepth) || !AllFinite(event.StepTimes))
        return false;
    for (const EfpyArray* values : ProbabilityArrays(event)) {
        if (!AllFinite(*values)) return false;
    }
    for (const std::vector<Curve>* group : StepCurves(event)) {
        for (const Curve& curve : *group) {
            for (int i = 0; i < curve.Count; ++i) {
                if (!std::isfinite(curve.XValues[static_cast<size_t>(i)]) ||
                    !std::isfinite(curve.YValues[static_cast<size_t>(i)]))
                    return false;
            }
        }
    }
    return true;
}

bool CracksFinite(const CrackList& cracks) {
    for (int i = 0; i < cracks.InstanceCount; ++i) {
        const CrackInstance& c = *cracks.Instances[static_cast<size_t>(i)];
        for (double v : {c.Depth, c.HalfLength, c.Position, c.ParentFlux, c.ChildFlux}) {
            if (!std::isfinite(v)) return false;
        }
    }
    return true;
}

bool ReadEfpyArray(BinaryReader& in, EfpyArray& values) {
    return in.ReadBytes(values.data(), kEfpyBytes);
}

// The value of node i of a curve; a curve with fewer points than nodes gives 0 for the rest.
double NodeValue(const Curve& curve, int i, bool x) {
    if (i >= curve.Count) return 0.0;
    const std::vector<double>& values = x ? curve.XValues : curve.YValues;
    return static_cast<size_t>(i) < values.size() ? values[static_cast<size_t>(i)] : 0.0;
}

const Curve& StepCurve(const std::vector<Curve>& curves, int s) {
    static const Curve empty;
    return static_cast<size_t>(s) < curves.size() ? curves[static_cast<size_t>(s)] : empty;
}

void MoveEventResults(TransientEvent& to, TransientEvent& from) {
    to.StepCount = from.StepCount;
    to.StepTimes = std::move(from.StepTimes);
    const std::array<std::vector<Curve>*, 6> targets = StepCurves(to);
    const std::array<std::vector<Curve>*, 6> sources = StepCurves(from);
    for (size_t k = 0; k < targets.size(); ++k) *targets[k] = std::move(*sources[k]);
    const std::array<EfpyArray*, 8> arrays = ProbabilityArrays(to);
    const std::array<EfpyArray*, 8> loaded = ProbabilityArrays(from);
    for (size_t k = 0; k < arrays.size(); ++k) *arrays[k] = *loaded[k];
    to.MeanFrequency = from.MeanFrequency;
    to.BaseFailureDepth = from.BaseFailureDepth;
    to.WeldFailureDepth = from.WeldFailureDepth;
}

// The stored sample count of a run's materials, read ahead of the crack list, whose sample indices it
// bounds. False when the two material blocks cannot be reached or disagree with each other or with the
// case (a run gives base and weld metal max_sample samples each; a file without samples has none).
bool PeekSampleCount(BinaryReader in, const InputDocument& document, int& sampleCount) {
    std::int32_t cracks = 0;
    if (!in.ReadInt32(cracks) || !in.CanHold(cracks, kCrackRecordSize) ||
        !in.Skip(static_cast<size_t>(cracks) * kCrackRecordSize))
        return false;
    std::int32_t counts[2] = {0, 0};
    for (std::int32_t& count : counts) {
        if (!in.ReadInt32(count) || !in.CanHold(count, 6 * sizeof(double)) ||
            !in.Skip(static_cast<size_t>(count) * 6 * sizeof(double)))
            return false;
    }
    if (counts[0] != counts[1]) return false;
    if (counts[0] != 0) {
        const RandomVariable& maxSample = document.materials.max_sample;
        if (!maxSample.IsDefined() || maxSample.Value != static_cast<double>(counts[0])) return false;
    }
    sampleCount = counts[0];
    return true;
}

// Steps past the stored log; false when its records run past the end of the file.
bool SkipStoredLog(BinaryReader& in) {
    for (;;) {
        std::int32_t length = 0;
        if (!in.ReadInt32(length)) return false;
        if (length < 0) return true;
        if (!in.Skip(static_cast<size_t>(length))) return false;
    }
}

bool LoadCurrentResults(InputDocument& document, const std::string& resultPath, const std::string& inputPath) {
    if (!document.CurrentResults) document.CurrentResults = std::make_unique<AnalysisResults>();
    return LoadResultFile(document, *document.CurrentResults, resultPath, inputPath) == 1;
}

}  // namespace

void InstallResultFileHandlers() {
    SetResultFileLoader(LoadCurrentResults);
}

void WriteEventSteps(BinaryWriter& out, const TransientEvent& event, int nodeCount) {
    ResetProgress("進捗状況（" + event.event_name + "）");
    const std::array<const std::vector<Curve>*, 6> curves = StepCurves(event);
    const Curve& first = StepCurve(event.StepBaseTemperature, 0);
    for (int i = 0; i < nodeCount; ++i) out.WriteDouble(NodeValue(first, i, true));
    for (int s = 0; s < event.StepCount; ++s) {
        out.WriteDouble(static_cast<size_t>(s) < event.StepTimes.size() ? event.StepTimes[static_cast<size_t>(s)]
                                                                        : 0.0);
    }
    for (int s = 0; s < event.StepCount; ++s) {
        for (const std::vector<Curve>* group : curves) {
            const Curve& curve = StepCurve(*group, s);
            for (int i = 0; i < nodeCount; ++i) out.WriteDouble(NodeValue(curve, i, false));
        }
    }
    ResetProgress("");
}

void WriteEventResults(BinaryWriter& out, const TransientEvent& event, int nodeCount) {
    const std::int32_t steps = event.StepCount > 0 ? event.StepCount : 0;
    out.WriteInt32(steps);
    // A run gives every transient at least the evaluation time 0, so a block without times holds no
    // results of a run and ends with its count.
    if (steps < 1) return;
    WriteEventSteps(out, event, nodeCount);
    out.WriteDouble(event.MeanFrequency);
    out.WriteDouble(event.BaseFailureDepth);
    out.WriteDouble(event.WeldFailureDepth);
    for (const EfpyArray* values : ProbabilityArrays(event)) out.WriteDoubles(values->data(), values->size());
}

bool ReadEventSteps(TransientEvent& event, BinaryReader& in, int nodeCount) {
    const size_t nodes = static_cast<size_t>(nodeCount);
    const size_t steps = static_cast<size_t>(event.StepCount);
    // Everything the counts promise must be in the file before anything is sized by them.
    if (nodeCount < 0 || event.StepCount < 0 || !in.CanHold(nodeCount, sizeof(double))) return false;
    const size_t stepBytes = sizeof(double) * (1 + 6 * nodes);
    if (!in.CanHold(event.StepCount, stepBytes) || steps * stepBytes > in.Remaining() - nodes * sizeof(double))
        return false;
    ResetProgress("進捗状況（" + event.event_name + "）");
    // No read of 0 values: an empty vector would hand memcpy a null target.
    std::vector<double> positions;
    bool complete = nodes == 0 || in.ReadDoubles(positions, nodes);
    event.StepTimes.clear();
    complete = complete && (steps == 0 || in.ReadDoubles(event.StepTimes, steps));
    const std::array<std::vector<Curve>*, 6> curves = StepCurves(event);
    for (std::vector<Curve>* group : curves) group->assign(steps, Curve());
    std::vector<double> values;
    for (size_t s = 0; complete && s < steps; ++s) {
        for (std::vector<Curve>* group : curves) {
            values.clear();
            if (nodes > 0 && !in.ReadDoubles(values, nodes)) {
                complete = false;
                break;
            }
            Curve& curve = (*group)[s];
            for (size_t i = 0; i < nodes; ++i) curve.AppendPoint(positions[i], values[i]);
        }
    }
    ResetProgress("");
    return complete;
}

bool LoadEventResults(TransientEvent& event, BinaryReader& in, int nodeCount) {
    std::int32_t steps = 0;
    if (!in.ReadInt32(steps) || steps < 0) return false;
    event.StepCount = steps;
    if (steps < 1) return true;
    if (!ReadEventSteps(event, in, nodeCount)) return false;
    if (!in.CanHold(1, kEventTailBytes)) return false;
    in.ReadDouble(event.MeanFrequency);
    in.ReadDouble(event.BaseFailureDepth);
    in.ReadDouble(event.WeldFailureDepth);
    for (EfpyArray* values : ProbabilityArrays(event)) ReadEfpyArray(in, *values);
    return true;
}

void WriteResultBlocks(BinaryWriter& out, const InputDocument& document, const AnalysisResults& results) {
    const int nodeCount = std::max(document.plant.GetNodeCount(), 0);
    for (int i = 0; i < document.events.GetCount(); ++i) {
        const TransientEvent& event = *document.events.GetEvent(i);
        WriteConsole("\nSaving Result of " + event.event_name + " ...");
        WriteEventResults(out, event, nodeCount);
    }
    WriteConsole("\nSaving Result of Residual Stress ...");
    SaveResidualStressResults(document.residual, nodeCount, out);
    WriteConsole("\nSaving Result of Cracks ...");
    document.cracks.SaveCrackInstances(out);
    WriteConsole("\nSaving Result of Base Materials ...");
    SaveMaterialSampleResults(document.materials.base, out);
    WriteConsole("\nSaving Result of Weld Materials ...");
    SaveMaterialSampleResults(document.materials.weld, out);
    for (const FrequencyArray& array : kFrequencyArrays) {
        WriteConsole(std::string("\nSaving ") + array.what + " ...");
        const EfpyArray& values = results.*array.member;
        out.WriteDoubles(values.data(), values.size());
    }
}

void RemoveEarlierResult(const std::string& path) {
    std::string file;
    std::error_code ignored;
    if (WriteTargetOf(path, file) && std::filesystem::is_regular_file(std::filesystem::symlink_status(file, ignored)))
        std::filesystem::remove(file, ignored);
}

bool StoredResultsFinite(const InputDocument& document, const AnalysisResults& results) {
    for (int i = 0; i < document.events.GetCount(); ++i) {
        if (!EventResultsFinite(*document.events.GetEvent(i))) return false;
    }
    // The residual stresses and material samples as their blocks store them (a table's rows are repeated or
    // padded to the nodes, an array to its count).
    const int nodeCount = std::max(document.plant.GetNodeCount(), 0);
    BinaryWriter blocks;
    SaveResidualStressResults(document.residual, nodeCount, blocks);
    SaveMaterialSampleResults(document.materials.base, blocks);
    SaveMaterialSampleResults(document.materials.weld, blocks);
    BinaryReader in(blocks.Bytes());
    NodeStressRecord residual;
    MaterialSampleRecord base;
    MaterialSampleRecord weld;
    if (!ReadResidualStressResults(in, nodeCount, residual) || !ReadMaterialSampleResults(in, base) ||
        !ReadMaterialSampleResults(in, weld))
        return false;
    if (!AllFinite(residual.positions)) return false;
    for (const std::vector<double>& stresses : residual.stresses) {
        if (!AllFinite(stresses)) return false;
    }
    for (const MaterialSampleRecord* record : {&base, &weld}) {
        for (const std::vector<double>& samples : record->samples) {
            if (!AllFinite(samples)) return false;
        }
    }
    if (!CracksFinite(document.cracks)) return false;
    for (const FrequencyArray& array : kFrequencyArrays) {
        if (!AllFinite(results.*array.member)) return false;
    }
    return true;
}

bool SaveResultFile(InputDocument& document, const std::string& path) {
    const AnalysisResults empty;
    const AnalysisResults& results = document.CurrentResults ? *document.CurrentResults : empty;
    const std::string target = path.empty() ? results.ResultPath : path;
    if (target.empty()) {
        ReportMessage(kResultFileWriteFailedMessage);
        return false;
    }
    // A file its own loader refuses is no result: nothing is written, and a file of an earlier run at the
    // path would be taken for this one's.
    if (!StoredResultsFinite(document, results)) {
        RemoveEarlierResult(target);
        ReportMessage(kResultNotFiniteMessage);
        return false;
    }

    BinaryWriter out;
    out.WriteDouble(kResultFileVersion);
    const std::uint64_t seed = SeedUsed;
    out.WriteBytes(&seed, sizeof seed);
    out.WriteInt32(HashInputFile(InputPathOf(target)));
    WriteResultBlocks(out, document, results);
    WriteConsole("\nSaving Log Messages in Calculation ...");
    AppendLogToFile(out, target);
    WriteConsole("\n");

    std::string error;
    if (!WriteFileAtomically(target, out.Bytes(), &error)) {
        // As every failed write: the file at the path stays as it was. It was computed from an input file of
        // the hash it stores; one of another input is refused or questioned when it is loaded.
        Ui().ReportFileError(target, error);
        ReportMessage(kResultFileWriteFailedMessage);
        return false;
    }
    return true;
}

int LoadResultFile(InputDocument& document, AnalysisResults& results, const std::string& path,
                   const std::string& inputPath) {
    std::string bytes;
    std::string error;
    if (!ReadWholeFile(path, bytes, &error)) {
        Ui().ReportFileError(path, error);
        return 0;
    }
    results.ResultPath = path;
    BinaryReader in(bytes);

    double version = 0.0;
    if (!in.ReadDouble(version)) {
        ReportMessage(kResultFileDamagedMessage);
        return 0;
    }
    if (version < kOlderResultFileVersion) {
        Ui().ShowMessage(kOldResultVersionMessage);
        return 0;
    }
    // Not a format this program knows (also NaN): nothing in it can be trusted.
    if (version != kOlderResultFileVersion && version != kResultFileVersion) {
        ReportMessage(kResultFileDamagedMessage);
        return 0;
    }
    std::uint64_t seed = 0;
    std::int32_t storedHash = 0;
    if (!in.ReadBytes(&seed, sizeof seed) || !in.ReadInt32(storedHash)) {
        ReportMessage(kResultFileDamagedMessage);
        return 0;
    }
    const bool tampered = HashInputFile(inputPath.empty() ? InputPathOf(path) : inputPath) != storedHash;
    if (tampered && ReportMessage(kInputTamperedQuestion, kInputTamperedFollowUp) == kAnswerYes) return 0;

    // Blocks that do not parse after the user chose to go on with a changed input most likely belong to a
    // case of other counts; otherwise the file itself is damaged.
    const char* const refusal = tampered ? kResultFileMismatchMessage : kResultFileDamagedMessage;
    auto refuse = [&](const char* message) {
        WriteConsole("\n");
        ReportMessage(message);
        return 0;
    };

    // Everything is read into these first; the document changes only once the whole file has been read.
    const int nodeCount = document.plant.GetNodeCount();
    if (nodeCount < 1 || nodeCount > kMaxResultNodes) return refuse(refusal);
    const int eventCount = document.events.GetCount();
    std::vector<TransientEvent> events(static_cast<size_t>(eventCount));
    for (int i = 0; i < eventCount; ++i) {
        TransientEvent& loaded = events[static_cast<size_t>(i)];
        loaded.event_name = document.events.GetEvent(i)->event_name;
        WriteConsole("\nLoading Result of " + loaded.event_name + " ...");
        if (!LoadEventResults(loaded, in, nodeCount)) return refuse(refusal);
    }

    WriteConsole("\nLoading Result of Residual Stress ...");
    NodeStressRecord residual;
    if (!ReadResidualStressResults(in, nodeCount, residual)) return refuse(refusal);

    WriteConsole("\nLoading Result of Cracks ...");
    int sampleCount = 0;
    if (!PeekSampleCount(in, document, sampleCount)) return refuse(refusal);
    CrackList cracks;
    const CrackLoadContext context{&document.materials.base, &document.materials.weld, document.neutron.Map.Count,
                                   sampleCount};
    if (!cracks.LoadCrackInstances(in, context)) return refuse(kCrackListDamagedMessage);

    WriteConsole("\nLoading Result of Base Materials ...");
    MaterialSampleRecord base;
    if (!ReadMaterialSampleResults(in, base)) return refuse(refusal);
    WriteConsole("\nLoading Result of Weld Materials ...");
    MaterialSampleRecord weld;
    if (!ReadMaterialSampleResults(in, weld)) return refuse(refusal);

    AnalysisResults frequencies;
    for (const FrequencyArray& array : kFrequencyArrays) {
        WriteConsole(std::string("\nLoading ") + array.what + " ...");
        if (!ReadEfpyArray(in, frequencies.*array.member)) return refuse(refusal);
    }

    const size_t logOffset = in.Position();
    if (!SkipStoredLog(in) || in.Remaining() != 0) return refuse(refusal);

    for (const TransientEvent& event : events) {
        if (!EventResultsFinite(event)) return refuse(refusal);
    }
    if (!AllFinite(residual.positions)) return refuse(refusal);
    for (const std::vector<double>& stresses : residual.stresses) {
        if (!AllFinite(stresses)) return refuse(refusal);
    }
    if (!CracksFinite(cracks)) return refuse(kCrackListDamagedMessage);
    for (const MaterialSampleRecord* record : {&base, &weld}) {
        for (const std::vector<double>& samples : record->samples) {
            if (!AllFinite(samples)) return refuse(refusal);
        }
    }
    for (const FrequencyArray& array : kFrequencyArrays) {
        if (!AllFinite(frequencies.*array.member)) return refuse(refusal);
    }

    // The whole file has been read: put it into the case.
    for (int i = 0; i < eventCount; ++i) MoveEventResults(*document.events.GetEvent(i), events[static_cast<size_t>(i)]);
    LoadResidualStressResults(document.residual, residual);
    static_cast<CrackList&>(document.cracks) = std::move(cracks);
    LoadMaterialSampleResults(document.materials.base, base);
    LoadMaterialSampleResults(document.materials.weld, weld);
    for (const FrequencyArray& array : kFrequencyArrays) results.*array.member = frequencies.*array.member;
    SeedUsed = seed;

    for (int i = 0; i < eventCount; ++i) {
        TransientEvent& event = *document.events.GetEvent(i);
        WriteConsole("\nApproximation of Stress Distribution in " + event.event_name + " ...");
        ApproximateStressDistributions(event, document.plant, document.residual);
    }
    WriteConsole("\nLoading Log Messages in Calculation ...\n");
    BinaryReader log(bytes.data() + logOffset, bytes.size() - logOffset);
    ExtractAnalysisLog(log, path);

    document.materials.base.BuildPropertyCurves();
    document.materials.clad.BuildPropertyCurves();
    document.materials.weld.BuildPropertyCurves();
    return 1;
}

}  // namespace vorlik
