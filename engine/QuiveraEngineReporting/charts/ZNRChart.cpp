/*
 * Finds a chart's report group, plots its records into series and draws them inside the chart's
 * bounds. The group is remembered by name as well as by pointer, so it can be looked up in the
 * document after decoding or when the pointer no longer fits. Drawing asks for the series, which
 * are plotted again unless the kept ones still match the group and the merge data generation. If
 * no series has a point, the screen gets sample figures with a note, and other output gets the
 * empty series. Subclasses supply the data sources and draw the points.
 */
#include "QuiveraEngineReporting/charts/ZNRChart.h"

#include "QuiveraEngineReporting/ZNRDocument+ZNRReportGroups.h"
#include "QuiveraEngine/QuiveraEngineFramework.h"
#include "QuiveraEngine/resources/ZNRMergeDataGeneration.h"
#include "QuiveraEngine/tokens/ZNRMergePageSet.h"

#include "appkit/AttributedString.h"
#include "appkit/Color.h"
#include "appkit/GraphicsContext.h"
#include "foundation/archives/Coder.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"

#include <algorithm>
#include <array>

NS_DEFINE_CLASS(ZNRChart)

namespace {
// The height of the sample-data note's band along the top of the chart.
constexpr float chartNoteBand = 18;
} // namespace

void ZNRChart::describeClass(ns::ClassBuilder<ZNRChart>& b) {
    NS_METHODS(b, mergeDataSourceName, dataSourceDidChange)
        .property("mergeDataSource", &ZNRChart::mergeDataSource, &ZNRChart::setMergeDataSource);
}

// The plotted series are not copied, so the copy plots for itself when first drawn.
ZNRChart::ZNRChart(const ZNRChart& other) : ZNRGraphic(other), group_(other.group_.get()), groupName_(other.groupName_) {}

ZNRBaseReportGroup* ZNRChart::mergeDataSource() const {
    // The pointer counts only while the group still bears the stored name; otherwise the document
    // is searched for that name.
    if (ZNRBaseReportGroup* group = group_.get(); group && group->name() == groupName_) return group;
    if (groupName_.empty() || !document()) return nullptr;
    ZNRBaseReportGroup* group = ZNRDocumentReportGroupWithName(document(), groupName_);
    // The result is stored even when it is nil, in which case the next call searches again.
    group_ = group;
    return group;
}

void ZNRChart::setMergeDataSource(ZNRBaseReportGroup* group) {
    std::string name = group ? group->name() : std::string();
    // Both are compared because a stored name may have no group found for it yet. Setting nil must
    // then still clear the name, although the pointer is already nil.
    if (group == group_.get() && name == groupName_) return;
    registerUndo([this, old = ns::Ref<ZNRBaseReportGroup>(group_.get()), oldName = groupName_] {
        setMergeDataSource(old.get());
        // The name is put back after the setter has run, as the old group may be nil while its
        // name was not empty, and the setter would have stored an empty name. The closure's
        // reference keeps the old group alive.
        groupName_ = oldName;
    });
    group_ = group;
    groupName_ = std::move(name);
}

void ZNRChart::dataSourceDidChange() {
    plotted_.reset();
    setPathIsInvalid(true);
}

std::vector<ns::Ref<ns::Object>> ZNRChart::records() const {
    ZNRBaseReportGroup* group = mergeDataSource();
    if (!group) return {};
    if (group->keyPath().empty()) return group->fetchRecords();
    // A related group has items only for a record, which only a merge has.
    ZNRMergePageSet* pageSet = ZNRMergePageSet::currentPageSetForDocument(document());
    if (!pageSet || !pageSet->record()) return {};
    return group->itemsForRecord(pageSet->record());
}

ns::Ref<ns::Color> ZNRChart::colourAtIndex(std::size_t index) {
    static constexpr std::array<std::array<double, 3>, 8> palette{{{0.20, 0.40, 0.75},
                                                                   {0.90, 0.45, 0.10},
                                                                   {0.25, 0.65, 0.30},
                                                                   {0.80, 0.20, 0.25},
                                                                   {0.55, 0.40, 0.70},
                                                                   {0.55, 0.35, 0.25},
                                                                   {0.90, 0.55, 0.75},
                                                                   {0.50, 0.50, 0.50}}};
    // The colours repeat after eight series: index 8 gives the first one again.
    const auto& rgb = palette[index % palette.size()];
    return ns::Color::colorWithDeviceRed(rgb[0], rgb[1], rgb[2], 1);
}

const std::vector<std::vector<ZNRChartPoint>>& ZNRChart::plottedSeries() const {
    ZNRBaseReportGroup* group = mergeDataSource();
    // A group with a key path gives other items for each merge record, so its series can't be
    // reused from one call to the next.
    const bool keep = group && group->keyPath().empty();
    // Read before the records are fetched. If the number moves on during plotting, the stored one
    // is out of date and the next call plots again.
    const std::uint64_t generation = ZNRMergeDataGeneration();
    if (keep && plotted_ && plotted_->kept && plotted_->group == group && plotted_->generation == generation)
        return plotted_->series;
    // The local variable hides the method of the same name, hence the explicit this.
    std::vector<ns::Ref<ns::Object>> records = this->records();
    std::vector<std::vector<ZNRChartPoint>> series;
    for (ZNR2DChartDataSource* source : plottedDataSources()) series.push_back(source->pointsForRecords(records, document()));
    ++plottings_;
    // Stored even when it won't be reused, because callers receive a reference to it. That
    // reference lasts until the next plotting or dataSourceDidChange.
    plotted_ = Plotted{group, generation, keep, std::move(series)};
    return plotted_->series;
}

const std::vector<std::vector<ZNRChartPoint>>& ZNRChart::seriesToDraw(bool onScreen, bool* placeholder) const {
    const std::vector<std::vector<ZNRChartPoint>>& series = plottedSeries();
    const bool anyPoint = std::any_of(series.begin(), series.end(), [](const auto& points) { return !points.empty(); });
    if (placeholder) *placeholder = false;
    if (anyPoint || !onScreen) return series;
    // Nothing plotted yet: the page shows what the chart will look like, a
    // print shows no made-up figures.
    if (placeholder) *placeholder = true;
    // Static, so the returned reference stays valid after the call.
    static const std::vector<std::vector<ZNRChartPoint>> sample{{{"A", 1, 3, ""}, {"B", 2, 5, ""}, {"C", 3, 2, ""}, {"D", 4, 4, ""}}};
    return sample;
}

void ZNRChart::drawContents() const {
    ns::GraphicsContext* context = ns::GraphicsContext::currentContext();
    bool placeholder = false;
    // Without a current context the chart counts as not on screen and gets no sample figures.
    const std::vector<std::vector<ZNRChartPoint>>& series = seriesToDraw(context && context->isDrawingToScreen(), &placeholder);
    ns::Rect area = bounds();
    if (placeholder) {
        // Says what the sample figures stand for and how to give it data, in
        // a band of its own along the top that the plot stays out of.
        auto attributes = ns::metaclassCast<ZNRGraphic>(isa())->defaultTextAttributes();
        auto note = ns::AttributedString::with(
            QuiveraEngineLocalizedString("Chart sample data", "Sample data: drop a report group here", "Charts"),
            attributes.get());
        const ns::Rect b = bounds();
        // In a chart 100 high the note takes 82 to 98, and the plot below is cut to a height of
        // 82.
        note->drawInRect(
            {{b.origin.x + 4, b.origin.y + b.size.height - chartNoteBand}, {b.size.width - 8, chartNoteBand - 2}});
        // A chart lower than the band would otherwise end up with a negative height.
        area.size.height = std::max(0.0f, area.size.height - chartNoteBand);
    }
    // Small charts get a smaller margin: a shorter side of 20 gives 20 / 4 = 5 and leaves 10 to
    // draw in, while from 32 upwards the margin stays at 8.
    const float inset = std::min(8.0f, std::min(area.size.width, area.size.height) / 4);
    area = {{area.origin.x + inset, area.origin.y + inset},
            {area.size.width - 2 * inset, area.size.height - 2 * inset}};
    if (area.size.width > 0 && area.size.height > 0) drawPoints(area, series);
}

void ZNRChart::encodeWithCoder(ns::Coder* coder) const {
    ZNRGraphic::encodeWithCoder(coder);
    // Only the group's name is archived, not the group itself.
    if (!groupName_.empty()) coder->encodeObject(ns::String::with(groupName_).get(), "ZNRMergeDataSourceName");
}

ns::Ref<ns::Object> ZNRChart::initWithCoder(ns::Coder* coder) {
    ZNRGraphic::initWithCoder(coder);
    if (coder->containsValueForKey("ZNRMergeDataSourceName")) {
        auto name = ns::dynamicCast<ns::String>(coder->decodeObjectForKey("ZNRMergeDataSourceName"));
        if (!name) ns::raise(ns::NSInvalidArgumentException, "%@: the archived report group name is not text", isa()->name());
        // The pointer isn't set here; mergeDataSource looks the group up by this name when it is
        // first asked for.
        groupName_ = name->string();
    }
    return ns::Ref<ns::Object>(this);
}
