// A fixture inspector with the panels' own controls, for any document (display
// order 30): a resource editor of the document's images with its gear
// pull-down, a colour well whose context menu pops up an alpha slider, a font
// view showing two fonts, a merge-token well, the line-symbol tables and a
// button that puts the floating highlight around the tables.
#include "QuiveraUI/inspection/inspectors/QVActionMenuPopUpButton.h"
#include "QuiveraUI/inspection/inspectors/QVInspectorWithEditors.h"
#include "QuiveraUI/inspection/inspectors/QVPaneNibs.h"
#include "QuiveraUI/inspection/inspectors/QVResourceEditor.h"
#include "QuiveraUI/styles/controls/KLTFloatingHighlightWindow.h"
#include "QuiveraUI/styles/controls/KLTMultipleFontView.h"
#include "QuiveraUI/styles/controls/QVInspectorMergeTokenTextView.h"
#include "QuiveraUI/styles/style-editor/QVLineSymbolSource.h"
#include "QuiveraUI/styles/style-editor/QVLineSymbolTableBox.h"
#include "QuiveraUI/styles/controls/QVPanelColorWell.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/resources/ZNRImageResource.h"
#include "appkit/Application.h"
#include "appkit/Box.h"
#include "appkit/Button.h"
#include "appkit/Color.h"
#include "appkit/OpenPanel.h"
#include "appkit/PopUpButtonCell.h"
#include "appkit/Slider.h"
#include "appkit/TableColumn.h"
#include "appkit/TextField.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Format.h"
#include "foundation/text/String.h"

using namespace ns;

namespace {

Ref<TextField> wellsLabel(Rect frame, const std::string& text) {
    return TextField::labelWithString(text, frame);
}

// Wraps a pane in a window of the same size. The returned Ref owns the window, which for that
// reason must not release itself on closing.
Ref<Window> wellsPaneWindow(View* pane) {
    Ref<Window> window = Window::withContentRect(Rect{{0, 0}, pane->frame().size}, TitledWindowMask);
    window->setReleasedWhenClosed(false);
    window->contentView()->addSubview(pane);
    return window;
}

} // namespace

// ---- The editor of the document's image resources.

class QVFixtureImageResourceEditor : public QVResourceEditor {
    NS_OBJECT(QVFixtureImageResourceEditor, QVResourceEditor)
    static void describeClass(ClassBuilder<QVFixtureImageResourceEditor>&) {}

    std::string displayName() const override { return "Image"; }
    std::string resourceClassName() const override { return "ZNRImageResource"; }
    ZNRResource* resource() const override { return QVResourceEditor::resource(); }
    // Reads the document's images anew and shows the first of them. With no document or no images
    // the list is empty and a null resource is shown. addResource() and removeResource() end here
    // too, so after either of them the first image is again the one on display.
    void revert() override {
        ZNRDocument* current = document();
        std::vector<Ref<ZNRResource>> images;
        if (current) images = current->resourcesOfType("ZNRImageResource");
        setResources(images);
        revertResource(resources().empty() ? nullptr : resources().front().get());
    }
    void addResource(Object*) override {
        ZNRDocument* current = document();
        if (!current) return;
        Ref<OpenPanel> panel = OpenPanel::openPanel();
        // Runs modally and offers only the listed image types. Any answer but OK leaves both the
        // document and the display as they were.
        if (panel->runModalForDirectory(homeDirectory(), "", {"png", "jpg", "jpeg", "tiff", "gif"}) !=
            FileHandlingPanelOKButton)
            return;
        // A file that gives no image adds nothing, yet the display is still refreshed afterwards.
        if (Ref<ZNRImageResource> image = ZNRImageResource::imageResourceWithFilename(panel->filename(), false))
            current->addResource(image.get());
        revert();
    }
    void removeResource(Object*) override {
        ZNRDocument* current = document();
        ZNRResource* shown = resource();
        if (!current || !shown) return;
        // The document finds the resource by its name and type, so the name is read before the
        // removal. The pointer is not used after that; revert() picks the next image to show.
        current->removeResourceOfType(shown->resourceName(), "ZNRImageResource");
        revert();
    }
    // Prefers the data the image holds locally; an image without any, or a resource of another
    // class, gets the base class's answer.
    Ref<Data> resourceContents(ZNRResource* shown) const override {
        auto* image = dynamicCast<ZNRImageResource>(shown);
        if (image && image->localData()) return Ref<Data>(image->localData());
        return QVResourceEditor::resourceContents(shown);
    }
    QVActionMenuPopUpButton* gear() const { return gear_.get(); }

protected:
    // Builds its views directly instead of registering a pane nib, so it also does by hand what a
    // nib would do: connect the outlets, set the window and call awakeFromNib.
    QVFixtureImageResourceEditor() {
        Ref<View> pane = make<View>(Rect{{0, 0}, {256, 86}});
        gear_ = QVActionMenuPopUpButton::withFrame(Rect{{4, 62}, {30, 20}});
        Ref<TextField> name = make<TextField>(Rect{{38, 62}, {128, 20}});
        Ref<Box> box = make<Box>(Rect{{2, 2}, {166, 56}});
        box->setTitle("Path");
        // The path field's frame is relative to the box it is added to, unlike the other frames,
        // which are relative to the pane.
        Ref<TextField> path = make<TextField>(Rect{{4, 2}, {150, 18}});
        box->addSubview(path.get());
        Ref<TextField> linked = wellsLabel(Rect{{170, 64}, {84, 16}}, "");
        Ref<TextField> loaded = wellsLabel(Rect{{170, 20}, {84, 16}}, "");
        for (View* view : std::initializer_list<View*>{gear_.get(), name.get(), box.get(), linked.get(), loaded.get()})
            pane->addSubview(view);
        setNameField(name.get());
        setPathField(path.get());
        setPathBox(box.get());
        // These two outlets take the cell of a label rather than the label itself; the cast gives
        // null should the cell be of another class.
        setStatusLinkedField(dynamicCast<TextFieldCell>(linked->cell()));
        setStatusLoadedField(dynamicCast<TextFieldCell>(loaded->cell()));
        setWindow(wellsPaneWindow(pane.get()).get());
        // Comes after all the setters, so that the outlets are in place. During construction a
        // virtual call stops at this class, so an override in a subclass would not run here.
        awakeFromNib();
        // The gear's items are made and validated each time it opens.
        NotificationCenter::defaultCenter()->addObserver(this, NSPopUpButtonWillPopUpNotification, gear_.get(),
                                                         [this](Notification*) { rebuildActionPullDown(gear_.get()); });
    }

private:
    Ref<QVActionMenuPopUpButton> gear_;
};

// ---- The inspector.

class QVFixtureWellsInspector : public QVInspectorWithEditors {
    NS_OBJECT(QVFixtureWellsInspector, QVInspectorWithEditors)
    static void describeClass(ClassBuilder<QVFixtureWellsInspector>& b) {
        // Registering takeAlpha lets the colour well reach it by the selector "takeAlpha:". The
        // font view's change message is answered with an empty body, and a received token is
        // reported in the label.
        NS_METHODS(b, takeAlpha, toggleHighlight)
            .method("fontView:changeFont:", +[](QVFixtureWellsInspector*, Object*, Object*) {})
            .method("mergeTokenTextViewDidReceiveMergeToken:", +[](QVFixtureWellsInspector* self, Object*) {
                if (self->tokenLabel_) self->tokenLabel_->setStringValue("Token received");
            });
    }

    std::string inspectorName() const override { return "Wells Fixture Inspector"; }
    std::string inspectorDisplayName() override { return "Wells"; }
    float displayOrder() const override { return 30; }
    bool wantsButtons() const override { return false; }
    bool isValidInspectorForDocument(ZNRDocument* document) override { return document != nullptr; }
    // Installs the first editor only when none is current, so later calls keep the editor in place
    // and just refresh what it shows.
    void revert(Object*) override {
        if (!currentEditor() && numberOfEditors()) setEditor(editorAtIndex(0));
        if (QVInspectorSubEditor* editor = currentEditor()) editor->revert();
    }
    void awakeFromNib() override {
        QVInspectorWithEditors::awakeFromNib();
        // Links the controls back to this inspector, which the builder leaves undone: the target
        // for the well's alpha action, the font view's delegate and the token well's drag
        // delegate. Each is tested, as an outlet may be null.
        if (well_) well_->setTarget(this);
        if (fonts_) fonts_->setDelegate(this);
        if (tokenWell_) tokenWell_->setDragDelegate(this);
        // The table box is made in code, so its awakeFromNib is called by hand, once the builder
        // has given it both tables.
        if (symbols_) symbols_->awakeFromNib();
    }
    // Replaces only the alpha of the well's colour. With the starting colour 0.9, 0.3, 0.1, 1 and
    // the slider at 0.5 the well gets 0.9, 0.3, 0.1, 0.5. A sender other than a slider, or a well
    // without a colour, changes nothing.
    void takeAlpha(Object* sender) {
        auto* slider = dynamicCast<Slider>(sender);
        if (!slider || !well_ || !well_->color()) return;
        well_->setColor(well_->color()->colorWithAlphaComponent(slider->doubleValue()).get());
    }
    void toggleHighlight(Object*) {
        // One highlight window is shared, so this inspector keeps no reference to it and asks for
        // its visibility each time.
        KLTFloatingHighlightWindow* ring = KLTFloatingHighlightWindow::sharedFloatingHighlightWindow();
        // Hides the ring when it is showing, and also when there are no tables in a window to put
        // it around.
        if (ring->isVisible() || !symbols_ || !symbols_->window()) return ring->orderOut(nullptr);
        // A null view means window coordinates; the second step moves the origin to the screen and
        // the size stays as it is. For a box at {4, 4} in a window at {300, 400} the ring
        // surrounds {304, 404} with the box's size of 200 by 126.
        Rect inWindow = symbols_->convertRectToView(symbols_->bounds(), nullptr);
        Point origin = symbols_->window()->convertBaseToScreen(inWindow.origin);
        ring->setHighlightAroundRect(Rect{origin, inWindow.size});
    }

    void setWell(QVPanelColorWell* well) { well_ = Ref<QVPanelColorWell>(well); }
    void setFonts(KLTMultipleFontView* fonts) { fonts_ = Ref<KLTMultipleFontView>(fonts); }
    void setTokenWell(QVInspectorMergeTokenTextView* well) { tokenWell_ = Ref<QVInspectorMergeTokenTextView>(well); }
    void setTokenLabel(TextField* label) { tokenLabel_ = Ref<TextField>(label); }
    void setSymbols(QVLineSymbolTableBox* box) { symbols_ = Ref<QVLineSymbolTableBox>(box); }
    void setSymbolSource(QVLineSymbolSource* source) { source_ = Ref<QVLineSymbolSource>(source); }

protected:
    QVFixtureWellsInspector() {
        // The editor is added before the loop, which then finds it in editors() and tells each
        // resource editor which inspector it belongs to. Editors of other kinds are skipped by the
        // cast.
        addEditor(make<QVFixtureImageResourceEditor>().get());
        for (const Ref<QVInspectorSubEditor>& editor : editors())
            if (auto* resources = dynamicCast<QVResourceEditor>(editor.get())) resources->setInspector(this);
        QVRegisterPaneNib(classObject()->name(), classObject(), [](NibBuilder& nib) {
            Ref<View> pane = make<View>(Rect{{0, 0}, {260, 300}});
            Ref<Box> editorBox = make<Box>(Rect{{0, 194}, {260, 106}});
            editorBox->setTitlePosition(NoTitle);
            pane->addSubview(editorBox.get());
            nib.outlet(&QVInspectorWithEditors::setEditorBox, editorBox.get());

            Ref<QVPanelColorWell> well = QVPanelColorWell::withFrame(Rect{{8, 164}, {44, 24}});
            well->setColor(Color::colorWithCalibratedRed(0.9, 0.3, 0.1, 1).get());
            // Only the selector is given here; the target follows in awakeFromNib, so the alpha
            // slider needs both places to agree with takeAlpha.
            well->setAlphaAction(SEL("takeAlpha:"));
            Ref<KLTMultipleFontView> fonts = KLTMultipleFontView::withFrame(Rect{{60, 164}, {192, 24}});
            // Two names and two sizes, so the view has a real mixture to display.
            fonts->displayFonts({Font::fontWithNameSize("Helvetica", 12), Font::fontWithNameSize("Helvetica", 14),
                                 Font::fontWithNameSize("Courier", 12)});
            Ref<QVInspectorMergeTokenTextView> token =
                QVInspectorMergeTokenTextView::withFrame(Rect{{8, 134}, {120, 24}});
            Ref<TextField> tokenLabel = wellsLabel(Rect{{132, 138}, {124, 16}}, "Drop a token");

            Ref<QVLineSymbolTableBox> symbols = make<QVLineSymbolTableBox>(Rect{{4, 4}, {200, 126}});
            symbols->setTitlePosition(NoTitle);
            Ref<QVLineSymbolSource> source = make<QVLineSymbolSource>();
            // The first pass makes the head table at x = 4, the second the tail table at x = 100.
            // The first ends at 4 + 92 = 96, which leaves a gap of four, and the second at 192,
            // inside the box's width of 200. Both tables draw on the same source.
            for (bool head : {true, false}) {
                Ref<QVLineSymbolTableView> table =
                    QVLineSymbolTableView::withFrame(Rect{{head ? 4.0f : 100.0f, 4}, {92, 112}});
                Ref<TableColumn> column = TableColumn::withIdentifier(String::with("symbol").get());
                column->setWidth(88);
                table->addTableColumn(column.get());
                table->setDataSource(source.get());
                symbols->addSubview(table.get());
                if (head) symbols->setHeadTableView(table.get());
                else symbols->setTailTableView(table.get());
            }
            // Stands beside the table box, which ends at 4 + 200 = 204, and itself ends at 256 in
            // a pane 260 wide.
            Ref<Button> ring = make<Button>(Rect{{208, 50}, {48, 24}});
            ring->setTitle("Ring");
            nib.action(ring.get(), NS_ACTION(QVFixtureWellsInspector::toggleHighlight));
            for (View* view : std::initializer_list<View*>{well.get(), fonts.get(), token.get(), tokenLabel.get(),
                                                           symbols.get(), ring.get()})
                pane->addSubview(view);
            nib.outlet(&QVFixtureWellsInspector::setWell, well.get());
            nib.outlet(&QVFixtureWellsInspector::setFonts, fonts.get());
            nib.outlet(&QVFixtureWellsInspector::setTokenWell, token.get());
            nib.outlet(&QVFixtureWellsInspector::setTokenLabel, tokenLabel.get());
            nib.outlet(&QVFixtureWellsInspector::setSymbols, symbols.get());
            // The source is no view, so the pane's view tree doesn't hold it. It is added to the
            // nib on its own and kept by the outlet for the tables that use it.
            nib.outlet(&QVFixtureWellsInspector::setSymbolSource, nib.add(source));
            Ref<Window> window = wellsPaneWindow(pane.get());
            nib.outlet(&QVInspector::setWindow, nib.add(window));
        });
    }

private:
    // All null until the pane is built; awakeFromNib and the actions test them for that reason.
    Ref<QVPanelColorWell> well_;
    Ref<KLTMultipleFontView> fonts_;
    Ref<QVInspectorMergeTokenTextView> tokenWell_;
    Ref<TextField> tokenLabel_;
    Ref<QVLineSymbolTableBox> symbols_;
    // Held but not otherwise used by the inspector: by AppKit's convention a table does not retain
    // its data source, so something else has to keep it alive.
    Ref<QVLineSymbolSource> source_;
};

NS_DEFINE_CLASS(QVFixtureImageResourceEditor)
NS_DEFINE_CLASS(QVFixtureWellsInspector)
