/*
 * Draws the practice panel from copies its caller made, and tells the caller when the runner wants
 * to practise again. Render shows the running attempt, the last closed segment and the button,
 * then passes on to RenderPlot. The only state kept between frames is the picked segment, which
 * PlottedSegment combines with the view. The caller asks PlottedSegment first to fetch the right
 * record, and RenderPlot asks it again with the same view, so both mean the same segment.
 */
#include "PracticePanel.h"

#include <imgui.h>

#include <algorithm>
#include <string>
#include <vector>

#include "autosplitters/AutoSplitterComponent.h"
#include "components/PanelHelpers.h"
#include "practice/PracticeTime.h"

namespace {

const ImVec4 kFaster(0.35f, 0.85f, 0.35f, 1.0f);
const ImVec4 kSlower(0.95f, 0.35f, 0.35f, 1.0f);
const ImVec4 kNewBest(1.0f, 0.8f, 0.2f, 1.0f);
constexpr ImU32 kBestLine = IM_COL32(255, 204, 51, 255);
constexpr float kPlotHeight = 90.0f;

// Red is for a time behind the best. A time that is not a best but has a delta of zero or less is
// green, and the other kinds of comparison share the gold.
ImVec4 ColourOf(const SegmentRecords::Comparison& comparison) {
    return comparison.kind == SegmentRecords::Comparison::Kind::NotBest && comparison.delta > 0
               ? kSlower
           : comparison.kind == SegmentRecords::Comparison::Kind::NotBest ? kFaster
                                                                          : kNewBest;
}

std::string SegmentLabel(const AutoSplitterComponent& splitter, int32_t segment) {
    return std::to_string(segment) + ": " + splitter.GetSegmentName(segment);
}

}  // namespace

// Gives 0 when nothing is picked, no attempt runs and no segment has been closed; RenderPlot then
// shows its "No times" line.
int32_t PracticePanel::PlottedSegment(const PracticeView& view) const {
    if (picked > 0) {
        return picked;
    }
    return view.running.segment > 0 ? view.running.segment : view.lastSegment;
}

bool PracticePanel::Render(const PracticeView& view, const SegmentRecords::Segment* running,
                           const SegmentRecords::Segment* plotted,
                           const AutoSplitterComponent& splitter, int64_t now) {
    const PracticedSegment& practised = view.running;
    if (practised.segment > 0) {
        // Held at 0 so that a clock reading before the start never shows as a negative time.
        const int64_t ticks = std::max<int64_t>(now - practised.start, 0);
        ImGui::Text("Practising segment %d of %d: %s", practised.segment, practised.splits,
                    splitter.GetSegmentName(practised.segment).c_str());
        ImGui::TextUnformatted("Time:");
        ImGui::SameLine();
        // A time equal to the best still counts as ahead: with a best of 1142 ticks the text turns
        // red at 1143. Without a best it keeps the normal text colour.
        const bool behind = running && running->HasBest() && ticks > running->best;
        ImGui::TextColored(running && running->HasBest() ? (behind ? kSlower : kFaster)
                                                         : ImGui::GetStyleColorVec4(ImGuiCol_Text),
                           "%s s", practice::SecondsText(ticks).c_str());
        ImGui::SameLine();
        ImGui::Text("  Best: %s", running && running->HasBest()
                                      ? (practice::SecondsText(running->best) + " s").c_str()
                                      : "no time yet");
    } else {
        ImGui::TextWrapped(
            "No attempt is running: load a checkpoint or a save slot, or start the run.");
    }
    if (view.lastSegment > 0) {
        ImGui::Text("Last: segment %d, %s s", view.lastSegment,
                    practice::SecondsText(view.lastTicks).c_str());
        ImGui::SameLine();
        ImGui::TextColored(ColourOf(view.lastComparison), "(%s)",
                           view.lastComparison.Text().c_str());
    }
    bool again = false;
    if (!view.origin.empty()) {
        ImGui::Text("From %s", view.origin.c_str());
        ImGui::SameLine();
        again = ImGui::Button("Practise Again");
    }
    RenderPlot(view, plotted, splitter);
    return again;
}

void PracticePanel::RenderPlot(const PracticeView& view, const SegmentRecords::Segment* plotted,
                               const AutoSplitterComponent& splitter) {
    // Read before the combo below can change picked, because plotted was fetched for this choice.
    // A new pick shows its times in the next frame.
    const int32_t segment = PlottedSegment(view);
    const std::string preview =
        picked > 0 ? SegmentLabel(splitter, picked)
                   : "the attempt's" + (segment > 0 ? " (" + std::to_string(segment) + ")" : "");
    if (ImGui::BeginCombo("Plotted segment", preview.c_str())) {
        if (ImGui::Selectable("the attempt's", picked == 0)) {
            picked = 0;
        }
        for (int32_t each = 1; each <= view.running.splits; ++each) {
            if (ImGui::Selectable(SegmentLabel(splitter, each).c_str(), picked == each)) {
                picked = each;
            }
        }
        ImGui::EndCombo();
    }
    if (segment < 1 || !plotted || plotted->recent.empty()) {
        ImGui::TextUnformatted("No times of this segment yet.");
        return;
    }
    std::vector<float> seconds;
    for (int64_t ticks : plotted->recent) {
        // The cast comes before the division to keep the fraction: 1142 ticks become about 9.517
        // seconds.
        seconds.push_back(static_cast<float>(ticks) / practice::kTicksPerSecond);
    }
    const float best = static_cast<float>(plotted->best) / practice::kTicksPerSecond;
    // The best is included in the range so that its line fits on the plot even when none of the
    // recent times equals it.
    float low = std::min(*std::min_element(seconds.begin(), seconds.end()), best);
    float high = *std::max_element(seconds.begin(), seconds.end());
    // A tenth of the range is left free above and below, and at least 0.05 s. Without that
    // minimum, equal times would give high == low and a division by zero where the best line is
    // placed. Times from 9.0 to 11.0 with a best of 9.0 get a scale from 8.8 to 11.2.
    const float room = std::max((high - low) * 0.1f, 0.05f);
    low -= room;
    high += room;
    const std::string overlay = "last " + std::to_string(seconds.size()) + ", best " +
                                practice::SecondsText(plotted->best) + " s";
    // The "##" keeps the label off the screen while still giving the plot its ID.
    ImGui::PlotLines("##times", seconds.data(), static_cast<int>(seconds.size()), 0,
                     overlay.c_str(), low, high,
                     ImVec2(ImGui::GetContentRegionAvail().x, kPlotHeight));
    // The best as a line across the plot, where PlotLines puts that value.
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    const ImVec2 padding = ImGui::GetStyle().FramePadding;
    const float top = min.y + padding.y;
    const float bottom = max.y - padding.y;
    // Screen y grows downwards, so the share is taken off the bottom edge. On a scale from 8.8 to
    // 11.2, a best of 9.0 lies 0.2 / 2.4, a twelfth of the height, above it.
    const float y = bottom - (best - low) / (high - low) * (bottom - top);
    ImGui::GetWindowDrawList()->AddLine(ImVec2(min.x + padding.x, y), ImVec2(max.x - padding.x, y),
                                        kBestLine, 1.0f);
}
