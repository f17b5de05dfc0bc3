#pragma once
// The editor of a text token's formatter: which of the value's font, font
// size (limited or scaled to the token's) and colour are carried over, and
// the string for no value.
#include "QuiveraUI/inspection/inspectors/QVFormatterEditor.h"

#include "appkit/Button.h"
#include "appkit/TextField.h"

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

    ns::Button* setFontSwitch() const { return setFontSwitch_.get(); }
    void setSetFontSwitch(ns::Button* button) { setFontSwitch_ = ns::Ref<ns::Button>(button); }
    ns::Button* limitFontSwitch() const { return limitFontSwitch_.get(); }
    void setLimitFontSwitch(ns::Button* button) { limitFontSwitch_ = ns::Ref<ns::Button>(button); }
    ns::Button* scaleFontSwitch() const { return scaleFontSwitch_.get(); }
    void setScaleFontSwitch(ns::Button* button) { scaleFontSwitch_ = ns::Ref<ns::Button>(button); }
    ns::Button* setColourSwitch() const { return setColourSwitch_.get(); }
    void setSetColourSwitch(ns::Button* button) { setColourSwitch_ = ns::Ref<ns::Button>(button); }
    ns::TextField* stringForNilField() const { return stringForNilField_.get(); }
    void setStringForNilField(ns::TextField* field) { stringForNilField_ = ns::Ref<ns::TextField>(field); }

protected:
    QVAttributedStringFormatterEditor();

private:
    ns::Ref<ns::Button> setFontSwitch_, limitFontSwitch_, scaleFontSwitch_, setColourSwitch_;
    ns::Ref<ns::TextField> stringForNilField_;
};
