#pragma once
// Crack-distribution tables of the outside program VFLAW: per crack category, rows of a crack density
// and the shares of the row's cracks in fixed aspect-ratio columns, drawn in blocks of 100 rows (one
// block is one realisation of the distribution).
#include <string>
#include <vector>

namespace vorlik {

class RandomVariable;

// Aspect-ratio values of the columns: the 11 of embedded-crack tables followed by the 4 of surface-crack
// tables.
extern const double VflawAspectRatios[15];
extern const double* const EmbeddedAspectRatios;
extern const double* const SurfaceAspectRatios;

// Rows of one block; the crack sampling takes block row b as depth ratio b + 1 percent.
constexpr int kVflawBlockRows = 100;

// Codes of the loaders.
constexpr int kVflawCannotRead = 2516;
constexpr int kVflawUnusable = 2517;

// Cracks per square metre for one per square foot, and per cubic metre for one per cubic foot.
constexpr double kPerSquareFoot = 10.76391041670972;
constexpr double kPerCubicFoot = 35.31466672148858;

class VflawFile {
public:
    void SetDefaults();
    int HasDatExtension() const;
    // Appends the rows of the file at Path (callers call SetDefaults first). 0; 2516 when the file cannot
    // be read (nothing changed); 2517 when it is damaged - a row with fewer fields than its columns, a number
    // that is not finite or is negative, or a percentage above 100 - in which case nothing is appended.
    int ReadVflawFile(int surface, int perArea);
    // Number of aspect-ratio columns of the table kind (4 surface, 11 embedded).
    int ColumnCount() const { return Surface == 1 ? 4 : 11; }
    // Number of whole blocks of 100 rows.
    int BlockCount() const;
    // Density of one row of one block; aspect becomes the row's aspect-ratio distribution. Row outside
    // 0..99, a negative sample number or a table without a whole block: 0.0 and an empty Table.
    double GetVflawRow(int sampleNumber, int row, RandomVariable& aspect) const;
    // The same draw as text: the row's "Table n 0 a1 w1 ..." form, or empty when there is no such row.
    std::string GetVflawRowText(int sampleNumber, int row, double& density) const;

    std::string Path;
    int Surface = 0;
    int PerArea = 0;
    int EntryCount = 0;
    std::vector<double> Densities;
    std::vector<double> Fractions;
    std::vector<int> RowNumbers;
    std::vector<int> ColumnNumbers;
};

// The table kind of a crack category token ("clad", "base", ...): false for a token that is none of the
// seven. surface 1 = 4-column surface table; perArea 1 = density per area, 0 = per volume.
bool GetVflawTableKind(const std::string& token, int& surface, int& perArea);
// The category's Japanese label, or empty for an unknown token.
std::string GetVflawCategoryLabel(const std::string& token);

// Loads the table of one crack category. An empty category: quiet (no message, no dialog), with the
// given table kind. A category label or token: the kind follows from the category, failures are
// reported, and a file that cannot be read is asked for again through the file dialog. 0, 2516 or 2517.
// A table without one whole block of 100 rows is refused with 2517.
int LoadVflawForCrack(VflawFile& table, const std::string& path, int surface, int perArea,
                      const std::string& category);

}  // namespace vorlik
