#include "model/MaterialValidation.h"

#include <cmath>

#include "model/MaterialData.h"
#include "model/PhysicalBounds.h"

namespace vorlik {

namespace {

// Density, specific heat and conductivity: the tables a run divides by.
constexpr int kDivisorTables = 3;

// A row whose x or y is not finite counts as not given, as the curves built from the table skip it.
bool IsComplete(const XYTable& table, int row) {
    const RandomVariable& x = table.XValues[row];
    const RandomVariable& y = table.YValues[row];
    return x.IsDefined() && y.IsDefined() && x.NumbersFinite() && y.NumbersFinite();
}

bool TableIsUsable(const XYTable& table, bool divisor) {
    int complete = 0;
    for (int row = 0; row < table.Count; ++row) {
        // No run starts with a number that is not finite, not even in a row the curves would skip.
        for (const RandomVariable* cell : {&table.XValues[row], &table.YValues[row]}) {
            if (cell->IsDefined() && !cell->NumbersFinite()) return false;
        }
        if (!WithinBound(table.XValues[row], kMaxTemperature) || !WithinBound(table.YValues[row], kMaxPropertyValue))
            return false;
        if (!IsComplete(table, row)) continue;
        ++complete;
        const double y = table.YValues[row].Value;
        if (divisor && !(std::isfinite(y) && y > 0.0)) return false;
    }
    return complete >= 2;
}

}  // namespace

int CheckVariableForValidation(const RandomVariable& variable) {
    if (!variable.IsDefined()) return 1;
    if (!variable.LimitsFinite()) return 2;
    if (!variable.GetMaxLimitString("%g").empty() && !variable.GetMinLimitString("%g").empty() &&
        variable.GetMaxLimit() < variable.GetMinLimit())
        return 2;
    // A number that is not finite would pass every comparison of the check and reach the results.
    if (!variable.NumbersFinite()) return 3;
    if (variable.Check(1) != 0) return 3;
    return 0;
}

int ValidateTables(const MaterialData& material) {
    for (int k = 0; k < kPropertyCount; ++k) {
        if (!TableIsUsable(material.PropertyTable(k), k < kDivisorTables)) return 100 + k;
    }
    return 0;
}

int ValidateKicParameters(const MaterialData& material) {
    for (int i : {0, 1, 2, 4, 5, 6, 8}) {
        if (!material.kic_param[i].IsDefined() || !material.kic_param[i].NumbersFinite()) return 3400;
    }
    // C2 and C3 may be left out, but a value given is used and must be a number.
    for (int i : {9, 10}) {
        if (material.kic_param[i].IsDefined() && !material.kic_param[i].NumbersFinite()) return 3400;
    }
    return 0;
}

int ValidateKiaParameters(const MaterialData& material) {
    for (int i : {0, 1, 2}) {
        if (!material.kia_param[i].IsDefined() || !material.kia_param[i].NumbersFinite()) return 3500;
    }
    if (material.kia_param[4].IsDefined() && !material.kia_param[4].NumbersFinite()) return 3500;
    return 0;
}

int ValidateMaterial(const MaterialData& material) {
    if (int code = ValidateTables(material)) return code;
    if (int fault = CheckVariableForValidation(material.cu_content)) return 3199 + fault;
    if (int fault = CheckVariableForValidation(material.ni_content)) return 3202 + fault;
    if (int fault = CheckVariableForValidation(material.initial_rtndt)) return 3299 + fault;
    if (int code = ValidateKicParameters(material)) return code;
    if (int code = ValidateKiaParameters(material)) return code;
    return 0;
}

int ValidateReferenceTemperature(const MaterialData& material) {
    // Not given, it counts as 0; given, the thermal stresses are formed from the difference to it.
    return WithinBound(material.ref_temperature, kMaxTemperature) ? 0 : kReferenceTemperatureCode;
}

int TranslateCladCode(int code) {
    return ((code >= 100 && code <= 105) || code == kReferenceTemperatureCode) ? code + 100 : 0;
}

int TranslateWeldCode(int code) {
    if (code >= 100 && code <= kReferenceTemperatureCode) return code + 200;
    if (code >= 3200 && code <= 3205) return code + 6;
    if (code >= 3300 && code <= 3302) return code + 3;
    if (code == 3400 || code == 3500) return code + 2;
    return code;
}

int ValidateMaterialSet(const MaterialSet& materials) {
    if (int code = ValidateMaterial(materials.base)) return code;
    if (int code = ValidateReferenceTemperature(materials.base)) return code;
    if (int code = TranslateCladCode(ValidateMaterial(materials.clad))) return code;
    if (int code = TranslateCladCode(ValidateReferenceTemperature(materials.clad))) return code;
    if (int code = TranslateWeldCode(ValidateMaterial(materials.weld))) return code;
    if (int code = TranslateWeldCode(ValidateReferenceTemperature(materials.weld))) return code;
    // A run needs at least one material sample, and no more than its memory and its result file hold.
    const double samples = materials.max_sample.Value;
    if (!materials.max_sample.IsDefined() || !(samples >= 1 && samples <= kMaxSampleCount)) return 3310;
    return 0;
}

}  // namespace vorlik
