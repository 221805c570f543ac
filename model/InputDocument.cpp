#include "model/InputDocument.h"

#include <filesystem>

#include "platform/Console.h"
#include "platform/Encoding.h"
#include "platform/FileIO.h"
#include "platform/UiServices.h"

namespace vorlik {

namespace {

ResultFileLoader g_resultFileLoader = nullptr;

bool IsPascalLevel(const std::string& mode) {
    return mode == "inp" || mode == "tmp" || mode == "str";
}

void PrintLoadingLine(const KeywordLine& line) {
    std::string text;
    if (line.key.rfind("load", 0) == 0) return;
    if (line.key.rfind("begin", 0) == 0) {
        const std::string section = line.key.size() > 6 ? line.key.substr(6) : std::string();
        text = line.value.empty() ? "Loading " + section + " data...\n"
                                  : "Loading " + section + " data(" + line.value + ")...\n";
    } else {
        text = "Loading " + line.key + " as " + line.value + "...\n";
    }
    WriteConsole(text);
}

std::string FullPath(const std::string& path) {
    std::error_code error;
    std::filesystem::path full = std::filesystem::absolute(path, error);
    if (error) return path;
    return full.lexically_normal().string();
}

}  // namespace

std::string NotCp932Message(const std::string& path) {
    return "入力データファイルを読み込めませんでした（文字コードが CP932 ではありません）：" + path;
}

void SetResultFileLoader(ResultFileLoader loader) {
    g_resultFileLoader = loader;
}

std::string MakeName(const std::string& text) {
    std::string name = text;
    // UTF-8 continuation and lead bytes are all 0x80 and above, so a byte test never hits inside a character.
    for (char& c : name) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (c == '<') {
            c = '[';
        } else if (c == ' ') {
            c = '_';
        } else if (c == '>') {
            c = ']';
        } else if (byte < 0x20 || byte == 0x7F) {
            c = '_';
        }
    }
    return name;
}

InputDocument::InputDocument() : ownSettings_(std::make_unique<RunSettings>()), settings_(ownSettings_.get()) {}

std::string InputDocument::FormatName(const std::string& format) const {
    return ApplyNameFormat(format, title);
}

void InputDocument::ResetDocument(int flag) {
    if (flag != 0) {
        for (int i = 0; i < events.GetCount(); ++i) events.GetEvent(i)->ClearEventResults();
        cracks.ClearCrackInstances();
        CurrentResults.reset();
        Ui().ClearAnalysisLogView();
        return;
    }
    title = "データタイトル未設定";
    settings_->ResetRunSettings();
    plant.SetDefaults();
    neutron.SetDefaults();
    events.Reset();
    materials.SetDefaults();
    residual.SetDefaults();
    cracks.SetDefaults();
    PascalBasePath.clear();
    PascalMode.clear();
    settings_->RtndtSettings.SetDefaults();
}

void InputDocument::CreateResults(int flag) {
    if (flag != 0) {
        if (!CurrentResults) CurrentResults = std::make_unique<AnalysisResults>();
        CurrentResults->ResultPath.clear();
    } else {
        CurrentResults.reset();
    }
}

bool InputDocument::LoadInputFile(const std::string& path, int merge) {
    DamagedFieldsRead.clear();
    std::string bytes;
    std::string error;
    if (!ReadWholeFile(path, bytes, &error, kMaxTextFileBytes)) {
        Ui().ReportFileError(path, error);
        return false;
    }
    std::string text;
    if (!Cp932ToUtf8(bytes, text)) {
        // A file saved in another encoding would load as garbled names and paths: load nothing.
        Ui().AppendChangeLogLine(NotCp932Message(path));
        return false;
    }

    if (merge == 0) {
        ResetDocument(1);
        ResetDocument(0);
        settings_->LhsNotUsed = 1;
    }

    OutsideFileFailures = 0;
    KeywordReader in = KeywordReader::FromText(text, path);
    std::string resultPath;
    KeywordLine line;
    while (in.Next(line)) {
        PrintLoadingLine(line);
        const std::string& key = line.key;
        const std::string& value = line.value;
        if (key == "data_title") SetName(value);
        if (key == "random_seed") in.Read(line, settings_->RandomSeed);
        if (key == "max_thread") in.Read(line, settings_->ThreadCount);
        if (key == "uselhs") settings_->LhsNotUsed = 0;
        if (key == "load_pascal_inp") PascalMode = "inp";
        if (key == "load_pascal_tmp") PascalMode = "tmp";
        if (key == "load_pascal_str") PascalMode = "str";
        if (key == "begin_plant") plant.ReadBlock(in);
        if (key == "begin_neutron" && neutron.ReadBlock(in) != 0) ++OutsideFileFailures;
        if (key == "begin_event") events.ReadBlock(in);
        if (key == "begin_material") {
            if (MaterialData* material = materials.GetMaterial(value)) {
                material->ReadBlock(in, material == &materials.base ? &materials.max_sample : nullptr);
            }
        }
        if (key == "begin_residual") residual.ReadBlock(in);
        if (key == "begin_rtndt") settings_->RtndtSettings.ReadBlock(in);
        if (key == "begin_crack" && cracks.ReadBlock(in, value) != 0) {
            ++OutsideFileFailures;
            const std::string message = "亀裂密度の外部ファイルの内容が不適切です。";
            // As every mirrored message box: the change-log line first, then the box.
            Ui().AppendChangeLogLine(message);
            Ui().ShowMessage(message);
        }
        if (key == "result_file" && merge == 0) {
            if (Ui().AskYesNo("指定のデータは結果ファイルを含みます。\r結果ファイルを読み込みますか？") ==
                kAnswerYes) {
                resultPath = value;
            }
        }
    }
    DamagedFieldsRead = in.DamagedFields();

    materials.SyncToughnessParameters();

    if (!resultPath.empty()) {
        Ui().AppendChangeLogLine("結果ファイルを読み込みます。");
        LoadResultFileOfCase(path, resultPath);
    }
    return true;
}

std::string InputDocument::SaveInputText(const std::string& resultPath) const {
    KeywordWriter out;
    WriteInput(out, resultPath);
    return out.Text();
}

std::vector<DamagedField> InputDocument::DamagedFields() const {
    KeywordWriter out;
    WriteInput(out, std::string());
    return out.DamagedFields();
}

void InputDocument::WriteInput(KeywordWriter& out, const std::string& resultPath) const {
    out.Write(PadKey("data_title", 22) + title + "\n");
    if (IsPascalLevel(PascalMode)) out.Write("load_pascal_" + PascalMode + "\n");
    out.WriteValue(settings_->RandomSeed, "random_seed           %d\n");
    out.WriteValue(settings_->ThreadCount, "max_thread            %d\n");
    if (settings_->LhsNotUsed == 0) out.Write("uselhs\n");
    plant.WriteBlock(out);
    neutron.WriteBlock(out);
    events.WriteBlock(out);
    materials.WriteBlock(out);
    settings_->RtndtSettings.WriteBlock(out);
    residual.WriteBlock(out);
    cracks.WriteBlock(out, plant.plant_type);
    if (!resultPath.empty()) out.Write(PadKey("result_file", 22) + resultPath + "\n");
}

bool InputDocument::SaveInputFile(const std::string& path) {
    const std::string resultPath = CurrentResults ? FullPath(path) + ".out" : std::string();
    std::string bytes;
    Utf8ToCp932(SaveInputText(resultPath), bytes);
    std::string error;
    if (!WriteFileAtomically(path, ToCrLf(bytes), &error)) {
        Ui().ReportFileError(path, error);
        return false;
    }
    if (CurrentResults) CurrentResults->ResultPath = resultPath;
    return true;
}

bool InputDocument::LoadResultFileOfCase(const std::string& inputPath, const std::string& resultPath) {
    if (resultPath.empty()) return false;
    CreateResults(1);
    Ui().ClearAnalysisLogView();
    std::string path = resultPath;
    for (;;) {
        if (g_resultFileLoader != nullptr && g_resultFileLoader(*this, path, inputPath)) return true;
        FileDialogRequest request;
        request.open = true;
        request.filter = "結果データファイル(*.out)|*.out|全て(*.*)|*.*||";
        request.defaultExtension = "out";
        request.initialFolder = settings_->WorkingDirectory + "/DATA";
        if (!Ui().ChooseFile(request, path)) {
            ResetDocument(1);
            return false;
        }
    }
}

}  // namespace vorlik
