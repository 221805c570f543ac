#pragma once
// The check of a whole case before it may run, and the tests its section validators share.
namespace vorlik {

class InputDocument;
class RunSettings;

// A case that still holds a field kept as a file held it (a number that is not whole): refused before
// everything else, since the value it stands for was never read.
constexpr int kDamagedFieldCode = 9901;

// Validates a case and its run settings in a fixed order: fields kept as read, thread count, plant geometry, weld lines, neutron
// section, events, materials, residual stress, cracks, the RTndt error limit. 0 when the case may run,
// else the first failing code (ValidationMessageTable gives its message and page).
int ValidateDocument(const InputDocument& document, const RunSettings& settings);

}  // namespace vorlik
