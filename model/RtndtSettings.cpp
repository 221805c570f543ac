#include "model/RtndtSettings.h"

#include <algorithm>
#include <cmath>

#include "model/MaterialData.h"
#include "model/PhysicalBounds.h"

namespace vorlik {

void RtndtSettings::SetDefaults() {
    PredictiveDeviation.Reset(RandomVariableType::Real);
    ErrorLimit.Reset(RandomVariableType::Real);
    ConsiderParentAndChild = 1;
}

void RtndtSettings::ReadBlock(KeywordReader& in) {
    // The option is on only when the block names it, also when a case is merged.
    ConsiderParentAndChild = 0;
    KeywordLine line;
    while (in.Next(line)) {
        if (line.key == "predictive_deviation") in.Read(line, PredictiveDeviation);
        if (line.key == "error_limit") in.Read(line, ErrorLimit);
        if (line.key == "consider_parent_and_child") ConsiderParentAndChild = 1;
        if (line.key == "end_rtndt") return;
    }
}

void RtndtSettings::WriteBlock(KeywordWriter& out) const {
    out.Write("begin_rtndt\n");
    out.WriteValue(PredictiveDeviation, "  predictive_deviation %g\n");
    out.WriteValue(ErrorLimit, "  error_limit          %g\n");
    if (ConsiderParentAndChild == 1) out.Write("  consider_parent_and_child\n");
    out.Write("end_rtndt\n");
}

int RtndtSettings::ValidateErrorLimit() const {
    if (!ErrorLimit.ToString("%g").empty() && !(ErrorLimit.Get(-1) >= 1.0 && std::isfinite(ErrorLimit.Get(-1))))
        return 3306;
    return 0;
}

double InitialRtndtFailureChance(const RandomVariable& initialRtndt, double deviation, double samples) {
    const RandomVariable& v = initialRtndt;
    if (!v.IsDefined()) return 0.0;
    const double sigma = v.Type == RandomVariableType::Normal ? std::hypot(v.Param2, deviation) : v.Param2;
    return DrawFailureChance(v, samples, sigma);
}

int RtndtSettings::ValidatePredictiveDeviation(const MaterialSet& materials) const {
    // Combined with the spread of every initial RTndt draw; one that is not finite makes every such draw fail.
    if (!WithinBound(PredictiveDeviation, kMaxTemperature)) return kPredictiveDeviationInvalid;
    // The widest deviation the run may draw: a Real gives its value, also when not Defined.
    double low = 0.0;
    double high = 0.0;
    const double deviation =
        PredictiveDeviation.DrawRange(low, high) ? std::max(std::fabs(low), std::fabs(high)) : PredictiveDeviation.Value;
    const double samples = materials.max_sample.Value;
    const struct {
        const MaterialData* material;
        int code;
    } metals[] = {{&materials.base, 3302}, {&materials.weld, 3305}};
    for (const auto& metal : metals) {
        const RandomVariable& rt = metal.material->initial_rtndt;
        if (DrawFailureAllowed(InitialRtndtFailureChance(rt, deviation, samples))) continue;
        return DrawFailureAllowed(InitialRtndtFailureChance(rt, 0.0, samples)) ? kPredictiveDeviationInvalid
                                                                               : metal.code;
    }
    return 0;
}

}  // namespace vorlik
