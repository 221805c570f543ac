#pragma once
// A numeric curve of (x, y) points with piecewise-linear interpolation, a polynomial option, a trapezoid
// integral and sorted insertion.
#include <array>
#include <cstdint>
#include <vector>

namespace vorlik {

class Curve {
public:
    // A new curve is empty and usable (as after ResetCurve).
    Curve() { ResetCurve(); }

    void ResetCurve() {
        Count = 0;
        XValues.assign(10, 0.0);
        XValues.shrink_to_fit();
        YValues.assign(10, 0.0);
        YValues.shrink_to_fit();
        Capacity = 10;
    }
    void AppendPoint(double x, double y) {
        if (Capacity - Count < 10) Grow(Capacity + 10);
        XValues[Count] = x;
        YValues[Count] = y;
        ++Count;
    }
    void InsertPoint(int i);
    void SetPoint(double x, double y);
    void SortByX();
    void FitPolynomial();
    // The caller keeps `segment` (0 before a sweep in ascending x) so that a sweep costs O(n) in total.
    double InterpolateCurve(int& segment, double x, int usePolynomial, int noClamp);
    // Linear between the points, the end values beyond them, 0 for an empty curve. Reads only, so that
    // threads may share the curve; segment as for InterpolateCurve.
    double InterpolateLinear(int& segment, double x) const;
    double InterpolateLinear(double x) const {
        int segment = 0;
        return InterpolateLinear(segment, x);
    }
    // InterpolateLinear's value, found by bisection, for a curve whose x never fall (a curve built by
    // SetPoint, or appended in ascending x): the hot look-ups of the crack loop on curves of many points.
    double InterpolateAscending(double x) const;
    // The integral over x from b to a; nothing is added above the last point.
    double IntegrateCurve(double a, double b) const;

    std::int32_t Count = 0;
    std::int32_t Capacity = 0;
    std::vector<double> XValues;
    std::vector<double> YValues;
    std::array<double, 5> Coefficients{};  // c4, c3, c2, c1, c0 of the last fit

private:
    void Grow(int capacity);
};

}  // namespace vorlik
