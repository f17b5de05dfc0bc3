/*
 * Runs a sheet that asks for a zoom percentage and passes an accepted number to the page window's
 * controller. The nib builder makes the controls and awakeFromNib gives the buttons their actions.
 * Callers set the limits, then run the sheet; OK checks the typed text against those limits and
 * either keeps the sheet open with a corrected value or sets the zoom and ends it.
 */
#include "QuiveraUI/documents/sheets/QVDocumentZoomPanel.h"

#include "QuiveraUI/documents/page-editor/QVPageWindowController.h"

#include "appkit/Application.h"
#include "appkit/Button.h"
#include "appkit/Nib.h"
#include "appkit/TextField.h"
#include "appkit/WindowController.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/text/String.h"

#include <cmath>
#include <limits>

NS_DEFINE_CLASS(QVDocumentZoomPanel)

using namespace ns;

namespace {

void buildZoomPanel(NibBuilder& nib) {
    auto controls = QVDocumentSheetPanel::buildOneValueSheet(nib, "Zoom", "Zoom (%):");
    nib.outlet(&QVDocumentZoomPanel::setZoomTextField, controls.field);
    nib.outlet(&QVDocumentZoomPanel::setOkButton, controls.ok);
    nib.outlet(&QVDocumentZoomPanel::setCancelButton, controls.cancel);
}

} // namespace

void QVDocumentZoomPanel::describeClass(ClassBuilder<QVDocumentZoomPanel>& b) {
    NS_METHODS(b, zoomPanel, awakeFromNib, zoomValue, setUserDocumentZoom, cancelUserDocumentZoom,
               windowController)
        NS_PROPERTIES((zoomTextField, setZoomTextField), (okButton, setOkButton),
                      (cancelButton, setCancelButton))
        .method("setMinZoom:maxZoom:", &QVDocumentZoomPanel::setMinZoomMaxZoom)
        .method("runModalWithDocumentWindowController:initialZoom:",
                &QVDocumentZoomPanel::runModalWithDocumentWindowController)
        .method("zoomSheetDidEnd:returnCode:contextInfo:", &QVDocumentZoomPanel::zoomSheetDidEnd);
}

Ref<QVDocumentZoomPanel> QVDocumentZoomPanel::zoomPanel() {
    if (!Nib::isRegistered(classObject()->name())) Nib::registerNib(classObject()->name(), &buildZoomPanel);
    return withNib<QVDocumentZoomPanel>();
}

void QVDocumentZoomPanel::awakeFromNib() {
    if (zoomTextField_) {
        setInitialFirstResponder(zoomTextField_.get());
        makeFirstResponder(zoomTextField_.get());
        zoomTextField_->setIntValue(100);
    }
    setTargetAction(okButton_.get(), this, NS_ACTION(QVDocumentZoomPanel::setUserDocumentZoom));
    setTargetAction(cancelButton_.get(), this, NS_ACTION(QVDocumentZoomPanel::cancelUserDocumentZoom));
}

// Both limits start at 0, so until this is called 0 is the only value that OK accepts.
void QVDocumentZoomPanel::setMinZoomMaxZoom(float minimum, float maximum) {
    minZoom_ = minimum;
    maxZoom_ = maximum;
}

void QVDocumentZoomPanel::runModalWithDocumentWindowController(WindowController* controller,
                                                               float initialZoom) {
    // The panel's reference to itself keeps it alive until zoomSheetDidEnd, even if the caller
    // drops its own.
    running_ = Ref<QVDocumentZoomPanel>(this);
    windowController_ = controller;
    initialZoom_ = initialZoom;
    if (zoomTextField_) zoomTextField_->setFloatValue(initialZoom);
    Window* parent = controller ? controller->window() : nullptr;
    Application::sharedApplication()->beginSheet(this, parent, this,
                                                 SEL("zoomSheetDidEnd:returnCode:contextInfo:"), nullptr);
}

void QVDocumentZoomPanel::zoomSheetDidEnd(Window*, int, Object*) {
    // Clearing running_ may release the last reference, so keep holds the panel until the method
    // returns.
    Ref<QVDocumentZoomPanel> keep(this);
    orderOut(nullptr);
    running_ = nullptr;
}

float QVDocumentZoomPanel::zoomValue() const {
    if (!zoomTextField_) return std::numeric_limits<float>::quiet_NaN();
    // What is typed stays in the field editor until editing ends: Return and
    // OK end the sheet before that, so the number typed is taken from there.
    zoomTextField_->validateEditing();
    std::string text = zoomTextField_->stringValue();
    char* end = nullptr;
    // strtof reads the leading number and ignores what follows: "150%" gives 150, while "abc"
    // leaves end at the start and gives NaN.
    float value = std::strtof(text.c_str(), &end);
    return end == text.c_str() ? std::numeric_limits<float>::quiet_NaN() : value;
}

void QVDocumentZoomPanel::setUserDocumentZoom(Object*) {
    float value = zoomValue();
    // A NaN limit means the value is in range. With limits of 10 and 400, 500 gives 400, 5 gives
    // 10 and 120 gives NaN.
    float limit = value < minZoom_ ? minZoom_ : value > maxZoom_ ? maxZoom_ : std::nanf("");
    // NaN fails both comparisons above and would pass as in range, so text without a number is
    // sent to the minimum here.
    if (std::isnan(value)) limit = minZoom_;
    if (!std::isnan(limit)) {
        Beep();
        if (zoomTextField_) {
            zoomTextField_->setFloatValue(limit);
            zoomTextField_->selectText(nullptr);
        }
        return;
    }
    // The fraction is dropped, so 66.7 sets 66. Zero and below become 0, because converting a
    // negative float such as -5 to unsigned is undefined.
    if (QVPageWindowController* controller = QVPageWindowController::of(windowController_.get()))
        controller->setDocumentZoomPercentage(value > 0 ? static_cast<unsigned>(value) : 0u);
    Application::sharedApplication()->endSheet(this, 1);
}

void QVDocumentZoomPanel::cancelUserDocumentZoom(Object*) {
    Application::sharedApplication()->endSheet(this, 0);
}

void QVDocumentZoomPanel::update() {
    QVDocumentSheetPanel::update();
    float value = zoomValue();
    // NaN fails both tests, so text without a number disables OK.
    if (okButton_) okButton_->setEnabled(minZoom_ <= value && value <= maxZoom_);
}
