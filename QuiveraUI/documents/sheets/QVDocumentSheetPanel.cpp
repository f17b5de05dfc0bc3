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
    Ref<Button> ok = make<Button>(Rect{{180, 16}, {80, 28}});
    ok->setTitle("OK");
    ok->setKeyEquivalent("\r");
    Ref<Button> cancel = make<Button>(Rect{{90, 16}, {80, 28}});
    cancel->setTitle("Cancel");
    cancel->setKeyEquivalent("\x1b");
    for (View* view : std::initializer_list<View*>{caption.get(), field.get(), ok.get(), cancel.get()})
        content->addSubview(view);
    nib.add(content);
    if (panel) panel->setContentView(content.get());
    return {field.get(), ok.get(), cancel.get()};
}
