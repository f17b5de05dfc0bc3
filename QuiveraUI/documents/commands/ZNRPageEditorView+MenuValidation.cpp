/*
 * Decides which menu items a page editor enables, and sets the mark or title of those that show
 * one. Small predicates about the selection, the selected layer and the document are combined into
 * validators, and one table pairs these with commands. A second table offers the shared predicates
 * by selector. The registration at the end installs both on the view's class, and
 * validateMenuItem: then dispatches by selector. Several predicates keep their answer in the
 * view's validation state, so that many items can share one walk over the selection.
 */
#include "QuiveraUI/documents/commands/ZNRPageEditorView+MenuValidation.h"

#include "QuiveraUI/Support/QVLocalizedString.h"
#include "QuiveraUI/documents/commands/Object+KLTUserInterfaceValidationState.h"
#include "QuiveraUI/documents/page-editor/PageEditorCommands.h"
#include "QuiveraUI/documents/page-editor/ZNRPageEditorView.h"

#include "QVKFoundation/appkit/Object+KLTMenuValidation.h"
#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRConditionalGroup.h"
#include "QuiveraEngine/graphics/ZNRContainer.h"
#include "QuiveraEngine/graphics/ZNRGraphicGroup.h"
#include "QuiveraEngine/graphics/ZNRMatrix.h"
#include "QuiveraEngine/graphics/ZNRPath.h"
#include "QuiveraEngine/graphics/ZNRShape.h"
#include "QuiveraEngine/pages/ZNRLayer.h"
#include "QuiveraEngine/pages/ZNRPage.h"

#include "appkit/CommandBinding.h"
#include "appkit/MenuItem.h"
#include "appkit/ParagraphStyle.h"
#include "appkit/Pasteboard.h"
#include "appkit/StandardCommands.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/Category.h"
#include "foundation/values/Array.h"
#include "foundation/values/Set.h"

#include <algorithm>
#include <string>

using namespace ns;

namespace {
namespace pageEditorMenuValidation {

using EditorView = ZNRPageEditorView;
using Predicate = bool (*)(EditorView*, MenuItem*);

// ---- predicates

// Walks the selection from the last selected graphic to the first, stopping at the first that decides.
template <class F>
bool someSelectedGraphic(EditorView* view, F&& test) {
    // An empty selection gives false. A caller that asks whether every graphic qualifies must
    // therefore test for emptiness itself, as hasRotatableSelection does.
    const ZNRGraphicList& graphics = view->selectedGraphics();
    return std::any_of(graphics.rbegin(), graphics.rend(), [&test](const Ref<ZNRGraphic>& g) { return test(g.get()); });
}

// Returns the answer stored under the selector, or computes and stores it. The check is for a
// stored object, not for a true value, so a stored false is reused as well. Each question needs a
// selector of its own, and compute must not depend on the menu item, because the answer found for
// one item is handed to the others.
template <class F>
bool cachedAnswer(EditorView* view, const SEL& selector, F&& compute) {
    if (Object* known = KLTUserInterfaceValidationValue(view, selector)) return fromObject<bool>(known);
    bool answer = compute();
    KLTSetUserInterfaceValidationState(view, answer, selector);
    return answer;
}

// No selected layer counts as locked.
bool layerUnlocked(EditorView* view) {
    ZNRLayer* layer = view->selectedLayer();
    return layer && layer->isUnlocked();
}

// No document counts as locked. Validators that go on to call view->document() without a null
// check rely on this test having run first.
bool documentUnlocked(EditorView* view) {
    ZNRDocument* document = view->document();
    return document && document->isUnlocked();
}

bool hasSelection(EditorView* view, MenuItem*) {
    return view->numberOfSelectedGraphics() > 0;
}

bool hasUnlockedSelection(EditorView* view, MenuItem* item) {
    return hasSelection(view, item) && layerUnlocked(view);
}

// A container counts as having text without a look at its parts. Another graphic must respond to
// attributedString and return something non-null; the length of the string is not examined.
bool hasText(ZNRGraphic* graphic) {
    static const SEL text("attributedString");
    if (graphic->isContainer()) return true;
    return graphic->respondsToSelector(text) && graphic->performSelector(text);
}

bool hasTextSelection(EditorView* view, MenuItem*) {
    static const SEL selector("validateMenuItem__hasTextSelection:");
    return cachedAnswer(view, selector, [view] { return someSelectedGraphic(view, &hasText); });
}

// The lock is read on each call and only the text question uses the stored answer, so
// hasTextSelection can serve locked and unlocked layers alike.
bool hasUnlockedTextSelection(EditorView* view, MenuItem* item) {
    return layerUnlocked(view) && hasTextSelection(view, item);
}

// Text can be edited in one graphic at a time. The count is tested before front(), which needs a
// list that is not empty.
bool hasEditableTextSelection(EditorView* view, MenuItem*) {
    return layerUnlocked(view) && view->numberOfSelectedGraphics() == 1 &&
           view->selectedGraphics().front()->canSetAttributedString();
}

// A container qualifies whether or not it holds a shape, so validators that act on the shapes must
// still check each graphic.
bool hasShapeSelection(EditorView* view, MenuItem*) {
    static const SEL selector("validateMenuItem__hasShapeSelection:");
    return cachedAnswer(view, selector, [view] {
        return someSelectedGraphic(view, [](ZNRGraphic* g) { return g->isKindOfClass(ZNRShape::classObject()) || g->isContainer(); });
    });
}

bool hasUnlockedShapeSelection(EditorView* view, MenuItem* item) {
    return layerUnlocked(view) && hasShapeSelection(view, item);
}

bool hasPathSelection(EditorView* view, MenuItem*) {
    static const SEL selector("validateMenuItem__hasPathSelection:");
    return cachedAnswer(view, selector, [view] {
        return someSelectedGraphic(view, [](ZNRGraphic* g) { return g->isKindOfClass(ZNRPath::classObject()); });
    });
}

bool hasSingleSelection(EditorView* view, MenuItem*) {
    return view->selectedGraphic() != nullptr;
}

bool hasMultipleSelectionMinimum(EditorView* view, MenuItem*, unsigned minimum) {
    return view->numberOfSelectedGraphics() >= minimum;
}

bool hasMultipleSelection(EditorView* view, MenuItem* item) {
    return hasMultipleSelectionMinimum(view, item, 2);
}

// Fixes the minimum at compile time, which gives a plain function of the Predicate type that the
// command table can store. hasAtLeast<3>, for example, refuses a selection of two graphics.
template <unsigned Minimum>
bool hasAtLeast(EditorView* view, MenuItem* item) {
    return hasMultipleSelectionMinimum(view, item, Minimum);
}

// The graphics at the level being edited: the parts of the container open
// for editing, else the selected layer's.
std::size_t numberOfEditedLevelGraphics(EditorView* view) {
    // A key graphic that is not a container falls through to the layer, and without a layer the
    // count is 0, which leaves hasSubsetSelection and validateSelectAll false.
    if (auto* container = dynamicCast<ZNRContainer>(view->keyGraphic())) return container->containedGraphics().size();
    ZNRLayer* layer = view->selectedLayer();
    return layer ? layer->numberOfGraphics() : 0;
}

// True when some but not all graphics of the edited level are selected. With five graphics there,
// one to four selected pass, while none or all five fail. Ordering depends on this, since moving
// all of them together would leave their order as it was.
bool hasSubsetSelection(EditorView* view, MenuItem*) {
    std::size_t selected = view->numberOfSelectedGraphics();
    return selected > 0 && selected < numberOfEditedLevelGraphics(view);
}

bool hasUnlockedSubsetSelection(EditorView* view, MenuItem* item) {
    return hasSubsetSelection(view, item) && layerUnlocked(view);
}

bool hasRotatableSelection(EditorView* view, MenuItem*) {
    static const SEL selector("validateMenuItem__hasRotatableSelection:");
    // Asks that no selected graphic refuses rotation. The count is needed because an empty
    // selection contains no refusing graphic and would otherwise pass.
    return cachedAnswer(view, selector, [view] {
        return view->numberOfSelectedGraphics() > 0 &&
               !someSelectedGraphic(view, [](ZNRGraphic* g) { return !g->canBeRotated(); });
    });
}

bool canOrderGraphics(EditorView* view, MenuItem* item) {
    static const SEL selector("validateMenuItem__canOrderGraphics:");
    // Here the lock and the permanent-layer test are part of the stored answer, unlike in
    // hasUnlockedTextSelection. Capturing the item does no harm to the sharing, because the
    // predicates it is passed to ignore it.
    return cachedAnswer(view, selector, [view, item] {
        ZNRLayer* layer = view->selectedLayer();
        return hasUnlockedSubsetSelection(view, item) && layer && !layer->isPermanentLayer();
    });
}

// The types list is what is kept for the turn (under this predicate's
// selector), whatever type is asked about.
bool pasteboardHasType(EditorView* view, MenuItem*, Pasteboard* pasteboard, const std::string& type) {
    // The list is stored by selector alone, not by pasteboard. While it is kept, a question about
    // a second pasteboard would be answered from the first one's types, so callers should ask
    // about one pasteboard only.
    static const SEL selector("validateMenuItem__:pasteboard:hasType:");
    auto* types = dynamicCast<Array>(KLTUserInterfaceValidationValue(view, selector));
    // Owns a newly built list until the function returns, since types is only a raw pointer to it.
    Ref<Array> read;
    if (!types) {
        // A null pasteboard is stored as an empty list, so later questions find a list and answer
        // false without building another.
        read = Array::withStrings(pasteboard ? pasteboard->types() : std::vector<std::string>{});
        KLTSetUserInterfaceValidationValue(view, read.get(), selector);
        types = read.get();
    }
    for (std::size_t i = 0; i < types->count(); ++i)
        if (types->objectAtIndex(i)->description() == type) return true;
    return false;
}

// Asks the class itself for its graphic type, so no instance has to be made. The cast result is
// used unchecked, so graphicClass must be a graphic class. The layer's lock is not considered
// here; callers that care about it test it separately.
bool layerAccepts(EditorView* view, Class* graphicClass) {
    ZNRLayer* layer = view->selectedLayer();
    return layer && layer->acceptsGraphicsOfType(metaclassCast<ZNRGraphic>(graphicClass)->graphicType());
}

// ---- validators with more than one predicate

bool validateUnderline(EditorView* view, MenuItem* item) {
    bool enabled = hasUnlockedTextSelection(view, item);
    // The named gatherer is sent to the selected graphics, with 0 as the value that means off. A
    // disabled item keeps the mark it had, whereas validateShapeText clears it.
    if (enabled) ZNRPageEditorViewValidateNumericAttribute(view, "gatherUnderlineStylesInto:", item, 0);
    return enabled;
}

bool validateStrikethrough(EditorView* view, MenuItem* item) {
    bool enabled = hasUnlockedTextSelection(view, item);
    if (enabled) ZNRPageEditorViewValidateNumericAttribute(view, "gatherStrikethroughStylesInto:", item, 0);
    return enabled;
}

// Hands one set to each selected graphic that responds to the gatherer, for it to add its values
// to; the others are skipped. Equal values merge in a set, so the count is the number of different
// values, not of graphics. Three graphics that all report 1 leave a count of one.
Ref<MutableSet> gatheredFromSelection(EditorView* view, SEL gatherer) {
    auto set = make<MutableSet>();
    for (const auto& graphic : view->selectedGraphics())
        if (graphic->respondsToSelector(gatherer)) graphic->performSelector(gatherer, set.get());
    return set;
}

// The mark stands for right to left. The styles are reduced to which of the three directions occur
// at all, however often each one does.
bool validateWritingDirection(EditorView* view, MenuItem* item) {
    if (!hasUnlockedTextSelection(view, item)) return false;
    bool natural = false, leftToRight = false, rightToLeft = false;
    if (view->numberOfSelectedGraphics() > 0) {
        Ref<MutableSet> styles = gatheredFromSelection(view, "gatherParagraphStylesInto:");
        for (const auto& object : *styles) {
            auto* style = dynamicCast<ParagraphStyle>(object.get());
            // Anything in the set that is not a paragraph style has no say in the mark.
            if (!style) continue;
            switch (style->baseWritingDirection()) {
            case WritingDirection::Natural: natural = true; break;
            case WritingDirection::LeftToRight: leftToRight = true; break;
            case WritingDirection::RightToLeft: rightToLeft = true; break;
            }
        }
    }
    // Two or more directions give mixed, even natural with left to right, where no text runs right
    // to left. Right to left alone gives seen = 1 and on. Natural alone, left to right alone or no
    // style at all gives off.
    int seen = int(natural) + int(leftToRight) + int(rightToLeft);
    item->setState(seen >= 2 ? MixedState : rightToLeft ? OnState : OffState);
    return true;
}

// Marks the item from the selected shapes that are able to shape their text. Graphics that cannot
// are passed over, so a selection can enable the item and still leave it off, as when it holds
// only a container that is not itself a shape.
bool validateShapeText(EditorView* view, MenuItem* item) {
    bool enabled = hasUnlockedShapeSelection(view, item);
    if (!enabled) {
        // The mark is cleared explicitly, so that a disabled item does not keep one from an
        // earlier selection.
        item->setState(OffState);
        return false;
    }
    bool shaped = false, unshaped = false;
    for (const auto& graphic : view->selectedGraphics()) {
        if (!graphic->isKindOfClass(ZNRShape::classObject()) || !graphic->canShapeText()) continue;
        (graphic->shouldShapeText() ? shaped : unshaped) = true;
    }
    item->setState(shaped && unshaped ? MixedState : shaped ? OnState : OffState);
    return true;
}

// One graphic that can be sized to fit is enough to enable the command; the others need not
// qualify.
bool validateSizeToFit(EditorView* view, MenuItem* item) {
    return hasUnlockedSelection(view, item) && someSelectedGraphic(view, [](ZNRGraphic* g) { return g->canSizeToFit(); });
}

bool validateGroup(EditorView* view, MenuItem* item) {
    return hasUnlockedSelection(view, item) && layerAccepts(view, ZNRGraphicGroup::classObject());
}

bool validateConditionalGroup(EditorView* view, MenuItem* item) {
    return hasUnlockedSelection(view, item) && layerAccepts(view, ZNRConditionalGroup::classObject());
}

bool validateMatrixPrototype(EditorView* view, MenuItem* item) {
    return hasSingleSelection(view, item) && layerAccepts(view, ZNRMatrix::classObject());
}

// Uses the title as the result: it stays "Ungroup" unless the walk finds a group or a matrix. The
// walk runs from the last selected graphic to the first, and the first match wins, so with a group
// before a matrix in the list the title becomes "Unmake Matrix".
bool validateUngroup(EditorView* view, MenuItem* item) {
    const char* title = "Ungroup";
    if (hasUnlockedSelection(view, item)) {
        const ZNRGraphicList& graphics = view->selectedGraphics();
        for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
            if ((*it)->isKindOfClass(ZNRGraphicGroup::classObject())) {
                title = "Ungroup Graphics";
                break;
            }
            if ((*it)->isKindOfClass(ZNRMatrix::classObject())) {
                title = "Unmake Matrix";
                break;
            }
        }
    }
    // The title is set on the disabled path too, which replaces a more specific one left by an
    // earlier selection.
    item->setTitle(QVLocalizedString(title, "CoreClassMenuTitles"));
    // The string_view compares the characters rather than the addresses of the literals. The
    // comparison must use the English key, because the localized title may differ from it in every
    // language.
    return title != std::string_view("Ungroup");
}

bool validateRotate(EditorView* view, MenuItem* item) {
    return hasUnlockedSelection(view, item) && hasRotatableSelection(view, item);
}

// The target layer travels in the item's represented object, and an item without a layer there is
// refused. The selected layer is refused as well, since the graphics are already on it.
bool targetLayerTakesSelection(EditorView* view, MenuItem* item) {
    auto* target = dynamicCast<ZNRLayer>(item->representedObject());
    return target && target != view->selectedLayer() && !target->isPermanentLayer() && !target->isLocked();
}

bool validateMoveToLayer(EditorView* view, MenuItem* item) {
    return hasUnlockedSelection(view, item) && targetLayerTakesSelection(view, item);
}

// The source layer may be locked here, unlike in validateMoveToLayer, because copying takes
// nothing away from it.
bool validateCopyToLayer(EditorView* view, MenuItem* item) {
    return hasSelection(view, item) && targetLayerTakesSelection(view, item);
}

// Counts the same level that hasSubsetSelection does, so with a container as the key graphic its
// parts decide, not the layer's graphics.
bool validateSelectAll(EditorView* view, MenuItem*) {
    return documentUnlocked(view) && numberOfEditedLevelGraphics(view) > 0;
}

bool validateDocumentUnlocked(EditorView* view, MenuItem*) {
    return documentUnlocked(view);
}

bool validateDeleteLayer(EditorView* view, MenuItem*) {
    ZNRLayer* layer = view->selectedLayer();
    return documentUnlocked(view) && layer && !layer->isPermanentLayer() && !layer->isLocked();
}

// Reaches the layer through the document's selected page and gives null if the document or the
// page is missing. The other layer validators ask the view for its selected layer instead, so the
// two lookups should not be swapped without checking that they agree.
ZNRLayer* documentSelectedLayer(EditorView* view) {
    ZNRDocument* document = view->document();
    ZNRPage* page = document ? document->selectedPage() : nullptr;
    return page ? page->selectedLayer() : nullptr;
}

bool validateCutLayer(EditorView* view, MenuItem*) {
    ZNRLayer* layer = documentSelectedLayer(view);
    return documentUnlocked(view) && layer && layer->isUnlocked() && !layer->isPermanentLayer();
}

// Neither lock is tested, because copying a layer leaves the document unchanged.
bool validateCopyLayer(EditorView* view, MenuItem*) {
    ZNRLayer* layer = documentSelectedLayer(view);
    return layer && !layer->isPermanentLayer();
}

bool validatePasteLayer(EditorView* view, MenuItem* item) {
    return documentUnlocked(view) &&
           pasteboardHasType(view, item, Pasteboard::generalPasteboard(), QuiveraEngineLayerPasteboardType);
}

bool validateDuplicateLayerToPages(EditorView* view, MenuItem*) {
    ZNRLayer* layer = view->selectedLayer();
    // A second page is required, since with one page there is no other to duplicate to. The lock
    // test at the front also ensures that view->document() is not null at the end.
    return documentUnlocked(view) && layer && !layer->isPermanentLayer() && view->document()->numberOfPages() >= 2;
}

// The item stays enabled and is marked when its title equals the selected layer's name. The match
// is on exact text, so these items must carry the bare layer name.
bool validateSelectLayer(EditorView* view, MenuItem* item) {
    ZNRLayer* layer = documentSelectedLayer(view);
    item->setState(layer && item->title() == layer->layerName() ? OnState : OffState);
    return true;
}

// Any type at all on the pasteboard enables pasting. The types are read directly here, not from
// the list that pasteboardHasType keeps.
bool validatePaste(EditorView* view, MenuItem*) {
    return layerUnlocked(view) && !Pasteboard::generalPasteboard()->types().empty();
}

bool validatePasteInto(EditorView* view, MenuItem* item) {
    return validatePaste(view, item) && hasSelection(view, item);
}

bool validateSetGraphicPrototypes(EditorView* view, MenuItem* item) {
    return documentUnlocked(view) && hasSelection(view, item);
}

bool validateRemoveGraphicPrototypes(EditorView* view, MenuItem* item) {
    // The lock test has to come first, because it is what rules out a null document before the
    // prototypes are counted.
    return documentUnlocked(view) && view->document()->numberOfGraphicPrototypes() > 0 && hasSelection(view, item);
}

bool validateRemoveAllGraphicPrototypes(EditorView* view, MenuItem*) {
    return documentUnlocked(view) && view->document()->numberOfGraphicPrototypes() > 0;
}

bool validateConvertToPaths(EditorView* view, MenuItem*) {
    return documentUnlocked(view) && someSelectedGraphic(view, [](ZNRGraphic* g) { return g->canBeConvertedToPath(); });
}

// A graphic that can only be converted to a path also enables flattening, so this accepts
// everything validateConvertToPaths does.
bool validateFlattenPaths(EditorView* view, MenuItem*) {
    return documentUnlocked(view) && someSelectedGraphic(view, [](ZNRGraphic* g) {
               return g->canBeFlattenedToPath() || g->canBeConvertedToPath();
           });
}

bool validateConvertToClipArt(EditorView* view, MenuItem* item) {
    ZNRLayer* layer = view->selectedLayer();
    return documentUnlocked(view) && hasSelection(view, item) && layer &&
           layer->acceptsGraphicsOfType(ZNRGraphicTypeUser);
}

// Each command the page editor validates, with its validator.
struct CommandValidator {
    // Held by reference, so the Command objects must outlive the table.
    const Command& command;
    Predicate validate;
};

// The registration loop binds each row, so a new command needs only a row here. Commands that
// merely read the selection, such as copy, ask for hasSelection, while cut and delete also need an
// unlocked layer. Equal sizing needs two graphics to compare; distributing needs three, as two
// have none between them to space out.
const CommandValidator validators[] = {
    {kAlignLeft, &hasUnlockedTextSelection},
    {kAlignCenter, &hasUnlockedTextSelection},
    {kAlignRight, &hasUnlockedTextSelection},
    {kAlignJustified, &hasUnlockedTextSelection},
    {kTurnOffKerning, &hasUnlockedTextSelection},
    {kTightenKerning, &hasUnlockedTextSelection},
    {kLoosenKerning, &hasUnlockedTextSelection},
    {kUseStandardKerning, &hasUnlockedTextSelection},
    {kTurnOffLigatures, &hasUnlockedTextSelection},
    {kUseStandardLigatures, &hasUnlockedTextSelection},
    {kUseAllLigatures, &hasUnlockedTextSelection},
    {kUnscript, &hasUnlockedTextSelection},
    {kSuperscript, &hasUnlockedTextSelection},
    {kSubscript, &hasUnlockedTextSelection},
    {kRaiseBaseline, &hasUnlockedTextSelection},
    {kLowerBaseline, &hasUnlockedTextSelection},
    {kTurnOffUnderline, &hasUnlockedTextSelection},
    {kUnderlineAll, &hasUnlockedTextSelection},
    {kUnderlineWords, &hasUnlockedTextSelection},
    {kDoubleUnderlineAll, &hasUnlockedTextSelection},
    {kDoubleUnderlineWords, &hasUnlockedTextSelection},
    {kTurnOffStrikethrough, &hasUnlockedTextSelection},
    {kStrikethroughAll, &hasUnlockedTextSelection},
    {kDoubleStrikethroughAll, &hasUnlockedTextSelection},
    {kStrikethroughWords, &hasUnlockedTextSelection},
    {kDoubleStrikethroughWords, &hasUnlockedTextSelection},
    {kStrikeoutAll, &hasUnlockedTextSelection},
    {kStrikeoutWords, &hasUnlockedTextSelection},
    {kUnderline, &validateUnderline},
    {kStrikethrough, &validateStrikethrough},
    {kToggleBaseWritingDirection, &validateWritingDirection},
    {kSetTextPositionTop, &hasUnlockedShapeSelection},
    {kSetTextPositionCenter, &hasUnlockedShapeSelection},
    {kSetTextPositionBottom, &hasUnlockedShapeSelection},
    {kSetShouldShapeText, &validateShapeText},
    {kEditText, &hasEditableTextSelection},
    {ns::kCut, &hasUnlockedSelection},
    {ns::kDelete, &hasUnlockedSelection},
    {kDeleteBackward, &hasUnlockedSelection},
    {kDeleteForward, &hasUnlockedSelection},
    {kMoveToVisible, &hasUnlockedSelection},
    {kSizeToGrid, &hasUnlockedSelection},
    {kAlignToGrid, &hasUnlockedSelection},
    {kPasteFont, &hasUnlockedSelection},
    {kPasteRuler, &hasUnlockedSelection},
    {ns::kCopy, &hasSelection},
    {kJumpToSelection, &hasSelection},
    {kCenterSelectionHorizontally, &hasSelection},
    {kCenterSelectionVertically, &hasSelection},
    {kCopyFont, &hasSingleSelection},
    {kCopyRuler, &hasSingleSelection},
    {kAlignSelectionLeftInColumn, &hasMultipleSelection},
    {kAlignSelectionCenterInColumn, &hasMultipleSelection},
    {kAlignSelectionRightInColumn, &hasMultipleSelection},
    {kAlignSelectionTopInRow, &hasMultipleSelection},
    {kAlignSelectionCenterInRow, &hasMultipleSelection},
    {kAlignSelectionBottomInRow, &hasMultipleSelection},
    {kSizeSelectionToEqualWidth, &hasAtLeast<2>},
    {kSizeSelectionToEqualHeight, &hasAtLeast<2>},
    {kSizeSelectionToEqualSize, &hasAtLeast<2>},
    {kDistributeSelectionWidths, &hasAtLeast<3>},
    {kDistributeSelectionHeights, &hasAtLeast<3>},
    {kBringToFront, &canOrderGraphics},
    {kBringForward, &canOrderGraphics},
    {kSendBackward, &canOrderGraphics},
    {kSendToBack, &canOrderGraphics},
    {kSizeToFit, &validateSizeToFit},
    {kGroup, &validateGroup},
    {kMakeConditionalGroup, &validateConditionalGroup},
    {kMatrixPrototype, &validateMatrixPrototype},
    {kUngroup, &validateUngroup},
    {kRotate, &validateRotate},
    {kRotateTo, &validateRotate},
    {kReflect, &hasPathSelection},
    {kMirror, &hasPathSelection},
    {kMoveToLayer, &validateMoveToLayer},
    {kCopyToLayer, &validateCopyToLayer},
    {ns::kSelectAll, &validateSelectAll},
    {kAddLayer, &validateDocumentUnlocked},
    {kInsertLayer, &validateDocumentUnlocked},
    {kDeleteLayer, &validateDeleteLayer},
    {kCutLayer, &validateCutLayer},
    {kCopyLayer, &validateCopyLayer},
    {kPasteLayer, &validatePasteLayer},
    {kDuplicateLayerToPages, &validateDuplicateLayerToPages},
    {kSelectLayer, &validateSelectLayer},
    {ns::kPaste, &validatePaste},
    {kPasteAndMatchStyle, &validatePaste},
    {kPasteInto, &validatePasteInto},
    {kSetGraphicPrototypes, &validateSetGraphicPrototypes},
    {kRemoveGraphicPrototypes, &validateRemoveGraphicPrototypes},
    {kRemoveAllGraphicPrototypes, &validateRemoveAllGraphicPrototypes},
    {kConvertToPaths, &validateConvertToPaths},
    {kFlattenPaths, &validateFlattenPaths},
    {kConvertGraphicsToPDFClipArt, &validateConvertToClipArt},
};

// The shared questions, reachable by selector for the validators of other groups.
struct Validator {
    const char* action;
    Predicate validate;
};

// Where a predicate stores its answer, the name here is also the selector it stores it under, so
// the two must be changed together. The two questions that take extra arguments do not fit
// Predicate and are registered separately at the end.
const Validator predicates[] = {
    {"validateMenuItem__hasSelection:", &hasSelection},
    {"validateMenuItem__hasUnlockedSelection:", &hasUnlockedSelection},
    {"validateMenuItem__hasTextSelection:", &hasTextSelection},
    {"validateMenuItem__hasUnlockedTextSelection:", &hasUnlockedTextSelection},
    {"validateMenuItem__hasEditableTextSelection:", &hasEditableTextSelection},
    {"validateMenuItem__hasShapeSelection:", &hasShapeSelection},
    {"validateMenuItem__hasUnlockedShapeSelection:", &hasUnlockedShapeSelection},
    {"validateMenuItem__hasPathSelection:", &hasPathSelection},
    {"validateMenuItem__hasSingleSelection:", &hasSingleSelection},
    {"validateMenuItem__hasMultipleSelection:", &hasMultipleSelection},
    {"validateMenuItem__hasSubsetSelection:", &hasSubsetSelection},
    {"validateMenuItem__hasUnlockedSubsetSelection:", &hasUnlockedSubsetSelection},
    {"validateMenuItem__hasRotatableSelection:", &hasRotatableSelection},
    {"validateMenuItem__canOrderGraphics:", &canOrderGraphics},
};

// Enters a shared question under its selector.
void addValidator(Class* cls, const std::string& selector, const Validator& entry) {
    // The method keeps a reference to the entry for as long as it is installed. That works because
    // the entries are in a namespace-scope array; a temporary Validator passed here would leave
    // the reference dangling.
    cls->addInstanceMethod(Method{SEL(selector), 1, [&entry](Object* self, Object* const* args) {
        // Missing arguments, or a first argument that is not a menu item, give false without
        // running the predicate.
        auto* item = dynamicCast<MenuItem>(args ? args[0] : nullptr);
        // The unchecked cast relies on cls being ZNRPageEditorView's class, which makes self such
        // a view.
        return toObject(item && entry.validate(static_cast<EditorView*>(self), item));
    }});
}

} // namespace pageEditorMenuValidation
} // namespace

bool ZNRPageEditorViewValidateMenuItem(ZNRPageEditorView* view, MenuItem* item) {
    return KLTValidateMenuItemBySelector(view, item);
}

void ZNRPageEditorViewValidateNumericAttribute(ZNRPageEditorView* view, const char* gatherer, MenuItem* item,
                                               unsigned offValue) {
    if (view->numberOfSelectedGraphics() == 0) {
        item->setState(OffState);
        return;
    }
    Ref<MutableSet> values = pageEditorMenuValidation::gatheredFromSelection(view, gatherer);
    // The set holds different values only, so its count gives the mark. With an off value of 0,
    // graphics reporting 1 and 1 leave one value and give on. Reports of 1 and 0 leave two and
    // give mixed, as do two different values that are both on. An empty set means no graphic
    // supplied a value.
    if (values->count() == 0)
        item->setState(OffState);
    else if (values->count() == 1)
        item->setState(fromObject<unsigned>(values->items().front().get()) != offValue ? OnState : OffState);
    else
        item->setState(MixedState);
}

NS_DEFINE_CATEGORY(ZNRRegisterPageEditorViewMenuValidation) {
    using namespace pageEditorMenuValidation;
    Class* cls = ZNRPageEditorView::classObject();
    // Iterates by reference so that each installed method refers to the table's own entry and not
    // to a copy that ends with the loop.
    for (const Validator& entry : predicates) addValidator(cls, entry.action, entry);
    Category<ZNRPageEditorView> group;
    auto commands = bindCommands(group);
    for (const CommandValidator& entry : validators)
        commands.validator(entry.command, entry.validate);
    // Selectors match by exact text, so callers must send minumum: as it is spelled here.
    group.method("validateMenuItem:", &ZNRPageEditorViewValidateMenuItem)
        .method("validateMenuItem__hasMultipleSelection:minumum:", &hasMultipleSelectionMinimum)
        .method("validateMenuItem__:pasteboard:hasType:", &pasteboardHasType)
        .method(
            "_validateNumericAttribute:menuItem:offState:",
            +[](EditorView* view, SEL gatherer, MenuItem* item, unsigned offValue) {
                // The selector is passed on as text and turned back into a selector when
                // gatheredFromSelection is called. The text needs to last only for this call.
                ZNRPageEditorViewValidateNumericAttribute(view, gatherer.name().c_str(), item, offValue);
            });
}
