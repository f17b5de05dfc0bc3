// Operation group "ExpandAndContract" of the blend editor: a copy about four
// times as wide grows out of the editor in a pop-up window. The copy reports
// to the same target; the editor shows its edits once the target hands the
// new blend back.
#include "QuiveraUI/Support/QVLocalizedString.h"
#include "QuiveraUI/styles/blend-editor/KLTBlendEditor.h"
#include "QuiveraUI/styles/blend-editor/KLTBlendEditorPopUpWindow.h"

#include "appkit/Window.h"

#include <cmath>

using namespace ns;

namespace {
constexpr float blendPopUpMargin = 8;
} // namespace

void KLTBlendEditor::blendEditorWillExpandAsBlendEditor(KLTBlendEditor*, KLTBlendEditor* expanded) {
    Window* window = expanded ? expanded->window() : nullptr;
    if (!window) return;
    window->setTitle(QVLocalizedString("Blend Settings", "KLTBlendEditor"));
}

void KLTBlendEditor::expandControl(Object*) {
    Window* window = this->window();
    if (!window) return;
    Ref<KLTBlendEditor> keep(this);
    Size size = frame().size;
    Ref<KLTBlendEditorPopUpWindow> popUp = KLTBlendEditorPopUpWindow::withContentRect(
        Rect{{0, 0}, {size.width + 2 * blendPopUpMargin, size.height + 2 * blendPopUpMargin}});
    Ref<KLTBlendEditor> copy = dynamicCast<KLTBlendEditor>(isa()->createInstance());
    if (!copy) return;
    copy->setFrame(Rect{{blendPopUpMargin, blendPopUpMargin}, size});
    popUp->contentView()->addSubview(copy.get());
    copy->setBlend(blend_.get());
    copy->setTarget(target());
    copy->setAction(action());
    copy->setAutoresizingMask(ViewWidthSizable | ViewHeightSizable);

    Rect inWindow = convertRectToView(bounds(), nullptr);
    Point centre = window->convertBaseToScreen({MidX(inWindow), MidY(inWindow)});
    Rect popUpFrame = popUp->frame();
    popUp->setFrameOrigin({centre.x - popUpFrame.size.width / 2, centre.y - popUpFrame.size.height / 2});

    blendEditorWillExpandAsBlendEditor(this, copy.get());

    float grow = std::floor(1.5f * inWindow.size.width);
    popUp->animateFrontWithFrame(InsetRect(popUp->frame(), -grow, 0));
    popUp->makeFirstResponder(copy.get());
}

void KLTBlendEditor::contractControl(Object*) {
    if (auto* popUp = dynamicCast<KLTPopUpWindow>(window())) popUp->animateOut();
}
