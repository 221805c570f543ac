#pragma once
// The material samples of a run: per sample a neutron flux, the copper and nickel contents and three
// reference temperatures of the base and weld metal, drawn in a fixed order from one engine; and the log
// headers of the steps whose work the Monte-Carlo evaluation does.
#include <string>

#include "random/RandomEngine.h"

namespace vorlik {

class CrackList;
class FluenceMap;
class MaterialData;
class NeutronData;
class RandomVariable;

// What the material samplers read and write; nothing is owned.
struct MaterialSamplingSources {
    const NeutronData* neutron = nullptr;
    // null or an empty Path: no fluence map in use.
    const FluenceMap* map = nullptr;
    MaterialData* base = nullptr;
    MaterialData* weld = nullptr;
    const RandomVariable* maxSample = nullptr;
    const RandomVariable* predictiveDeviation = nullptr;
    // The run's crack list; without a map its fluxes are filled from the new flux samples. May be null.
    CrackList* cracks = nullptr;
    int LhsNotUsed = 1;  // 0: Latin hypercube sampling
    RandomEngine* engine = nullptr;
};

// The steps of the current run: the case's sections, the run's RTndt settings and crack list, the
// application's sampling mode and its random engine.
void SampleFluence();
void SampleChemistry();
void ComputeReferenceTemperature();
// The sources of the current run.
MaterialSamplingSources CurrentMaterialSources();

// Each sampler returns the name of the variable whose draw fell outside its limits on every attempt, as the
// check's messages name it ("母材 Cu 含有量"), and then stops drawing; empty when every draw succeeded. The step of
// the current run stops the run with that name (StopRunForFailedDraw).
// PFM 3100: sizes the base and weld samples to max_sample and fills FluxSamples.
std::string SampleFluence(const MaterialSamplingSources& sources);
// PFM 3200: CuSamples and NiSamples of the base and weld metal.
std::string SampleChemistry(const MaterialSamplingSources& sources);
// PFM 3300: the reference temperatures of the base metal, then of the weld metal.
std::string ComputeReferenceTemperature(const MaterialSamplingSources& sources);
// The reference temperatures of one material's SampleCount samples.
std::string SampleInitialRtndt(const MaterialSamplingSources& sources, MaterialData& material);

// The toughness reference temperature and the arrest reference temperature of one sample from its initial
// RTndt and its probability a.
double ToughnessReferenceTemperature(double rt0, double a);
double ArrestReferenceTemperature(double rt0, double a);

// The steps that only write their header here.
void WriteFractureToughnessHeader();   // PFM 3400
void WriteArrestToughnessHeader();     // PFM 3500
void WriteCrackGrowthHeader();         // PFM 5210
void WriteCrackArrestHeader();         // PFM 5220
void WriteThroughWallHeader();         // PFM 5230
void WriteConditionalGrowthHeader();   // PFM 5310
void WriteConditionalFailureHeader();  // PFM 5320

}  // namespace vorlik
