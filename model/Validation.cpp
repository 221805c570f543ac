#include "model/Validation.h"

#include "model/CrackSampling.h"
#include "model/DrawFailure.h"
#include "model/files/FluenceMap.h"

#include "model/InputDocument.h"
#include "model/MaterialValidation.h"
#include "model/RunSettings.h"

namespace vorlik {

constexpr int kThreadCountInvalid = 9900;

int ValidateDocument(const InputDocument& document, const RunSettings& settings) {
    if (!document.DamagedFields().empty()) return kDamagedFieldCode;

    const int threads = settings.GetThreadCount();
    if (threads <= 0 || threads > settings.MaxThreads) return kThreadCountInvalid;

    if (int code = document.plant.ValidateGeometry()) return code;
    if (int code = document.plant.ValidateWeldLines()) return code;
    if (int code = document.neutron.Validate()) return code;
    // Crack sampling looks up a cell of the crack's kind; a map without one cannot serve the run.
    if (!FluenceMapCoversCrackKinds(document.neutron.Map, document.plant)) return kFluenceMapBadContents;
    if (int code = document.events.ValidateEvents()) return code;
    if (int code = ValidateMaterialSet(document.materials)) return code;
    if (int code = document.residual.Validate()) return code;
    if (int code = document.cracks.Validate(document.plant.plant_type)) return code;
    // Checked before anything of a run is allocated: a count no memory holds must not start a run.
    const double expected =
        ExpectedCrackCount(document.cracks, document.plant, static_cast<int>(document.materials.max_sample.Value));
    if (!CrackCountWithinBound(expected)) return kCrackCountTooLarge;
    if (int code = settings.RtndtSettings.ValidateErrorLimit()) return code;
    // A draw that misses its limits on every attempt leaves the run without a result.
    if (int code = ValidateRunDraws(document)) return code;
    return settings.RtndtSettings.ValidatePredictiveDeviation(document.materials);
}

}  // namespace vorlik
