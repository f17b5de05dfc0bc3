#include "Quivera/QuiveraInfoPanel.h"

#include "QVKPreferences/KLTPreferenceManager.h"
#include "appkit/TextField.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/SharedInstance.h"
#include "foundation/text/String.h"

NS_DEFINE_CLASS(QuiveraInfoPanel)

using namespace ns;

void QuiveraInfoPanel::describeClass(ClassBuilder<QuiveraInfoPanel>& b) {
    NS_METHODS(b, sharedInfoPanel, messageField, versionField, isSplashPanel, setInfoMessage);
    b.method("setIsSplashPanel:", &QuiveraInfoPanel::setIsSplashPanel);
    NS_METHODS(b, QuiveraWebPage, emailQuivera, emailQuiveraFeedback, emailQuiveraBugReport,
               recentConsoleMessages);
    b.method("makeContactViaManager:title:", &QuiveraInfoPanel::makeContactViaManager);
    b.method("makeContactWith:via:title:", &QuiveraInfoPanel::makeContactWith);
    b.method(
        "urlCleaned:", +[](QuiveraInfoPanel*, String* text) {
            return String::with(QuiveraInfoPanel::urlCleaned(text ? text->string() : std::string()));
        });
    b.method("_systemVersionDescription", &QuiveraInfoPanel::systemVersionDescription);
    b.method(
        "appendRecentConsoleMessagesToString:", +[](QuiveraInfoPanel* self, MutableString* text) {
            std::string appended;
            self->appendRecentConsoleMessagesToString(appended);
            if (text) text->appendString(appended);
        });
    b.method(
        "appendVersionInfoToString:", +[](QuiveraInfoPanel* self, MutableString* text) {
            std::string appended;
            self->appendVersionInfoToString(appended);
            if (text) text->appendString(appended);
        });
    b.method("_mutableEmailURLStringWithAddressee:domainName:subject:",
             &QuiveraInfoPanel::mutableEmailURLString);
    b.method("_mutableEmailURLStringWithSubject:", &QuiveraInfoPanel::mutableEmailURLStringWithSubject);
}

QuiveraInfoPanel::QuiveraInfoPanel()
    : Panel(Rect{{0, 0}, {400, 220}}, TitledWindowMask | ClosableWindowMask, BackingStoreType::Buffered,
            true) {
    setTitle("Quivera");
    versionField_ = make<TextField>(Rect{{20, 60}, {360, 20}});
    messageField_ = make<TextField>(Rect{{20, 20}, {360, 20}});
    for (TextField* field : {versionField_.get(), messageField_.get()}) {
        field->setEditable(false);
        field->setBezeled(false);
        field->setDrawsBackground(false);
        contentView()->addSubview(field);
    }
}

QuiveraInfoPanel* QuiveraInfoPanel::sharedInfoPanel() {
    static SharedInstance<QuiveraInfoPanel> shared;
    return shared.get();
}

void QuiveraInfoPanel::setInfoMessage(const std::string& message) {
    messageField_->setStringValue(message);
    if (isVisible()) display();
}

std::string QuiveraInfoPanel::infoMessage() const {
    return messageField_->stringValue();
}

void QuiveraInfoPanel::setIsSplashPanel(bool flag) {
    splash_ = flag;
    if (flag) {
        KLTPreference* floating =
            KLTPreferenceManager::sharedPreferenceManager()->preferenceNamed("floatingSplashPanel");
        setFloatingPanel(!floating || floating->BOOLValue());
        setTitle("Please wait while Quivera starts");
    } else {
        setFloatingPanel(false);
        setTitle("Quivera");
        orderOut(nullptr);
    }
}
