#include "report/InputSheets.h"

#include <algorithm>
#include <cmath>

#include "core/VorlikApp.h"
#include "figures/DistributionPreview.h"
#include "random/RandomVariable.h"
#include "random/XYTable.h"

namespace vorlik {

namespace {

constexpr double kSameAbscissa = 1e-10;

// The rows of a table whose x and y are both given, in table order.
void UsableRows(const XYTable& table, std::vector<double>& xs, std::vector<double>& ys) {
    xs.clear();
    ys.clear();
    for (int i = 0; i < table.Count; ++i) {
        const RandomVariable& x = table.XValues[static_cast<size_t>(i)];
        const RandomVariable& y = table.YValues[static_cast<size_t>(i)];
        if (!x.IsDefined() || !y.IsDefined()) continue;
        xs.push_back(x.Get(-1.0));
        ys.push_back(y.Get(-1.0));
    }
}

}  // namespace

std::vector<double> UnionAbscissa(std::initializer_list<const XYTable*> tables) {
    std::vector<double> list;
    std::vector<double> xs, ys;
    for (const XYTable* table : tables) {
        if (!table) continue;
        UsableRows(*table, xs, ys);
        for (double x : xs) {
            if (!std::isfinite(x)) continue;
            const bool taken = std::any_of(list.begin(), list.end(),
                                           [x](double y) { return std::fabs(y - x) < kSameAbscissa; });
            if (!taken) list.insert(std::upper_bound(list.begin(), list.end(), x), x);
        }
    }
    return list;
}

bool ReadTableAt(const XYTable& table, double x, double& y) {
    std::vector<double> xs, ys;
    UsableRows(table, xs, ys);
    if (xs.empty()) return false;
    // The rows are kept in ascending x by the editors; a table read from a file may not be, so the
    // bracketing rows are looked for in x order.
    std::vector<size_t> order(xs.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&xs](size_t a, size_t b) { return xs[a] < xs[b]; });
    const size_t first = order.front(), last = order.back();
    if (x <= xs[first]) {
        y = ys[first];
        return true;
    }
    if (x >= xs[last]) {
        y = ys[last];
        return true;
    }
    for (size_t k = 1; k < order.size(); ++k) {
        const size_t lo = order[k - 1], hi = order[k];
        if (x < xs[hi]) {
            y = xs[hi] == xs[lo] ? ys[hi] : ys[lo] + (ys[hi] - ys[lo]) * (x - xs[lo]) / (xs[hi] - xs[lo]);
            return true;
        }
        if (x == xs[hi]) {
            y = ys[hi];
            return true;
        }
    }
    y = ys[last];
    return true;
}

bool CaptionSpansTwoRows(const RandomVariable& variable) {
    return variable.Type != RandomVariableType::Integer && variable.Type != RandomVariableType::Real &&
           variable.Type != RandomVariableType::Fixed;
}

void AddDistributionPicture(ReportContext& report, int column, int row, int height,
                            const RandomVariable& variable) {
    const QImage image = RenderDistributionPreview(variable.ToString("%s %g %g"), variable.GetMaxLimitString("%g"),
                                                   variable.GetMinLimitString("%g"), height, std::string(),
                                                   report.App.LhsNotUsed == 0);
    report.AddImage(column, row, PreviewImageWidth, height, image);
}

}  // namespace vorlik
