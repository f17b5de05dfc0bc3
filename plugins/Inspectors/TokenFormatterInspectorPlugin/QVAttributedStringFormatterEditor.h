#pragma once
// The editor of a text token's formatter: which of the value's font, font
// size (limited or scaled to the token's) and colour are carried over, and
// the string for no value.
#include "QuiveraUI/inspection/inspectors/QVFormatterEditor.h"

#include "appkit/Button.h"
#include "appkit/TextField.h"
#include "foundation/runtime/Outlet.h"

class QVAttributedStringFormatterEditor : public QVFormatterEditor {
    NS_OBJECT(QVAttributedStringFormatterEditor, QVFormatterEditor)
    static void describeClass(ns::ClassBuilder<QVAttributedStringFormatterEditor>& b);

    void awakeFromNib() override;
    void revert() override;
    void setSetFont(ns::Object* sender);
    void setLimitFontSize(ns::Object* sender);
    void setScaleFontSize(ns::Object* sender);
    void setSetColour(ns::Object* sender);
    void setStringForNil(ns::Object* sender);

    NS_OUTLET(ns::Button, setFontSwitch, setSetFontSwitch)
    NS_OUTLET(ns::Button, limitFontSwitch, setLimitFontSwitch)
    NS_OUTLET(ns::Button, scaleFontSwitch, setScaleFontSwitch)
    NS_OUTLET(ns::Button, setColourSwitch, setSetColourSwitch)
    NS_OUTLET(ns::TextField, stringForNilField, setStringForNilField)

protected:
    QVAttributedStringFormatterEditor();

private:
    ns::Ref<ns::Button> setFontSwitch_, limitFontSwitch_, scaleFontSwitch_, setColourSwitch_;
    ns::Ref<ns::TextField> stringForNilField_;
};
