#include "model/files/VflawFile.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>

#include "model/PhysicalBounds.h"
#include "model/files/OutsideText.h"
#include "platform/NumberText.h"
#include "platform/UiServices.h"
#include "random/RandomVariable.h"

namespace vorlik {

const double VflawAspectRatios[15] = {1.125, 1.375, 1.75, 2.5, 3.5, 4.5, 5.5, 7.0, 9.0, 12.5, 20.0,
                                      2.0,   6.0,   10.0, 100.0};
const double* const EmbeddedAspectRatios = VflawAspectRatios;
const double* const SurfaceAspectRatios = VflawAspectRatios + 11;

namespace {

struct VflawCategory {
    const char* token;
    const char* label;
    int surface;
    int perArea;
};

const VflawCategory kCategories[] = {
    {"clad", "クラッド内表面亀裂", 1, 1},      {"base", "母材部内部亀裂", 0, 0},
    {"base_surf", "母材部外表面亀裂", 1, 1},   {"base_embe", "母材部外側内部亀裂", 0, 0},
    {"weld", "溶接部内部亀裂", 0, 1},          {"weld_surf", "溶接部外表面亀裂", 1, 1},
    {"weld_embe", "溶接部外側内部亀裂", 0, 1},
};

const VflawCategory* FindByToken(const std::string& token) {
    for (const VflawCategory& category : kCategories)
        if (token == category.token) return &category;
    return nullptr;
}

}  // namespace

bool GetVflawTableKind(const std::string& token, int& surface, int& perArea) {
    const VflawCategory* category = FindByToken(token);
    if (!category) return false;
    surface = category->surface;
    perArea = category->perArea;
    return true;
}

std::string GetVflawCategoryLabel(const std::string& token) {
    const VflawCategory* category = FindByToken(token);
    return category ? category->label : std::string();
}

void VflawFile::SetDefaults() {
    Path.clear();
    Surface = 0;
    PerArea = 0;
    EntryCount = 0;
    std::vector<double>().swap(Densities);
    std::vector<double>().swap(Fractions);
    std::vector<int>().swap(RowNumbers);
    std::vector<int>().swap(ColumnNumbers);
}

int VflawFile::HasDatExtension() const {
    if (Path.empty()) return 0;
    std::string tail = Path.size() < 3 ? Path : Path.substr(Path.size() - 3);
    for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail == "dat" ? 1 : 0;
}

int VflawFile::BlockCount() const {
    int columns = ColumnCount();
    int count = EntryCount;
    // The vectors are the authority on what exists; never index past them.
    if (count < 0 || static_cast<size_t>(count) > Densities.size() || static_cast<size_t>(count) > Fractions.size())
        return 0;
    return (count / columns) / kVflawBlockRows;
}

int VflawFile::ReadVflawFile(int surface, int perArea) {
    Surface = surface;
    PerArea = perArea;
    std::vector<std::string> lines;
    if (!ReadOutsideTextLines(Path, lines)) return kVflawCannotRead;

    bool dat = HasDatExtension() == 1;
    char separator = dat ? ' ' : ',';
    size_t first = dat ? 1 : 0;
    int columns = ColumnCount();
    double factor = PerArea == 1 ? kPerSquareFoot : kPerCubicFoot;

    // Read into new vectors first, so that a damaged file changes nothing.
    std::vector<double> densities;
    std::vector<double> fractions;
    std::vector<int> rowNumbers;
    std::vector<int> columnNumbers;
    for (size_t index = first; index < lines.size(); ++index) {
        std::vector<std::string> fields = SplitOutsideFields(lines[index], separator);
        if (fields.size() < 2) continue;
        // Block indexing relies on exactly one entry per column in every row: a short row (a truncated
        // file, a stray line) would shift every later block.
        if (fields.size() < static_cast<size_t>(2 + columns)) return kVflawUnusable;
        // A field is a number only as a whole: a damaged one is refused, never read up to the damage.
        int depthRatio = 0;
        double density = 0.0;
        if (!OutsideWholeInt(fields[0], depthRatio) || !OutsideNumber(fields[1], density)) return kVflawUnusable;
        density *= factor;
        if (!std::isfinite(density) || density < 0.0) return kVflawUnusable;
        for (int column = 0; column < columns; ++column) {
            double percentage = 0.0;
            if (!OutsideNumber(fields[2 + column], percentage)) return kVflawUnusable;
            // A share of the row's cracks; written so that NaN fails.
            if (!(percentage >= 0.0 && percentage <= kMaxPercentage)) return kVflawUnusable;
            const double fraction = percentage * 0.01;
            rowNumbers.push_back(depthRatio);
            columnNumbers.push_back(column);
            fractions.push_back(fraction);
            densities.push_back(density);
        }
        if (densities.size() > static_cast<size_t>(INT_MAX) - static_cast<size_t>(std::max(EntryCount, 0)) - 64)
            return kVflawUnusable;
    }

    // Entries already held stay; a count that disagrees with the vectors is cut to what they hold.
    size_t keep = EntryCount > 0 ? static_cast<size_t>(EntryCount) : 0;
    for (size_t size : {Densities.size(), Fractions.size(), RowNumbers.size(), ColumnNumbers.size()})
        keep = std::min(keep, size);
    auto append = [keep](auto& held, auto& read) {
        held.resize(keep);
        if (keep == 0)
            held = std::move(read);
        else
            held.insert(held.end(), read.begin(), read.end());
    };
    const size_t added = densities.size();
    append(Densities, densities);
    append(Fractions, fractions);
    append(RowNumbers, rowNumbers);
    append(ColumnNumbers, columnNumbers);
    EntryCount = static_cast<int>(keep + added);
    return 0;
}

std::string VflawFile::GetVflawRowText(int sampleNumber, int row, double& density) const {
    density = 0.0;
    int blocks = BlockCount();
    if (row < 0 || row >= kVflawBlockRows || sampleNumber < 0 || blocks <= 0) return std::string();
    int columns = ColumnCount();
    size_t storedRow = static_cast<size_t>(sampleNumber % blocks) * kVflawBlockRows + static_cast<size_t>(row);
    size_t first = storedRow * static_cast<size_t>(columns);
    const double* values = Surface == 1 ? SurfaceAspectRatios : EmbeddedAspectRatios;
    std::string pairs;
    int used = 0;
    for (int column = 0; column < columns; ++column) {
        double fraction = Fractions[first + static_cast<size_t>(column)];
        if (fraction < 1e-100) continue;
        pairs += CFormat(" %g %g", values[column], fraction);
        ++used;
    }
    density = Densities[first];
    return CFormat("Table %d 0", used) + pairs;
}

double VflawFile::GetVflawRow(int sampleNumber, int row, RandomVariable& aspect) const {
    aspect.Reset(RandomVariableType::Table);
    double density = 0.0;
    std::string text = GetVflawRowText(sampleNumber, row, density);
    if (text.empty()) return 0.0;
    aspect.Set(text);
    return density;
}

int LoadVflawForCrack(VflawFile& table, const std::string& path, int surface, int perArea,
                      const std::string& category) {
    auto loadQuietly = [&table](const std::string& file, int tableSurface, int tablePerArea) {
        table.SetDefaults();
        table.Path = file;
        int result = table.ReadVflawFile(tableSurface, tablePerArea);
        if (result == kVflawCannotRead) return kVflawCannotRead;
        if (result != 0 || table.EntryCount == 0 || table.BlockCount() == 0) {
            // Keep the path so that the case's check reports the category; drop the unusable rows.
            std::string kept = table.Path;
            table.SetDefaults();
            table.Path = kept;
            table.Surface = tableSurface;
            table.PerArea = tablePerArea;
            return kVflawUnusable;
        }
        return 0;
    };

    if (category.empty()) return loadQuietly(path, surface, perArea);

    std::string token = category;
    for (const VflawCategory& known : kCategories)
        if (category == known.label) token = known.token;
    surface = (token == "clad" || token == "base_surf" || token == "weld_surf") ? 1 : 0;
    perArea = (token == "base" || token == "base_embe") ? 0 : 1;
    std::string label = GetVflawCategoryLabel(token);

    std::string current = path;
    for (;;) {
        int result = loadQuietly(current, surface, perArea);
        if (result == 0) return 0;
        if (result == kVflawUnusable) {
            if (!label.empty()) ReportOutsideMessage(label + "の外部データが不適切です。");
            table.SetDefaults();
            return kVflawUnusable;
        }
        if (!label.empty()) ReportOutsideMessage(label + "の外部ファイルの読込に失敗しました。");
        std::string chosen;
        if (!ChooseOutsideFile("VFLAW データファイル（*.csv)|*.csv|全て(*.*)|*.*||", "csv", chosen)) {
            table.SetDefaults();
            return kVflawCannotRead;
        }
        current = chosen;
    }
}

}  // namespace vorlik
