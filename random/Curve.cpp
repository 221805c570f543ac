#include "random/Curve.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "random/PolynomialFit.h"

namespace vorlik {

void Curve::Grow(int capacity) {
    Capacity = capacity;
    XValues.resize(static_cast<size_t>(capacity), 0.0);
    YValues.resize(static_cast<size_t>(capacity), 0.0);
}

void Curve::InsertPoint(int i) {
    if (i < 0 || i > Count) return;
    ++Count;
    if (Capacity == Count) Grow(Capacity + 10);
    for (int j = Count - 1; j > i; --j) {
        XValues[static_cast<size_t>(j)] = XValues[static_cast<size_t>(j - 1)];
        YValues[static_cast<size_t>(j)] = YValues[static_cast<size_t>(j - 1)];
    }
}

void Curve::SetPoint(double x, double y) {
    int i = 0;
    for (; i < Count; ++i) {
        if (std::fabs(x - XValues[static_cast<size_t>(i)]) < 1e-10) break;
        if (XValues[static_cast<size_t>(i)] > x) {
            InsertPoint(i);
            break;
        }
    }
    if (i == Count) InsertPoint(Count);
    XValues[static_cast<size_t>(i)] = x;
    YValues[static_cast<size_t>(i)] = y;
}

void Curve::SortByX() {
    for (int i = 0; i + 1 < Count; ++i) {
        for (int j = i + 1; j < Count; ++j) {
            if (XValues[static_cast<size_t>(i)] > XValues[static_cast<size_t>(j)]) {
                std::swap(XValues[static_cast<size_t>(i)], XValues[static_cast<size_t>(j)]);
                std::swap(YValues[static_cast<size_t>(i)], YValues[static_cast<size_t>(j)]);
            }
        }
    }
}

void Curve::FitPolynomial() {
    const size_t n = static_cast<size_t>(std::max(Count, 0));
    const std::vector<double> xs(XValues.begin(), XValues.begin() + static_cast<std::ptrdiff_t>(n));
    const std::vector<double> ys(YValues.begin(), YValues.begin() + static_cast<std::ptrdiff_t>(n));
    Coefficients = FitLeastSquaresPolynomial(xs, ys, 5);
}

double Curve::InterpolateCurve(int& segment, double x, int usePolynomial, int noClamp) {
    if (Count <= 0) return 0.0;
    const double x0 = XValues[0];
    const double xl = XValues[static_cast<size_t>(Count - 1)];
    if (usePolynomial) {
        FitPolynomial();
        if (!noClamp) {
            if (x < x0) x = x0;
            if (x > xl) x = xl;
        }
        return EvaluatePolynomial(Coefficients, x);
    }
    return InterpolateLinear(segment, x);
}

double Curve::InterpolateLinear(int& segment, double x) const {
    const int count = std::min<int>(Count, static_cast<int>(std::min(XValues.size(), YValues.size())));
    if (count <= 0) return 0.0;
    const double yl = YValues[static_cast<size_t>(count - 1)];
    if (x < XValues[0]) return YValues[0];
    if (x > XValues[static_cast<size_t>(count - 1)]) return yl;
    int i = std::max(segment, 0);
    while (i < count - 1) {
        segment = i;
        const double xa = XValues[static_cast<size_t>(i)];
        const double xb = XValues[static_cast<size_t>(i + 1)];
        if (xb > x) {
            const double ya = YValues[static_cast<size_t>(i)];
            const double yb = YValues[static_cast<size_t>(i + 1)];
            return ya + (yb - ya) * (x - xa) / (xb - xa);
        }
        ++i;
    }
    return yl;
}

double Curve::InterpolateAscending(double x) const {
    const int count = std::min<int>(Count, static_cast<int>(std::min(XValues.size(), YValues.size())));
    if (count <= 0) return 0.0;
    const double yl = YValues[static_cast<size_t>(count - 1)];
    if (x < XValues[0]) return YValues[0];
    if (x > XValues[static_cast<size_t>(count - 1)]) return yl;
    // The first segment whose right end lies beyond x, as the linear scan finds it.
    const double* rightEnds = XValues.data() + 1;
    const double* end = XValues.data() + count;
    const double* right = std::upper_bound(rightEnds, end, x);
    if (right == end) return yl;
    const size_t i = static_cast<size_t>(right - rightEnds);
    const double xa = XValues[i];
    const double xb = XValues[i + 1];
    const double ya = YValues[i];
    const double yb = YValues[i + 1];
    return ya + (yb - ya) * (x - xa) / (xb - xa);
}

double Curve::IntegrateCurve(double a, double b) const {
    if (Count <= 0) return 0.0;
    const double s = a > b ? 1.0 : -1.0;
    double lo = std::min(a, b);
    const double hi = std::max(a, b);
    if (Count < 2) return (hi - lo) * YValues[0] * s;
    double sum = 0.0;
    for (int i = 0; i + 1 < Count; ++i) {
        const double xa = XValues[static_cast<size_t>(i)];
        const double xb = XValues[static_cast<size_t>(i + 1)];
        if (lo > xb && i < Count - 2) continue;
        const double top = std::min(hi, xb);
        // Above the last point nothing is added: a bound past it would otherwise subtract.
        if (top > lo && xb > xa) {
            const double ya = YValues[static_cast<size_t>(i)];
            const double yb = YValues[static_cast<size_t>(i + 1)];
            const double slope = (yb - ya) / (xb - xa);
            const double atLo = ya + (lo - xa) * slope;
            const double atTop = ya + (top - xa) * slope;
            sum += (atLo + atTop) / 2.0 * (top - lo);
        }
        lo = xb;
        if (xb > hi) break;
    }
    return sum * s;
}

}  // namespace vorlik
