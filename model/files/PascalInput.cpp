/*
 * Reads a PASCAL .inp file into a PascalInp and copies its values into the case. ParsePascalInp
 * dispatches on block keywords and passes one InpCursor to each block reader; the cursor refuses a
 * block that runs into the next keyword and keeps the failure message. The Apply functions then
 * copy vessel sizes, the transient and the material tables into PlantData, EventList and
 * MaterialSet, acting only on blocks whose has-flag is set. ReadPascalMesh turns a file of node
 * depths into cladding and base divisions, and SplitPascalTimeSteps refines a list of times by gap
 * length and coolant temperature change.
 */
#include "model/files/PascalInput.h"

#include <algorithm>
#include <cmath>

#include "model/InputDocument.h"
#include "model/MaterialValidation.h"
#include "model/PlantData.h"
#include "model/files/OutsideText.h"
#include "model/files/PascalText.h"
#include "platform/NumberText.h"
#include "random/XYTable.h"

namespace vorlik {

namespace {

// A trimmed data line equal to one of these ends the block being read. That counts as the block
// ending early and fails the parse.
const char* const kBlockKeywords[] = {"#TITLE", "#VESSEL", "#TRANS", "#PRESPT", "#MAHEAT", "#MASTRS", "#PTEMPT"};

bool IsBlockKeyword(const std::string& trimmed) {
    for (const char* keyword : kBlockKeywords) {
        if (trimmed == keyword) return true;
    }
    return false;
}

// A cursor over the lines of an .inp file. Block readers take data lines through it; a block that needs
// more lines than follow, or that reaches the next keyword, is refused rather than read on into it.
class InpCursor {
public:
    // Keeps references only, so the lines and the path must outlive the cursor.
    InpCursor(const std::vector<std::string>& lines, const std::string& path) : lines_(lines), path_(path) {}

    bool AtEnd() const { return next_ >= lines_.size(); }
    // The next line as it stands, comment or not.
    const std::string& TakeRawLine() { return lines_[next_++]; }
    int LineNumber() const { return static_cast<int>(next_); }  // 1-based number of the line just taken

    // The fields of the next data line of block (blank-separated), with D exponents turned into E when
    // asked. False with the message set when the block ends early.
    bool NextDataLine(const char* block, bool dExponent, std::vector<std::string>& fields) {
        while (next_ < lines_.size()) {
            // The line is taken before it is tested, so comment lines are consumed, and a keyword
            // that stops the block is consumed too.
            const std::string& line = lines_[next_++];
            const std::string trimmed = TrimPascalLine(line);
            if (IsPascalCommentText(trimmed)) continue;
            if (IsBlockKeyword(trimmed)) break;
            std::string text = line;
            // Every uppercase D in the line becomes E, so "1.5D+02" reads as 1.5E+02; a lowercase
            // d is left as it is.
            if (dExponent) {
                for (char& c : text) {
                    if (c == 'D') c = 'E';
                }
            }
            // Only the space character separates fields; runs of spaces count as one.
            fields = SplitOutsideFields(text, ' ');
            return true;
        }
        message = CFormat("致命：PASCAL ファイル %s の %s ブロックが途中で終わっています。", path_.c_str(), block);
        return false;
    }

    // The count of a count line (its leading integer); false when the block ends early or the count does
    // not fit an int.
    bool NextCount(const char* block, bool dExponent, int& count) {
        std::vector<std::string> fields;
        if (!NextDataLine(block, dExponent, fields)) return false;
        // An empty data line gives an empty field, which fails as a bad number rather than reading
        // as zero.
        if (!OutsideWholeInt(fields.empty() ? std::string() : fields[0], count)) {
            message = BadNumber();
            return false;
        }
        return true;
    }

    // Reads the first `needed` fields of a data line as numbers into values.
    bool Numbers(const std::vector<std::string>& fields, size_t needed, double* values) {
        // Only the first `needed` fields are read, and any extra fields on the line are ignored.
        if (fields.size() < needed) {
            message = CFormat("致命：PASCAL ファイル %s の %d 行目の項目が足りません。", path_.c_str(), LineNumber());
            return false;
        }
        for (size_t k = 0; k < needed; ++k) {
            // strtod accepts "inf" and "nan", so the finiteness test is what keeps them out.
            if (!OutsideNumber(fields[k], values[k]) || !std::isfinite(values[k])) {
                message = BadNumber();
                return false;
            }
        }
        return true;
    }

    std::string message;

private:
    // The line number is that of the data line just taken, which is the one whose fields are being
    // checked.
    std::string BadNumber() const {
        return CFormat("致命：PASCAL ファイル %s の %d 行目の数値が不正です。", path_.c_str(), LineNumber());
    }

    const std::vector<std::string>& lines_;
    const std::string& path_;
    size_t next_ = 0;
};

// Rows of a block: a count line, then that many data lines of `Width` numbers each.
template <size_t Width>
bool ReadRows(InpCursor& in, const char* block, bool dExponent, std::vector<std::array<double, Width>>& rows) {
    // A count of zero or below reads no data lines and succeeds with no rows.
    rows.clear();
    int count = 0;
    if (!in.NextCount(block, dExponent, count)) return false;
    for (int k = 0; k < count; ++k) {
        std::vector<std::string> fields;
        if (!in.NextDataLine(block, dExponent, fields)) return false;
        std::array<double, Width> row{};
        if (!in.Numbers(fields, Width, row.data())) return false;
        rows.push_back(row);
    }
    return true;
}

bool ReadPascalVessel(InpCursor& in, PascalInp& inp) {
    std::vector<std::string> fields;
    if (!in.NextDataLine("#VESSEL", false, fields)) return false;
    // All five fields must be numbers, although only the first, second and fifth are stored.
    double values[5];
    if (!in.Numbers(fields, 5, values)) return false;
    inp.wallThickness = values[0];
    inp.innerRadius = values[1];
    inp.cladThickness = values[4];
    inp.hasVessel = true;
    return true;
}

bool ReadPascalTimes(InpCursor& in, PascalInp& inp) {
    std::vector<std::string> fields;
    // The first data line must exist and must not be a keyword, but its contents are not checked.
    if (!in.NextDataLine("#TRANS", false, fields)) return false;  // a line PASCAL itself reads
    int count = 0;
    if (!in.NextCount("#TRANS", false, count)) return false;
    inp.times.clear();
    // Times may be spread over lines of up to five each. With a count of 7, the first line
    // supplies at most 5 and the next at most 2. A line with fewer fields supplies what it has and
    // the rest come from the following lines; fields beyond those wanted are ignored.
    while (static_cast<int>(inp.times.size()) < count) {
        if (!in.NextDataLine("#TRANS", false, fields)) return false;
        const size_t wanted = std::min<size_t>(5, static_cast<size_t>(count) - inp.times.size());
        const size_t taken = std::min(wanted, fields.size());
        double values[5];
        // Asking for at least one number makes an empty data line fail instead of adding nothing
        // and looping forever.
        if (!in.Numbers(fields, std::max<size_t>(taken, 1), values)) return false;
        inp.times.insert(inp.times.end(), values, values + taken);
    }
    inp.hasTimes = true;
    return true;
}

bool ReadPascalPressureHistory(InpCursor& in, PascalInp& inp) {
    if (!ReadRows(in, "#PRESPT", false, inp.pressure)) return false;
    inp.hasPressure = true;
    return true;
}

bool ReadPascalCoolantHistory(InpCursor& in, PascalInp& inp) {
    if (!ReadRows(in, "#PTEMPT", false, inp.coolant)) return false;
    inp.hasCoolant = true;
    return true;
}

bool ReadPascalThermalTables(InpCursor& in, PascalInp& inp) {
    // Both tables sit under one #MAHEAT keyword, each with its own count line: the base-metal
    // table first, then the cladding table.
    if (!ReadRows(in, "#MAHEAT", true, inp.thermalBase)) return false;
    if (!ReadRows(in, "#MAHEAT", true, inp.thermalClad)) return false;
    inp.hasThermal = true;
    return true;
}

bool ReadPascalMechanicalTables(InpCursor& in, PascalInp& inp) {
    // As with #MAHEAT: the base-metal table first, then the cladding table, each with its own
    // count line.
    if (!ReadRows(in, "#MASTRS", true, inp.mechanicalBase)) return false;
    if (!ReadRows(in, "#MASTRS", true, inp.mechanicalClad)) return false;
    inp.hasMechanical = true;
    return true;
}

// Each table is reset before rows are added, so the file's rows replace the old table rather than
// extending it.
void SetThermalTables(MaterialData& material, const std::vector<std::array<double, 4>>& rows) {
    material.temp_density.ResetTable();
    material.temp_heat.ResetTable();
    material.temp_conductivity.ResetTable();
    for (const auto& row : rows) {
        material.temp_density.AddRow(row[0], row[1]);
        material.temp_heat.AddRow(row[0], row[2]);
        material.temp_conductivity.AddRow(row[0], row[3]);
    }
}

// The second column of a row is not used, and the sixth column fills both the yield and the
// tensile table.
void SetMechanicalTables(MaterialData& material, const std::vector<std::array<double, 6>>& rows) {
    material.temp_elastic.ResetTable();
    material.temp_poisson.ResetTable();
    material.temp_expansion.ResetTable();
    material.temp_yield.ResetTable();
    material.temp_tensile.ResetTable();
    for (const auto& row : rows) {
        material.temp_elastic.AddRow(row[0], row[2]);
        material.temp_poisson.AddRow(row[0], row[3]);
        material.temp_expansion.AddRow(row[0], row[4]);
        material.temp_yield.AddRow(row[0], row[5]);
        material.temp_tensile.AddRow(row[0], row[5]);
    }
}

// Cuts the gaps of times into parts, from the last gap back to the first; parts(a, b) gives the wanted
// number of parts of the gap from a to b (as a real number, integer part taken).
template <typename Parts>
void SplitGaps(std::vector<double>& times, Parts parts) {
    // Gaps are visited from the last back, so the times inserted at j never shift the gaps below j
    // that are still to be cut.
    for (size_t j = times.size(); j-- > 1;) {
        const double a = times[j - 1];
        const double b = times[j];
        const double wanted = parts(a, b);
        // Also keeps a NaN or an enormous value from reaching the integer conversion.
        if (!(wanted >= 2.0)) continue;
        // At most 20 parts. For a gap from 0 to 100 with 6 parts, n is 6 and 20, 40, 60 and 80 are
        // inserted.
        const int n = wanted >= 20.0 ? 20 : static_cast<int>(wanted);
        const double gap = b - a;
        std::vector<double> inserted;
        inserted.reserve(static_cast<size_t>(n - 1));
        for (int k = 1; k < n; ++k) inserted.push_back(a + k * gap / n);
        times.insert(times.begin() + static_cast<std::ptrdiff_t>(j), inserted.begin(), inserted.end());
    }
}

}  // namespace

// The levels rank inp below tmp below str, and the result is 1 when mode has reached the level.
// Mode "tmp" gives 1 at level "inp" and 0 at level "str". An unknown level gives 0.
int IsPascalMode(const std::string& mode, const std::string& level) {
    if (level == "inp") return mode == "inp" || mode == "tmp" || mode == "str";
    if (level == "tmp") return mode == "tmp" || mode == "str";
    if (level == "str") return mode == "str";
    return 0;
}

// Any other text leaves mode unchanged.
void SetPascalMode(std::string& mode, const std::string& text) {
    if (text == "inp" || text == "tmp" || text == "str") mode = text;
}

std::string GetPascalTemperaturePath(const std::string& basePath) { return basePath + ".tmp15"; }

std::string GetPascalStressPath(const std::string& basePath) { return basePath + ".str15"; }

std::string ParsePascalInp(const std::vector<std::string>& lines, const std::string& path, PascalInp& inp) {
    // Reset first, so the flags and tables of an earlier parse cannot survive into this one.
    inp = PascalInp();
    InpCursor in(lines, path);
    while (!in.AtEnd()) {
        // A line that is not one of the known keywords falls through all the branches and is
        // skipped without any error.
        const std::string keyword = TrimPascalLine(in.TakeRawLine());
        bool ok = true;
        if (keyword == "#TITLE") {
            if (in.AtEnd()) {
                in.message = CFormat("致命：PASCAL ファイル %s の %s ブロックが途中で終わっています。", path.c_str(),
                                     "#TITLE");
                ok = false;
            } else {
                // The title is the raw next line: it is not trimmed and not checked for being a
                // comment or a keyword.
                inp.title = in.TakeRawLine();
                inp.hasTitle = true;
            }
        } else if (keyword == "#VESSEL") {
            ok = ReadPascalVessel(in, inp);
        } else if (keyword == "#TRANS") {
            ok = ReadPascalTimes(in, inp);
        } else if (keyword == "#PRESPT") {
            ok = ReadPascalPressureHistory(in, inp);
        } else if (keyword == "#MAHEAT") {
            ok = ReadPascalThermalTables(in, inp);
        } else if (keyword == "#MASTRS") {
            ok = ReadPascalMechanicalTables(in, inp);
        } else if (keyword == "#PTEMPT") {
            ok = ReadPascalCoolantHistory(in, inp);
        }
        if (!ok) {
            // Resetting on failure means the Apply functions see none of the blocks read before
            // the failing one.
            inp = PascalInp();
            return in.message;
        }
    }
    return std::string();
}

std::string CheckPascalTimes(const PascalInp& inp, const std::string& path) {
    if (!inp.hasTimes) return CFormat("致命：PASCAL ファイル %s に #TRANS ブロックがありません。", path.c_str());
    if (inp.times.empty()) return CFormat("致命：PASCAL ファイル %s の #TRANS に時刻がありません。", path.c_str());
    for (size_t j = 1; j < inp.times.size(); ++j) {
        // Times must strictly increase, so equal neighbours such as {0, 1, 1} are refused.
        if (!(inp.times[j] > inp.times[j - 1])) {
            return CFormat("致命：PASCAL ファイル %s の #TRANS の時刻が昇順ではありません。", path.c_str());
        }
    }
    return std::string();
}

void ApplyPascalVessel(const PascalInp& inp, PlantData& plant) {
    if (!inp.hasVessel) return;
    // The stored base radius is the inner radius plus the cladding, and the base thickness is the
    // wall without the cladding, both scaled by 1000. With an inner radius of 2.0, cladding of
    // 0.005 and a wall of 0.2, this gives a radius of 2005, a base thickness of 195 and a cladding
    // thickness of 5.
    plant.body_radius.Set(FormatG((inp.innerRadius + inp.cladThickness) * 1000.0));
    plant.base_thickness.Set(FormatG((inp.wallThickness - inp.cladThickness) * 1000.0));
    plant.clad_thickness.Set(FormatG(inp.cladThickness * 1000.0));
}

bool ApplyPascalTransient(const PascalInp& inp, EventList& events) {
    // Fails when there is no event. Otherwise every event but the first is removed from the end,
    // and the first event's tables are replaced only for blocks the file held.
    if (events.GetCount() < 1) return false;
    while (events.GetCount() > 1) events.RemoveEvent(events.GetCount() - 1);
    TransientEvent& event = *events.GetEvent(0);
    if (inp.hasTitle) event.event_name = MakeName(inp.title);
    if (inp.hasPressure) {
        event.time_pressure.ResetTable();
        for (const auto& row : inp.pressure) event.time_pressure.AddRow(row[0], row[1]);
    }
    if (inp.hasCoolant) {
        event.time_temperature.ResetTable();
        event.time_transfer.ResetTable();
        // Column 1 of a coolant row fills the temperature table and column 2 the transfer table,
        // both against the time in column 0.
        for (const auto& row : inp.coolant) {
            event.time_temperature.AddRow(row[0], row[1]);
            event.time_transfer.AddRow(row[0], row[2]);
        }
    }
    return true;
}

void ApplyPascalMaterials(const PascalInp& inp, MaterialSet& materials) {
    if (inp.hasThermal) {
        SetThermalTables(materials.base, inp.thermalBase);
        // The weld takes the base-metal tables, since the file has no weld tables of its own.
        SetThermalTables(materials.weld, inp.thermalBase);
        SetThermalTables(materials.clad, inp.thermalClad);
    }
    if (inp.hasMechanical) {
        SetMechanicalTables(materials.base, inp.mechanicalBase);
        SetMechanicalTables(materials.weld, inp.mechanicalBase);
        SetMechanicalTables(materials.clad, inp.mechanicalClad);
    }
}

int ValidatePascalMaterials(const MaterialSet& materials) {
    // Returns the first failing code, checking base, then cladding, then weld; the cladding and
    // weld results go through their own translators.
    if (int code = ValidateTables(materials.base)) return code;
    if (int code = TranslateCladCode(ValidateTables(materials.clad))) return code;
    return TranslateWeldCode(ValidateTables(materials.weld));
}

std::string ReadPascalMesh(const std::vector<std::string>& lines, const std::string& path,
                            double cladThickness, double baseThickness, PascalMesh& mesh) {
    mesh = PascalMesh();
    std::vector<double> x;
    // Starts at the second line, so the first line is never read as a node. A blank line ends the
    // list, and comment lines are skipped.
    for (size_t k = 1; k < lines.size(); ++k) {
        const std::string trimmed = TrimPascalLine(lines[k]);
        if (trimmed.empty()) break;
        if (IsPascalCommentText(trimmed)) continue;
        // Checked before appending, so the file is refused as soon as a node beyond
        // kPascalMaxNodes appears.
        if (static_cast<int>(x.size()) == kPascalMaxNodes) {
            return CFormat("致命：PASCAL ファイル %s の節点数が %d を超えています。", path.c_str(), kPascalMaxNodes);
        }
        const std::vector<std::string> fields = SplitOutsideFields(lines[k], ' ');
        double depth = 0.0;
        if (!OutsideNumber(fields.empty() ? std::string() : fields[0], depth) || !std::isfinite(depth)) {
            return CFormat("致命：PASCAL ファイル %s の %d 行目の数値が不正です。", path.c_str(), static_cast<int>(k + 1));
        }
        // Depths are scaled by 1000 and shifted by the cladding thickness, so values below 0.001
        // lie in the cladding and 0 is the interface.
        x.push_back(depth * 1000.0 - cladThickness);
    }
    const int a = static_cast<int>(x.size());
    int i = 0;
    for (double value : x) {
        if (value < 0.001) ++i;
    }
    // The interface is the last node inside the cladding: only when the cladding nodes come first does
    // node i - 1 lie there.
    bool inOrder = i >= 1;
    // Requiring at least one cladding node also stops an empty node list from reaching the
    // indexing below.
    for (int k = 0; inOrder && k < a; ++k) inOrder = (x[static_cast<size_t>(k)] < 0.001) == (k < i);
    if (!inOrder) {
        return CFormat("致命：PASCAL ファイル %s の節点が内表面から始まっていません。", path.c_str());
    }
    // Snaps the first node to the cladding surface, node i - 1 to the interface and the last node
    // to the base thickness. With cladding 5, x = {-5, -2.5, 0, 10, 19.99} gives i = 3, the last
    // value becomes the base thickness, and the mesh has 2 cladding and 2 base divisions.
    x[0] = -cladThickness;
    x[static_cast<size_t>(i - 1)] = 0.0;
    x[static_cast<size_t>(a - 1)] = baseThickness;
    for (size_t k = 1; k < x.size(); ++k) {
        if (!(x[k] > x[k - 1])) {
            return CFormat("致命：PASCAL ファイル %s の節点が板厚方向の順に並んでいません。", path.c_str());
        }
    }
    mesh.nodeX = std::move(x);
    mesh.cladDivision = i - 1;
    mesh.baseDivision = a - i;
    return std::string();
}

void ApplyPascalDivisions(const PascalMesh& mesh, PlantData& plant) {
    plant.clad_division.Set(CFormat("%d", mesh.cladDivision));
    plant.base_division.Set(CFormat("%d", mesh.baseDivision));
}

void SplitPascalTimeSteps(std::vector<double>& times, XYTable& timeTemperature) {
    // The first pass cuts gaps to about 20 time units each, so a gap of 100 gets 6 parts. The
    // second pass cuts the refined gaps by coolant temperature change: a change of 5 gives 11
    // parts. Both passes are capped at 20 parts per gap.
    SplitGaps(times, [](double a, double b) { return (b - a) / 20.0 + 1.0; });
    SplitGaps(times, [&timeTemperature](double a, double b) {
        const double change = timeTemperature.InterpolateTable(b, 0, 0) - timeTemperature.InterpolateTable(a, 0, 0);
        return 2.0 * std::fabs(change) + 1.0;
    });
}

}  // namespace vorlik
