#pragma once
// A small borderless window that shows a line or two of text next to the
// pointer: the coordinates of a drag, the name of what lies under the
// pointer. One is shared by the process (`sharedTipWindow`); others can be
// made for tips with their own look. An empty text hides the window.
#include "appkit/Window.h"
#include "foundation/runtime/Format.h"

#include <string>

namespace ns {
class AttributedString;
class Color;
class Dictionary;
class Timer;
} // namespace ns

class NS_EXPORT KLTTipWindow : public ns::Window {
    NS_OBJECT(KLTTipWindow, ns::Window)
    static void describeClass(ns::ClassBuilder<KLTTipWindow>& b);

    static KLTTipWindow* sharedTipWindow();

    // The text; a plain string takes the tip attributes.
    ns::AttributedString* attributedTipString() const { return tip_.get(); }
    void setAttributedTipString(ns::AttributedString* text);
    std::string tipString() const;
    void setTipString(const std::string& text);
    template <class... Args>
    void setTipStringWithFormat(std::string_view format, const Args&... args) {
        setTipString(ns::format(format, args...));
    }

    // Font and colours of plain tip strings (system font, small size, black).
    ns::Dictionary* tipAttributes() const { return attributes_.get(); }
    void setTipAttributes(ns::Dictionary* attributes);
    ns::Color* tipBackgroundColor() const { return background_.get(); }
    void setTipBackgroundColor(ns::Color* color);
    // Kept for a display backend that fades the window in and out.
    double fadeDuration() const { return fadeDuration_; }
    void setFadeDuration(double seconds) { fadeDuration_ = seconds; }
    // How long the tip stays after its text is set to none (0: it goes at
    // once). While such a fade is pending the tip keeps its text, a new text
    // cancels the fade, and a further request to remove the text leaves the
    // pending fade as it is: a short hint stays readable for its delay.
    double fadeDelay() const { return fadeDelay_; }
    void setFadeDelay(double seconds) { fadeDelay_ = seconds > 0 ? seconds : 0; }
    bool isFading() const;
    // The rounding of the tip's corners (0: square corners with a frame).
    float cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(float radius);

    // Sizes the window to the text and its margins.
    void sizeToFit();
    // Puts the tip below and to the right of a screen point and shows it
    // (unless the text is empty), kept on the screen.
    void updateTipAtPoint(ns::Point screenPoint);
    // The same, moved so that it does not cover `avoid` (screen coordinates).
    void updateTipAtPointAvoidingRect(ns::Point screenPoint, ns::Rect avoid);
    // The tip follows the pointer's current place.
    void updateTipAtMouseLocation();

    // The margins around the text and the tip's distance from the pointer.
    static constexpr float horizontalMargin = 4;
    static constexpr float verticalMargin = 2;
    static constexpr float pointerOffset = 12;

protected:
    KLTTipWindow();

private:
    ns::Rect constrainedToScreen(ns::Rect frame) const;
    void showOrHide();

    ns::Ref<ns::AttributedString> tip_;
    ns::Ref<ns::Dictionary> attributes_;
    ns::Ref<ns::Color> background_;
    double fadeDuration_ = 0;
    double fadeDelay_ = 0;
    float cornerRadius_ = 0;
    ns::Ref<ns::Timer> fadeTimer_;
};
