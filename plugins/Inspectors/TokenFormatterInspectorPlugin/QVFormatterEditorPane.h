#pragma once
// What the formatter editors' panes, built in code, have in common: a pane of
// a given size, labelled fields, switches, pop-ups, sample fields, tables in
// scroll views, and the window the editor's `window` outlet names.
#include "QVTextFieldMatrix.h"

#include "appkit/Button.h"
#include "appkit/Matrix.h"
#include "appkit/Nib.h"
#include "appkit/PopUpButton.h"
#include "appkit/ScrollView.h"
#include "appkit/TableView.h"
#include "appkit/TextField.h"
#include "appkit/View.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

class QVFormatterEditorPane {
public:
    // `table`: the bundle's string table the pane's texts come from.
    QVFormatterEditorPane(ns::Size size, std::string table);

    std::string text(const char* key) const;
    // A label right-aligned in the first `labelWidth` points and an editable
    // field `width` wide 4 points after it.
    ns::Ref<ns::TextField> labelledField(float y, const char* label, float width = 168, float labelWidth = 72);
    // A matrix of labelled fields, one row of 26 points a label from `top`
    // down, each placed as `labelledField` places it; the fields top first.
    std::pair<ns::Ref<QVTextFieldMatrix>, std::vector<ns::Ref<ns::TextField>>>
    fieldMatrix(float top, std::initializer_list<const char*> labels, float width = 168, float labelWidth = 72);
    ns::Ref<ns::TextField> label(ns::Rect frame, const char* key);
    // A field showing a sample: neither editable nor selectable.
    ns::Ref<ns::TextField> sampleField(ns::Rect frame);
    ns::Ref<ns::Button> switchButton(ns::Rect frame, const char* title);
    ns::Ref<ns::PopUpButton> popUp(ns::Rect frame, bool pullsDown = false);
    // One column of radio cells, tagged by the pairs' numbers.
    ns::Ref<ns::Matrix> radioColumn(ns::Rect frame, std::initializer_list<std::pair<long, const char*>> cells);
    // A table of the identified columns in a scroll view.
    std::pair<ns::Ref<ns::ScrollView>, ns::Ref<ns::TableView>>
    table(ns::Rect frame, std::initializer_list<std::pair<const char*, const char*>> columns);
    void add(const ns::Ref<ns::View>& view) { pane_->addSubview(view.get()); }

    // The window holding the pane, made the owner's `window`.
    template <class Owner>
    void finish(ns::NibBuilder& nib) {
        nib.outlet(&Owner::setWindow, nib.add(window()));
    }

private:
    ns::Ref<ns::Window> window();

    ns::Ref<ns::View> pane_;
    std::string table_;
};
