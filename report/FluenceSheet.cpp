#include <cstdint>

#include "core/VorlikApp.h"
#include "model/files/FluenceMap.h"
#include "model/files/OutsideText.h"
#include "platform/FileIO.h"
#include "platform/NumberText.h"
#include "platform/UiServices.h"
#include "report/InputSheets.h"

namespace vorlik {

const char kFluenceFileMissingText[] = "上記のファイルが見つかりません。";
const char kFluenceMapBadText[] = "照射量分布マップデータの内容が不適切です。";

namespace {

const char kTitle[] = "中性子照射量";
// The widest map a sheet can show: the map columns, the height column and the unit column.
constexpr std::int64_t kMaxMapColumns = 16384 - 2;

RichText FluenceUnit(const std::string& head) {
    return RichText(head).Superscript("19").Append("n/cm").Superscript("2").Append(")");
}

void NoMapBlock(ReportContext& report, SheetPart& sheet) {
    const NeutronData& neutron = report.Document.neutron;
    const double efpy = neutron.plant_efpy.Get(-1.0);
    sheet.WriteCell(HeaderYellow, "EFPY", 1);
    sheet.WriteCell(BoxedRight, CFormat("%.1f 年", efpy), 1);
    neutron.neutron_irradiation.WriteCells(sheet, 1);
    sheet.NextRow();
    sheet.WriteCell(HeaderYellow, "運転年数", 1);
    sheet.WriteCell(BoxedRight, CFormat("%.1f 年", efpy / 0.8), 1);
    neutron.neutron_irradiation.WriteCells(sheet, 2);
    sheet.NextRow();
    sheet.NextRow();
    sheet.WriteEmpty(Plain);
    sheet.WriteCell(Plain, "図　中性子照射量分布", 1);
    if (CaptionSpansTwoRows(neutron.neutron_irradiation)) sheet.MergeCells("C1:C2");
    AddDistributionPicture(report, 0, 4, 300, neutron.neutron_irradiation);
}

void Heading(SheetPart& sheet, const std::string& path, const char* program) {
    sheet.WriteCell(Plain, "ファイル名", 1);
    sheet.WriteCell(Plain, path, 1);
    sheet.NextRow();
    sheet.WriteCell(Plain, "作成コード", 1);
    sheet.WriteCell(Plain, program, 1);
    sheet.NextRow();
}

// Reads the map as the map reader does; false after telling the user why the file cannot be read.
bool ReadMap(ReportContext& report, const std::string& path, std::vector<std::string>& lines) {
    if (ReadOutsideTextLines(path, lines)) return true;
    const std::string& folder = report.App.WorkingDirectory;
    const std::string resolved = ResolveStoredPath(path, folder.empty() ? CurrentDirectory() : folder);
    std::string bytes, cause;
    ReadWholeFile(resolved, bytes, &cause);
    Ui().ReportFileError(resolved, cause);
    return false;
}

void FavorBlock(ReportContext& report, SheetPart& sheet, const std::string& path) {
    sheet.SetColumnWidth(1, 1, 10);
    sheet.SetColumnWidth(4, 4, 12);
    std::vector<std::string> lines;
    const bool open = ReadMap(report, path, lines);
    Heading(sheet, path, "FAVOR");
    if (!open) {
        sheet.WriteCell(Plain, kFluenceFileMissingText, 1);
    } else {
        for (const char* text : {"親番号", "子番号#1", "子番号#2"}) sheet.WriteCell(HeaderGreen, text, 1);
        sheet.WriteText(HeaderGreen, FluenceUnit("照射量 (10"));
        sheet.WriteText(HeaderGreen, RichText("面積 (in").Superscript("2").Append(")"));
        sheet.WriteCell(HeaderGreen, "溶接方向", 1);
        sheet.WriteEmpty(Plain);
        sheet.WriteCell(HeaderYellow, "母材部", 1);
        sheet.NextRow();
        for (int column = 0; column < 6; ++column) sheet.WriteEmpty(HeaderGreen);
        sheet.WriteEmpty(Plain);
        sheet.WriteCell(HeaderCyan, "溶接部", 1);
        for (const std::string& line : lines) {
            const std::vector<std::string> fields = SplitOutsideFields(line, ' ');
            if (IsFavorNonRegionLine(fields) || fields.size() < 18) continue;
            const std::string& material = fields[17];
            const int style = material == "0" ? HeaderYellow : HeaderCyan;
            sheet.NextRow();
            for (size_t field : {0, 1, 2, 4, 16}) sheet.WriteCell(style, fields[field], 0);
            sheet.WriteCell(style, material == "0" ? "---" : material == "1" ? "軸方向" : "周方向", 1);
        }
    }
    for (const char* range : {"A3:A4", "B3:B4", "C3:C4", "D3:D4", "E3:E4", "F3:F4"}) sheet.MergeCells(range);
}

void PascalBlock(ReportContext& report, SheetPart& sheet, const std::string& path) {
    std::vector<std::string> lines;
    if (!ReadMap(report, path, lines)) {
        sheet.SetColumnWidth(1, 1, 10);
        Heading(sheet, path, "PASCAL");
        sheet.WriteCell(Plain, kFluenceFileMissingText, 1);
        return;
    }
    const auto line = [&lines](std::int64_t index) -> const std::string* {
        return index >= 0 && index < static_cast<std::int64_t>(lines.size()) ? &lines[static_cast<size_t>(index)]
                                                                            : nullptr;
    };
    int columns = 0, rows = 0;
    std::vector<std::string> widths;
    bool usable = line(0) && line(1);
    if (usable) {
        const std::vector<std::string> first = SplitLabelledFields(*line(0), ',');
        const std::vector<std::string> second = SplitLabelledFields(*line(1), ',');
        usable = !first.empty() && !second.empty() && OutsideWholeInt(first[0], columns) &&
                 OutsideWholeInt(second[0], rows) && columns > 0 && rows > 0 && columns <= kMaxMapColumns;
    }
    // The counts size nothing: a map wider than its width line is refused, rows end where the file does.
    if (usable && line(3)) widths = SplitLabelledFields(*line(3), ',');
    if (!usable || widths.size() < static_cast<size_t>(columns)) {
        sheet.SetColumnWidth(1, 1, 10);
        Heading(sheet, path, "PASCAL");
        sheet.WriteCell(Plain, kFluenceMapBadText, 1);
        return;
    }
    const std::string lastMap = ColumnName(columns + 1), unit = ColumnName(columns + 2);
    sheet.SetColumnWidth(1, 1, 10);
    sheet.SetColumnWidth(columns + 2, columns + 2, 12);
    Heading(sheet, path, "PASCAL");
    sheet.WriteCell(HeaderGreen, "軸方向寸法 (mm)", 1);
    sheet.WriteCell(LabelGreen, "周方向寸法 (mm)", 1);
    for (int column = 1; column < columns; ++column) sheet.WriteEmpty(HeaderGreen);
    sheet.WriteCell(HeaderYellow, "母材部", 1);
    sheet.NextRow();
    sheet.WriteEmpty(HeaderGreen);
    for (int column = 0; column < columns; ++column) sheet.WriteCell(HeaderGreen, widths[static_cast<size_t>(column)], 0);
    sheet.WriteCell(HeaderCyan, "溶接部", 1);

    const std::int64_t sizeAt = 4, maximumAt = sizeAt + rows + 2, fluenceAt = maximumAt + 1;
    const std::string* maximumLine = line(maximumAt);
    std::vector<std::string> maximumFields;
    if (maximumLine) maximumFields = SplitLabelledFields(*maximumLine, ',');
    const bool hasMaximum = !maximumFields.empty();
    const double maximum = hasMaximum ? OutsideReal(maximumFields[0]) : 0.0;
    int written = 0;
    for (std::int64_t j = 0; hasMaximum && j < rows; ++j) {
        const std::string* sizeLine = line(sizeAt + j);
        const std::string* fluenceLine = line(fluenceAt + j);
        if (!sizeLine || !fluenceLine) break;
        const std::vector<std::string> sizes = SplitOutsideFields(*sizeLine, ',');
        const std::vector<std::string> fluences = SplitLabelledFields(*fluenceLine, ',');
        if (sizes.size() < static_cast<size_t>(columns) + 1 || fluences.size() < static_cast<size_t>(columns))
            break;
        sheet.NextRow();
        sheet.WriteCell(HeaderGreen, sizes[0], 0);
        for (int column = 0; column < columns; ++column) {
            const size_t l = static_cast<size_t>(column);
            const int style = sizes[l + 1] == "3" ? HeaderYellow : HeaderCyan;
            sheet.WriteCell(style, CFormat("%.3f", OutsideReal(fluences[l]) * maximum), 0);
        }
        if (written == 0) sheet.WriteText(HeaderGreen, FluenceUnit("照射量 (10"));
        else sheet.WriteEmpty(HeaderGreen);
        ++written;
    }
    if (hasMaximum) {
        sheet.NextRow();
        sheet.WriteText(Plain,
                        RichText(CFormat("最大照射量：%g×10", maximum)).Superscript("19").Append("n/cm").Superscript("2"));
    }
    sheet.MergeCells("A3:A4");
    sheet.MergeCells("B3:" + lastMap + "3");
    if (written > 1) sheet.MergeCells(CFormat("%s5:%s%d", unit.c_str(), unit.c_str(), written + 4));
}

}  // namespace

void WriteFluenceSheet(ReportContext& report, int) {
    report.Announce(kTitle);
    SheetPart& sheet = report.Writer.AddSheet(kTitle, 0);
    const std::string& path = report.Document.neutron.Map.Path;
    // The file is opened as the map reader opens it, relative to the start folder; B1 shows the path as
    // the case stores it.
    if (path.empty()) {
        NoMapBlock(report, sheet);
    } else {
        switch (FluenceMapFormatOf(path)) {
            case FluenceMapFormat::Favor:
                FavorBlock(report, sheet, path);
                break;
            case FluenceMapFormat::Pascal:
                PascalBlock(report, sheet, path);
                break;
            case FluenceMapFormat::Unknown:
                Heading(sheet, path, "");
                sheet.WriteCell(Plain, kFluenceMapBadText, 1);
                break;
        }
    }
    report.Writer.CloseSheet();
}

}  // namespace vorlik
