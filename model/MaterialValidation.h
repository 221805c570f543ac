#pragma once
// Validation of the material section: property tables, chemistry, initial RTndt, toughness-model
// parameters and the material sample count.
namespace vorlik {

class MaterialData;
class MaterialSet;
class RandomVariable;

// The code of a reference temperature of the thermal stresses that is not finite or beyond the bound of
// temperatures, as the base metal's (the cladding's is 208, the weld metal's 308).
constexpr int kReferenceTemperatureCode = 108;

// The three tests of a checked variable, in this order: 1 when it is not Defined, 2 when both limits are
// set and the maximum is below the minimum (only the distribution kinds carry limits; equal limits
// pass), 3 when Check with reporting fails (its own message has then been shown); 0 when all pass.
int CheckVariableForValidation(const RandomVariable& variable);

// 0, or 100 + k for the first property table k (member order) with fewer than two complete rows; the
// density, specific heat and conductivity tables (k = 0, 1, 2) also fail on a value that is not
// positive, since the heat conduction divides by them; any table fails on a temperature or a value beyond
// its bound (kMaxTemperature, kMaxPropertyValue).
int ValidateTables(const MaterialData& material);
// 0, or 3400 when one of kic_param 0, 1, 2, 4, 5, 6, 8 is not Defined.
int ValidateKicParameters(const MaterialData& material);
// 0, or 3500 when one of kia_param 0, 1, 2 is not Defined.
int ValidateKiaParameters(const MaterialData& material);
// The first code of one material as if it were the base metal: 100-107, 3200-3205, 3300-3302, 3400,
// 3500; 0 when valid.
int ValidateMaterial(const MaterialData& material);
// 0, or 108 when the reference temperature of the thermal stresses is given and not finite or beyond the
// bound of temperatures (kMaxTemperature).
int ValidateReferenceTemperature(const MaterialData& material);

// The cladding's code as the set returns it: 100-105 become 200-205 and 108 becomes 208; every other code
// is ignored (0).
int TranslateCladCode(int code);
// The weld metal's code as the set returns it: 100-108 -> 300-308, 3200-3205 -> 3206-3211,
// 3300-3302 -> 3303-3305, 3400 -> 3402, 3500 -> 3502.
int TranslateWeldCode(int code);

// Base metal, cladding, weld metal (each followed by its reference temperature), then max_sample, which must
// be defined, at least 1 and at most kMaxSampleCount (3310).
int ValidateMaterialSet(const MaterialSet& materials);

}  // namespace vorlik
