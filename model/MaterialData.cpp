#include "model/MaterialData.h"

#include <cmath>

#include "platform/NumberText.h"

namespace vorlik {

namespace {

constexpr const char* kKeys[kPropertyCount] = {"temp_density",   "temp_heat",    "temp_conductivity",
                                               "temp_expansion", "temp_elastic", "temp_poisson",
                                               "temp_yield",     "temp_tensile"};

void ResetDistribution(RandomVariable& v) {
    v.Reset(RandomVariableType::Normal);
}

void WriteVariableWithLimits(KeywordWriter& out, const RandomVariable& v, const char* key,
                             const char* maxKey, const char* minKey) {
    out.WriteValue(v, "  " + PadKey(key, 22) + "%s %g %g\n");
    out.WriteMaxLimit(v, "  " + PadKey(maxKey, 22) + "%g\n");
    out.WriteMinLimit(v, "  " + PadKey(minKey, 22) + "%g\n");
}

}  // namespace

XYTable& MaterialData::PropertyTable(int k) {
    XYTable* tables[kPropertyCount] = {&temp_density,   &temp_heat,    &temp_conductivity,
                                       &temp_expansion, &temp_elastic, &temp_poisson,
                                       &temp_yield,     &temp_tensile};
    return *tables[k];
}

const XYTable& MaterialData::PropertyTable(int k) const {
    return const_cast<MaterialData*>(this)->PropertyTable(k);
}

void MaterialData::SetDefaults() {
    for (int k = 0; k < kPropertyCount; ++k) PropertyTable(k).ResetTable();
    ref_temperature.Reset(RandomVariableType::Real);
    ResetDistribution(cu_content);
    ResetDistribution(ni_content);
    ResetDistribution(initial_rtndt);
    for (int i = 0; i < kToughnessParameterCount; ++i) {
        kic_param[i].Reset(RandomVariableType::Real);
        kia_param[i].Reset(RandomVariableType::Real);
        KicValues[i] = 0.0;
        KiaValues[i] = 0.0;
    }
    WpsNotUsed = 0;
    AceNotUsed = 0;
    Point2NotUsed = 0;
    SampleCount = 0;
    for (std::vector<double>* samples : {&InitialRtndtSamples, &ToughnessRtSamples, &SecondaryRtSamples,
                                         &CuSamples, &NiSamples, &FluxSamples}) {
        samples->clear();
        samples->shrink_to_fit();
    }
}

void MaterialData::ReadBlock(KeywordReader& in, RandomVariable* maxSample) {
    KeywordLine line;
    while (in.Next(line)) {
        const std::string& key = line.key;
        const std::string& value = line.value;
        if (key == "end_material") break;
        for (int k = 0; k < kPropertyCount; ++k) {
            if (key == kKeys[k]) in.ReadRow(line, PropertyTable(k));
        }
        if (key == "ref_temperature") in.Read(line, ref_temperature);
        if (key == "cu_content") in.Read(line, cu_content);
        if (key == "ni_content") in.Read(line, ni_content);
        if (key == "initial_rtndt") in.Read(line, initial_rtndt);
        if (key == "maximum_cu") in.ReadMaxLimit(line, cu_content);
        if (key == "maximum_ni") in.ReadMaxLimit(line, ni_content);
        if (key == "max_rtndt") in.ReadMaxLimit(line, initial_rtndt);
        if (key == "minimum_cu") in.ReadMinLimit(line, cu_content);
        if (key == "minimum_ni") in.ReadMinLimit(line, ni_content);
        if (key == "min_rtndt") in.ReadMinLimit(line, initial_rtndt);
        for (int i = 0; i < kToughnessParameterCount; ++i) {
            if (key == "kic_param" + std::to_string(i)) in.Read(line, kic_param[i]);
        }
        for (int i = 0; i <= 4; ++i) {
            if (key == "kia_param" + std::to_string(i)) in.Read(line, kia_param[i]);
        }
        if (key == "wps_model") WpsNotUsed = value == "off" ? 1 : 0;
        if (key == "ace_model") AceNotUsed = value == "off" ? 1 : 0;
        if (key == "point2") Point2NotUsed = value == "off" ? 1 : 0;
        if (key == "nowps") WpsNotUsed = 1;
        if (key == "noace") AceNotUsed = 1;
        if (key == "nopoint2") Point2NotUsed = 1;
        if (key == "max_sample" && maxSample != nullptr) in.Read(line, *maxSample);
    }
    for (int i = 0; i < kToughnessParameterCount; ++i) {
        KicValues[i] = kic_param[i].Get(-1);
        KiaValues[i] = kia_param[i].Get(-1);
    }
}

void MaterialData::WriteBlock(KeywordWriter& out, const std::string& token,
                              const RandomVariable& maxSample) const {
    out.Write(PadKey("begin_material", 22) + token + "\n");
    for (int k = 0; k < kPropertyCount; ++k) {
        const XYTable& table = PropertyTable(k);
        const std::string two = "  " + PadKey(kKeys[k], 22) + "%g %g\n";
        const std::string one = "  " + PadKey(kKeys[k], 21) + "%g\n";
        for (int i = 0; i < table.Count; ++i) out.WriteRow(table, i, two, one);
    }
    out.WriteValue(ref_temperature, "  ref_temperature       %g\n");
    WriteVariableWithLimits(out, cu_content, "cu_content", "maximum_cu", "minimum_cu");
    WriteVariableWithLimits(out, ni_content, "ni_content", "maximum_ni", "minimum_ni");
    WriteVariableWithLimits(out, initial_rtndt, "initial_rtndt", "max_rtndt", "min_rtndt");
    if (token == "base") {
        for (int i = 0; i < kToughnessParameterCount; ++i) {
            out.WriteValue(kic_param[i], "  " + PadKey("kic_param" + std::to_string(i), 22) + "%g\n");
        }
        for (int i = 0; i <= 4; ++i) {
            out.WriteValue(kia_param[i], "  " + PadKey("kia_param" + std::to_string(i), 22) + "%g\n");
        }
        out.Write(WpsNotUsed ? "  wps_model             off\n" : "  wps_model             on\n");
        out.Write(AceNotUsed ? "  ace_model             off\n" : "  ace_model             on\n");
        out.Write(Point2NotUsed ? "  point2                off\n" : "  point2                on\n");
        out.WriteValue(maxSample, "  max_sample            %d\n");
    }
    out.Write("end_material\n");
}

void MaterialData::SetKicParameter(int i, const std::string& text) {
    if (i < 0 || i >= kToughnessParameterCount) return;
    kic_param[i].Set(text);
    KicValues[i] = kic_param[i].Get(-1);
}

void MaterialData::SetKiaParameter(int i, const std::string& text) {
    if (i < 0 || i >= kToughnessParameterCount) return;
    kia_param[i].Set(text);
    KiaValues[i] = kia_param[i].Get(-1);
}

void MaterialData::SetCuMaxLimit(const std::string& text) { cu_content.SetMaxLimit(text); }
void MaterialData::SetCuMinLimit(const std::string& text) { cu_content.SetMinLimit(text); }
void MaterialData::SetNiMaxLimit(const std::string& text) { ni_content.SetMaxLimit(text); }
void MaterialData::SetNiMinLimit(const std::string& text) { ni_content.SetMinLimit(text); }

std::string MaterialData::GetCuMaxLimitString(const std::string& format) const {
    return cu_content.GetMaxLimitString(format);
}
std::string MaterialData::GetCuMinLimitString(const std::string& format) const {
    return cu_content.GetMinLimitString(format);
}
std::string MaterialData::CuToString(const std::string& format) const {
    return cu_content.ToString(format);
}
std::string MaterialData::GetNiMaxLimitString(const std::string& format) const {
    return ni_content.GetMaxLimitString(format);
}
std::string MaterialData::GetNiMinLimitString(const std::string& format) const {
    return ni_content.GetMinLimitString(format);
}
std::string MaterialData::NiToString(const std::string& format) const {
    return ni_content.ToString(format);
}

void MaterialData::ResizeSamples(int n) {
    if (n < 0) n = 0;
    SampleCount = n;
    for (std::vector<double>* samples : {&InitialRtndtSamples, &ToughnessRtSamples, &SecondaryRtSamples,
                                         &CuSamples, &NiSamples, &FluxSamples}) {
        samples->resize(static_cast<std::size_t>(n), 0.0);
    }
}

void MaterialData::BuildPropertyCurves() {
    for (int k = 0; k < kPropertyCount; ++k) {
        Curve& curve = PropertyCurves[k];
        curve.ResetCurve();
        const XYTable& table = PropertyTable(k);
        for (int i = 0; i < table.Count; ++i) {
            std::string x;
            std::string y;
            table.GetRowStrings(i, x, y);
            if (x.empty() || y.empty()) continue;
            const double cx = CAtof(x);
            const double cy = CAtof(y);
            // A value that is not finite counts as not given.
            if (!std::isfinite(cx) || !std::isfinite(cy)) continue;
            curve.AppendPoint(cx, cy);
        }
    }
}

MaterialData* MaterialSet::GetMaterial(const std::string& token) {
    if (token == "base") return &base;
    if (token == "clad") return &clad;
    if (token == "weld") return &weld;
    return nullptr;
}

void MaterialSet::SetDefaults() {
    base.SetDefaults();
    clad.SetDefaults();
    weld.SetDefaults();
    max_sample.Reset(RandomVariableType::Integer);
}

void MaterialSet::WriteBlock(KeywordWriter& out) const {
    base.WriteBlock(out, "base", max_sample);
    clad.WriteBlock(out, "clad", max_sample);
    weld.WriteBlock(out, "weld", max_sample);
}

void MaterialSet::SyncToughnessParameters() {
    // The variables themselves, not a text of them: the copies hold the base's values exactly, also one that
    // a page stored without a text.
    for (int i = 0; i < kToughnessParameterCount; ++i) {
        for (MaterialData* other : {&weld, &clad}) {
            other->kic_param[i] = base.kic_param[i];
            other->KicValues[i] = other->kic_param[i].Get(-1);
            other->kia_param[i] = base.kia_param[i];
            other->KiaValues[i] = other->kia_param[i].Get(-1);
        }
    }
    for (MaterialData* other : {&clad, &weld}) {
        other->WpsNotUsed = base.WpsNotUsed;
        other->AceNotUsed = base.AceNotUsed;
        other->Point2NotUsed = base.Point2NotUsed;
    }
}

int MaterialSet::GetMaxSample() const {
    return max_sample.GetInteger();
}

}  // namespace vorlik
