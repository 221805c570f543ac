#pragma once
// The input of the current analysis case: title, sections, outside-program mode and the results pointer.
// The one instance is theApp.InputDocument; the run settings the case file carries beside it (seed,
// thread count, sampling mode, RTndt settings) belong to the application object, which lends them to
// the document (UseRunSettings); a document of its own (a test, a re-read) keeps a set of its own.
#include <memory>
#include <string>
#include <vector>

#include "model/AnalysisResults.h"
#include "model/CrackSet.h"
#include "model/MaterialData.h"
#include "model/NeutronData.h"
#include "model/PlantData.h"
#include "model/ResidualStressData.h"
#include "model/RunSettings.h"
#include "model/TransientEvent.h"

namespace vorlik {

class InputDocument;

// Loads a result file into document.CurrentResults; true on success. The result-file module installs
// it; until then every load fails.
using ResultFileLoader = bool (*)(InputDocument& document, const std::string& resultPath,
                                  const std::string& inputPath);
void SetResultFileLoader(ResultFileLoader loader);

// A name as the case stores it: "<" -> "[", blank -> "_", ">" -> "]", and line breaks and other control
// characters -> "_" so that a name always stays on its one line of the case file.
std::string MakeName(const std::string& text);
// The change-log line of a case file whose bytes are not code page 932.
std::string NotCp932Message(const std::string& path);
// A printf-style format with one "%s" applied to a name ("%%" gives "%").
std::string ApplyNameFormat(const std::string& format, const std::string& name);

class InputDocument {
public:
    InputDocument();

    std::string title;
    PlantData plant;
    NeutronData neutron;
    EventList events;
    MaterialSet materials;
    ResidualStressData residual;
    CrackSet cracks;
    std::string PascalMode;      // "inp", "tmp", "str" or empty
    std::string PascalBasePath;  // set during a run, never written to the case file
    std::unique_ptr<AnalysisResults> CurrentResults;
    // Outside files (fluence map, VFLAW tables) named by the last file loaded that could not be read; each
    // has been reported and the load went on without it.
    int OutsideFileFailures = 0;
    // Fields of the last file loaded that hold something other than whole numbers where numbers belong, in
    // file order; each is kept as read, so the case is refused until it is corrected (DamagedFields).
    std::vector<DamagedField> DamagedFieldsRead;

    // Non-zero: drop the results (event results, crack records, CurrentResults). Zero: reset every input
    // section and the run settings to their defaults.
    void ResetDocument(int flag);
    // Non-zero: make sure CurrentResults exists and empty its path. Zero: delete it.
    void CreateResults(int flag);
    void SetName(const std::string& text) { title = MakeName(text); }
    std::string FormatName(const std::string& format) const;

    // Reads a case: merge 0 replaces the case, 1 merges the file into it. False when the file cannot be
    // read, is no regular file or is larger than kMaxTextFileBytes (reported through Ui(); the case is then
    // unchanged) or its bytes are not code page 932 (a change-log line; nothing is loaded).
    bool LoadInputFile(const std::string& path, int merge);
    // Writes the case; false when it cannot be written (reported; an older file at path stays whole).
    bool SaveInputFile(const std::string& path);
    // Loads the result file an input file names, asking for another file while loading fails; false when
    // no result was loaded.
    bool LoadResultFileOfCase(const std::string& inputPath, const std::string& resultPath);

    // The case as the writer puts it in a file: UTF-8 lines ending with "\n".
    std::string SaveInputText(const std::string& resultPath) const;
    // The fields kept as a file held them that the case still holds (those a save writes back), in file order.
    std::vector<DamagedField> DamagedFields() const;

    // The run settings the case file carries; settings must outlive the document.
    void UseRunSettings(RunSettings& settings) { settings_ = &settings; }
    RunSettings& Settings() { return *settings_; }
    const RunSettings& Settings() const { return *settings_; }

private:
    void WriteInput(KeywordWriter& out, const std::string& resultPath) const;

    std::unique_ptr<RunSettings> ownSettings_;
    RunSettings* settings_ = nullptr;
};

}  // namespace vorlik
