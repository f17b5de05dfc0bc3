#pragma once
// The tool "ParagraphText" (key "t"): a click on the page makes a text box
// that grows with what is typed (and goes away again when nothing is), a
// drag makes a box of the dragged size holding a selected default text, and
// a click on existing text edits it where it was clicked. It is the one tool
// that edits text in place: every other tool hands it the graphic. It puts
// the window's field editor over the graphic, keeps the two in step while
// the user types (the typing has its own undo history in the window) and
// writes the text back as one undo step of the document when editing ends.
#include "QuiveraUI/tools/QVGraphicTool.h"

class ZNRMergeToken;

namespace ns {
class UndoManager;
}

class NS_EXPORT QVParagraphTextTool : public QVGraphicTool {
    NS_OBJECT(QVParagraphTextTool, QVGraphicTool)
public:
    QV_TOOL_META(QVGraphicTool, "ParagraphText")
    static void describeClass(ns::ClassBuilder<QVParagraphTextTool>& b);

    // The size of a text box made by a click.
    static constexpr ns::Size clickedTextBoxSize{180, 48};
    // How long a press on text may last and still count as a click on it.
    static constexpr double clickOnTextInterval = 0.5;

    std::string editingGraphicOriginalFrameKey() const override { return "ParagraphTextOriginalFrame"; }
    std::string editingGraphicTextIsDirtyKey() const override { return "ParagraphTextEditingTextIsDirty"; }
    std::string editingGraphicIsNewGraphicKey() const override { return "ParagraphTextIsEditingNewGraphic"; }

    // ---- Making text boxes.
    void mouseDownInPageView(ns::Event* event, ZNRPageView* view) override;
    // A box of the graphic class, holding the default text when it has none.
    ns::Ref<ZNRGraphic> createGraphic(ns::Event* event, ZNRPageView* view) override;
    // Shapes the box (a click gives the autosizing box), then edits it; always YES.
    bool createControlPointInPageView(ns::Event* event, ZNRControlPoint* point, ZNRPageView* view) override;
    // A double-click on an unlocked page edits the graphic's text.
    void mouseDownGraphicInPageView(ns::Event* event, ZNRGraphic* graphic, ZNRPageView* view) override;

    // ---- In-place editing. Also "Edit Text" of a text box: its whole text, selected.
    void editTextInGraphicInPageView(ZNRGraphic* graphic, ZNRPageView* view) override;
    // Starts editing; with `event` (a click) the field editor takes the click.
    void editTextGraphicInPageView(ns::Event* event, ZNRGraphic* graphic, ZNRPageView* view) override;
    void textDidEndEditing(ns::Notification* notification);
    // Writes the typed text back with its undo name; an untouched new box goes away.
    void documentTextDidEndEditingForGraphic(ZNRDocument* document, ZNRGraphic* graphic, ns::TextView* fieldEditor);
    void textViewDoubleClickedOnToken(ns::TextView* textView, ns::Object* token, unsigned index);
    // Return types a line break into the text; every other command is the field editor's.
    bool textViewDoCommandBySelector(ns::TextView* textView, const std::string& selector);
    ns::UndoManager* undoManagerForTextView(ns::TextView* textView);
    void updateGraphicFieldEditorFrameOrigin(ZNRGraphic* graphic, ns::TextView* fieldEditor) override;
    void graphicDidRelocateText(ns::Notification* notification);
    // Saving or closing the window commits the text being typed first.
    void documentWillSave(ns::Notification* notification);
    void windowWillClose(ns::Notification* notification);

protected:
    QVParagraphTextTool();

private:
    // The graphic the press lands on whose text can be edited, or nil.
    ZNRGraphic* textGraphicAtLocation(ns::Point location, ZNRPageView* view) const;
    // Whether the press is released within the click interval without a drag.
    bool pressIsClick(ns::Event* event) const;
    void observeEditing(ns::TextView* fieldEditor, ZNRGraphic* graphic, ZNRDocument* document);
    // Ends the document's editing as a click elsewhere would.
    static void endEditingInDocument(ZNRDocument* document);

    bool isUpdatingFrame_ = false;
};
