#pragma once
// The base of every interactive tool. The tool box makes one instance of
// each tool class and hands it the events of every page editor view; a tool
// overrides the operations it handles and inherits a sensible default for
// the rest. Tools reached by another tool for a particular graphic (the
// selection tool asking a graphic's tool to move it) take the `graphic:` and
// `controlPoint:` forms.
#include "QuiveraEngine/pages/ZNRLayer.h"

#include "appkit/Event.h"
#include "appkit/Image.h"
#include "appkit/Menu.h"
#include "foundation/runtime/Class.h"
#include "foundation/values/Geometry.h"

#include <string>

class ZNRControlPoint;
class ZNRDocument;
class ZNRGraphic;
class ZNRPageView;

namespace ns {
class Window;
}

class NS_EXPORT QVTool : public ns::Object {
    NS_OBJECT(QVTool, ns::Object)
public:
    struct NS_EXPORT Meta : ns::Object::Meta {
        // The registry key of the tool ("Selection", "Zoom", ...). Every
        // concrete tool names itself; the base raises the missing override.
        virtual std::string toolName() const;
        // The user's name of the tool; concrete tools give a localised one.
        virtual std::string toolDisplayName() const;
    };
    static void describeClass(ns::ClassBuilder<QVTool>& b);

    // Identity and tool-box metadata.
    std::string toolName() const;
    virtual std::string toolDisplayName() const;
    virtual std::string toolImageName() const;
    // The image of the resource named toolImageName in the bundle of the
    // tool's class, loaded once; nil (and looked for again) when missing.
    virtual ns::Image* toolImage();
    virtual bool toolImageNeedsShadow() const { return true; }
    // YES gives the tool a cell of its own in the tool box.
    virtual bool isToolBoxTool() const { return false; }
    virtual bool isEnabledForDocumentWindow(ZNRDocument* document, ns::Window* window) const;
    // Tool-box cells are sorted by it, lowest first.
    virtual float displayOrder() const { return 1.0f; }
    // A typed character equal to it, with exactly these modifiers, selects the tool.
    virtual std::string keyEquivalent() const { return {}; }
    virtual unsigned keyEquivalentModifierMask() const { return 0; }
    virtual std::string displayName() const;

    // Becoming and resigning the current tool.
    virtual void toolWillResignCurrent() {}
    virtual void toolDidBecomeCurrent() {}
    // Sent by the tool when it finished an action: the tool box goes back to
    // "Selection" unless the selected cell is stuck.
    virtual void toolWasUsed();

    // Events of a page editor view (and of its document view), with the view.
    virtual void didDrawRectInPageView(ns::Rect rect, ZNRPageView* view) {}
    virtual ns::Ref<ns::Menu> menuForEventInPageView(ns::Event* event, ZNRPageView* view);
    virtual ns::Ref<ns::Menu> menuForEventControlPointInPageView(ns::Event* event, ZNRControlPoint* point,
                                                                 ZNRPageView* view);
    virtual ns::Ref<ns::Menu> menuForEventInDocumentView(ns::Event* event, ns::View* documentView);
    virtual void flagsChangedInPageView(ns::Event* event, ZNRPageView* view) {}
    virtual void mouseDownInPageView(ns::Event* event, ZNRPageView* view);
    // Clicks outside the pages go to the document view's next responder.
    virtual void mouseDownInDocumentView(ns::Event* event, ns::View* documentView);
    virtual void rightMouseDownInPageView(ns::Event* event, ZNRPageView* view) {}
    virtual void rightMouseDownControlPointInPageView(ns::Event* event, ZNRControlPoint* point,
                                                      ZNRPageView* view) {}
    // Offers the text to the tool of each selected graphic, last first;
    // YES if any took it.
    virtual bool insertTextInPageView(ns::Object* text, ZNRPageView* view);
    virtual bool insertTextGraphicInPageView(ns::Object* text, ZNRGraphic* graphic, ZNRPageView* view) {
        return false;
    }
    // Text editing belongs to the "ParagraphText" tool.
    virtual void editTextInGraphicInPageView(ZNRGraphic* graphic, ZNRPageView* view);
    virtual void editTextGraphicInPageView(ns::Event* event, ZNRGraphic* graphic, ZNRPageView* view);
    virtual bool moveControlPointInPageView(ns::Event* event, ZNRControlPoint* point, ZNRPageView* view);
    virtual bool moveGraphicsInPageView(ns::Event* event, const ZNRGraphicList& graphics, ZNRPageView* view);
    // Clears the page's selection, naming the undo step; NO when nothing was selected.
    virtual bool deselectAllGraphicsInPageView(ZNRPageView* view);
    // A tool may limit how far its graphic moves with the others.
    virtual ns::Size modifyMovementForGraphic(ns::Size movement, ZNRGraphic* graphic) { return movement; }
    virtual void mouseDownGraphicInPageView(ns::Event* event, ZNRGraphic* graphic, ZNRPageView* view);
    virtual void mouseUpInPageView(ns::Event* event, ZNRPageView* view) {}
    virtual void mouseMovedInPageView(ns::Event* event, ZNRPageView* view) {}
    virtual bool selectControlPointInPageView(ns::Event* event, ZNRControlPoint* point, ZNRPageView* view);

protected:
    QVTool() = default;

private:
    ns::Ref<ns::Image> toolImage_;
};
