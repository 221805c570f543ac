#pragma once
// Fluence maps of the vessel shell written by the outside programs PASCAL (a .csv cell table) and FAVOR
// (the region lines of a .in file): cells or regions of base metal, axial weld and girth weld, each with
// its fluence, its share of the area of its kind, and for weld entries the neighbouring entries whose
// largest fluence governs it.
#include <array>
#include <string>
#include <vector>

namespace vorlik {

enum FluenceRegionKind { BaseMetalRegion = 1, AxialWeldRegion = 2, GirthWeldRegion = 3 };

// Codes of the import.
constexpr int kFluenceMapCannotRead = 3110;
constexpr int kFluenceMapBadExtension = 3111;
constexpr int kFluenceMapBadContents = 3112;

enum class FluenceMapFormat { Unknown, Favor, Pascal };

// The reader a map path calls for, by its last three characters in any case: ".in" FAVOR, "csv" PASCAL.
FluenceMapFormat FluenceMapFormatOf(const std::string& path);

// Whether a FAVOR line, split at blanks, is not a region line: no field, a comment ("*"), or a record of
// another kind (CNT, GEN, SIG, TRA, LDQ, DTR, WEL, PLA in any case).
bool IsFavorNonRegionLine(const std::vector<std::string>& fields);

struct FluenceMapEntry {
    int Id = -1;  // -1: vacant
    int Kind = BaseMetalRegion;
    double Fluence = 0.0;  // 10^19 n/cm^2
    double Weight = 0.0;
    // Child entries as positions in the map's Entries (positions stay valid while Entries grows). A
    // base-metal or vacant entry links to itself.
    std::array<int, 3> Links{{0, 0, 0}};

    bool IsVacant() const { return Id == -1; }
};

// The message of a map file that cannot be read: its path as the case names it and the cause.
std::string FluenceMapReadFailureMessage(const std::string& path, const std::string& cause);

class FluenceMap {
public:
    FluenceMap() { SetDefaults(); }

    void SetDefaults();
    // Reads the map named by path, by its extension (".in" FAVOR, "csv" PASCAL), checks it and makes the
    // weights of each kind add up to 1. 0, 3110, 3111 or 3112; any failure is reported to the user and the
    // map is left at its defaults. A file that cannot be read (3110) is reported with its path and cause
    // (FluenceMapReadFailureMessage) and asked for again through the file dialog; the contents message is
    // for a file that was read.
    int ImportFluenceMap(const std::string& path);
    // The two readers: 0; 3110 when the file cannot be read (map untouched; readError receives the cause);
    // 3112 when its contents fall short or are out of range, a cell's fluence beyond kMaxFluence among them (map at
    // its defaults). Neither sets Path nor
    // normalises the weights.
    int ReadPascalFluenceMap(const std::string& path, std::string* readError = nullptr);
    int ReadFavorFluenceMap(const std::string& path, std::string* readError = nullptr);

    // The entry whose fluence governs entry index: itself for base metal, else the linked entry of
    // largest fluence (ties keep the earlier link; vacant links never win). index must be below Count
    // or Capacity; an index outside the map is returned unchanged.
    int GetGoverningIndex(int index) const;
    const FluenceMapEntry& GetGoverningEntry(int index) const;

    int Count = 0;
    int Capacity = 0;
    std::vector<FluenceMapEntry> Entries;
    std::string Path;

private:
    void Resize(int capacity);
    int CheckAndNormalise();
};

}  // namespace vorlik
