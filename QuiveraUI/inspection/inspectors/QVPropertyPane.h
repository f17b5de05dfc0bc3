#pragma once
// A pane made of bound properties: each row is a control bound once to one
// property of the selected graphics, and the pane does the rest. It shows the
// last selected graphic's value, applies an edit to every selected graphic of
// the property's kind as one undo step with its name, redraws them, and lays
// its rows out with RowLayout. A row's control is reached by its key as an
// outlet ("radiusField" by key-value coding), so the key is its only declaration.
//
//   class QVCornerPane : public QVPropertyPane {
//       NS_OBJECT(QVCornerPane, QVPropertyPane)
//       static void describeClass(ns::ClassBuilder<QVCornerPane>&) {}
//   protected:
//       QVCornerPane() : QVPropertyPane("Corner Inspector", "Corners", 40) {
//           bind(QVMeasurementRow("radiusField", "Radius:", &ZNRRectangle::cornerRadius,
//                                 &ZNRRectangle::setCornerRadius, "set %@ corner radius"));
//       }
//   };
//
// Texts (labels, titles, undo names) are keys of the string table of the
// bundle that holds the pane's class; a key missing there is shown as it is.
#include "QuiveraUI/inspection/inspectors/QVInspector.h"

#include "QuiveraEngine/graphics/ZNRGraphic.h"
#include "appkit/Control.h"

#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

// What control shows a property.
enum class QVPropertyControl {
    Measurement, // a field in the document's units (a float)
    Count,       // a field of whole numbers (an int, at least the row's minimum)
    Switch,      // a check box titled by the row's label (a bool)
    Choice,      // a pop-up of titled choices, each a value (an int)
};

// One row, its property typed away: what the pane needs to show and apply it.
struct QVPropertyRow {
    std::string key, label, undoName;
    QVPropertyControl control = QVPropertyControl::Measurement;
    std::vector<std::pair<long, std::string>> choices; // Choice: each value and its title
    long minimum = 0;                                   // Count
    std::function<bool(ZNRGraphic*)> accepts;           // the graphic has the property
    std::function<double(ZNRGraphic*)> value;
    std::function<void(ZNRGraphic*, double)> setValue;
};

// A typed row: `get` and `set` are members of the graphic kind G.
template <class G, class T>
QVPropertyRow QVBindProperty(QVPropertyControl control, std::string key, std::string label, T (G::*get)() const,
                             void (G::*set)(T), std::string undoName) {
    QVPropertyRow row{std::move(key), std::move(label), std::move(undoName), control, {}, 0, {}, {}, {}};
    row.accepts = [](ZNRGraphic* graphic) { return ns::dynamicCast<G>(graphic) != nullptr; };
    row.value = [get](ZNRGraphic* graphic) { return double((ns::dynamicCast<G>(graphic)->*get)()); };
    row.setValue = [set](ZNRGraphic* graphic, double value) {
        if constexpr (std::is_same_v<T, bool>)
            (ns::dynamicCast<G>(graphic)->*set)(value != 0);
        else
            (ns::dynamicCast<G>(graphic)->*set)(static_cast<T>(value));
    };
    return row;
}

template <class G, class T>
QVPropertyRow QVMeasurementRow(std::string key, std::string label, T (G::*get)() const, void (G::*set)(T),
                               std::string undoName) {
    return QVBindProperty(QVPropertyControl::Measurement, std::move(key), std::move(label), get, set,
                          std::move(undoName));
}
template <class G, class T>
QVPropertyRow QVCountRow(std::string key, std::string label, T (G::*get)() const, void (G::*set)(T),
                         std::string undoName, long minimum = 0) {
    QVPropertyRow row =
        QVBindProperty(QVPropertyControl::Count, std::move(key), std::move(label), get, set, std::move(undoName));
    row.minimum = minimum;
    return row;
}
template <class G>
QVPropertyRow QVSwitchRow(std::string key, std::string title, bool (G::*get)() const, void (G::*set)(bool),
                          std::string undoName) {
    return QVBindProperty(QVPropertyControl::Switch, std::move(key), std::move(title), get, set, std::move(undoName));
}
template <class G, class T>
QVPropertyRow QVChoiceRow(std::string key, std::string label, T (G::*get)() const, void (G::*set)(T),
                          std::string undoName, std::vector<std::pair<long, std::string>> choices) {
    QVPropertyRow row =
        QVBindProperty(QVPropertyControl::Choice, std::move(key), std::move(label), get, set, std::move(undoName));
    row.choices = std::move(choices);
    return row;
}

class NS_EXPORT QVPropertyPane : public QVInspector {
    NS_OBJECT(QVPropertyPane, QVInspector)
    static void describeClass(ns::ClassBuilder<QVPropertyPane>& b);

    std::string inspectorDisplayName() override { return text(displayName_); }
    // Some graphics selected, and every one has each row's property.
    bool isValidInspectorForDocumentPageSelection(ZNRDocument* document, ZNRPage* page,
                                                  const QVInspectorSelection& selection) override;
    // The last selected graphic.
    ns::Object* object() const override;
    void revert(ns::Object* sender) override;
    // The class's name; the nib that lays the rows out is registered under it when first asked for.
    std::string nibName() const override;

    // The one action of every row: its value to every selected graphic.
    void takeValueFrom(ns::Object* sender);
    // The control of the row `key`; nil before the pane is built.
    ns::Control* controlForKey(std::string_view key) const;
    // Rows' controls by their keys.
    ns::Ref<ns::Object> valueForUndefinedKey(std::string_view key) override;
    // `key` from the string table of the pane's bundle.
    std::string text(const std::string& key) const;
    // The pane's view: the rows laid out, 260 points wide.
    ns::Ref<ns::View> makeRowsView();

protected:
    QVPropertyPane(std::string name, std::string displayName, float order);
    void bind(QVPropertyRow row) { rows_.push_back({std::move(row), nullptr}); }

private:
    struct BoundRow {
        QVPropertyRow row;
        ns::Ref<ns::Control> control;
    };
    void show(const BoundRow& bound, ZNRGraphic* graphic);
    // The value the control holds, or false when it holds none that the property takes.
    bool readValue(const BoundRow& bound, ZNRGraphic* shown, double* value);

    std::string displayName_;
    std::vector<BoundRow> rows_;
};
