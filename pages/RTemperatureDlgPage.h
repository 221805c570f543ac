#pragma once
// The initial reference temperature RTndt of base and weld metal with the distribution editor, the
// maximum sample count, and the reference-temperature settings of the run: the prediction method's
// standard deviation, the truncation limit and the parent/child switch. For a normal RTndt the limits are
// computed, never typed: the mean plus and minus the truncation limit times the combined deviation.
#include <string>

#include "pages/TemplateDlgPage.h"
#include "figures/DistributionPreview.h"

namespace vorlik {

class MaterialData;

class CRTemperatureDlgPage : public CTemplateDlgPage {
    Q_OBJECT

public:
    static constexpr int kDialogId = 110;
    explicit CRTemperatureDlgPage(PageHost* host = nullptr, QWidget* parent = nullptr);

    int BaseMetalSelected = 1;
    int SelectedRow = 0;
    // What the preview beside the editor showed last.
    DistributionPreviewResult LastPreview;

    // "母材" or "溶接材" chooses the metal and is returned; empty: the chosen metal's caption.
    std::string SelectMaterial(const std::string& caption);
    // The base record for "母材", the weld record for "溶接材", null otherwise.
    static MaterialData* GetMaterialByName(const std::string& caption);
    // Captions 1021-1024 and the units in "℃".
    void UpdateRtndtCaptions();
    // Radios 1200 and 1202.
    void OnBnClickedRtndtMaterial(int radioId);
    // Flips the parent/child switch and writes its line; no refresh (check box 1903 and the Option page).
    void ToggleParentChild();

    // The combined standard deviation and the truncation limits the last refresh computed (a normal RTndt).
    double CombinedDeviation() const { return combined_; }

protected:
    void ExchangeControls(int revert) override;
    std::string EditChangeLine(int id) const override;
    bool RepaintsOnCommit() const override { return true; }
    void OnListClick(int listId, int row) override;

private:
    double combined_ = 0.0;
};

}  // namespace vorlik
