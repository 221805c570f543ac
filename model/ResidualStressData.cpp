#include "model/ResidualStressData.h"

namespace vorlik {

namespace {

void WriteTable(KeywordWriter& out, const XYTable& table, const char* key, const char* comment) {
    if (table.Count == 0) {
        out.Write(comment);
        return;
    }
    const std::string head = PadKey(key, 20);
    for (int i = 0; i < table.Count; ++i) {
        out.WriteRow(table, i, "  " + head + "%g %g\n", "  " + head + "%g\n");
    }
}

int CompleteRows(const XYTable& table) {
    int n = 0;
    for (int i = 0; i < table.Count; ++i) {
        if (table.XValues[i].IsDefined() && table.YValues[i].IsDefined()) ++n;
    }
    return n;
}

// No run starts with a number that is not finite, not even in a row the interpolation would skip.
bool HasNonFiniteValue(const XYTable& table) {
    for (int i = 0; i < table.Count; ++i) {
        for (const RandomVariable* cell : {&table.XValues[i], &table.YValues[i]}) {
            if (cell->IsDefined() && !cell->NumbersFinite()) return true;
        }
    }
    return false;
}

bool TableUnusable(const XYTable& table) { return CompleteRows(table) == 1 || HasNonFiniteValue(table); }

}  // namespace

void ResidualStressData::SetDefaults() {
    base_girth.ResetTable();
    base_axial.ResetTable();
    weld_girth.ResetTable();
    weld_axial.ResetTable();
    for (XYTable& table : NodeTables) table.ResetTable();
    no_residual_stress = 0;
}

void ResidualStressData::ReadBlock(KeywordReader& in) {
    KeywordLine line;
    while (in.Next(line)) {
        const std::string& key = line.key;
        if (key == "base_girth") in.ReadRow(line, base_girth);
        if (key == "base_axial") in.ReadRow(line, base_axial);
        if (key == "weld_girth") in.ReadRow(line, weld_girth);
        if (key == "weld_axial") in.ReadRow(line, weld_axial);
        if (key == "no_residual_stress") no_residual_stress = 1;
        if (key == "residual_stress") no_residual_stress = line.value == "off" ? 1 : 0;
        if (key == "end_residual") return;
    }
}

void ResidualStressData::WriteBlock(KeywordWriter& out) const {
    out.Write("begin_residual\n");
    WriteTable(out, base_girth, "base_girth", "  母材部周方向応力は考慮せず\n");
    WriteTable(out, base_axial, "base_axial", "  母材部軸方向応力は考慮せず\n");
    WriteTable(out, weld_girth, "weld_girth", "  溶接部周方向応力は考慮せず\n");
    WriteTable(out, weld_axial, "weld_axial", "  溶接部軸方向応力は考慮せず\n");
    out.Write(no_residual_stress == 1 ? "  residual_stress     off\n" : "  residual_stress     on\n");
    out.Write("end_residual\n");
}

int ResidualStressData::Validate() const {
    if (no_residual_stress == 1) return 0;
    if (TableUnusable(base_girth)) return 2400;
    if (TableUnusable(base_axial)) return 2401;
    if (TableUnusable(weld_girth)) return 2402;
    if (TableUnusable(weld_axial)) return 2403;
    return 0;
}

void ResidualStressData::StoreNodeStresses(const std::vector<double>& positions,
                                           const std::array<std::vector<double>, 4>& components) {
    // Rows of an earlier run (another wall mesh) would shift the rows the result file stores by index.
    for (XYTable& table : NodeTables) table.ResetTable();
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const double x = positions[i];
        for (int k = 0; k < 4; ++k) {
            if (i >= components[k].size()) continue;
            XYTable& table = NodeTables[k];
            const int row = table.FindRow(x, 1);
            if (row < 0 || row >= table.Count) continue;
            RandomVariable& cellX = table.XValues[row];
            RandomVariable& cellY = table.YValues[row];
            cellX.Type = RandomVariableType::Real;
            cellX.Value = x;
            cellX.Flags |= RandomVariableFlags::Defined;
            cellY.Type = RandomVariableType::Real;
            cellY.Value = components[k][i];
            cellY.Flags |= RandomVariableFlags::Defined;
        }
    }
}

}  // namespace vorlik
