#pragma once
// A view that shows a font: its name and size, written in the font itself,
// or "Multiple" over the first of several fonts. A click makes it the first
// responder and shows the font in the font panel; the panel's changes come
// back as changeFont:, which converts the shown font and tells the delegate
// fontView:changeFont: (the view, the font manager). Its context menu is the
// menu set on it.
#include "appkit/View.h"
#include "foundation/runtime/Weak.h"

namespace ns {
class Font;
}

class NS_EXPORT KLTFontView : public ns::View {
    NS_OBJECT(KLTFontView, ns::View)
    static void describeClass(ns::ClassBuilder<KLTFontView>& b);

    ns::Font* font() const { return font_.get(); }
    virtual void setFont(ns::Font* font);
    bool isMultiple() const { return multiple_; }
    void setMultiple(bool flag);
    ns::Object* delegate() const { return delegate_.get(); }
    void setDelegate(ns::Object* delegate) { delegate_ = delegate; }
    // What the view shows: "<name> <size> pt." or with "Multiple" in front.
    std::string fontDescription() const;

    virtual void changeFont(ns::Object* sender);
    bool acceptsFirstResponder() override { return true; }
    // The font panel's changes come to the first responder of the key window.
    bool needsPanelToBecomeKey() override { return true; }
    bool becomeFirstResponder() override;
    void mouseDown(ns::Event* event) override;
    void drawRect(ns::Rect rect) override;

protected:
    KLTFontView() : KLTFontView(ns::Rect{}) {}
    explicit KLTFontView(ns::Rect frame) : View(frame) {}

private:
    ns::Ref<ns::Font> font_;
    ns::Weak<ns::Object> delegate_;
    bool multiple_ = false;
};
