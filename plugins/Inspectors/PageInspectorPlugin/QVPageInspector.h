/*
 * Declares the pane's actions, its outlets and three private helpers that the actions share. The
 * outlet references are the only state declared here; document and page are fetched when needed.
 * The constructor is defined beside the pane builder it registers, the rest of the logic in the
 * main source file.
 */
#pragma once
// The page pane: the document's paper and the selected page's size, its
// background colour, orientation, margins and force type, and buttons and a
// field that move the document's page selection. Every edit goes through
// the engine, which records the undo step; the pane names it.
#include "QuiveraUI/inspection/inspectors/QVInspector.h"
#include "appkit/Button.h"
#include "appkit/ColorWell.h"
#include "appkit/Matrix.h"
#include "appkit/PopUpButton.h"
#include "appkit/TextField.h"
#include "foundation/runtime/Outlet.h"

class QVPageInspector : public QVInspector {
    NS_OBJECT(QVPageInspector, QVInspector)
    static void describeClass(ns::ClassBuilder<QVPageInspector>& b);

    QV_INSPECTOR_PANE
    void willDetach() override;

    // The edits below and selectPageNumber read the new value from the sender, and change nothing
    // when it is not the kind of control they expect. The four other navigation actions ignore the
    // sender.
    void setBackgroundColour(ns::Object* sender);
    void setOrientation(ns::Object* sender);
    void setTopMargin(ns::Object* sender);
    void setBottomMargin(ns::Object* sender);
    void setLeftMargin(ns::Object* sender);
    void setRightMargin(ns::Object* sender);
    void setPageForceType(ns::Object* sender);
    void selectPageNumber(ns::Object* sender);
    void selectPreviousPage(ns::Object* sender);
    void selectNextPage(ns::Object* sender);
    void selectFirstPage(ns::Object* sender);
    void selectLastPage(ns::Object* sender);

    // The four outlets with Cell in their names hold whole buttons.
    NS_OUTLET(ns::TextField, pageSelectField, setPageSelectField)
    NS_OUTLET(ns::Button, pageSelectPrevCell, setPageSelectPrevCell)
    NS_OUTLET(ns::Button, pageSelectNextCell, setPageSelectNextCell)
    NS_OUTLET(ns::Button, pageSelectFirstCell, setPageSelectFirstCell)
    NS_OUTLET(ns::Button, pageSelectLastCell, setPageSelectLastCell)
    NS_OUTLET(ns::TextField, paperNameField, setPaperNameField)
    NS_OUTLET(ns::TextField, widthField, setWidthField)
    NS_OUTLET(ns::TextField, heightField, setHeightField)
    NS_OUTLET(ns::ColorWell, backgroundColourWell, setBackgroundColourWell)
    NS_OUTLET(ns::Matrix, orientationMatrix, setOrientationMatrix)
    NS_OUTLET(ns::TextField, topMarginField, setTopMarginField)
    NS_OUTLET(ns::TextField, bottomMarginField, setBottomMarginField)
    NS_OUTLET(ns::TextField, leftMarginField, setLeftMarginField)
    NS_OUTLET(ns::TextField, rightMarginField, setRightMarginField)
    NS_OUTLET(ns::PopUpButton, pageForcePopUp, setPageForcePopUp)

protected:
    QVPageInspector();

private:
    void nameAction(ZNRPage* page, std::string_view format);
    // get and set must belong to the same margin: the old value from get decides whether set is
    // called at all.
    void setMargin(ns::Object* sender, float (ZNRPage::*get)() const, void (ZNRPage::*set)(float),
                   std::string_view format);
    // move changes the document's page selection; name is a key of the string table.
    void navigate(void (ZNRDocument::*move)(), std::string_view name);

    // Unset until the pane is built, so revert tests each reference before using it.
    ns::Ref<ns::TextField> pageSelectField_, paperNameField_, widthField_, heightField_;
    ns::Ref<ns::Button> pageSelectPrevCell_, pageSelectNextCell_, pageSelectFirstCell_, pageSelectLastCell_;
    ns::Ref<ns::ColorWell> backgroundColourWell_;
    ns::Ref<ns::Matrix> orientationMatrix_;
    ns::Ref<ns::TextField> topMarginField_, bottomMarginField_, leftMarginField_, rightMarginField_;
    ns::Ref<ns::PopUpButton> pageForcePopUp_;
};
