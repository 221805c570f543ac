#pragma once
// Reference-temperature settings of a run, kept in the application object beside the document.
#include "model/KeywordFile.h"
#include "random/RandomVariable.h"

namespace vorlik {

// Validation code of a PredictiveDeviation that no draw can use.
constexpr int kPredictiveDeviationInvalid = 3307;

class RtndtSettings {
public:
    RandomVariable PredictiveDeviation;  // Real, °C
    RandomVariable ErrorLimit;           // Real, standard deviations
    int ConsiderParentAndChild = 1;

    // The reset state: both variables undefined Reals, the parent/child option on.
    void SetDefaults();
    void ReadBlock(KeywordReader& in);
    void WriteBlock(KeywordWriter& out) const;
    // 0, or 3306 when ErrorLimit is Defined and below 1.
    int ValidateErrorLimit() const;
    // 0, or 3307 when PredictiveDeviation is Defined and not finite or beyond the bound of temperatures.
    int ValidatePredictiveDeviation() const;
};

}  // namespace vorlik
