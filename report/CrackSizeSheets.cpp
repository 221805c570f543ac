#include "report/CrackSizeSheets.h"

#include <QImage>

#include <vector>

#include "core/VorlikApp.h"
#include "model/files/OutsideText.h"
#include "figures/DistributionPreview.h"
#include "platform/NumberText.h"
#include "platform/UiServices.h"

namespace vorlik {

const char kVflawMissingText[] = "上記の VFLAW ファイルが見つかりません。";

namespace {

struct Kind {
    const char* Token;
    const char* Caption;
    bool Surface;
    bool BwrOnly;
};

const Kind kKinds[] = {
    {"clad", "クラッド内表面亀裂", true, false},      {"base", "母材部内部亀裂", false, false},
    {"weld", "溶接部内部亀裂", false, false},          {"base_surf", "母材部外表面亀裂", true, true},
    {"weld_surf", "溶接部外表面亀裂", true, true},     {"base_embe", "母材部外側内部亀裂", false, true},
    {"weld_embe", "溶接部外側内部亀裂", false, true},
};

constexpr int kPictureWidth = 350;
constexpr int kPictureHeight = 300;
const char* const kSurfaceRatios[] = {"2", "6", "10", "100"};
const char* const kEmbeddedRatios[] = {"1.125", "1.375", "1.75", "2.5", "3.5", "4.5", "5.5", "7", "9", "12.5", "20"};

void Text(SheetPart& sheet, int style, const std::string& text) { sheet.WriteCell(style, text, 1); }

bool IsDistributed(const RandomVariable& v) {
    switch (v.Type) {
        case RandomVariableType::Uniform:
        case RandomVariableType::Normal:
        case RandomVariableType::Lognormal:
        case RandomVariableType::Weibull:
        case RandomVariableType::Table:
            return true;
        default:
            return false;
    }
}
bool IsFixed(const RandomVariable& v) { return v.Type == RandomVariableType::Fixed; }

void Refer(SheetPart& sheet) {
    Text(sheet, Boxed, "VFLAWファイル参照");
    sheet.WriteEmpty(Boxed);
}
void BlankPair(SheetPart& sheet) {
    sheet.WriteEmpty(Boxed);
    sheet.WriteEmpty(Boxed);
}

// Two rows: a label with the variable's caption cells, an empty label with its value cells; or the refer
// and blank pair when the VFLAW file stands for the variable.
void VariableRows(SheetPart& sheet, const char* label, const RandomVariable& v, bool refer) {
    sheet.NextRow();
    Text(sheet, HeaderYellow, label);
    if (refer) Refer(sheet);
    else v.WriteCells(sheet, 1);
    sheet.NextRow();
    sheet.WriteEmpty(HeaderYellow);
    if (refer) BlankPair(sheet);
    else v.WriteCells(sheet, 2);
}

QImage Preview(const RandomVariable& v, bool latinHypercube) {
    return RenderDistributionPreview(v.ToString("%s %g %g"), v.GetMaxLimitString("%g"), v.GetMinLimitString("%g"),
                                     kPictureHeight, "", latinHypercube);
}

// Rows 11 onward: the file name and the table as the VFLAW reader reads the file (path decoded,
// separators and start folder as for every outside file).
void WriteVflawBlock(SheetPart& sheet, const std::string& path, bool surface) {
    std::vector<std::string> lines;
    const bool read = ReadOutsideTextLines(path, lines);
    if (!read) Ui().ReportFileError(path, "cannot be opened");
    sheet.NextRow();
    Text(sheet, Plain, "ファイル名");
    Text(sheet, Plain, path);
    if (!surface) {
        for (int i = 0; i < 12; ++i) sheet.WriteEmpty(Plain);
        Text(sheet, Plain, "図　亀裂位置分布");
    }
    sheet.NextRow();
    if (!read) {
        Text(sheet, Plain, kVflawMissingText);
        return;
    }
    const int ratioCount = surface ? 4 : 11;
    Text(sheet, HeaderGreen, "亀裂深さ比（%）");
    sheet.WriteText(HeaderGreen, RichText("亀裂密度（個/ft").Superscript(surface ? "2" : "3").Append("）"));
    Text(sheet, HeaderGreen, "各アスペクト比の亀裂頻度（%）");
    for (int i = 1; i < ratioCount; ++i) sheet.WriteEmpty(HeaderGreen);
    sheet.NextRow();
    sheet.WriteEmpty(HeaderGreen);
    sheet.WriteEmpty(HeaderGreen);
    for (int i = 0; i < ratioCount; ++i) sheet.WriteCell(HeaderGreen, surface ? kSurfaceRatios[i] : kEmbeddedRatios[i], 0);
    int block = 0;
    const size_t maxFields = static_cast<size_t>(ratioCount + 2);
    for (const std::string& line : lines) {
        const std::vector<std::string> fields = SplitOutsideFields(line, ',');
        if (!fields.empty() && fields.front() == "1") ++block;
        sheet.NextRow();
        const int style = block % 2 == 0 ? HeaderYellow : HeaderCyan;
        // A field that is no number (a header line) becomes a text cell: the writer guards number cells.
        for (size_t i = 0; i < fields.size() && i < maxFields; ++i) sheet.WriteCell(style, fields[i], 0);
    }
}

void WriteCrackSizeSheet(ReportContext& report, const CrackData& data, const Kind& kind) {
    const std::string path = data.vflaw.Path;
    const bool vflaw = !path.empty();
    const bool latinHypercube = report.App.LhsNotUsed == 0;
    report.Announce(std::string(kind.Caption) + "亀裂寸法");
    SheetPart& sheet = report.Writer.AddSheet(std::string("亀裂寸法（") + kind.Caption + "）", 0);
    sheet.SetColumnWidth(1, 3, 10);

    Text(sheet, Plain, "亀裂種類");
    Text(sheet, Plain, kind.Caption);
    const bool depthRefers = vflaw && !IsFixed(data.crack_depth);
    const bool ratioRefers = vflaw && !IsFixed(data.aspect_ratio);
    VariableRows(sheet, "亀裂深さ（mm）", data.crack_depth, depthRefers);
    VariableRows(sheet, "アスペクト比", data.aspect_ratio, ratioRefers);
    VariableRows(sheet, "亀裂密度", data.crack_density, vflaw);
    if (kind.Surface) {
        sheet.NextRow();
        sheet.NextRow();
    } else {
        VariableRows(sheet, "亀裂位置（mm）", data.crack_position, false);
    }
    sheet.NextRow();  // row 10
    if (vflaw) {
        WriteVflawBlock(sheet, path, kind.Surface);
    } else {
        sheet.NextRow();
        const char* const captions[] = {"図　亀裂深さ分布", "図　アスペクト比分布", "図　亀裂密度分布", "図　亀裂位置分布"};
        for (int i = 0; i < (kind.Surface ? 3 : 4); ++i) {
            for (int k = 0; k < 4; ++k) sheet.WriteEmpty(Plain);
            Text(sheet, Plain, captions[i]);
        }
    }

    const auto mergeVariable = [&](const char* label, const char* own, const char* refer, const RandomVariable& v,
                                   bool refers) {
        sheet.MergeCells(label);
        if (refers) sheet.MergeCells(refer);
        else if (IsDistributed(v)) sheet.MergeCells(own);
    };
    mergeVariable("A2:A3", "B2:B3", "B2:C3", data.crack_depth, depthRefers);
    mergeVariable("A4:A5", "B4:B5", "B4:C5", data.aspect_ratio, ratioRefers);
    mergeVariable("A6:A7", "B6:B7", "B6:C7", data.crack_density, vflaw);
    if (!kind.Surface) mergeVariable("A8:A9", "B8:B9", "", data.crack_position, false);
    sheet.MergeCells("A12:A13");
    sheet.MergeCells("B12:B13");
    sheet.MergeCells(kind.Surface ? "C12:F12" : "C12:M12");

    if (!vflaw) {
        const RandomVariable* const variables[] = {&data.crack_depth, &data.aspect_ratio, &data.crack_density,
                                                   &data.crack_position};
        for (int i = 0; i < (kind.Surface ? 3 : 4); ++i)
            report.AddImage(3 + 5 * i, 11, kPictureWidth, kPictureHeight, Preview(*variables[i], latinHypercube));
    } else if (!kind.Surface) {
        report.AddImage(13, 11, kPictureWidth, kPictureHeight, Preview(data.crack_position, latinHypercube));
    }
    report.Writer.CloseSheet();
}

}  // namespace

void WriteCrackSizeSheets(ReportContext& report, int) {
    const bool bwr = report.Document.plant.IsBwr();
    for (const Kind& kind : kKinds) {
        if (kind.BwrOnly && !bwr) continue;
        const CrackData* data = report.Document.cracks.GetCrackData(kind.Token);
        if (data) WriteCrackSizeSheet(report, *data, kind);
    }
}

}  // namespace vorlik
