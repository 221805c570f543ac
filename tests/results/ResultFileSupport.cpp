#include "tests/results/ResultFileSupport.h"

#include <cstring>
#include <memory>

#include "analysis/ResultFile.h"
#include "analysis/RunContext.h"
#include "platform/BinaryIO.h"
#include "platform/Encoding.h"

namespace vorlik::test {

namespace {

std::vector<double> NodePositions(int nodeCount, int cladDivision) {
    std::vector<double> x;
    const int baseDivision = nodeCount - 1 - cladDivision;
    for (int i = 0; i < nodeCount; ++i) {
        x.push_back(i <= cladDivision ? -5.5 + 5.5 * i / cladDivision
                                      : 200.0 * (i - cladDivision) / baseDivision);
    }
    return x;
}

void FillEvent(TransientEvent& event, int steps, const std::vector<double>& x, double v) {
    event.ClearEventResults();
    event.StepCount = steps;
    event.StepTimes.clear();
    std::vector<Curve>* groups[6] = {&event.StepBaseTemperature, &event.StepBaseHoopStress,
                                     &event.StepBaseAxialStress, &event.StepWeldTemperature,
                                     &event.StepWeldHoopStress,  &event.StepWeldAxialStress};
    for (std::vector<Curve>* group : groups) group->assign(static_cast<size_t>(steps), Curve());
    for (int s = 0; s < steps; ++s) {
        event.StepTimes.push_back(25.0 * s + v);
        for (int k = 0; k < 6; ++k) {
            for (size_t i = 0; i < x.size(); ++i) {
                (*groups[k])[static_cast<size_t>(s)].AppendPoint(x[i], 100.0 * k + 10.0 * s + 0.25 * i + v);
            }
        }
    }
    event.MeanFrequency = 1e-6 * v;
    event.BaseFailureDepth = 150.0 + v;
    event.WeldFailureDepth = 140.0 + v;
    EfpyArray* arrays[8] = {&event.CpiMean, &event.CpfMean, &event.Cpi95,  &event.Cpf95,
                            &event.Cpi99,   &event.Cpf99,   &event.Cpi999, &event.Cpf999};
    for (int k = 0; k < 8; ++k) {
        for (int j = 0; j < 50; ++j) (*arrays[k])[static_cast<size_t>(j)] = 1e-4 * v * (k + 1) + 1e-7 * j;
    }
}

}  // namespace

void FillRunResults(InputDocument& document, int variant) {
    const double v = variant;
    const int nodeCount = document.plant.GetNodeCount();
    const std::vector<double> x = NodePositions(nodeCount, document.plant.clad_division.GetInteger());
    for (int i = 0; i < document.events.GetCount(); ++i) {
        FillEvent(*document.events.GetEvent(i), kStepCounts[i % 3], x, v + i);
    }

    std::array<std::vector<double>, 4> stresses;
    for (int k = 0; k < 4; ++k) {
        for (int i = 0; i < nodeCount; ++i) stresses[static_cast<size_t>(k)].push_back(50.0 * k - 2.0 * i + v);
    }
    document.residual.StoreNodeStresses(x, stresses);

    document.cracks.ClearCrackInstances();
    for (int c = 0; c < kCrackCount; ++c) {
        auto crack = std::make_unique<CrackInstance>();
        crack->Flags = 16 + c % 16;
        crack->SampleIndex = (7 * c + variant) % kSampleCount;
        crack->Depth = 1.0 + 0.5 * c + v;
        crack->HalfLength = 3.0 + c;
        crack->Position = (c % 2) ? 10.0 + c : 0.0;
        crack->ParentFlux = 0.01 * c + v;
        crack->ChildFlux = 0.02 * c;
        crack->Material = (crack->Flags & CrackFlags::GrowsInBase) ? &document.materials.base
                                                                   : &document.materials.weld;
        document.cracks.AddCrackInstance(std::move(crack));
    }

    for (MaterialData* material : {&document.materials.base, &document.materials.weld}) {
        const double m = material == &document.materials.base ? 0.0 : 0.5;
        material->ResizeSamples(kSampleCount);
        std::vector<double>* arrays[6] = {&material->InitialRtndtSamples, &material->ToughnessRtSamples,
                                          &material->SecondaryRtSamples,  &material->CuSamples,
                                          &material->NiSamples,           &material->FluxSamples};
        for (int k = 0; k < 6; ++k) {
            for (int i = 0; i < kSampleCount; ++i) (*arrays[k])[static_cast<size_t>(i)] = 10.0 * k + 0.01 * i + v + m;
        }
    }

    AnalysisResults& results = *document.CurrentResults;
    EfpyArray* arrays[8] = {&results.InitiationFrequencyMean, &results.FailureFrequencyMean,
                            &results.InitiationFrequency95,   &results.InitiationFrequency99,
                            &results.InitiationFrequency999,  &results.FailureFrequency95,
                            &results.FailureFrequency99,      &results.FailureFrequency999};
    for (int k = 0; k < 8; ++k) {
        for (int j = 0; j < 50; ++j) (*arrays[k])[static_cast<size_t>(j)] = 1e-9 * v * (k + 1) * (j + 1);
    }
    SeedUsed = 4000u + static_cast<std::uint64_t>(variant);
}

std::string ResultSnapshot(const InputDocument& document) {
    BinaryWriter out;
    const AnalysisResults empty;
    WriteResultBlocks(out, document, document.CurrentResults ? *document.CurrentResults : empty);
    const std::uint64_t seed = SeedUsed;
    out.WriteBytes(&seed, sizeof seed);
    return out.Bytes();
}

std::vector<std::string> LogLines() {
    return {ToCp932("VORLIK Version 2024.0208 解析ログ"), ToCp932("計算開始　2026/12/13 09:00:00"), "******",
            ToCp932("　PFM 2100：事象の選定"), "", ToCp932("　　-> 冷却事象A"),
            ToCp932("計算終了　2026/12/13 09:01:00")};
}

std::string LogFileBytes(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    return bytes;
}

ResultLayout ExpectedLayout(int nodeCount, const std::vector<std::string>& logLines) {
    ResultLayout layout;
    const size_t n = static_cast<size_t>(nodeCount);
    size_t at = 0;
    auto field = [&](size_t size) {
        layout.boundaries.push_back(at);
        at += size;
    };
    field(8);  // version
    field(8);  // seed
    field(4);  // hash
    for (int steps : kStepCounts) {
        layout.countFields.push_back(at);
        layout.stepCountFields.push_back(at);
        field(4);
        if (steps >= 1) {
            field(8 * n);
            field(8 * static_cast<size_t>(steps));
            for (int s = 0; s < steps; ++s) {
                for (int k = 0; k < 6; ++k) field(8 * n);
            }
            field(24);
            for (int k = 0; k < 8; ++k) field(400);
        }
    }
    for (int k = 0; k < 5; ++k) field(8 * n);  // residual stresses
    layout.crackBlock = at;
    layout.countFields.push_back(at);
    field(4);
    for (int c = 0; c < kCrackCount; ++c) field(56);
    for (int material = 0; material < 2; ++material) {
        layout.countFields.push_back(at);
        field(4);
        for (int k = 0; k < 6; ++k) field(8 * kSampleCount);
    }
    layout.frequencyBlock = at;
    for (int k = 0; k < 8; ++k) field(400);
    layout.logBlock = at;
    for (const std::string& line : logLines) {
        layout.countFields.push_back(at);
        field(4);
        if (!line.empty()) field(line.size());
    }
    layout.countFields.push_back(at);
    field(4);
    layout.size = at;
    return layout;
}

std::string WithFirstTransientBlockEmpty(const std::string& file, int nodeCount) {
    constexpr size_t header = 20;
    std::int32_t steps = 0;
    std::memcpy(&steps, file.data() + header, sizeof steps);
    const size_t n = static_cast<size_t>(nodeCount);
    const size_t s = static_cast<size_t>(steps);
    const size_t block = steps >= 1 ? 4 + 8 * n + 8 * s + 48 * n * s + 24 + 3200 : 4;
    const std::int32_t empty = 0;
    return file.substr(0, header) + std::string(reinterpret_cast<const char*>(&empty), sizeof empty) +
           file.substr(header + block);
}

}  // namespace vorlik::test
