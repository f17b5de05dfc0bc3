#pragma once
// A sheet of a document window whose controls come from its nib.
#include "QVKApplication/windows/KLTNibWindow.h"

#include <string>

namespace ns {
class Button;
class NibBuilder;
class TextField;
class View;
} // namespace ns

class NS_EXPORT QVDocumentSheetPanel : public KLTNibWindow {
    NS_OBJECT(QVDocumentSheetPanel, KLTNibWindow)
    static void describeClass(ns::ClassBuilder<QVDocumentSheetPanel>&) {}

public:
    struct SheetButtons {
        ns::Button* ok;
        ns::Button* cancel;
    };
    // OK (Return) and Cancel (Escape) at the lower right of a sheet's
    // content `width` wide, OK titled `okTitle`; `content` keeps them.
    static SheetButtons addSheetButtons(ns::View* content, float width, const std::string& okTitle);

    struct OneValueControls {
        ns::TextField* field;
        ns::Button* ok;
        ns::Button* cancel;
    };
    // The content of a sheet that asks for one number: a label, its field,
    // Cancel and OK (Escape and Return), given to the nib's owner.
    static OneValueControls buildOneValueSheet(ns::NibBuilder& nib, const std::string& title,
                                               const std::string& label);

protected:
    QVDocumentSheetPanel() = default;
};
