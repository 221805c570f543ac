#include "model/files/PascalOutput.h"

#include <cmath>

#include "model/files/OutsideText.h"
#include "model/files/PascalInput.h"
#include "model/files/PascalText.h"
#include "platform/NumberText.h"

namespace vorlik {

namespace {

// Reads timeCount x nodeCount node lines, taking the fields of fieldIndex (0-based) into the arrays of
// out, one per field. The counts are checked against the lines present before anything is allocated.
std::string ParseNodeLines(const std::vector<std::string>& lines, const std::string& path, int timeCount,
                           int nodeCount, const std::vector<size_t>& fieldIndex,
                           const std::vector<PascalNodeValues*>& out) {
    for (PascalNodeValues* values : out) values->clear();
    if (timeCount < 0 || nodeCount < 1 || nodeCount > kPascalMaxNodes) {
        return CFormat("致命：PASCAL ファイル %s を読む時刻数 %d または節点数 %d が不正です。", path.c_str(), timeCount,
                       nodeCount);
    }
    std::vector<size_t> nodeLines;
    const size_t wanted = static_cast<size_t>(timeCount) * static_cast<size_t>(nodeCount);
    for (size_t k = 0; k < lines.size() && nodeLines.size() < wanted; ++k) {
        if (!IsPascalCommentText(TrimPascalLine(lines[k]))) nodeLines.push_back(k);
    }
    if (nodeLines.size() < wanted) {
        return CFormat("致命：PASCAL ファイル %s の節点の行が時刻数 %d × 節点数 %d に足りません。", path.c_str(),
                       timeCount, nodeCount);
    }
    const std::vector<double> row(static_cast<size_t>(nodeCount));
    std::vector<PascalNodeValues> values(out.size(), PascalNodeValues(static_cast<size_t>(timeCount), row));
    size_t next = 0;
    for (int i = 0; i < timeCount; ++i) {
        for (int j = 0; j < nodeCount; ++j) {
            const size_t lineIndex = nodeLines[next++];
            const std::vector<std::string> fields = SplitOutsideFields(lines[lineIndex], ' ');
            const int lineNumber = static_cast<int>(lineIndex + 1);
            for (size_t f = 0; f < fieldIndex.size(); ++f) {
                if (fields.size() <= fieldIndex[f]) {
                    return CFormat("致命：PASCAL ファイル %s の %d 行目の項目が足りません。", path.c_str(), lineNumber);
                }
                double v = 0.0;
                if (!OutsideNumber(fields[fieldIndex[f]], v) || !std::isfinite(v)) {
                    return CFormat("致命：PASCAL ファイル %s の %d 行目の数値が不正です。", path.c_str(), lineNumber);
                }
                values[f][static_cast<size_t>(i)][static_cast<size_t>(j)] = v;
            }
        }
    }
    for (size_t f = 0; f < out.size(); ++f) *out[f] = std::move(values[f]);
    return std::string();
}

}  // namespace

std::string ParsePascalTemperatures(const std::vector<std::string>& lines, const std::string& path, int timeCount,
                                    int nodeCount, PascalNodeValues& temperature) {
    return ParseNodeLines(lines, path, timeCount, nodeCount, {1}, {&temperature});
}

std::string ParsePascalStresses(const std::vector<std::string>& lines, const std::string& path, int timeCount,
                                int nodeCount, PascalNodeValues& axial, PascalNodeValues& hoop) {
    return ParseNodeLines(lines, path, timeCount, nodeCount, {1, 2}, {&axial, &hoop});
}

}  // namespace vorlik
