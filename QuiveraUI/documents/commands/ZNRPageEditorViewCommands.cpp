// The page editor's commands: each is one call into the engine's page, layer
// or document, which records the undo step; the command then names it.
#include "QuiveraUI/documents/page-editor/ZNRPageEditorView.h"

#include "QuiveraUI/Support/QVLocalizedString.h"
#include "QuiveraUI/inspection/inspectors/QVInspectorManager.h"
#include "QuiveraUI/tools/QVReflectionTool.h"
#include "QuiveraUI/tools/QVToolBox.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRConditionalGroup.h"
#include "QuiveraEngine/graphics/ZNRGraphic.h"
#include "QuiveraEngine/graphics/ZNRGraphicGroup.h"
#include "QuiveraEngine/graphics/ZNRMatrix.h"
#include "QuiveraEngine/pages/ZNRLayer.h"
#include "QuiveraEngine/pages/ZNRPage.h"

#include "appkit/Application.h"
#include "appkit/MenuItem.h"
#include "appkit/Pasteboard.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Log.h"

using namespace ns;

namespace {

// The key doubles as the lookup name in the CoreClasses string table. Keys with %@ come back as
// format strings, so callers pass them on to format with the name to fill in.
std::string coreText(std::string_view key) {
    return QVLocalizedString(key, "CoreClasses");
}

// The type comes from the class object, so a layer can be asked whether it takes groups or
// matrices before one has been made.
std::string graphicTypeOf(Class* cls) {
    return metaclassCast<ZNRGraphic>(cls)->graphicType();
}

// A sender's tag as degrees: menu items, controls and cells all answer `tag`.
float degreesOfSender(Object* sender) {
    // The selector is looked up once and kept for later calls.
    static const SEL tag("tag");
    if (!sender || !sender->respondsToSelector(tag)) return 0;
    // A tag is a whole number, so menu items can ask only for whole degrees: a tag of 90 gives
    // 90.0 and a tag of -45 gives -45.0. A sender that is null or has no tag gives 0.
    return static_cast<float>(fromObject<long>(sender->performSelector(tag).get()));
}

Object* representedObjectOf(Object* sender) {
    static const SEL represented("representedObject");
    // Null stands for both a missing sender and one that carries no object; the callers cast the
    // result with dynamicCast and test for null once.
    if (!sender || !sender->respondsToSelector(represented)) return nullptr;
    Ref<Object> object = sender->performSelector(represented);
    return object.get(); // the sender keeps it
}

} // namespace

// The macro takes methods whose C++ names serve as they are. The calls after it spell out the
// selector by hand, because a name such as copyGraphicsToPasteboard does not show where the parts
// of "copyGraphics:toPasteboard:" divide. Renaming a C++ method there leaves its selector as it
// was.
void ZNRPageEditorView::registerCommandMethods(ClassBuilder<ZNRPageEditorView>& b) {
    NS_METHODS(b, group, makeConditionalGroup, ungroup, matrixPrototype, sizeToFit, sizeToGrid, alignToGrid,
               moveToVisible, convertToPaths, flattenPaths, convertGraphicsToPDFClipArt, showLayerInspector,
               addLayer, insertLayer, deleteLayer, selectLayer, duplicateLayerToPages, copyLayer, pasteLayer,
               cutLayer, sendToBack, sendBackward, bringForward, bringToFront, moveToLayer, copyToLayer,
               alignSelectionTopInRow, alignSelectionCenterInRow, alignSelectionBottomInRow,
               alignSelectionLeftInColumn, alignSelectionCenterInColumn, alignSelectionRightInColumn,
               distributeSelectionWidths, distributeSelectionHeights, centerSelectionHorizontally,
               centerSelectionVertically, sizeSelectionToEqualWidth, sizeSelectionToEqualHeight,
               sizeSelectionToEqualSize, removeAllGraphicPrototypes, removeGraphicPrototypes,
               setGraphicPrototypes, cutAction, copyAction, pasteAction, pasteAndMatchStyleAction,
               pasteIntoAction, editTextAction, copyFontAction, pasteFontAction, copyRulerAction,
               pasteRulerAction, copySelection, copySelectionToPasteboard, pasteToSelection,
               pasteIntoSelection, pasteIntoSelectionAndMatchStyle, graphicsFromPasteboard,
               graphicPasteOffset, setGraphicPasteOffset, movePasteOffsetBy, graphicPasteIncrement, setGraphicPasteIncrement,
               rotate, rotateSelectionByDegrees, rotateTo, rotateSelectionToDegrees, reflect,
               reflectSelectionAboutDegrees, mirror, mirrorSelectionAboutDegrees, rotationAxisOfGraphics,
               didRotateSelectionByDegrees, didRotateSelectionToDegrees, didReflectSelectionByDegrees,
               didMirrorSelectionByDegrees, reflectUsingReflectionTool, mirrorUsingReflectionTool,
               resetReflectionAxisUsingReflectionTool, setReflectionAngleUsingReflectionTool)
        .method("copyGraphics:toPasteboard:", &ZNRPageEditorView::copyGraphicsToPasteboard)
        .method("copyGraphics:contextInfo:toPasteboard:",
                &ZNRPageEditorView::copyGraphicsContextInfoToPasteboard)
        .method("graphicsFromPasteboard:contextInfo:", &ZNRPageEditorView::graphicsFromPasteboardContextInfo)
        .method("canPasteQuiveraEngineGraphicsPasteboardTypeFromPasteboard:location:",
                &ZNRPageEditorView::canPasteGraphicsFromPasteboard)
        .method("pasteQuiveraEngineGraphicsPasteboardTypeFromPasteboard:location:",
                &ZNRPageEditorView::pasteGraphicsFromPasteboard)
        .method("setPasteLocation:", &ZNRPageEditorView::setPasteLocation)
        .method("pasteLocation", &ZNRPageEditorView::pasteLocation);
}

// ---- grouping, matrices, sizing

namespace {

// Groups the selection with `groupClass`; names come from `table`.
void groupSelection(ZNRPageEditorView* view, Class* groupClass, std::string_view table) {
    ZNRPage* page = view->page();
    ZNRLayer* layer = view->selectedLayer();
    // This is a copy of the selection. The undo name further down needs the graphics that went
    // into the group, and by then the selection is the group itself.
    ZNRGraphicList graphics = view->selectedGraphics();
    // The layer is asked about the type of the group to be made, not about the types of the
    // graphics in it. A refusal leaves the selection and any text editing as they were.
    if (page && layer && !graphics.empty() && layer->acceptsGraphicsOfType(graphicTypeOf(groupClass))) {
        // Text editing ends before the page takes the graphics, so the group is not built around a
        // graphic that is still being edited.
        view->endTextEditing();
        Ref<ZNRGraphic> group = page->groupGraphicsUsingClass(graphics, groupClass);
        if (group) {
            view->setSelectedGraphic(group.get());
            // One graphic is named in the undo title, as in "group %@"; two or more share the
            // plain "group graphics". The list cannot be empty here, so back() is valid.
            std::string name = graphics.size() == 1 ? format(QVLocalizedString("group %@", table),
                                                             graphics.back()->localizedNameForUndo())
                                                    : QVLocalizedString("group graphics", table);
            if (UndoManager* undo = view->undoManager()) undo->setActionName(name);
        }
    }
    // This runs even when nothing was grouped, so the command leaves the selection tool active
    // either way.
    view->useSelectionTool();
}

} // namespace

void ZNRPageEditorView::group(Object*) {
    groupSelection(this, ZNRGraphicGroup::classObject(), "CoreClasses");
}

void ZNRPageEditorView::makeConditionalGroup(Object*) {
    // The same steps as group, but the titles come from the string table of the conditional group
    // inspector, which therefore needs its own "group %@" and "group graphics" entries.
    groupSelection(this, ZNRConditionalGroup::classObject(), "ConditionalGroupInspector");
}

void ZNRPageEditorView::ungroup(Object*) {
    if (ZNRPage* p = page()) p->ungroupSelection();
    setActionName(coreText("ungroup"));
    useSelectionTool();
}

void ZNRPageEditorView::matrixPrototype(Object*) {
    ZNRLayer* layer = selectedLayer();
    // A layer that does not take matrices ends the command silently, while a missing single
    // graphic below gives a beep.
    if (!page() || !layer || !layer->acceptsGraphicsOfType(graphicTypeOf(ZNRMatrix::classObject()))) return;
    // A matrix is built from exactly one prototype, so this asks for the single selected graphic
    // and not for the list.
    ZNRGraphic* graphic = selectedGraphic();
    if (!graphic) {
        Beep();
        return;
    }
    endTextEditing();
    Ref<ZNRGraphic> matrix = page()->makeMatrixOfGraphic(graphic);
    // Without a matrix the selection, the undo name and the inspector stay untouched.
    if (!matrix) return;
    setSelectedGraphic(matrix.get());
    setActionName(coreText("make matrix"));
    // The inspector is chosen last, when the new matrix is already the selection it will show.
    QVInspectorManager::sharedInspectorManager()->selectInspectorNamed("Matrix Inspector");
}

// Shared by the sizing and grid commands, which call it after the layer has done its work. The
// first key is a plain title and the second must hold one %@ for the graphic's name: with three
// graphics the title is "size graphics to fit", with one it is "size %@ to fit" filled in.
void ZNRPageEditorView::nameSizingAction(const char* several, const char* one) {
    const ZNRGraphicList& graphics = selectedGraphics();
    // The empty test guards back() below. The selection is read again here, so it may differ from
    // the one the command started with.
    if (graphics.empty() || !undoManager()) return;
    setActionName(graphics.size() > 1 ? coreText(several)
                                      : format(coreText(one), graphics.back()->localizedNameForUndo()));
}

void ZNRPageEditorView::sizeToFit(Object*) {
    ZNRLayer* layer = selectedLayer();
    if (!layer || selectedGraphics().empty()) return;
    // Ending text editing comes before the measuring, so that the layer does not size a graphic in
    // the middle of an edit. The grid commands below change frames without this step.
    endTextEditing();
    layer->sizeToFitGraphics(selectedGraphics());
    nameSizingAction("size graphics to fit", "size %@ to fit");
}

void ZNRPageEditorView::sizeToGrid(Object*) {
    ZNRLayer* layer = selectedLayer();
    if (!layer || selectedGraphics().empty()) return;
    layer->sizeToGridGraphics(selectedGraphics());
    nameSizingAction("size graphics to grid", "size %@ to grid");
}

void ZNRPageEditorView::alignToGrid(Object*) {
    ZNRLayer* layer = selectedLayer();
    if (!layer || selectedGraphics().empty()) return;
    layer->alignToGridGraphics(selectedGraphics());
    nameSizingAction("align graphics to grid", "align %@ to grid");
}

void ZNRPageEditorView::moveToVisible(Object*) {
    ZNRLayer* layer = selectedLayer();
    if (!layer || selectedGraphics().empty()) return;
    layer->moveGraphicsToVisible(selectedGraphics());
    nameSizingAction("move graphics to visible", "move %@ to visible");
}

// ---- conversions: what the layer answers in place of the selected graphics
// becomes the selection.

void ZNRPageEditorView::convertToPaths(Object*) {
    ZNRLayer* layer = selectedLayer();
    if (!layer || selectedGraphics().empty()) return;
    // The layer gets its own copy of the list, so a change of selection during the conversion
    // cannot alter the list it works from. The graphics it answers replace the selection, since
    // the old ones may no longer be on the layer.
    setSelectedGraphics(layer->convertGraphicsToPaths(ZNRGraphicList(selectedGraphics())));
    setActionName(coreText("convert to path"));
}

void ZNRPageEditorView::flattenPaths(Object*) {
    ZNRLayer* layer = selectedLayer();
    if (!layer || selectedGraphics().empty()) return;
    setSelectedGraphics(layer->flattenGraphicsPaths(ZNRGraphicList(selectedGraphics())));
    setActionName(coreText("flatten path"));
}

void ZNRPageEditorView::convertGraphicsToPDFClipArt(Object*) {
    ZNRLayer* layer = selectedLayer();
    if (!layer || selectedGraphics().empty()) return;
    // Unlike the other two conversions this one also hands the view to the layer.
    ZNRGraphicList converted = layer->convertGraphicsToPDFClipArt(ZNRGraphicList(selectedGraphics()), this);
    setSelectedGraphics(converted);
    setActionName(coreText("convert to clip art"));
}

// ---- layers

void ZNRPageEditorView::showLayerInspector(Object*) {
    QVInspectorManager* manager = QVInspectorManager::sharedInspectorManager();
    // The panel is ordered front without becoming key, so keyboard input stays with the page
    // editor.
    manager->orderFrontInspectorPanelAndMakeKey(false);
    manager->selectInspectorNamed("Layer Inspector");
}

void ZNRPageEditorView::addLayer(Object*) {
    ZNRPage* p = page();
    ZNRDocument* doc = document();
    // A locked document takes no new layers; the test comes before the page is asked for one.
    if (!p || !doc || doc->isLocked()) return;
    ZNRLayer* layer = p->addNewLayer();
    if (!layer) return;
    // The new layer becomes the selected one, so the next commands that work on selectedLayer()
    // act on it.
    p->setSelectedLayer(layer);
    setActionName(format(coreText("add %@"), layer->localizedNameForUndo()));
}

void ZNRPageEditorView::insertLayer(Object*) {
    ZNRPage* p = page();
    ZNRDocument* doc = document();
    if (!p || !doc || doc->isLocked()) return;
    std::size_t count = p->numberOfLayers();
    // The new layer takes the index of the selected layer, or the end of the list when none is
    // selected.
    std::size_t index = p->selectedLayer() ? p->indexOfLayer(p->selectedLayer()) : count;
    // An index past the end, such as a not-found value for a layer the page does not list, is
    // brought back to the end.
    if (index > count) index = count;
    // Steps upward past positions the page reserves. With 4 layers and layer 1 selected, a page
    // that refuses 1 and 2 but allows 3 gets the new layer at 3. The search stops at the count,
    // and the insertion is then tried there whatever the page answered; a null result ends the
    // command.
    while (!p->canInsertUserLayerAtIndex(index) && count > index)
        ++index;
    ZNRLayer* layer = p->insertNewLayerAtIndex(index);
    if (!layer) return;
    p->setSelectedLayer(layer);
    setActionName(format(coreText("insert %@"), layer->localizedNameForUndo()));
}

void ZNRPageEditorView::deleteLayer(Object*) {
    ZNRPage* p = page();
    ZNRDocument* doc = document();
    // The reference keeps the layer alive after the page lets go of it, because its name is still
    // needed for the undo title.
    Ref<ZNRLayer> layer(selectedLayer());
    // Permanent layers cannot be deleted, whatever the state of the document.
    if (!p || !doc || doc->isLocked() || !layer || layer->isPermanentLayer()) return;
    if (!p->removeLayer(layer.get())) return;
    setActionName(format(coreText("delete %@"), layer->localizedNameForUndo()));
}

void ZNRPageEditorView::selectLayer(Object* sender) {
    ZNRPage* p = page();
    if (!p || !sender) return;
    Object* item = sender;
    // The sender may be a control with a chosen item, such as a pop-up button, or the menu item
    // itself. Only the first kind answers selectedItem.
    static const SEL selectedItem("selectedItem");
    // Holds the chosen item for the rest of the method, since item is only a bare pointer to it.
    Ref<Object> chosen;
    if (sender->respondsToSelector(selectedItem)) {
        chosen = sender->performSelector(selectedItem);
        item = chosen.get();
    }
    if (!item) return;
    // The layer attached to the item wins. The title is used only when there is none, and a title
    // can match a layer by name alone.
    auto* layer = dynamicCast<ZNRLayer>(representedObjectOf(item));
    if (!layer) {
        if (auto* menuItem = dynamicCast<MenuItem>(item)) layer = p->layerWithName(menuItem->title());
    }
    // A menu may still carry a layer of another page, and a page must not select a layer it does
    // not own.
    if (!layer || layer->page() != p) return;
    p->setSelectedLayer(layer);
    setActionName(format(coreText("select layer '%@'"), layer->layerName()));
}

void ZNRPageEditorView::duplicateLayerToPages(Object*) {
    ZNRPage* p = page();
    ZNRDocument* doc = document();
    Ref<ZNRLayer> layer(selectedLayer());
    // The source must be an ordinary layer in an unlocked document. Its name, index and page size
    // are read once before the loop, since they are the same for every target page.
    if (!p || !doc || doc->isLocked() || !layer || layer->isPermanentLayer()) return;
    std::string name = layer->layerName();
    // The index is an upper wish for the copy's place: where a copy is inserted on a page with
    // fewer layers, it goes on the end. A layer at index 3 lands at 2 on a page that has 2 layers.
    std::size_t k = p->indexOfLayer(layer.get());
    Size size = p->size();
    for (std::size_t i = 0; i < doc->numberOfPages(); ++i) {
        ZNRPage* other = doc->pageAtIndex(i);
        // Only pages of exactly the same size take part, so the graphics keep positions that make
        // sense there. The source page itself is skipped.
        if (!other || other == p || other->size() != size) continue;
        // Each page gets a separate copy, because one layer object belongs to one page.
        auto copy = dynamicCast<ZNRLayer>(layer->copy());
        if (!copy) continue;
        unsigned existing = other->indexOfLayerWithName(name);
        if (existing != NotFound)
            other->replaceLayerAtIndex(existing, copy.get());
        else
            other->insertLayer(copy.get(), std::min(k, other->numberOfLayers()));
    }
    setActionName(format(coreText("duplicate layer '%@' to pages"), name));
}

void ZNRPageEditorView::copyLayer(Object*) {
    ZNRLayer* layer = selectedLayer();
    // Copying changes nothing in the document, so a locked document does not prevent it; only
    // permanent layers are left out.
    if (!layer || layer->isPermanentLayer()) return;
    ZNRLayer::writeLayerToPasteboard(layer, Pasteboard::generalPasteboard());
}

void ZNRPageEditorView::pasteLayer(Object*) {
    ZNRPage* p = page();
    ZNRDocument* doc = document();
    if (!p || !doc || doc->isLocked()) return;
    // The page both reads the pasteboard and adds the layer. Null means that nothing was pasted,
    // and the beep tells the user.
    ZNRLayer* layer = p->pasteLayerFromPasteboard(Pasteboard::generalPasteboard());
    if (!layer) {
        Beep();
        return;
    }
    setActionName(format(coreText("paste %@"), layer->localizedNameForUndo()));
}

void ZNRPageEditorView::cutLayer(Object* sender) {
    ZNRDocument* doc = document();
    // Held across the deletion below, as the undo title is made from the layer afterwards.
    Ref<ZNRLayer> layer(selectedLayer());
    if (!doc || doc->isLocked() || !layer || layer->isPermanentLayer()) return;
    // The copy must come first, since copyLayer works on the selected layer and deleteLayer takes
    // that layer away. deleteLayer sets its own "delete %@" title, which the last line replaces
    // with "cut %@".
    copyLayer(sender);
    deleteLayer(sender);
    setActionName(format(coreText("cut %@"), layer->localizedNameForUndo()));
}

// ---- stacking order and layer transfer

void ZNRPageEditorView::sendToBack(Object*) {
    ZNRLayer* layer = selectedLayer();
    if (!layer || layer->isLocked()) return;
    // The layer reports whether it could do this, and a false answer gives a beep with no undo
    // name set. The other three stacking commands get no such answer and name the step each time.
    if (!layer->sendGraphicsToBack(selectedGraphics())) {
        Beep();
        return;
    }
    setActionName(coreText("send selection to back"));
}

void ZNRPageEditorView::sendBackward(Object*) {
    ZNRLayer* layer = selectedLayer();
    if (!layer || layer->isLocked()) return;
    layer->sendGraphicsBackward(selectedGraphics());
    setActionName(coreText("send selection backward"));
}

void ZNRPageEditorView::bringForward(Object*) {
    ZNRLayer* layer = selectedLayer();
    if (!layer || layer->isLocked()) return;
    layer->bringGraphicsForward(selectedGraphics());
    setActionName(coreText("bring selection forward"));
}

void ZNRPageEditorView::bringToFront(Object*) {
    ZNRLayer* layer = selectedLayer();
    if (!layer || layer->isLocked()) return;
    layer->bringGraphicsToFront(selectedGraphics());
    setActionName(coreText("bring selection to front"));
}

void ZNRPageEditorView::moveToLayer(Object* sender) {
    ZNRLayer* source = selectedLayer();
    // The target is the layer attached to the sender itself. There is no lookup by title here, so
    // a menu item without a layer does nothing.
    auto* target = dynamicCast<ZNRLayer>(representedObjectOf(sender));
    // Moving takes graphics out of one layer and puts them in another, so neither may be locked.
    if (!source || !target || source->isLocked() || target->isLocked() || target == source) return;
    // Both layers must be on the same page, because that one page carries out the transfer. A
    // source without a page is refused first, so two null pages never count as equal.
    if (!source->page() || target->page() != source->page()) return;
    source->page()->moveGraphicsToLayer(ZNRGraphicList(selectedGraphics()), target);
    setActionName(coreText("move selection to layer"));
}

void ZNRPageEditorView::copyToLayer(Object* sender) {
    ZNRLayer* source = selectedLayer();
    auto* target = dynamicCast<ZNRLayer>(representedObjectOf(sender));
    // The source may be locked, as copying leaves its graphics in place; only the target has to
    // accept changes.
    if (!source || !target || target->isLocked() || target == source) return;
    if (!source->page() || target->page() != source->page()) return;
    source->page()->copyGraphicsToLayer(ZNRGraphicList(selectedGraphics()), target);
    setActionName(coreText("copy selection to layer"));
}

// ---- alignment, distribution, equal sizing

#define ZNR_LAYER_COMMAND(command, operation, undoName)                                                      \
    void ZNRPageEditorView::command(Object*) {                                                               \
        std::string name = coreText(undoName);                                                               \
        if (ZNRLayer* layer = selectedLayer()) layer->operation(ZNRGraphicList(selectedGraphics()));         \
        setActionName(name);                                                                                 \
    }

// Each line below makes one command from its name, the layer's operation and the key of the undo
// title. The layer works on a copy of the selection, and the title is set after the operation so
// that it replaces one the operation may have set. An operation with another argument list does
// not fit this form.
ZNR_LAYER_COMMAND(alignSelectionTopInRow, alignGraphicsTopInRow, "align tops in row")
ZNR_LAYER_COMMAND(alignSelectionCenterInRow, alignGraphicsCenterInRow, "align centers in row")
ZNR_LAYER_COMMAND(alignSelectionBottomInRow, alignGraphicsBottomInRow, "align bottoms in row")
ZNR_LAYER_COMMAND(alignSelectionLeftInColumn, alignGraphicsLeftInColumn, "align left in column")
ZNR_LAYER_COMMAND(alignSelectionCenterInColumn, alignGraphicsCenterInColumn, "align center in column")
ZNR_LAYER_COMMAND(alignSelectionRightInColumn, alignGraphicsRightInColumn, "align right in column")
ZNR_LAYER_COMMAND(distributeSelectionWidths, distributeGraphicsWidths, "distribute widths")
ZNR_LAYER_COMMAND(distributeSelectionHeights, distributeGraphicsHeights, "distribute heights")
ZNR_LAYER_COMMAND(centerSelectionHorizontally, centerSelectionHorizontally, "center horizontally")
ZNR_LAYER_COMMAND(centerSelectionVertically, centerSelectionVertically, "center vertically")
ZNR_LAYER_COMMAND(sizeSelectionToEqualWidth, sizeGraphicsToEqualWidth, "make equal width")
ZNR_LAYER_COMMAND(sizeSelectionToEqualHeight, sizeGraphicsToEqualHeight, "make equal height")
ZNR_LAYER_COMMAND(sizeSelectionToEqualSize, sizeGraphicsToEqualSize, "make equal size")

#undef ZNR_LAYER_COMMAND

// ---- graphic prototypes

void ZNRPageEditorView::removeAllGraphicPrototypes(Object*) {
    // This acts on the whole document and ignores the selection, unlike the two commands after it.
    if (ZNRDocument* doc = document()) doc->removeAllPrototypes();
    setActionName(coreText("remove all graphic prototypes"));
}

void ZNRPageEditorView::removeGraphicPrototypes(Object*) {
    if (ZNRDocument* doc = document()) doc->removePrototypesForGraphics(selectedGraphics());
    setActionName(coreText("remove graphic prototypes"));
}

void ZNRPageEditorView::setGraphicPrototypes(Object*) {
    // The selected graphics serve as models for the document's prototypes; which graphic wins when
    // several would set the same prototype is up to the document.
    if (ZNRDocument* doc = document()) doc->setPrototypesFromGraphics(selectedGraphics());
    setActionName(coreText("set graphic prototypes"));
}

// ---- defaults of the routed edit commands

namespace {

// "<verb> %@" with the one selected graphic, else "<verb> graphics".
std::string nameForSelection(const ZNRPageEditorView* view, const std::string& one,
                             const std::string& several) {
    // With nothing selected the plural title is used as well, so callers need no test for an empty
    // selection.
    ZNRGraphic* graphic = view->selectedGraphic();
    return graphic ? format(coreText(one), graphic->localizedNameForUndo()) : coreText(several);
}

} // namespace

void ZNRPageEditorView::cutAction(Object*) {
    ZNRLayer* layer = selectedLayer();
    if (!layer || layer->isLocked()) return;
    // The title is made before the deletion, since afterwards the graphic it names is no longer
    // selected.
    std::string name = nameForSelection(this, "cut %@", "cut graphics");
    // The copy has to precede the deletion, or there would be nothing left to put on the
    // pasteboard.
    copySelection();
    // Set after the copy, so that an offset left by copySelection does not outlast the cut. The
    // next paste starts from an offset of (0, 0).
    setGraphicPasteOffset({0, 0});
    deleteSelection();
    useSelectionTool();
    // Comes last, so that it replaces a title set while the selection was being deleted.
    setActionName(name);
}

void ZNRPageEditorView::copyAction(Object*) {
    copySelection();
}

void ZNRPageEditorView::pasteAction(Object*) {
    ZNRDocument* doc = document();
    if (!doc || doc->isLocked()) return;
    // The order matters: the scrolling and the title below both look at the selection as the paste
    // left it. This is the reverse of cutAction, which has to make its title beforehand.
    pasteToSelection();
    scrollSelectionToVisible();
    useSelectionTool();
    setActionName(nameForSelection(this, "paste %@", "paste graphics"));
}

void ZNRPageEditorView::pasteAndMatchStyleAction(Object*) {
    ZNRDocument* doc = document();
    if (!doc || doc->isLocked()) return;
    // This goes into the current selection, so unlike pasteAction it neither scrolls nor changes
    // the tool.
    pasteIntoSelectionAndMatchStyle();
    setActionName(nameForSelection(this, "paste and match style %@", "paste and match style graphics"));
}

void ZNRPageEditorView::pasteIntoAction(Object*) {
    ZNRDocument* doc = document();
    if (!doc || doc->isLocked()) return;
    pasteIntoSelection();
    setActionName(nameForSelection(this, "paste into %@", "paste into graphics"));
}

void ZNRPageEditorView::editTextAction(Object*) {
    ZNRDocument* doc = document();
    if (!doc || doc->isLocked()) return;
    Log("%@ %@", isa()->name(), "editTextAction:");
}

void ZNRPageEditorView::copyFontAction(Object*) {
    // Allowed in a locked document, because only the paste changes the page.
    if (ZNRPage* p = page()) p->copyFont();
}

void ZNRPageEditorView::pasteFontAction(Object*) {
    ZNRDocument* doc = document();
    if (!doc || doc->isLocked() || !page()) return;
    page()->pasteFont();
    setActionName(coreText("paste font"));
}

void ZNRPageEditorView::copyRulerAction(Object*) {
    if (ZNRPage* p = page()) p->copyRuler();
}

void ZNRPageEditorView::pasteRulerAction(Object*) {
    ZNRDocument* doc = document();
    if (!doc || doc->isLocked() || !page()) return;
    page()->pasteRuler();
    setActionName(coreText("paste ruler"));
}

// ---- pasteboard operations

void ZNRPageEditorView::copySelection() {
    if (ZNRPage* p = page()) p->copySelection();
}

Rect ZNRPageEditorView::copyGraphicsToPasteboard(const ZNRGraphicList& graphics, Pasteboard* pasteboard) {
    // The short form passes no context, so a change to the copying belongs in the long form.
    return copyGraphicsContextInfoToPasteboard(graphics, nullptr, pasteboard);
}

Rect ZNRPageEditorView::copyGraphicsContextInfoToPasteboard(const ZNRGraphicList& graphics,
                                                            Object* contextInfo, Pasteboard* pasteboard) {
    // Without a page nothing is copied and the result is a zero rectangle.
    return page() ? page()->copyGraphicsToPasteboard(graphics, contextInfo, pasteboard) : Rect{};
}

bool ZNRPageEditorView::copySelectionToPasteboard(Pasteboard* pasteboard) {
    return page() && page()->copySelectionToPasteboard(pasteboard);
}

// Pastes in one of two ways. With no location pending, the page decides the place. With one
// pending, the graphics are pasted at pasteLocation_ and then moved as a block below that point.
void ZNRPageEditorView::pasteToSelection() {
    ZNRPage* p = page();
    if (!p) return;
    if (!pasteLocationIsPending_) {
        p->pasteToSelection();
        return;
    }
    // A location serves for one paste only. The flag is cleared before the pasteboard is read, so
    // a paste that yields nothing uses it up too.
    pasteLocationIsPending_ = false;
    ZNRGraphicList pasted = p->pasteGraphicsFromPasteboard(Pasteboard::generalPasteboard(), &pasteLocation_);
    if (pasted.empty()) return;
    // The page reads down from its top: the pasted graphics hang from the
    // paste point by their united top-left corner, not stand on it.
    Rect united = pasted.front()->frame();
    // The union treats the pasted graphics as one block, so their distances from each other
    // survive the move.
    for (const auto& graphic : pasted) united = UnionRect(united, graphic->frame());
    // Moves down by the full height of the block. A union with origin y 500 and height 80 covers
    // 500 to 580 and ends up at 420 to 500, with its top edge where its bottom edge was. The
    // horizontal position does not change.
    moveGraphics(pasted, {0, -united.size.height});
}
void ZNRPageEditorView::pasteIntoSelection() {
    if (ZNRPage* p = page()) p->pasteIntoSelection();
}
void ZNRPageEditorView::pasteIntoSelectionAndMatchStyle() {
    if (ZNRPage* p = page()) p->pasteIntoSelectionAndMatchStyle();
}

ZNRGraphicList ZNRPageEditorView::graphicsFromPasteboard(Pasteboard* pasteboard) {
    return graphicsFromPasteboardContextInfo(pasteboard, nullptr);
}

ZNRGraphicList ZNRPageEditorView::graphicsFromPasteboardContextInfo(Pasteboard* pasteboard, Object* contextInfo) {
    // Reading does not depend on the page being edited, so this works for a view that has no page.
    return ZNRPage::graphicsFromPasteboard(pasteboard, contextInfo);
}

bool ZNRPageEditorView::canPasteGraphicsFromPasteboard(Pasteboard* pasteboard, Point location) const {
    return page() && page()->canPasteGraphicsFromPasteboard(pasteboard, location);
}

bool ZNRPageEditorView::pasteGraphicsFromPasteboard(Pasteboard* pasteboard, Point location) {
    // True means that at least one graphic arrived; a missing page and an empty result both give
    // false. The location goes straight to the page, without the downward move that
    // pasteToSelection adds.
    return page() && !page()->pasteGraphicsFromPasteboard(pasteboard, &location).empty();
}

Size ZNRPageEditorView::graphicPasteOffset() const {
    // The page keeps the offset as a point and the view's interface uses a size, so x travels as
    // width and y as height, and either may be negative. With no page the offset reads as zero.
    Point offset = page() ? page()->pasteOffset() : Point{};
    return {offset.x, offset.y};
}

void ZNRPageEditorView::setGraphicPasteOffset(Size offset) {
    if (ZNRPage* p = page()) p->setPasteOffset({offset.width, offset.height});
}

void ZNRPageEditorView::movePasteOffsetBy(Size delta) {
    // Reads, adds and writes back: an offset of (10, 10) moved by (5, -3) becomes (15, 7). With no
    // page the write has no effect.
    Size offset = graphicPasteOffset();
    setGraphicPasteOffset({offset.width + delta.width, offset.height + delta.height});
}

Size ZNRPageEditorView::graphicPasteIncrement() const {
    Point increment = page() ? page()->pasteIncrement() : Point{};
    return {increment.x, increment.y};
}

void ZNRPageEditorView::setGraphicPasteIncrement(Size increment) {
    if (ZNRPage* p = page()) p->setPasteIncrement({increment.width, increment.height});
}

// ---- rotation and reflection

void ZNRPageEditorView::rotate(Object* sender) {
    rotateSelectionByDegrees(degreesOfSender(sender));
}

void ZNRPageEditorView::rotateSelectionByDegrees(float degrees) {
    ZNRPage* p = page();
    if (!p) return;
    // The axis is worked out from the frames before the page turns anything, since the rotation
    // changes them.
    p->rotateSelectionByDegrees(degrees, rotationAxisOfGraphics(selectedGraphics()));
    // The naming is a separate method, so the undo title can be set for a rotation that was
    // carried out elsewhere.
    didRotateSelectionByDegrees(degrees);
}

void ZNRPageEditorView::rotateTo(Object* sender) {
    rotateSelectionToDegrees(degreesOfSender(sender));
}

void ZNRPageEditorView::rotateSelectionToDegrees(float degrees) {
    ZNRPage* p = page();
    if (!p) return;
    // Turning to an absolute angle passes no axis, unlike rotateSelectionByDegrees.
    p->rotateSelectionToDegrees(degrees);
    didRotateSelectionToDegrees(degrees);
}

void ZNRPageEditorView::reflect(Object* sender) {
    reflectSelectionAboutDegrees(degreesOfSender(sender));
}

void ZNRPageEditorView::reflectSelectionAboutDegrees(float degrees) {
    ZNRPage* p = page();
    if (!p) return;
    // Here the degrees give the angle of the line to reflect about, not an amount of turning.
    p->reflectSelectionAboutDegrees(degrees);
    didReflectSelectionByDegrees(degrees);
}

void ZNRPageEditorView::mirror(Object* sender) {
    mirrorSelectionAboutDegrees(degreesOfSender(sender));
}

void ZNRPageEditorView::mirrorSelectionAboutDegrees(float degrees) {
    ZNRPage* p = page();
    if (!p) return;
    p->mirrorSelectionAboutDegrees(degrees);
    didMirrorSelectionByDegrees(degrees);
}

// The axis is the mean of the frames' centers, not the center of their common bounds. Frames (0,
// 0, 10, 10) and (20, 0, 20, 40) have centers (5, 5) and (30, 20), so the axis is (17.5, 12.5),
// while their common bounds are centered on (20, 20).
Point ZNRPageEditorView::rotationAxisOfGraphics(const ZNRGraphicList& graphics) const {
    // Avoids a division by zero below; an empty list gives the origin.
    if (graphics.empty()) return {0, 0};
    Point sum{0, 0};
    for (const auto& graphic : graphics) {
        Rect frame = graphic->frame();
        sum.x += frame.origin.x + frame.size.width / 2;
        sum.y += frame.origin.y + frame.size.height / 2;
    }
    float n = static_cast<float>(graphics.size());
    return {sum.x / n, sum.y / n};
}

// The format for one graphic takes its name first and the degrees second, and the format for
// several takes the degrees alone, so translations must keep those placeholders. The keys show one
// decimal: 45 reads as 45.0.
void ZNRPageEditorView::nameRotationAction(const char* one, const char* several, float degrees) {
    if (!undoManager()) return;
    ZNRGraphic* graphic = selectedGraphic();
    setActionName(graphic ? format(coreText(one), graphic->localizedNameForUndo(), degrees)
                          : format(coreText(several), degrees));
}

void ZNRPageEditorView::didRotateSelectionByDegrees(float degrees) {
    // These four methods differ only in their keys. They change no graphics, and without an undo
    // manager they do nothing.
    nameRotationAction("Action to rotate %@ by %.1f deg", "Action to rotate graphics by %.1f deg", degrees);
}
void ZNRPageEditorView::didRotateSelectionToDegrees(float degrees) {
    nameRotationAction("Action to rotate %@ to %.1f deg", "Action to rotate graphics to %.1f deg", degrees);
}
void ZNRPageEditorView::didReflectSelectionByDegrees(float degrees) {
    nameRotationAction("Action to reflect %@ about %.1f deg", "Action to reflect graphics about %.1f deg",
                       degrees);
}
void ZNRPageEditorView::didMirrorSelectionByDegrees(float degrees) {
    nameRotationAction("Action to mirror %@ about %.1f deg", "Action to mirror graphics about %.1f deg",
                       degrees);
}

namespace {

// The reflection tool, when there is one.
QVReflectionTool* pageEditorReflectionTool() {
    // The tool is found by name and then checked by class, so a different tool registered as
    // "Reflect" gives null. The four commands below then do nothing.
    return dynamicCast<QVReflectionTool>(QVToolBox::toolBox()->toolNamed("Reflect"));
}

} // namespace

void ZNRPageEditorView::reflectUsingReflectionTool(Object*) {
    // The tool does the work on this view, in contrast to reflect, which takes its angle from the
    // sender and goes to the page directly.
    if (QVReflectionTool* tool = pageEditorReflectionTool()) tool->reflectSelectionInPageView(this);
}
void ZNRPageEditorView::mirrorUsingReflectionTool(Object*) {
    if (QVReflectionTool* tool = pageEditorReflectionTool()) tool->mirrorSelectionInPageView(this);
}
void ZNRPageEditorView::resetReflectionAxisUsingReflectionTool(Object*) {
    if (QVReflectionTool* tool = pageEditorReflectionTool()) tool->resetReflectionAxisInPageView(this);
}
// The angle is the sender's tag in whole degrees, and a sender without a tag sets it to 0.
void ZNRPageEditorView::setReflectionAngleUsingReflectionTool(Object* sender) {
    if (QVReflectionTool* tool = pageEditorReflectionTool())
        tool->setReflectionAngleInPageView(degreesOfSender(sender), this);
}
