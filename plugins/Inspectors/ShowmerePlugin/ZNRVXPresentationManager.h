#pragma once
// Runs the presentation of one document at a time: its pages one after
// another in two borderless windows (the one in front shows a page, the one
// behind already holds the next), full screen on the second screen when
// there is one or in a small window, paged by a repeating timer, the keys
// and clicks of the control view and the presentation inspector. Keeps the
// small-window and hints settings for the process and the document's
// settings in the document, and shows hints and help in its tip window.
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Weak.h"
#include "foundation/values/Geometry.h"

#include <string>

namespace ns {
class AttributedString;
class Color;
class Cursor;
class Dictionary;
class Image;
class Notification;
class Timer;
class UndoManager;
} // namespace ns
class KLTTipWindow;
class QVShowmereInspector;
class ZNRDocument;
class ZNRVXWindow;

class ZNRVXPresentationManager : public ns::Object {
    NS_OBJECT(ZNRVXPresentationManager, ns::Object)
    static void describeClass(ns::ClassBuilder<ZNRVXPresentationManager>& b);

    static ns::Ref<ZNRVXPresentationManager> presentationManager();
    ~ZNRVXPresentationManager() override;

    // Configuration.
    ZNRDocument* presentationDocument() const { return document_.get(); }
    // Follows another document (tells the inspector either way).
    void setPresentationDocument(ZNRDocument* document);
    QVShowmereInspector* presentationInspector() const { return presentationInspector_.get(); }
    void setPresentationInspector(QVShowmereInspector* inspector);
    bool smallWindow() const { return smallWindow_; }
    void setSmallWindow(bool flag);
    bool onScreenHints() const { return onScreenHints_; }
    void setOnScreenHints(bool flag) { onScreenHints_ = flag; }
    bool showHelp() const { return showHelp_; }
    bool cursorHidden() const { return cursorHidden_; }
    int currentCursor() const { return currentCursor_; }
    // The page a start begins with, bounded by the page-counter rules and
    // stored as the document's start page.
    void setPageNumber(int page);
    int pageNumber() const;
    int secondsPerPage() const;
    void setSecondsPerPage(int seconds);
    bool useTimer() const;
    void setUseTimer(bool flag);
    bool runInLoop() const;
    void setRunInLoop(bool flag);
    bool shouldUseTimer() const;
    bool shouldRunInLoop() const;
    ns::Color* backgroundColor() const;
    void setBackgroundColor(ns::Color* color);
    int totalPages() const;
    ns::UndoManager* undoManager() const;

    // Running.
    void startPresentation();
    void stopPresentation();
    bool presentationRunning() const { return presentationRunning_; }
    void displayNextPage();
    void displayPreviousPage();
    void displayFirstPage();
    void displayLastPage();
    void displayPageNumber(int page);
    void loadPageNumber(int page);
    int pageCounter() const { return pageCounter_; }
    void setPageCounter(int page);
    // The page on screen while running; the page counter while idle.
    int displayedPageNumber() const { return presentationRunning_ ? displayedPageNumber_ : pageCounter_; }
    void setDisplayedPageNumber(int page) { displayedPageNumber_ = page; }
    ns::Timer* timer() const { return timer_.get(); }
    ZNRVXWindow* displayWindow() const { return displayWindow_.get(); }
    ZNRVXWindow* nextWindow() const { return nextWindow_.get(); }
    ns::Rect screenRect() const { return screenRect_; }
    float presentationScale() const { return presentationScale_; }

    // Keyboard commands.
    void toggleTimer();
    void toggleLoop();
    void toggleOnScreenHints();
    void toggleShowHelp();
    void toggleCursorImage();
    void toggleHideCursor();
    void setSecondsPerPageAndUseTimer(int seconds);

    // The steps, named because their order matters.
    ns::Ref<ZNRVXWindow> newPresentationWindow();
    void loadPage();
    void loadNextPage();
    bool displayPage();
    void displayPageAndLoadNextPage();
    void cutTransition();
    void showNextViewAndSwap();
    void startTimer();
    void stopTimer();
    void hideCursor();
    void unhideCursor();
    void setShowHelp(bool flag);
    void showHelpTipWindow();
    void showTipWindowWithString(const std::string& text);
    void showTipWindowWithAttributedString(ns::AttributedString* text);
    void showTipWindowWithMessageFromFile(const std::string& path);
    void removeTipWindowAfterDelay(float seconds);
    void removeTipWindowAfterDefaultDelay() { removeTipWindowAfterDelay(1.0f); }
    void removeTipWindowNow() { removeTipWindowAfterDelay(0); }
    void updateTipWindowPosition();
    ns::Dictionary* sharedTipWindowAttributes();
    static KLTTipWindow* sharedPresentationTipWindow();
    ns::Image* laserImage() const;
    ns::Cursor* laserCursor() const { return laserCursor_.get(); }
    // Keeps the two windows together when one of them moved.
    void windowDidMove(ns::Notification* notification);

protected:
    ZNRVXPresentationManager();

private:
    // Shows a hint and lets it fade after the usual delay.
    void hint(const char* text);
    // The process's tip text attributes, dropped when the window size may change.
    static ns::Ref<ns::Dictionary>& sharedTipAttributes_();
    void tellInspectorToRevert();
    void reloadPageBehind();
    void tellInspectorOk();

    ns::Ref<ZNRDocument> document_;
    bool presentationRunning_ = false;
    bool smallWindow_ = true;
    bool cursorHidden_ = false;
    bool onScreenHints_ = true;
    bool showHelp_ = false;
    int pageCounter_ = 1;
    int displayedPageNumber_ = 0;
    int currentCursor_ = 0;
    float presentationScale_ = 1;
    ns::Ref<ZNRVXWindow> displayWindow_;
    ns::Ref<ZNRVXWindow> nextWindow_;
    // The inspector owns this manager for the life of the process.
    ns::Weak<QVShowmereInspector> presentationInspector_;
    ns::Ref<ns::Timer> timer_;
    ns::Rect screenRect_{};
    ns::Ref<ns::Cursor> laserCursor_;
    mutable ns::Ref<ns::Image> laserImage_;
    bool movingWindows_ = false;
};
