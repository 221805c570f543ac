#include "model/TransientEvent.h"

#include "model/InputDocument.h"
#include "model/PhysicalBounds.h"
#include "platform/NumberText.h"

namespace vorlik {

namespace {

// Rows whose x and y are both Defined.
int CompleteRows(const XYTable& table) {
    int n = 0;
    for (int i = 0; i < table.Count; ++i) {
        if (table.XValues[i].IsDefined() && table.YValues[i].IsDefined()) ++n;
    }
    return n;
}

// Every row's time builds the run's time grid, so a history with a value that is not finite, or beyond
// the bound of its quantity, is refused as a whole.
bool HistoryUnusable(const XYTable& table, double valueBound) {
    if (table.Count < 1 || CompleteRows(table) < 2) return true;
    for (int i = 0; i < table.Count; ++i) {
        for (const RandomVariable* cell : {&table.XValues[i], &table.YValues[i]}) {
            if (cell->IsDefined() && !cell->NumbersFinite()) return true;
        }
        if (!WithinBound(table.XValues[i], kMaxTime) || !WithinBound(table.YValues[i], valueBound)) return true;
    }
    return false;
}

// A frequency given as a value or a table of values cannot be negative; nor can any number of it be
// other than finite (a comparison with NaN would let it pass every check).
bool FrequencyUnusable(const RandomVariable& frequency) {
    if (!frequency.NumbersFinite()) return true;
    // The run sums one draw per crack before it divides by their number.
    if (!WithinBound(frequency, kMaxFrequency)) return true;
    if (frequency.Type == RandomVariableType::Fixed) return frequency.Value < 0.0;
    if (frequency.Type == RandomVariableType::Table) {
        for (int i = 0; i < frequency.RowCount; ++i) {
            const size_t at = static_cast<size_t>(2 * i);
            if (at < frequency.TableMarks.size() && frequency.TableMarks[at] == 1 && frequency.TableValues[at] < 0.0)
                return true;
        }
    }
    return false;
}

void WriteRows(KeywordWriter& out, const XYTable& table, const std::string& two, const std::string& one) {
    for (int i = 0; i < table.Count; ++i) out.WriteRow(table, i, two, one);
}

}  // namespace

std::string ApplyNameFormat(const std::string& format, const std::string& name) {
    std::string out;
    bool used = false;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size()) {
            if (format[i + 1] == '%') {
                out += '%';
                ++i;
                continue;
            }
            if (format[i + 1] == 's' && !used) {
                out += name;
                used = true;
                ++i;
                continue;
            }
        }
        out += format[i];
    }
    return out;
}

void TransientEvent::MakeNew() {
    event_name.clear();
    event_frequency.Reset(RandomVariableType::Normal);
    time_temperature.ResetTable();
    time_pressure.ResetTable();
    time_transfer.ResetTable();
    event_start_time.Reset(RandomVariableType::Real);
    event_end_time.Reset(RandomVariableType::Real);
    ClearEventResults();
}

void TransientEvent::ClearEventResults() {
    StepCount = 0;
    StepTimes.clear();
    StepTimes.shrink_to_fit();
    for (std::vector<Curve>* curves : {&StepBaseTemperature, &StepBaseHoopStress, &StepBaseAxialStress,
                                       &StepWeldTemperature, &StepWeldHoopStress, &StepWeldAxialStress}) {
        curves->clear();
        curves->shrink_to_fit();
    }
    for (auto& group : StressFits) {
        for (Curve& curve : group) curve.ResetCurve();
    }
    for (EfpyArray* values : {&CpiMean, &CpfMean, &Cpi95, &Cpi99, &Cpi999, &Cpf95, &Cpf99, &Cpf999}) {
        values->fill(0.0);
    }
    BaseFailureDepth = 0.0;
    WeldFailureDepth = 0.0;
    MeanFrequency = 0.0;
}

void TransientEvent::SetFrequencyMaxLimit(const std::string& text) {
    event_frequency.SetMaxLimit(text);
}

void TransientEvent::SetFrequencyMinLimit(const std::string& text) {
    event_frequency.SetMinLimit(text);
}

std::string TransientEvent::StartTimeToString(const std::string& format) const {
    return event_start_time.ToString(format);
}

std::string TransientEvent::EndTimeToString(const std::string& format) const {
    return event_end_time.ToString(format);
}

std::string TransientEvent::FormatName(const std::string& format) const {
    return ApplyNameFormat(format, event_name);
}

void TransientEvent::SetName(const std::string& text) {
    event_name = MakeName(text);
}

void TransientEvent::ReadLines(KeywordReader& in) {
    KeywordLine line;
    while (in.Next(line)) {
        const std::string& key = line.key;
        const std::string& value = line.value;
        if (key == "event_name") event_name = MakeName(value);
        if (key == "event_frequency") in.Read(line, event_frequency);
        if (key == "max_frequency") in.ReadMaxLimit(line, event_frequency);
        if (key == "min_frequency") in.ReadMinLimit(line, event_frequency);
        if (key == "time_temperature") in.ReadRow(line, time_temperature);
        if (key == "time_pressure") in.ReadRow(line, time_pressure);
        if (key == "time_transfer") in.ReadRow(line, time_transfer);
        if (key == "event_start_time") in.Read(line, event_start_time);
        if (key == "event_end_time") in.Read(line, event_end_time);
        if (key == "end_event") return;
    }
}

void TransientEvent::WriteBlock(KeywordWriter& out) const {
    out.Write("begin_event\n");
    out.Write("  event_name          " + event_name + "\n");
    out.WriteValue(event_frequency, "  event_frequency     %s %g %g\n");
    out.WriteMaxLimit(event_frequency, "  max_frequency       %g\n");
    out.WriteMinLimit(event_frequency, "  min_frequency       %g\n");
    WriteRows(out, time_temperature, "  time_temperature    %g %g\n", "  time_temperature    %g\n");
    WriteRows(out, time_transfer, "  time_transfer       %g %g\n", "  time_transfer       %g\n");
    WriteRows(out, time_pressure, "  time_pressure       %g %g\n", "  time_pressure       %g\n");
    out.WriteValue(event_start_time, "  event_start_time    %g\n");
    out.WriteValue(event_end_time, "  event_end_time      %g\n");
    out.Write("end_event\n");
}

TransientEvent* EventList::InsertEvent(int index) {
    if (index < 0 || index > GetCount()) return nullptr;
    auto it = events_.insert(events_.begin() + index, TransientEvent());
    it->MakeNew();
    return &*it;
}

TransientEvent* EventList::GetEvent(int index) {
    if (index < 0 || index >= GetCount()) return nullptr;
    return &events_[index];
}

const TransientEvent* EventList::GetEvent(int index) const {
    if (index < 0 || index >= GetCount()) return nullptr;
    return &events_[index];
}

TransientEvent* EventList::FindEvent(const std::string& name) {
    if (name.empty()) return nullptr;
    for (TransientEvent& event : events_) {
        if (event.event_name == name) return &event;
    }
    return nullptr;
}

void EventList::RemoveEvent(int index) {
    if (index < 0 || index >= GetCount()) return;
    events_.erase(events_.begin() + index);
}

void EventList::Reset() {
    for (TransientEvent& event : events_) event.ClearEventResults();
    events_.clear();
    events_.shrink_to_fit();
    events_.reserve(8);
}

void EventList::ReadBlock(KeywordReader& in) {
    InsertEvent(GetCount())->ReadLines(in);
    // The later of two events with the same name wins: the earlier one goes, so an event read again
    // (or merged from another case) replaces the old one and ends up last.
    bool removed = true;
    while (removed) {
        removed = false;
        for (int i = 0; i < GetCount() && !removed; ++i) {
            for (int j = i + 1; j < GetCount(); ++j) {
                if (events_[i].event_name == events_[j].event_name) {
                    RemoveEvent(i);
                    removed = true;
                    break;
                }
            }
        }
    }
}

void EventList::WriteBlock(KeywordWriter& out) const {
    for (const TransientEvent& event : events_) event.WriteBlock(out);
}

int EventList::ValidateEvents() const {
    if (events_.empty()) return 2101;
    for (const TransientEvent& event : events_) {
        if (event.event_name.empty()) return 2100;
        const RandomVariable& frequency = event.event_frequency;
        if (frequency.ToString("%s %g %g").empty()) return 5400;
        if (!frequency.LimitsFinite()) return 5401;
        if (!frequency.GetMaxLimitString("%g").empty() && !frequency.GetMinLimitString("%g").empty() &&
            frequency.GetMinLimit() > frequency.GetMaxLimit()) {
            return 5401;
        }
        if (FrequencyUnusable(frequency)) return 5402;
        if (frequency.Check(1) != 0) return 5402;
        if (HistoryUnusable(event.time_temperature, kMaxTemperature)) return 2201;
        if (HistoryUnusable(event.time_transfer, kMaxHeatTransfer)) return 2203;
        if (HistoryUnusable(event.time_pressure, kMaxPressure)) return 2300;
    }
    return 0;
}

}  // namespace vorlik
