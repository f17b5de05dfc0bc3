#pragma once
// A table of line symbols, for the head (end) or the tail (start) of a line:
// its "symbol" column draws each symbol as it ends or starts a line.
#include "QuiveraUI/styles/controls/QVPanelTableView.h"

class NS_EXPORT QVLineSymbolTableView : public QVPanelTableView {
    NS_OBJECT(QVLineSymbolTableView, QVPanelTableView)
    static void describeClass(ns::ClassBuilder<QVLineSymbolTableView>& b);

    static ns::Ref<QVLineSymbolTableView> withFrame(ns::Rect frame) { return ns::make<QVLineSymbolTableView>(frame); }
    static constexpr float symbolRowHeight = 16.0f;
    void configureForSymbols();
    void configureForHeadSymbols() { configureSymbolColumn(true); }
    void configureForTailSymbols() { configureSymbolColumn(false); }

protected:
    QVLineSymbolTableView() = default;
    explicit QVLineSymbolTableView(ns::Rect frame) : QVPanelTableView(frame) {}

private:
    void configureSymbolColumn(bool head);
};
