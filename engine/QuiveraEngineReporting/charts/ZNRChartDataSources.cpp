/*
 * Keeps the ordered series of a graph and makes edits to them undoable. The list starts with one
 * source, and neither removal nor decoding leaves it empty; dataSource() counts on that, as it
 * takes the front without a check. An edit changes the list, registers the opposite step with the
 * chart's undo manager and then tells the chart. Without a chart the edits still work, but with no
 * undo and no notice.
 */
#include "QuiveraEngineReporting/charts/ZNRChartDataSources.h"

#include "QuiveraEngineReporting/charts/ZNRChart.h"

#include "foundation/archives/Coder.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/values/Array.h"

NS_DEFINE_CLASS(ZNRChartDataSources)

void ZNRChartDataSources::describeClass(ns::ClassBuilder<ZNRChartDataSources>& b) {
    NS_METHODS(b, dataSource, numberOfDataSources, dataSourceAtIndex, addDataSource, removeDataSourceAtIndex);
}

ZNRChartDataSources::ZNRChartDataSources() : sources_{ns::make<ZNR2DChartDataSource>()} {}

// The sources are copied one by one, so the two lists share none. The chart is not taken over: the
// copy has none until setChart is called.
ZNRChartDataSources::ZNRChartDataSources(const ZNRChartDataSources& other) : ns::Object() {
    for (const auto& source : other.sources_) sources_.push_back(ns::dynamicCast<ZNR2DChartDataSource>(source->copy()));
}

ns::Ref<ns::Object> ZNRChartDataSources::copy() const { return ns::make<ZNRChartDataSources>(*this); }

// Reaches only the sources now in the list; addDataSource passes the chart to later ones. Decoding
// replaces the sources without this step, so it has to be called after initWithCoder.
void ZNRChartDataSources::setChart(ZNRChart* chart) {
    chart_ = chart;
    for (const auto& source : sources_) source->setChart(chart);
}

ZNR2DChartDataSource* ZNRChartDataSources::dataSourceAtIndex(std::size_t index) const {
    if (index >= sources_.size())
        ns::raise(ns::NSRangeException, "dataSourceAtIndex: %llu beyond %llu series", static_cast<unsigned long long>(index),
                  static_cast<unsigned long long>(sources_.size()));
    return sources_[index].get();
}

namespace {

void registerUndo(ZNRChart* chart, ns::Object* target, std::function<void()> undo) {
    if (chart)
        if (ns::UndoManager* manager = chart->undoManager()) manager->registerUndoWithTarget(target, std::move(undo));
}

} // namespace

ZNR2DChartDataSource* ZNRChartDataSources::addDataSource() {
    auto source = ns::make<ZNR2DChartDataSource>();
    source->setChart(chart_.get());
    sources_.push_back(source);
    // The new source is last, so its index is the size less one: 2 when two were there before. The
    // undo goes through removeDataSourceAtIndex, which registers its own reverse, and that becomes
    // the redo.
    registerUndo(chart_.get(), this, [this, index = sources_.size() - 1] { removeDataSourceAtIndex(index); });
    if (ZNRChart* chart = chart_.get()) chart->dataSourceDidChange();
    return source.get();
}

bool ZNRChartDataSources::removeDataSourceAtIndex(std::size_t index) {
    if (index >= sources_.size() || sources_.size() == 1) return false;
    // This reference, and then the undo step's, keeps the source alive once it leaves the list, so
    // undo brings back the same object.
    ns::Ref<ZNR2DChartDataSource> removed = sources_[index];
    sources_.erase(sources_.begin() + static_cast<std::ptrdiff_t>(index));
    // Removing index 1 of A, B, C leaves A, C; inserting at 1 restores A, B, C. The removal
    // registered inside the undo is the redo.
    registerUndo(chart_.get(), this, [this, index, removed] {
        sources_.insert(sources_.begin() + static_cast<std::ptrdiff_t>(index), removed);
        registerUndo(chart_.get(), this, [this, index] { removeDataSourceAtIndex(index); });
        if (ZNRChart* chart = chart_.get()) chart->dataSourceDidChange();
    });
    if (ZNRChart* chart = chart_.get()) chart->dataSourceDidChange();
    return true;
}

void ZNRChartDataSources::encodeWithCoder(ns::Coder* coder) const {
    auto array = ns::make<ns::MutableArray>();
    for (const auto& source : sources_) array->addObject(source.get());
    coder->encodeObject(array.get(), "ZNRDataSources");
}

ns::Ref<ns::Object> ZNRChartDataSources::initWithCoder(ns::Coder* coder) {
    auto array = ns::dynamicCast<ns::Array>(coder->decodeObjectForKey("ZNRDataSources"));
    if (!array || array->count() == 0)
        ns::raise(ns::NSInvalidArgumentException, "%@: the archive holds no data sources", isa()->name());
    // Drops the source the constructor made, which would otherwise stay as an extra first series.
    sources_.clear();
    for (std::size_t i = 0; i < array->count(); ++i) {
        auto source = ns::dynamicCast<ZNR2DChartDataSource>(array->objectAtIndex(i));
        if (!source) ns::raise(ns::NSInvalidArgumentException, "%@: an archived series is not a data source", isa()->name());
        sources_.push_back(source);
    }
    return ns::Ref<ns::Object>(this);
}
