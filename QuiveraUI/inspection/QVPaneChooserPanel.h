#pragma once
// What the inspector panel and the merge-token palette share: a row of
// buttons (the mode matrix), one per pane a plug-in offers, each button
// representing its pane and showing its image or else its name; the panel's
// window settings; and undo and redo that act on the attached pane's
// document unless a text view in the panel is editing.
#include "QVKApplication/windows/KLTNibPanel.h"
#include "appkit/Matrix.h"
#include "foundation/runtime/Outlet.h"

#include <functional>
#include <string>
#include <vector>

namespace ns {
class ButtonCell;
class Image;
class UndoManager;
} // namespace ns
class ZNRDocument;

class NS_EXPORT QVPaneChooserPanel : public KLTNibPanel {
    NS_OBJECT(QVPaneChooserPanel, KLTNibPanel)
    static void describeClass(ns::ClassBuilder<QVPaneChooserPanel>& b);

    NS_OUTLET(ns::Matrix, modeMatrix, setModeMatrix)
    // Selects the button that shows `pane`, when one does.
    void selectButtonOfPane(ns::Object* pane);

    // The attached pane's document's, else nil.
    ns::UndoManager* undoManager() override;
    // The main window's undo or redo while no text view in the panel edits, else the document's.
    void undo(ns::Object* sender);
    void redo(ns::Object* sender);
    // As the main window validates the item; disabled with no main window.
    bool validateMenuItem(ns::Object* item);

protected:
    QVPaneChooserPanel() = default;
    ~QVPaneChooserPanel() override;

    // The document of the pane shown; nil when none.
    virtual ZNRDocument* attachedPaneDocument() const { return nullptr; }
    // Window settings both panels share, and the button row's prototype;
    // the subclass wires the row's action.
    void awakeChooserFromNib(const std::string& frameAutosaveName);
    void removeAllPaneButtons();
    void setPaneButtonCount(long count);
    // An on-off button for `pane`: its image alone, else `title` in a small font.
    static void showPaneInButton(ns::ButtonCell* cell, ns::Object* pane, ns::Image* image,
                                 const std::string& title);
    // Widens the buttons, never below the nib's width, so that every word of
    // the pane names shown as titles fits whole; the row scrolls when they overflow.
    void fitPaneButtonsToTitles();
    // With tool tips on (user default "QVInspectorUseToolTips"), each button tells `tip` of its pane.
    void setPaneButtonToolTips(const std::function<std::string(ns::Object*)>& tip);
    // The panes of the buttons, row by row.
    std::vector<ns::Object*> paneObjectsOfButtons() const;
    template <class Pane> std::vector<ns::Ref<Pane>> panesOfButtons() const {
        std::vector<ns::Ref<Pane>> shown;
        for (ns::Object* object : paneObjectsOfButtons())
            if (auto* pane = ns::dynamicCast<Pane>(object)) shown.emplace_back(pane);
        return shown;
    }

    ns::Ref<ns::Matrix> modeMatrix_;
    float narrowestPaneButton_ = 0;
    bool showToolTips_ = false;
};
