#pragma once
// Runs one window of an engine document: the document view in a scroll view
// with the centring clip view, page-number scrollers and rulers; the saved
// zoom, scroll point and frame restored (or a sample laid out); the window
// state handed back when the document is saved; the zoom and its history;
// the rulers' commands, page layout and the export of graphics as PDF. The
// document-selected notification is queued when idle, every selection and
// deselection once, in order.
#include "QuiveraUI/documents/page-editor/QVPageWindowController.h"

#include "appkit/WindowController.h"
#include "foundation/values/Geometry.h"

namespace ns {
class Data;
class MenuItem;
class Notification;
class PageLayout;
class SavePanel;
class ScrollView;
class AttributedString;
class TextView;
} // namespace ns
class KLTCustomPaperSize;
class KLTTextFinder;
class QVDocumentScrollView;
class QVExportGraphicsPanel;
class QVZoomHistory;
class ZNRDocument;
class ZNRDocumentSearchState;
class ZNRPage;
class ZNRDocumentView;
class ZNRPageView;

class NS_EXPORT ZNRDocumentWindowController : public ns::WindowController, public QVPageWindowController {
    NS_OBJECT(ZNRDocumentWindowController, ns::WindowController)
    static void describeClass(ns::ClassBuilder<ZNRDocumentWindowController>& b);

    static constexpr const char* windowNibName = "ZNRDocument";

    ~ZNRDocumentWindowController() override;

    ZNRDocument* znrDocument() const;

    // Building the window.
    void loadWindow() override;
    void windowDidLoad() override;
    void configureWindow(ns::Window* window);
    void configureScrollView();
    void configureWindowSize(ns::Window* window);
    void configureSampleDocumentWindow();
    void configureToolbarForWindow(ns::Window* window);
    void documentDidChangeLockStatus();
    // The delegate that built the window's toolbar.
    ns::Object* toolbarDelegate() const { return toolbarDelegate_.get(); }
    // How a window's toolbar delegate is made and let go: by the toolbar's
    // folder, a floor above this one, so the top of QuiveraUI sets it.
    struct ToolbarMaking {
        // The delegate, with the toolbar made and given to the controller's window.
        ns::Ref<ns::Object> (*make)(ZNRDocumentWindowController* controller) = nullptr;
        // Leaves the window's toolbar without the delegate and the delegate without the controller.
        void (*invalidate)(ns::Object* delegate) = nullptr;
    };
    static void setToolbarMaking(ToolbarMaking making);
    void showWindow(ns::Object* sender) override;

    QVDocumentScrollView* scrollView() const { return scrollView_.get(); }
    ZNRDocumentView* documentView() const override;
    ZNRPageView* selectedPageView() const override;

    // Geometry. A document size is in the scroll view's coordinates (the zoom included).
    ns::Size windowContentSizeForDocumentSize(ns::Window* window, ns::Size size) const;
    ns::Size windowSizeForDocumentSize(ns::Window* window, ns::Size size) const;
    // The frame size that shows the whole document view, or the selected page, at the current zoom.
    ns::Size maximumWindowSize(ns::Window* window) const;
    ns::Size maximumPageWindowSize(ns::Window* window) const;
    // Resizes the window to show a rectangle of the document view, its top left kept.
    void sizeWindowToContentRect(ns::Window* window, ns::Rect rect);
    void sizeWindowToDocument(ns::Object* sender);
    void sizeWindowToPage(ns::Object* sender);
    ns::Size windowWillResizeToSize(ns::Window* window, ns::Size proposed);
    void windowDidResize(ns::Notification* notification);
    ns::Rect windowWillUseStandardFrame(ns::Window* window, ns::Rect defaultFrame);

    // Window delegate.
    // A document window that takes the keyboard becomes main as well, so the
    // inspector, the tool box and undo follow the document a person works in.
    void windowDidBecomeKey(ns::Notification* notification);
    void windowDidBecomeMain(ns::Notification* notification);
    void windowWillCloseNotification(ns::Notification* notification);
    void windowWillMiniaturize(ns::Notification* notification);
    void windowDidUpdate(ns::Notification* notification);
    void didBecomeSelected();
    void willBecomeUnselected();

    // Scroll.
    ns::Point documentScroll() const;
    void setDocumentScrollTo(ns::Point point);
    void scrollSelectedPageViewToVisible();

    // Rulers.
    void setRulersMeasurementUnits(const std::string& unitName);
    void documentDidSetMeasurementUnits(ns::Notification* notification);
    void toggleVerticalRuler(ns::Object* sender);
    void toggleHorizontalRuler(ns::Object* sender);

    // Page layout.
    void runPageLayout(ns::Object* sender);
    void pageLayoutDidEnd(ns::PageLayout* pageLayout, int returnCode, ns::Object* contextInfo);
    void runDocumentPageLayout(ns::Object* sender);
    void documentPageLayoutDidEnd(KLTCustomPaperSize* sheet, int returnCode, ns::Object* contextInfo);

    // Menu validation.
    bool validateMenuItem(ns::MenuItem* item);
    bool validateToggleHorizontalRuler(ns::MenuItem* item);
    bool validateToggleVerticalRuler(ns::MenuItem* item);
    bool validateZoomActualSize(ns::MenuItem* item);
    bool validateZoomIn(ns::MenuItem* item);
    bool validateZoomOut(ns::MenuItem* item);
    bool validateZoomToNext(ns::MenuItem* item);
    bool validateZoomToPrevious(ns::MenuItem* item);

    // Export of graphics as PDF.
    void exportGraphics(ns::Object* sender);
    std::string exportGraphicsDirectory() const;
    void setExportGraphicsDirectory(const std::string& directory);
    std::string proposedExportFileName() const;
    void exportGraphicsSavePanelDidEnd(ns::SavePanel* panel, int returnCode, ns::Object* contextInfo);
    void exportGraphicsPanelDidEnd(QVExportGraphicsPanel* panel, int returnCode, ns::Object* contextInfo);

    // Notification handlers.
    void documentWillArchive(ns::Notification* notification);
    void documentDidChangeAllowsAlpha(ns::Notification* notification);
    void preferenceQVPageNavigatorInScrollerDidChange(ns::Notification* notification);
    void setupWindowAlpha();

    // Zoom limits, from the user defaults once per process.
    static float minimumDocumentZoom();
    static float maximumDocumentZoom();
    static unsigned minimumDocumentZoomPercentage();
    static unsigned maximumDocumentZoomPercentage();
    // Zoom × 100 rounded half to even.
    static unsigned zoomPercentageForZoom(float zoom);

    float documentZoom() const override;
    bool canZoomIn() const override { return maximumDocumentZoom() > documentZoom(); }
    bool canZoomOut() const override { return documentZoom() > minimumDocumentZoom(); }
    unsigned documentZoomPercentage() const { return zoomPercentageForZoom(documentZoom()); }
    // The one operation that changes the zoom: clamps it, records it, posts
    // ZNRDocumentWindowDidSetZoomNotification and centres `center`.
    void setDocumentZoomToCenter(float zoom, ns::Point center) override;
    void setDocumentZoomTo(float zoom);
    void setDocumentZoomCenteredTo(float zoom);
    void setDocumentZoomPercentage(unsigned percentage) override;
    void zoomIn();
    void zoomOut();
    void zoomActualSize();
    void zoomToFitPage();
    void zoomToFitDocument();
    bool canZoomToNext() const;
    bool canZoomToPrevious() const;
    void zoomToNext();
    void zoomToPrevious();
    QVZoomHistory* zoomHistory();
    ns::Size scrollViewContentSize() const;
    void postDidZoomNotificationWithPercentage(int percentage);

    // Zoom actions.
    void zoomIn(ns::Object*) { zoomIn(); }
    void zoomOut(ns::Object*) { zoomOut(); }
    void zoomActualSize(ns::Object*) { zoomActualSize(); }
    void zoomToFitPage(ns::Object*) { zoomToFitPage(); }
    void zoomToFitDocument(ns::Object*) { zoomToFitDocument(); }
    void zoomToNext(ns::Object*) { zoomToNext(); }
    void zoomToPrevious(ns::Object*) { zoomToPrevious(); }
    // The action of every zoom pop-up and zoom menu item, by the item's dictionary.
    void setDocumentZoom(ns::Object* sender);

    // Find over the text of the selected page's graphics: the walk enters
    // groups and tables, the graphic holding a match is edited through its
    // tool and the match selected. Replace and Replace and Find act on that
    // selected match; replacing over a whole page is not offered.
    void performFindPanelAction(ns::Object* sender);
    bool validatePerformFindPanelAction(ns::MenuItem* item);
    void findNext(ns::Object* sender);
    void findPrevious(ns::Object* sender);
    // Answers whether a match was selected.
    bool find(bool forwards);
    // One page's search for find: the match in the text the walk stopped at.
    ns::Range findInPage(ZNRPage* page, KLTTextFinder* finder, bool forwards);
    void replace(ns::Object* sender);
    void replaceAndFind(ns::Object* sender);
    void replaceAll(ns::Object* sender);
    void replaceAllInSelection(ns::Object* sender);
    void enterSelection(ns::Object* sender);

    // Spelling over the same walk, passing over words inside merge tokens.
    void checkSpelling(ns::Object* sender);
    void checkSpellingForPageView(ZNRPageView* pageView);
    void checkSpellingForTextView(ns::TextView* textView);
    void continueSpellCheckingForPageView(ZNRPageView* pageView);
    void showGuessPanel(ns::Object* sender);
    // The word the sender shows replaces the selected misspelling / is
    // ignored in this document from now on.
    void changeSpelling(ns::Object* sender);
    void ignoreSpelling(ns::Object* sender);

    // The walk: the next text of the page's graphics, moving the page's
    // selection, key graphic and containers' selected components; none when
    // the page has been walked round.
    ns::AttributedString* nextAttributedStringToProcessInPage(ZNRPage* page, ZNRDocumentSearchState* state,
                                                              bool forwards);
    // Selects a range of the text of the walk's graphic in the window's field editor.
    void selectAttributedStringRange(ns::Range range, bool spellingError = false);
    // The next misspelling from the end of `selected`, wrapping; the not-found range when none.
    ns::Range spellingErrorRangeForAttributedString(ns::AttributedString* text, ns::Range selected, int tag);

protected:
    ZNRDocumentWindowController();

private:
    static void describeFindAndSpelling(ns::ClassBuilder<ZNRDocumentWindowController>& b);
    // The part of the window's screen that the tool box leaves for documents.
    ns::Rect freeScreenFrame(ns::Window* window) const;
    void cascadeWindow(ns::Window* window);
    ns::Point zoomCenterFor(float zoom) const;
    void queueSelectionNotification(ns::Object* object);
    void setRulerVisibility(bool vertical);

    ns::Ref<QVDocumentScrollView> scrollView_;
    ns::Ref<QVZoomHistory> zoomHistory_;
    ns::Ref<ns::Object> toolbarDelegate_;
    std::string exportDirectory_;
    bool cascadesAfterSizing_ = false;
};
