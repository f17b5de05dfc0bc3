/*
 * Builds the shared parts of small sheets: a row of Cancel and OK buttons, and a complete
 * one-number sheet that uses that row. The builders attach no actions; they return the controls so
 * that the caller can connect them.
 */
#include "QuiveraUI/documents/sheets/QVDocumentSheetPanel.h"

#include "appkit/Button.h"
#include "appkit/Nib.h"
#include "appkit/TextField.h"
#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QVDocumentSheetPanel)

using namespace ns;

QVDocumentSheetPanel::OneValueControls QVDocumentSheetPanel::buildOneValueSheet(NibBuilder& nib,
                                                                                const std::string& title,
                                                                                const std::string& label) {
    auto* panel = dynamicCast<QVDocumentSheetPanel>(nib.owner());
    if (panel) {
        panel->setTitle(title);
        panel->setContentSize({280, 110});
    }
    Ref<View> content = make<View>(Rect{{0, 0}, {280, 110}});
    Ref<TextField> caption = TextField::labelWithString(label, Rect{{20, 66}, {120, 22}});
    Ref<TextField> field = make<TextField>(Rect{{140, 66}, {100, 22}});
    content->addSubview(caption.get());
    content->addSubview(field.get());
    const SheetButtons buttons = addSheetButtons(content.get(), 280, "OK");
    nib.add(content);
    // An owner of another class fails the cast, and the content then goes only to the nib.
    if (panel) panel->setContentView(content.get());
    return {field.get(), buttons.ok, buttons.cancel};
}

QVDocumentSheetPanel::SheetButtons QVDocumentSheetPanel::addSheetButtons(View* content, float width,
                                                                         const std::string& okTitle) {
    // Both buttons are placed from the right edge: for a width of 280, OK spans 180 to 264 and
    // Cancel 86 to 170, which leaves a margin of 16 and a gap of 10.
    Ref<Button> ok = make<Button>(Rect{{width - 100, 16}, {84, 28}});
    ok->setTitle(okTitle);
    ok->setKeyEquivalent("\r");
    Ref<Button> cancel = make<Button>(Rect{{width - 194, 16}, {84, 28}});
    cancel->setTitle("Cancel");
    cancel->setKeyEquivalent("\x1b");
    content->addSubview(ok.get());
    content->addSubview(cancel.get());
    return {ok.get(), cancel.get()};
}
