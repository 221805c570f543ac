#pragma once
// The copper and nickel contents of base and weld metal (wt%): one of the four chosen by radio, edited with
// the distribution editor and previewed beside it.
#include <string>

#include "pages/TemplateDlgPage.h"
#include "figures/DistributionPreview.h"

namespace vorlik {

class MaterialData;

class CChemicalDlgPage : public CTemplateDlgPage {
    Q_OBJECT

public:
    static constexpr int kDialogId = 108;
    explicit CChemicalDlgPage(PageHost* host = nullptr, QWidget* parent = nullptr);

    int BaseMetalSelected = 1;
    int CopperSelected = 1;
    int SelectedRow = 0;
    // What the preview beside the editor showed last.
    DistributionPreviewResult LastPreview;

    // One of the four captions chooses that item and is returned; empty: the chosen item's caption.
    std::string SelectChemistryItem(const std::string& caption);
    // Base record for the "母材" captions, weld record for the "溶接材" captions, null otherwise.
    static MaterialData* GetChemistryMaterial(const std::string& caption);
    // cu_content for the Cu captions, ni_content for the Ni captions; null without a material.
    static RandomVariable* GetChemistryVariable(MaterialData* material, const std::string& caption);
    // The variable's text ("%s %g %g") and limit texts ("%g").
    static void GetChemistryTexts(MaterialData* material, const std::string& caption, std::string& text,
                                  std::string& maximum, std::string& minimum);
    // Set of the variable and its limits through the material's limit setters.
    static void SetChemistryTexts(MaterialData* material, const std::string& caption, const std::string& text,
                                  const std::string& maximum, const std::string& minimum);
    void UpdateChemistrySelectors(int revert);
    void UpdateChemistryCaptions();
    // Radios 1700-1703.
    void OnBnClickedChemistryItem(int radioId);
    // The variable shown now, or null.
    RandomVariable* CurrentVariable();

protected:
    void ExchangeControls(int revert) override;
    std::string EditChangeLine(int id) const override;
    bool RepaintsOnCommit() const override { return true; }
    void OnListClick(int listId, int row) override;
};

}  // namespace vorlik
