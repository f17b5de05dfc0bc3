#pragma once
// The page pane: the document's paper and the selected page's size, its
// background colour, orientation, margins and force type, and buttons and a
// field that move the document's page selection. Every edit goes through
// the engine, which records the undo step; the pane names it.
#include "QuiveraUI/inspection/inspectors/QVInspector.h"

namespace ns {
class Button;
class ColorWell;
class Matrix;
class PopUpButton;
class TextField;
} // namespace ns

class QVPageInspector : public QVInspector {
    NS_OBJECT(QVPageInspector, QVInspector)
    static void describeClass(ns::ClassBuilder<QVPageInspector>& b);

    std::string inspectorName() const override { return "Page Inspector"; }
    std::string inspectorDisplayName() override;
    bool isValidInspectorForDocumentPageSelection(ZNRDocument* document, ZNRPage* page,
                                                  const QVInspectorSelection& selection) override;
    float displayOrder() const override { return 10; }
    bool wantsButtons() const override { return false; }
    void awakeFromNib() override;
    void willDetach() override;
    void revert(ns::Object* sender) override;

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

    ns::TextField* pageSelectField() const { return pageSelectField_.get(); }
    void setPageSelectField(ns::TextField* field);
    ns::Button* pageSelectPrevCell() const { return pageSelectPrevCell_.get(); }
    void setPageSelectPrevCell(ns::Button* button);
    ns::Button* pageSelectNextCell() const { return pageSelectNextCell_.get(); }
    void setPageSelectNextCell(ns::Button* button);
    ns::Button* pageSelectFirstCell() const { return pageSelectFirstCell_.get(); }
    void setPageSelectFirstCell(ns::Button* button);
    ns::Button* pageSelectLastCell() const { return pageSelectLastCell_.get(); }
    void setPageSelectLastCell(ns::Button* button);
    ns::TextField* paperNameField() const { return paperNameField_.get(); }
    void setPaperNameField(ns::TextField* field);
    ns::TextField* widthField() const { return widthField_.get(); }
    void setWidthField(ns::TextField* field);
    ns::TextField* heightField() const { return heightField_.get(); }
    void setHeightField(ns::TextField* field);
    ns::ColorWell* backgroundColourWell() const { return backgroundColourWell_.get(); }
    void setBackgroundColourWell(ns::ColorWell* well);
    ns::Matrix* orientationMatrix() const { return orientationMatrix_.get(); }
    void setOrientationMatrix(ns::Matrix* matrix);
    ns::TextField* topMarginField() const { return topMarginField_.get(); }
    void setTopMarginField(ns::TextField* field);
    ns::TextField* bottomMarginField() const { return bottomMarginField_.get(); }
    void setBottomMarginField(ns::TextField* field);
    ns::TextField* leftMarginField() const { return leftMarginField_.get(); }
    void setLeftMarginField(ns::TextField* field);
    ns::TextField* rightMarginField() const { return rightMarginField_.get(); }
    void setRightMarginField(ns::TextField* field);
    ns::PopUpButton* pageForcePopUp() const { return pageForcePopUp_.get(); }
    void setPageForcePopUp(ns::PopUpButton* popUp);

protected:
    QVPageInspector();

private:
    void nameAction(ZNRPage* page, std::string_view format);
    void setMargin(ns::Object* sender, float (ZNRPage::*get)() const, void (ZNRPage::*set)(float),
                   std::string_view format);
    void navigate(void (ZNRDocument::*move)(), std::string_view name);

    ns::Ref<ns::TextField> pageSelectField_, paperNameField_, widthField_, heightField_;
    ns::Ref<ns::Button> pageSelectPrevCell_, pageSelectNextCell_, pageSelectFirstCell_, pageSelectLastCell_;
    ns::Ref<ns::ColorWell> backgroundColourWell_;
    ns::Ref<ns::Matrix> orientationMatrix_;
    ns::Ref<ns::TextField> topMarginField_, bottomMarginField_, leftMarginField_, rightMarginField_;
    ns::Ref<ns::PopUpButton> pageForcePopUp_;
};
