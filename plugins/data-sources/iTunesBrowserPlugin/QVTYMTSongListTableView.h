#pragma once
// The songs table: every second row on a pale blue stripe under the
// selection, and thin vertical lines between the columns only.
#include "QVKApplication/tables/KLTKeyDownTableView.h"

class QVTYMTSongListTableView : public KLTKeyDownTableView {
    NS_OBJECT(QVTYMTSongListTableView, KLTKeyDownTableView)
    static void describeClass(ns::ClassBuilder<QVTYMTSongListTableView>& b);

    void highlightSelectionInClipRect(ns::Rect clipRect) override;
    void drawStripesInRect(ns::Rect clipRect);
    void drawGridInClipRect(ns::Rect clipRect) override;

protected:
    QVTYMTSongListTableView() = default;
    explicit QVTYMTSongListTableView(ns::Rect frame) : KLTKeyDownTableView(frame) {}
};
