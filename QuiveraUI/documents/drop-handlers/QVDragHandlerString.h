#pragma once
// Takes text dragged onto a page (attributed, RTF or plain): the graphics
// under the pointer that take text get it, or it becomes a new text box
// whose top lies where the dragged image does. Asked after every handler of
// the ordinary priority.
#include "QuiveraUI/documents/page-editor/QVDragOperationHandler.h"

namespace ns {
class AttributedString;
class Dictionary;
} // namespace ns

class NS_EXPORT QVDragHandlerString : public QVDragOperationHandler {
    NS_OBJECT(QVDragHandlerString, QVDragOperationHandler)
    static void describeClass(ns::ClassBuilder<QVDragHandlerString>& b);

    QV_PAGE_DROP_OPERATIONS

    // A plain rectangle holding the text, added and selected: as large as
    // the document's paper (within the key graphic) when the attributes give
    // one, else as the text (no wider than the key graphic); its top at
    // `location`, grown to the grid.
    void createNewGraphicAtLocation(ns::Point location, ns::AttributedString* text, ns::Dictionary* documentAttributes,
                                    ZNRPageView* pageView);
    void updateGraphicsWithAttributedString(const ZNRGraphicList& graphics, ns::AttributedString* text,
                                            ZNRPageView* pageView);
    // Paragraphs that truncate or clip wrap at words instead; the text itself
    // when none needs it.
    static ns::Ref<ns::AttributedString> _fixParagraphWrappingForAttributedString(ns::AttributedString* text);

protected:
    QVDragHandlerString();
};
