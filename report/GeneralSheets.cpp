#include "report/GeneralSheets.h"

#include <QFont>
#include <QImage>
#include <QPainter>

#include "analysis/AnalysisLog.h"
#include "analysis/RunContext.h"
#include "core/VorlikApp.h"
#include "platform/Encoding.h"
#include "platform/FileIO.h"
#include "platform/NumberText.h"
#include "platform/UiServices.h"

namespace vorlik {

const char kLogNotFoundText[] = "解析ログファイルが見つかりませんでした。";
const char kLogOpenFailedMessage[] = "解析ログファイルのオープンに失敗しました。";
const char kLogOverflowText[] = "***** Line Count Over Flow due to EXCEL Limitation *****";

namespace {

const char kGeneralTitle[] = "一般情報";
const char kLogTitle[] = "解析ログ";
const char kNoResidualStressNote[] = "備考：本解析では溶接残留応力を考慮していません。";

constexpr int kBannerWidth = 777;
constexpr int kBannerHeight = 52;
constexpr int kBannerShownHeight = 50;
// Rows 1 and 2 hold the banner: 40 points are 53 pixels, the 50 of the banner below its 1-pixel offset and a
// little more, so that it never hangs over row 3 (the log's first line, or the note that it was not found).
constexpr double kBannerRowHeight = 20.0;

void PlainText(SheetPart& sheet, const std::string& text) { sheet.WriteCell(Plain, text, 1); }

}  // namespace

QImage TitleBanner() {
    // Sixteen colours at most, drawn without smoothing like the program's other figures.
    QImage image(kBannerWidth, kBannerHeight, QImage::Format_RGB32);
    const QColor navy(0, 0, 128), white(255, 255, 255), teal(0, 128, 128), silver(192, 192, 192);
    image.fill(navy);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.fillRect(0, kBannerHeight - 6, kBannerWidth, 6, teal);
    painter.fillRect(0, 0, 10, kBannerHeight, teal);
    QFont name("IPAGothic");
    name.setPixelSize(30);
    name.setBold(true);
    name.setStyleStrategy(QFont::NoAntialias);
    painter.setFont(name);
    painter.setPen(white);
    painter.drawText(QRect(24, 0, 200, kBannerHeight - 6), Qt::AlignLeft | Qt::AlignVCenter, "VORLIK");
    QFont caption("IPAGothic");
    caption.setPixelSize(16);
    caption.setStyleStrategy(QFont::NoAntialias);
    painter.setFont(caption);
    painter.setPen(silver);
    painter.drawText(QRect(190, 0, kBannerWidth - 200, kBannerHeight - 6), Qt::AlignLeft | Qt::AlignVCenter,
                     QString::fromUtf8("原子炉圧力容器 確率論的破壊力学解析　報告書"));
    painter.end();
    return image;
}

void WriteGeneralSheet(ReportContext& report, int) {
    std::string logPath, cause;
    const std::vector<std::string>* log = report.AnalysisLogLines(logPath, cause);
    const bool logOpen = log != nullptr;
    static const std::vector<std::string> kNoLines;
    const std::vector<std::string>& lines = log ? *log : kNoLines;
    if (!logOpen) {
        Ui().ReportFileError(logPath, cause);
        ReportMessage(kLogOpenFailedMessage);
    }
    // The seed is a 32-bit unsigned number: as "%d" it would turn negative above 2^31.
    const std::string seed = CFormat("%llu", static_cast<unsigned long long>(SeedUsed));
    const std::string threads = CFormat("%d", report.App.GetThreadCount());

    report.Announce(kGeneralTitle);
    SheetPart& sheet = report.Writer.AddSheet(kGeneralTitle, 0);
    sheet.SetColumnWidth(1, 1, 24);
    const auto line = [&](size_t i) { return i < lines.size() ? lines[i] : std::string(); };

    // Rows 1 and 2 stay free for the banner.
    sheet.SetRowHeight(kBannerRowHeight);
    sheet.NextRow();
    sheet.SetRowHeight(kBannerRowHeight);
    sheet.NextRow();
    PlainText(sheet, logOpen ? line(0) : std::string(kLogNotFoundText));
    sheet.NextRow();
    sheet.NextRow();
    PlainText(sheet, "データ名");
    PlainText(sheet, report.Document.title);
    sheet.NextRow();
    sheet.WriteCell(Boxed, "選択された乱数シード値", 1);
    sheet.WriteCell(Boxed, seed, 0);
    sheet.NextRow();
    sheet.WriteCell(Boxed, "並列計算の最大スレッド数", 1);
    sheet.WriteCell(Boxed, threads, 0);
    sheet.NextRow();
    sheet.NextRow();
    if (logOpen) PlainText(sheet, line(1));
    sheet.NextRow();
    // The last two lines after line 2: the last in row 10, the one before it in row 11.
    const size_t count = lines.size();
    PlainText(sheet, count >= 3 ? lines[count - 1] : std::string());
    sheet.NextRow();
    PlainText(sheet, count >= 4 ? lines[count - 2] : std::string());
    if (report.Document.residual.no_residual_stress == 1) {
        sheet.NextRow();
        PlainText(sheet, kNoResidualStressNote);
    }
    report.AddImage(0, 0, kBannerWidth, kBannerShownHeight, TitleBanner());
    report.Writer.CloseSheet();
}

void WriteLogRows(SheetPart& sheet, const std::vector<std::string>& lines, int cap) {
    bool inSection = false;
    int written = 0;
    for (const std::string& line : lines) {
        if (line.find("PFM 5320") != std::string::npos) inSection = true;
        if (line.find("******") != std::string::npos) inSection = false;
        if (written > cap) {
            PlainText(sheet, kLogOverflowText);
            break;
        }
        if (inSection && line.find("Crack ID") == std::string::npos && line.find("->") == std::string::npos)
            continue;
        ++written;
        PlainText(sheet, line);
        sheet.NextRow();
    }
    PlainText(sheet, "End of LOG");
}

void WriteLogSheet(ReportContext& report, int) {
    std::string logPath, cause;
    const std::vector<std::string>* lines = report.AnalysisLogLines(logPath, cause);
    if (!lines) {
        Ui().ReportFileError(logPath, cause);
        return;
    }
    report.Announce(kLogTitle);
    SheetPart& sheet = report.Writer.AddSheet(kLogTitle, 0);
    WriteLogRows(sheet, *lines, kLogSheetLineCap);
    report.Writer.CloseSheet();
}

}  // namespace vorlik
