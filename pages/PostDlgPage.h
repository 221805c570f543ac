#pragma once
// The results page: which event, wall node, time step, crack and EFPY the report shows, the chosen crack's
// kind and material sample, and the report command. Its controls are enabled only while results exist and
// no analysis runs.
#include <string>

#include "pages/TemplateDlgPage.h"
#include "report/ReportSelections.h"

namespace vorlik {

class CPostDlgPage : public CTemplateDlgPage {
    Q_OBJECT

public:
    static constexpr int kDialogId = 120;
    // Control ids.
    static constexpr int kReportButton = 2100;
    static constexpr int kEventCombo = 2101;
    static constexpr int kPositionCombo = 2102;
    static constexpr int kTimeCombo = 2103;
    static constexpr int kEfpyEdit = 1800;
    static constexpr int kCrackEdit = 2104;
    static constexpr int kCrackCountLabel = 1021;
    static constexpr int kCrackKindLabel = 1022;
    static constexpr int kSampleLabel = 1025;

    explicit CPostDlgPage(PageHost* host = nullptr, QWidget* parent = nullptr);

    // The page's choices; the report reads them (and keeps its scratch tables here).
    ReportSelections Selections;

    // The choices back to event 0, time 0, node 0, crack 1, EFPY 48; the lists emptied; a refresh.
    void OnInitDialog();
    // Refreshes; while the report is possible the crack number and the EFPY are then kept in range,
    // shown again whenever a correction was needed.
    void UpdateControls(int revert) override;

    // A pick in one of the three lists (the toolkit calls them on a user's choice only).
    void OnCbnSelchangeEvent();
    void OnCbnSelchangePosition();
    void OnCbnSelchangeTime();
    // Takes what is typed in the boxes (no report while a text is refused), asks where to save the workbook
    // and writes it.
    void OnBnClickedReport();

    // Results present and no analysis running: the lists, the two boxes and the captions are live.
    bool PageEnabled() const;
    // PageEnabled and EventIndex names an event: the position and time lists and the report button.
    bool EventChosen() const;

protected:
    void ExchangeControls(int revert) override;
    std::string EditChangeLine(int id) const override;
    // The crack number and the EFPY are the page's own choices, stored while results exist.
    bool StoresWhileResults(int id) const override;
    void OnEditUpdate(int id) override;

private:
    void ExchangeCrackAndEfpy(int revert);
    void UpdateCrackCaptions();
    void FillEventCombo();
    void FillPositionCombo();
    void FillTimeCombo();
    // Replaces a list's entries and selects index (no entry selected when it names none).
    void FillCombo(int id, const std::vector<std::string>& entries, int index, bool enable);
    // The common part of the three list handlers.
    void OnComboPick(int id, int& field);
    int CrackCount() const;
};

}  // namespace vorlik
