#include "model/CrackData.h"

#include <cctype>

#include "model/MaterialValidation.h"
#include "model/PhysicalBounds.h"

namespace vorlik {

const CrackCategory kCrackCategories[kCrackCategoryCount] = {
    {"clad", "クラッド内表面亀裂", 31, false, false, 2500},
    {"base", "母材部内部亀裂", 29, false, true, 2520},
    {"weld", "溶接部内部亀裂", 21, false, true, 2540},
    {"base_surf", "母材部外表面亀裂", 27, true, false, 2560},
    {"weld_surf", "溶接部外表面亀裂", 19, true, false, 2580},
    {"base_embe", "母材部外側内部亀裂", 25, true, true, 2600},
    {"weld_embe", "溶接部外側内部亀裂", 17, true, true, 2620},
};

namespace {

std::string ToLowerAscii(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

void WriteVariable(KeywordWriter& out, const RandomVariable& variable, const char* valueFormat, const char* maxFormat,
                   const char* minFormat) {
    out.WriteValue(variable, valueFormat);
    out.WriteMaxLimit(variable, maxFormat);
    out.WriteMinLimit(variable, minFormat);
}

}  // namespace

const CrackCategory* FindCrackCategory(const std::string& token) {
    for (const CrackCategory& category : kCrackCategories) {
        if (token == category.token) return &category;
    }
    return nullptr;
}

int GetCrackKindCode(const std::string& token) {
    const CrackCategory* category = FindCrackCategory(ToLowerAscii(token));
    return category ? category->kindCode : 0;
}

std::string GetCrackTypeText(int flags) {
    const bool surface = (flags & CrackFlags::Surface) != 0;
    if (flags & CrackFlags::InnerSide) return surface ? "内表面亀裂" : "内部亀裂";
    return surface ? "外表面亀裂" : "外側内部亀裂";
}

void CrackData::SetDefaults() {
    crack_density.Reset(RandomVariableType::Normal);
    crack_depth.Reset(RandomVariableType::Normal);
    crack_position.Reset(RandomVariableType::Normal);
    aspect_ratio.Reset(RandomVariableType::Normal);
    vflaw.SetDefaults();
    fix_priority = 0;
}

int CrackData::ReadBlock(KeywordReader& in, const std::string& token) {
    KeywordLine line;
    while (in.Next(line)) {
        const std::string& key = line.key;
        const std::string& value = line.value;
        if (key == "end_crack") return 0;
        if (key == "crack_density") in.Read(line, crack_density);
        if (key == "crack_depth") in.Read(line, crack_depth);
        if (key == "crack_position") in.Read(line, crack_position);
        if (key == "aspect_ratio") in.Read(line, aspect_ratio);
        if (key == "maximum_density") in.ReadMaxLimit(line, crack_density);
        if (key == "maximum_depth") in.ReadMaxLimit(line, crack_depth);
        if (key == "maximum_position") in.ReadMaxLimit(line, crack_position);
        if (key == "maximum_ratio") in.ReadMaxLimit(line, aspect_ratio);
        if (key == "minimum_density") in.ReadMinLimit(line, crack_density);
        if (key == "minimum_depth") in.ReadMinLimit(line, crack_depth);
        if (key == "minimum_position") in.ReadMinLimit(line, crack_position);
        if (key == "minimum_ratio") in.ReadMinLimit(line, aspect_ratio);
        if (key == "vflaw_file" && !value.empty()) {
            // The table kind follows from the token in this mode; the two flags are not read.
            int result = LoadVflawForCrack(value, 0, 0, token);
            if (result != 0) return result;
        }
        if (key == "fix_priority") fix_priority = 1;
    }
    return 0;
}

void CrackData::WriteBlock(KeywordWriter& out, const std::string& token) const {
    out.Write("begin_crack           " + token + "\n");
    WriteVariable(out, crack_density, "  crack_density         %s %g %g\n", "  maximum_density       %g\n",
                  "  minimum_density       %g\n");
    WriteVariable(out, crack_depth, "  crack_depth           %s %g %g\n", "  maximum_depth         %g\n",
                  "  minimum_depth         %g\n");
    if (token != "clad") {
        WriteVariable(out, crack_position, "  crack_position        %s %g %g\n", "  maximum_position      %g\n",
                      "  minimum_position      %g\n");
    }
    WriteVariable(out, aspect_ratio, "  aspect_ratio          %s %g %g\n", "  maximum_ratio         %g\n",
                  "  minimum_ratio         %g\n");
    if (!vflaw.Path.empty()) out.Write("  vflaw_file            " + vflaw.Path + "\n");
    if (fix_priority) out.Write("  fix_priority\n");
    out.Write("end_crack\n");
}

int CrackData::Validate() const {
    constexpr int codeBase = 2500;
    if (vflaw.Path.empty()) {
        if (int fault = CheckVariableForValidation(crack_depth)) return codeBase + fault;        // 2501..2503
        if (!WithinBound(crack_depth, kMaxLength)) return codeBase + 3;
        if (int fault = CheckVariableForValidation(aspect_ratio)) return codeBase + 12 + fault;  // 2513..2515
        if (!WithinBound(aspect_ratio, kMaxRatio)) return codeBase + 15;
        if (int fault = CheckVariableForValidation(crack_density)) return codeBase + 6 + fault;  // 2507..2509
    } else if (vflaw.EntryCount == 0) {
        return codeBase + CrackCodeOffset::VflawUnusable;
    } else if (fix_priority) {
        // A Fixed depth or aspect ratio takes the table's place: it is bounded as one given without a table.
        const auto fixed = [](const RandomVariable& v) {
            return v.IsDefined() && v.Type == RandomVariableType::Fixed;
        };
        if (fixed(crack_depth) && !WithinBound(crack_depth, kMaxLength)) return codeBase + 3;
        if (fixed(aspect_ratio) && !WithinBound(aspect_ratio, kMaxRatio)) return codeBase + 15;
    }
    if (int fault = CheckVariableForValidation(crack_position)) return codeBase + 9 + fault;  // 2510..2512
    if (!WithinBound(crack_position, kMaxLength)) return codeBase + 12;
    return 0;
}

int CrackData::LoadVflawForCrack(const std::string& path, int surface, int perArea, const std::string& category) {
    return vorlik::LoadVflawForCrack(vflaw, path, surface, perArea, category);
}

int CrackData::GetFixedDepth(double& depth) const {
    depth = crack_depth.Type == RandomVariableType::Fixed ? crack_depth.Value : 0.0;
    return crack_depth.Type == RandomVariableType::Fixed ? 1 : 0;
}

int CrackData::GetFixedAspectRatio(double& ratio) const {
    ratio = aspect_ratio.Type == RandomVariableType::Fixed ? aspect_ratio.Value : 0.0;
    return aspect_ratio.Type == RandomVariableType::Fixed ? 1 : 0;
}

std::string CrackData::GetDensityMaxLimitString(const std::string& f) const {
    return crack_density.GetMaxLimitString(f);
}
std::string CrackData::GetDensityMinLimitString(const std::string& f) const {
    return crack_density.GetMinLimitString(f);
}
std::string CrackData::DensityToString(const std::string& f) const { return crack_density.ToString(f); }
std::string CrackData::GetDepthMaxLimitString(const std::string& f) const { return crack_depth.GetMaxLimitString(f); }
std::string CrackData::GetDepthMinLimitString(const std::string& f) const { return crack_depth.GetMinLimitString(f); }
std::string CrackData::DepthToString(const std::string& f) const { return crack_depth.ToString(f); }
std::string CrackData::GetPositionMaxLimitString(const std::string& f) const {
    return crack_position.GetMaxLimitString(f);
}
std::string CrackData::GetPositionMinLimitString(const std::string& f) const {
    return crack_position.GetMinLimitString(f);
}
std::string CrackData::PositionToString(const std::string& f) const { return crack_position.ToString(f); }
std::string CrackData::GetAspectRatioMaxLimitString(const std::string& f) const {
    return aspect_ratio.GetMaxLimitString(f);
}
std::string CrackData::GetAspectRatioMinLimitString(const std::string& f) const {
    return aspect_ratio.GetMinLimitString(f);
}
std::string CrackData::AspectRatioToString(const std::string& f) const { return aspect_ratio.ToString(f); }

}  // namespace vorlik
