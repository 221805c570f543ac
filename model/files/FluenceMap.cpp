#include "model/files/FluenceMap.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdint>

#include "model/PhysicalBounds.h"
#include "model/files/OutsideText.h"
#include "platform/UiServices.h"

namespace vorlik {

namespace {

constexpr int kGrowth = 8;
const char* const kBadMapMessage = "照射量分布マップデータの内容が不適切です。";

// Cell codes of a PASCAL size row.
constexpr int kGirthWeldCell = 1;
constexpr int kAxialWeldCell = 2;
constexpr int kBaseMetalCell = 3;

std::string LowerTail(const std::string& path) {
    std::string tail = path.size() < 3 ? path : path.substr(path.size() - 3);
    for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail;
}

// A fluence, width, height or area: a finite number that is not negative.
bool IsAmount(double value) { return std::isfinite(value) && value >= 0.0; }

// A cell's fluence: an amount within the bound of fluences.
bool IsFluence(double value) { return IsAmount(value) && value <= kMaxFluence; }

// Record kinds of a FAVOR input file other than region lines.
bool IsOtherFavorRecord(const std::string& word) {
    if (word.size() < 3) return false;
    std::string head = word.substr(0, 3);
    for (char& c : head) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const char* kind : {"CNT", "GEN", "SIG", "TRA", "LDQ", "DTR", "WEL", "PLA"})
        if (head == kind) return true;
    return false;
}

}  // namespace

FluenceMapFormat FluenceMapFormatOf(const std::string& path) {
    const std::string tail = LowerTail(path);
    if (tail == ".in") return FluenceMapFormat::Favor;
    if (tail == "csv") return FluenceMapFormat::Pascal;
    return FluenceMapFormat::Unknown;
}

bool IsFavorNonRegionLine(const std::vector<std::string>& fields) {
    return fields.empty() || fields[0][0] == '*' || IsOtherFavorRecord(fields[0]);
}

void FluenceMap::Resize(int capacity) {
    size_t old = Entries.size();
    Entries.resize(static_cast<size_t>(capacity));
    for (size_t index = old; index < Entries.size(); ++index) {
        Entries[index] = FluenceMapEntry();
        Entries[index].Links.fill(static_cast<int>(index));
    }
    Capacity = capacity;
}

void FluenceMap::SetDefaults() {
    Path.clear();
    std::vector<FluenceMapEntry>().swap(Entries);
    Count = 0;
    Resize(kGrowth);
}

int FluenceMap::ReadPascalFluenceMap(const std::string& path, std::string* readError) {
    std::vector<std::string> lines;
    if (!ReadOutsideTextLines(path, lines, readError)) return kFluenceMapCannotRead;
    SetDefaults();

    auto line = [&lines](size_t index) -> const std::string* {
        return index < lines.size() ? &lines[index] : nullptr;
    };
    if (!line(2)) return kFluenceMapBadContents;
    std::vector<std::string> columnsLine = SplitLabelledFields(lines[0], ',');
    std::vector<std::string> rowsLine = SplitLabelledFields(lines[1], ',');
    int columns = 0;
    int rows = 0;
    if (columnsLine.empty() || rowsLine.empty() || !OutsideWholeInt(columnsLine[0], columns) ||
        !OutsideWholeInt(rowsLine[0], rows) || columns <= 0 || rows <= 0)
        return kFluenceMapBadContents;
    const size_t nc = static_cast<size_t>(columns);
    const size_t nr = static_cast<size_t>(rows);
    // Every line the map needs must be present before anything is sized from the counts.
    const size_t sizeRowsAt = 4;
    const size_t maximumAt = sizeRowsAt + nr + 2;
    const size_t fluenceRowsAt = maximumAt + 1;
    if (lines.size() < fluenceRowsAt + nr) return kFluenceMapBadContents;
    if (static_cast<std::int64_t>(columns) * rows > INT_MAX - kGrowth) return kFluenceMapBadContents;

    std::vector<std::string> widthFields = SplitLabelledFields(lines[3], ',');
    if (widthFields.size() < nc) return kFluenceMapBadContents;
    std::vector<double> widths(nc);
    for (size_t l = 0; l < nc; ++l) {
        if (!OutsideNumber(widthFields[l], widths[l]) || !IsAmount(widths[l])) return kFluenceMapBadContents;
    }
    std::vector<std::string> maximumFields = SplitLabelledFields(lines[maximumAt], ',');
    if (maximumFields.empty()) return kFluenceMapBadContents;
    double maximum = 0.0;
    if (!OutsideNumber(maximumFields[0], maximum) || !IsAmount(maximum)) return kFluenceMapBadContents;

    const size_t cells = nc * nr;
    std::vector<double> heights(nr);
    std::vector<int> codes(cells);
    std::vector<double> fluences(cells);
    for (size_t j = 0; j < nr; ++j) {
        std::vector<std::string> sizeFields = SplitOutsideFields(lines[sizeRowsAt + j], ',');
        if (sizeFields.size() < nc + 1) return kFluenceMapBadContents;
        if (!OutsideNumber(sizeFields[0], heights[j]) || !IsAmount(heights[j])) return kFluenceMapBadContents;
        for (size_t l = 0; l < nc; ++l) {
            if (!OutsideWholeInt(sizeFields[l + 1], codes[j * nc + l])) return kFluenceMapBadContents;
        }
        std::vector<std::string> fluenceFields = SplitLabelledFields(lines[fluenceRowsAt + j], ',');
        if (fluenceFields.size() < nc) return kFluenceMapBadContents;
        for (size_t l = 0; l < nc; ++l) {
            double relative = 0.0;
            if (!OutsideNumber(fluenceFields[l], relative)) return kFluenceMapBadContents;
            double fluence = relative * maximum;
            if (!IsFluence(fluence)) return kFluenceMapBadContents;
            fluences[j * nc + l] = fluence;
        }
    }

    Count = static_cast<int>(cells);
    Resize(Count + kGrowth);
    auto at = [nc](size_t row, size_t column) { return static_cast<int>(row * nc + column); };
    for (size_t j = 0; j < nr; ++j) {
        for (size_t l = 0; l < nc; ++l) {
            const size_t k = j * nc + l;
            const int code = codes[k];
            if (code != kGirthWeldCell && code != kAxialWeldCell && code != kBaseMetalCell) continue;
            FluenceMapEntry& entry = Entries[k];
            entry.Id = static_cast<int>(k) + 1;
            entry.Fluence = fluences[k];
            entry.Weight = widths[l] * heights[j];
            const int self = static_cast<int>(k);
            const size_t left = (l + nc - 1) % nc;
            const size_t right = (l + 1) % nc;
            if (code == kBaseMetalCell) {
                entry.Kind = BaseMetalRegion;
                entry.Links = {self, self, self};
            } else if (code == kAxialWeldCell) {
                entry.Kind = AxialWeldRegion;
                entry.Links = {at(j, right), at(j, left), at(j, left)};
            } else {
                entry.Kind = GirthWeldRegion;
                const int below = codes[(k + nc) % cells];
                const int above = codes[(k + cells - nc) % cells];
                const bool hasNext = j + 1 < nr;
                const bool hasPrev = j > 0;
                int link1, link2, link3;
                if (below != kBaseMetalCell) {
                    link1 = hasPrev ? at(j - 1, l) : self;
                    link2 = hasNext ? at(j + 1, left) : link1;
                    link3 = hasNext ? at(j + 1, right) : link2;
                } else if (above == kBaseMetalCell) {
                    link1 = hasPrev ? at(j - 1, l) : self;
                    link2 = hasNext ? at(j + 1, l) : link1;
                    link3 = link2;
                } else {
                    link1 = hasNext ? at(j + 1, l) : self;
                    link2 = hasPrev ? at(j - 1, left) : link1;
                    link3 = hasPrev ? at(j - 1, right) : link2;
                }
                entry.Links = {link1, link2, link3};
            }
        }
    }
    return 0;
}

int FluenceMap::ReadFavorFluenceMap(const std::string& path, std::string* readError) {
    std::vector<std::string> lines;
    if (!ReadOutsideTextLines(path, lines, readError)) return kFluenceMapCannotRead;
    SetDefaults();

    // No region line can fill a position beyond the lines of the file: a child number past them, or a
    // negative one, names nothing and must not size the map.
    const std::int64_t positions = static_cast<std::int64_t>(lines.size());
    auto fail = [this]() {
        SetDefaults();
        return kFluenceMapBadContents;
    };
    for (const std::string& line : lines) {
        std::vector<std::string> fields = SplitOutsideFields(line, ' ');
        if (IsFavorNonRegionLine(fields)) continue;
        if (fields.size() < 18) return fail();
        int type = 0;
        if (!OutsideWholeInt(fields[17], type)) return fail();
        if (type < 0 || type > 2) continue;
        int id = 0;
        int child1 = 0;
        int child2 = 0;
        if (!OutsideWholeInt(fields[0], id) || !OutsideWholeInt(fields[1], child1) ||
            !OutsideWholeInt(fields[2], child2))
            return fail();
        const bool child1Named = child1 >= 0 && child1 < positions;
        const bool child2Named = child2 >= 0 && child2 < positions;
        // A weld region is governed by its children; a base-metal region ignores them.
        if (type != 0 && (!child1Named || !child2Named)) return fail();
        double fluence = 0.0;
        double weight = 0.0;
        if (!OutsideNumber(fields[4], fluence) || !OutsideNumber(fields[16], weight)) return fail();
        if (!IsFluence(fluence) || !IsAmount(weight)) return fail();
        if (Count >= positions) return fail();

        int capacity = Capacity;
        if (capacity == Count) capacity += kGrowth;
        if (child1Named && child1 >= capacity) capacity = child1 + kGrowth;
        if (child2Named && child2 >= capacity) capacity = child2 + kGrowth;
        if (capacity != Capacity) Resize(capacity);

        const int self = Count;
        FluenceMapEntry& entry = Entries[static_cast<size_t>(self)];
        entry.Id = id;
        entry.Fluence = fluence;
        entry.Weight = weight;
        if (type == 0) {
            entry.Kind = BaseMetalRegion;
            entry.Links = {self, self, self};
        } else {
            entry.Kind = type == 1 ? AxialWeldRegion : GirthWeldRegion;
            entry.Links = {child1, child2, child2};
        }
        ++Count;
    }
    return 0;
}

int FluenceMap::CheckAndNormalise() {
    double sums[4] = {0.0, 0.0, 0.0, 0.0};
    int counts[4] = {0, 0, 0, 0};
    for (int k = 0; k < Count; ++k) {
        const FluenceMapEntry& entry = Entries[static_cast<size_t>(k)];
        if (entry.Id < 0) return kFluenceMapBadContents;
        sums[entry.Kind] += entry.Weight;
        ++counts[entry.Kind];
    }
    // A kind that occurs must have some area to draw its cracks by.
    for (int kind = BaseMetalRegion; kind <= GirthWeldRegion; ++kind)
        if (counts[kind] > 0 && !(std::isfinite(sums[kind]) && sums[kind] > 0.0)) return kFluenceMapBadContents;
    for (int k = 0; k < Count; ++k) {
        FluenceMapEntry& entry = Entries[static_cast<size_t>(k)];
        entry.Weight /= sums[entry.Kind];
    }
    return 0;
}

std::string FluenceMapReadFailureMessage(const std::string& path, const std::string& cause) {
    return "照射量分布マップデータの外部ファイルの読込に失敗しました（" + cause + "）：" + path;
}

int FluenceMap::ImportFluenceMap(const std::string& path) {
    std::string current = path;
    for (;;) {
        const FluenceMapFormat format = FluenceMapFormatOf(current);
        int result = kFluenceMapBadExtension;
        std::string cause;
        if (format == FluenceMapFormat::Favor)
            result = ReadFavorFluenceMap(current, &cause);
        else if (format == FluenceMapFormat::Pascal)
            result = ReadPascalFluenceMap(current, &cause);
        Path = current;
        if (result == 0) {
            result = CheckAndNormalise();
            if (result == 0) return 0;
        } else if (result == kFluenceMapCannotRead) {
            // A file that is not there is no file of bad contents: say which file and why, then ask for it.
            ReportOutsideMessage(FluenceMapReadFailureMessage(current, cause));
            std::string chosen;
            if (ChooseOutsideFile("PASCAL ファイル（*.csv)|*.csv|FAVOR ファイル（*.in)|*.in|全て(*.*)|*.*||", "csv",
                                  chosen)) {
                current = chosen;
                continue;
            }
            SetDefaults();
            return result;
        }
        ReportOutsideMessage(kBadMapMessage);
        SetDefaults();
        return result;
    }
}

int FluenceMap::GetGoverningIndex(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= Entries.size()) return index;
    const FluenceMapEntry& entry = Entries[static_cast<size_t>(index)];
    if (entry.Kind == BaseMetalRegion) return index;
    int best = index;
    double largest = -1.0;
    const int links = entry.Kind == GirthWeldRegion ? 3 : 2;
    for (int n = 0; n < links; ++n) {
        const int link = entry.Links[static_cast<size_t>(n)];
        if (link < 0 || static_cast<size_t>(link) >= Entries.size()) continue;
        const FluenceMapEntry& child = Entries[static_cast<size_t>(link)];
        if (child.IsVacant()) continue;
        if (child.Fluence > largest) {
            best = link;
            largest = child.Fluence;
        }
    }
    return best;
}

const FluenceMapEntry& FluenceMap::GetGoverningEntry(int index) const {
    static const FluenceMapEntry vacant;
    const int governing = GetGoverningIndex(index);
    if (governing < 0 || static_cast<size_t>(governing) >= Entries.size()) return vacant;
    return Entries[static_cast<size_t>(governing)];
}

}  // namespace vorlik
