#include "model/PhysicalBounds.h"

#include <cmath>

namespace vorlik {

bool WithinBound(const RandomVariable& variable, double bound) {
    if (!variable.IsDefined()) return true;
    if (!variable.NumbersFinite() || !variable.LimitsFinite()) return false;
    double low = 0.0;
    double high = 0.0;
    if (!variable.DrawRange(low, high)) return true;
    // Written so that NaN fails.
    return std::fabs(low) <= bound && std::fabs(high) <= bound;
}

}  // namespace vorlik
