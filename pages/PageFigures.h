#pragma once
// The plant page's vessel figure and the toughness page's band graphs, composed at once into panels of the
// page (the distribution preview and the table graph live with their editors).
#include <string>

#include "figures/GeometryFigure.h"

namespace vorlik {

class CTemplateDlgPage;
class PlantData;
class XYTable;

// From 8 pixels inside the left and right edges of group box groupId and 8 pixels below its bottom to 8
// pixels above the page's bottom; panel "geometry".
void PaintGeometryFigure(CTemplateDlgPage& page, int groupId, const PlantData& plant);

// Right of control groupId (8 pixels off it and off the page's right edge), its top to its bottom; panel
// "toughness<groupId>".
void PaintToughnessGraph(CTemplateDlgPage& page, int groupId, const XYTable* central, const XYTable* lower,
                         const XYTable* upper, const std::string& xTitle, const std::string& yTitle);

}  // namespace vorlik
