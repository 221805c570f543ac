#pragma once
// The neutron irradiation: the fluence above 1 MeV with the distribution editor, the EFPY, and the optional
// fluence map. While a map is loaded it gives the mean fluence: only the standard deviation stays editable
// and the preview reads "READ FROM FILE".
#include <string>

#include "pages/TemplateDlgPage.h"
#include "figures/DistributionPreview.h"

namespace vorlik {

class CNeutronDlgPage : public CTemplateDlgPage {
    Q_OBJECT

public:
    static constexpr int kDialogId = 109;
    explicit CNeutronDlgPage(PageHost* host = nullptr, QWidget* parent = nullptr);

    int SelectedRow = 0;
    // What the preview beside the editor showed last.
    DistributionPreviewResult LastPreview;

    // Edit 1800 (plant_efpy; enabled while no results exist and no map is loaded) and the map path 3100.
    void ExchangeEfpy(int revert);
    // Captions 1021-1024 and the unit; with a map no limit captions.
    void UpdateFluenceCaptions();
    // 3101: choose a map and import it; a successful import makes the fluence the map's spread.
    void OnBnClickedFluenceMapSet();
    // 3102: drop the map (the fluence and the EFPY stay as they are).
    void OnBnClickedFluenceMapClear();
    static bool MapLoaded();

protected:
    void ExchangeControls(int revert) override;
    std::string EditChangeLine(int id) const override;
    bool RepaintsOnCommit() const override { return true; }
    void OnListClick(int listId, int row) override;
};

}  // namespace vorlik
