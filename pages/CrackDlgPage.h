#pragma once
// The postulated cracks: one of seven crack kinds (four only in BWR mode) and one of four quantities chosen
// by radio and edited with the distribution editor, the kind's VFLAW file and fix-priority flag, and a
// twin of the plant page's BWR switch.
#include <string>

#include "pages/TemplateDlgPage.h"
#include "figures/DistributionPreview.h"

namespace vorlik {

class CrackData;

class CCrackDlgPage : public CTemplateDlgPage {
    Q_OBJECT

public:
    static constexpr int kDialogId = 107;
    explicit CCrackDlgPage(PageHost* host = nullptr, QWidget* parent = nullptr);

    int CladCrackSelected = 0;
    int BaseCrackSelected = 0;
    int WeldCrackSelected = 0;
    int BaseSurfCrackSelected = 0;
    int WeldSurfCrackSelected = 0;
    int BaseEmbeCrackSelected = 0;
    int WeldEmbeCrackSelected = 0;
    int DepthSelected = 0;
    int AspectRatioSelected = 0;
    int DensitySelected = 0;
    int PositionSelected = 0;
    int SelectedRow = 0;
    // What the preview beside the editor showed last.
    DistributionPreviewResult LastPreview;

    // A kind caption sets the seven kind flags (1 for that kind only) and is returned; empty: the first
    // chosen kind's caption, or "" when none is.
    std::string SelectCrackKind(const std::string& caption);
    // The same over the four quantities.
    std::string SelectCrackQuantity(const std::string& caption);
    // The record of a kind caption, null for any other text.
    static CrackData* GetCrackDataByCaption(const std::string& caption);
    // "mm" for depth and position, the kind's density unit for the density, "" otherwise.
    static std::string GetCrackUnit(const std::string& kind, const std::string& quantity);
    // The quantity's variable of a record, null for any other caption.
    static RandomVariable* GetCrackQuantityVariable(CrackData* crack, const std::string& quantity);
    // The variable's text ("%s %g %g") and limit texts ("%g"); all empty for any other caption.
    static void GetCrackQuantityTexts(CrackData* crack, const std::string& quantity, std::string& text,
                                      std::string& maximum, std::string& minimum);
    // Set of the variable and its two limits (an empty text clears a limit).
    static void SetCrackQuantityTexts(CrackData* crack, const std::string& quantity, const std::string& text,
                                      const std::string& maximum, const std::string& minimum);
    // The file name of a VFLAW path: what follows its last "\" or "/".
    static std::string FileNameOfPath(const std::string& path);

    void UpdateCrackSelectors(int revert);
    void UpdateCrackCaptions();

    // Handlers of the radios, check boxes and buttons.
    void OnBnClickedCrackKind(int radioId);
    void OnBnClickedCrackQuantity(int radioId);
    void OnBnClickedFixPriority();
    void OnBnClickedVflawSet();
    void OnBnClickedVflawClear();
    void OnBnClickedBwrMode();

    // What the preview shows instead of the histogram for the chosen kind and quantity ("NOT USED",
    // "READ FROM FILE" or "") and whether the editor edits.
    std::string PreviewLabel() const;
    // The variable shown now, or null.
    RandomVariable* CurrentVariable();

protected:
    void ExchangeControls(int revert) override;
    std::string EditChangeLine(int id) const override;
    bool RepaintsOnCommit() const override { return true; }
    void OnListClick(int listId, int row) override;

private:
    std::string KindCaption() const;
    std::string QuantityCaption() const;
    int* KindFlag(int index);
    int* QuantityFlag(int index);
    int KindFlagValue(int index) const;
    int QuantityFlagValue(int index) const;
};

}  // namespace vorlik
