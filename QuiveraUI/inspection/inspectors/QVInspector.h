#pragma once
// The base of every inspector: a pane the inspector panel shows for the
// current document, page and selection. The manager makes one instance of
// each registered subclass and shares it between documents. The pane's
// interface is a nib whose window holds exactly one top-level view, which the
// panel borrows while the inspector is attached.
//
// A plug-in gives its name, display order and panel answers to the
// constructor (QVInspectorTraits), overrides inspectorDisplayName,
// isValidInspectorForDocument:page:selection:, revert: and ok: (the pane's
// own declared at once with QV_INSPECTOR_PANE), and often willDetach,
// object, informationForInspectorWindow and inspectorsClassesSuperceeded.
#include "appkit/Text.h"
#include "appkit/Image.h"
#include "appkit/Window.h"
#include "foundation/runtime/Object.h"
#include "foundation/runtime/Weak.h"
#include "foundation/values/Geometry.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ns {
class AttributedString;
class Bundle;
class Control;
class Dictionary;
class Image;
class Matrix;
class Notification;
class String;
class TextView;
class View;
class Window;
template <class T>
class ClassBuilder;
} // namespace ns
class ZNRDocument;
class ZNRGraphic;
class ZNRLayer;
class ZNRPage;

using QVInspectorSelection = std::vector<ns::Ref<ZNRGraphic>>;

// What a pane is: the fixed key it is chosen by (none: the deprecated name
// derived from the class), its place in the panel (ascending; -1 is never
// registered), whether the panel shows its OK and Revert buttons, and whether
// the panel's information line describes the selection.
struct QVInspectorTraits {
    std::string name;
    float displayOrder = -1.0f;
    bool wantsButtons = true;
    bool informationDescribesSelection = false;
};

// A pane that applies each edit at once, without OK and Revert buttons; the
// selection pane's information line also describes the selection.
inline QVInspectorTraits QVImmediatePane(std::string name, float displayOrder) {
    return {.name = std::move(name), .displayOrder = displayOrder, .wantsButtons = false};
}
inline QVInspectorTraits QVImmediateSelectionPane(std::string name, float displayOrder) {
    QVInspectorTraits traits = QVImmediatePane(std::move(name), displayOrder);
    traits.informationDescribesSelection = true;
    return traits;
}

class NS_EXPORT QVInspector : public ns::Object {
    NS_OBJECT(QVInspector, ns::Object)
    static void describeClass(ns::ClassBuilder<QVInspector>& b);

    // ---- Class side.
    // Every loaded subclass, in registration order.
    static std::vector<ns::Class*> inspectorClasses();
    static ns::Size inspectorImageSize() { return {48, 48}; }
    // The class name with a blank before each capital but the first, kept per class.
    static std::string inspectorNameForClass(ns::Class* cls);

    // ---- Names and icon.
    // Reports itself deprecated and answers the derived name: plug-ins answer a fixed key.
    virtual std::string inspectorName() const;
    virtual std::string inspectorDisplayName();
    virtual void getInspectorDisplayName();
    // Nil clears.
    void setInspectorDisplayName(ns::String* name);
    virtual std::string inspectorImageName() const;
    // Looks for the icon in the bundles of the class chain, stopping before QVInspector.
    virtual void loadInspectorImage();
    virtual ns::Image* inspectorImage();
    // Keeps only a valid image; otherwise the previous icon stays.
    void setInspectorImage(ns::Image* image);
    virtual std::string displayName();
    virtual float displayOrder() const { return traits_.displayOrder; }
    // Ascending display order: -1, 0 or 1.
    int compareDisplayOrder(QVInspector* other) const;

    // ---- Validity and context.
    virtual bool isValidInspectorForDocument(ZNRDocument* document);
    virtual bool isValidInspectorForDocumentPageSelection(ZNRDocument* document, ZNRPage* page,
                                                          const QVInspectorSelection& selection);
    virtual std::vector<ns::Class*> inspectorsClassesSuperceeded() const { return {}; }
    ns::Window* currentDocumentWindow() const;
    ZNRDocument* currentDocument() const;
    ZNRPage* currentPage() const;
    ZNRLayer* selectedLayer() const;
    const QVInspectorSelection& currentSelection() const;
    std::string selectionDescription() const;
    virtual ns::Object* object() const { return nullptr; }

    // ---- Panel hooks.
    virtual bool wantsButtons() const { return traits_.wantsButtons; }
    virtual bool informationDescribesSelection() const { return traits_.informationDescribesSelection; }
    virtual std::string titleForInspectorWindow();
    virtual std::string informationForInspectorWindow();
    virtual void willAttach() {}
    virtual void didAttach() {}
    virtual void willDetach() {}
    virtual void didDetach();
    // Puts the view back into the content view of the inspector's own window at its former size.
    virtual void detachView(ns::View* view, ns::Size originalSize);
    bool isAttached() const;
    // A guarded revert between the panel's will-revert and did-revert notices.
    void shouldRevert();
    void doRevert(ns::Object* sender);
    virtual void revert(ns::Object*) {}
    // Makes this the most recently used inspector.
    virtual void ok(ns::Object* sender);
    // Nil: the platform's field editor.
    virtual ns::Object* fieldEditorForObject(ns::Object*) { return nullptr; }

    // ---- The nib.
    // Loaded on first use from the bundles of the class chain, else through the alerting loader.
    ns::Window* window();
    void setWindow(ns::Window* window);
    virtual std::string nibName() const;
    ns::View* contentView();
    virtual void awakeFromNib();

    // ---- Measurements (the document's units); a failed conversion reverts, shows the
    // invalid-measurement sheet on the document's window when it has one, and answers NO.
    bool scaledMeasurementFromString(float* measurement, ns::String* text);
    bool naturalMeasurementFromString(float* measurement, ns::String* text);
    std::string stringFromScaledMeasurement(float value) const;
    std::string stringFromNaturalMeasurement(float value) const;
    void raiseInvalidMeasurementSheetForString(const std::string& text);

    std::string description() const override;

    // ---- Text editing (group TextEditor).
    void textDidBeginEditing(ns::Notification* notification);
    void controlTextDidBeginEditing(ns::Notification* notification);
    void controlTextDidChange(ns::Notification*) {}
    void controlTextDidEndEditing(ns::Notification* notification);
    void controlEndTextEditing();
    ns::Object* editingControl() const { return editingControl_.get(); }

    // ---- Text alignment and position matrices, merge-token observers (group Utility).
    void addMergeTokenTextViewObserver();
    void removeMergeTokenTextViewObserver();
    void configureTextAlignmentMatrixCell(ns::Matrix* matrix, long tag, const std::string& imageName,
                                          const std::string& toolTip);
    void configureTextAlignmentMatrix(ns::Matrix* matrix, ns::SEL action);
    // The selected cell's tag; left or right with Option alone held answers natural.
    long effectiveTextAlignmentFromMatrix(ns::Matrix* matrix) const;
    // -1 when the paragraph styles differ; 0 when there are none.
    static long textAlignmentFromAttributedString(const ns::AttributedString* text, ns::Range range,
                                                  const ns::Dictionary* typingAttributes);
    long textAlignmentFromFieldEditor(ns::TextView* textView) const;
    void updateTextAlignmentMatrix(ns::Matrix* matrix, long alignment);
    void configureTextPositionMatrixCell(ns::Matrix* matrix, long tag, const std::string& imageName,
                                         ns::Bundle* bundle, const std::string& toolTip);
    void configureTextPositionMatrix(ns::Matrix* matrix, ns::SEL action);

protected:
    QVInspector() = default;
    explicit QVInspector(QVInspectorTraits traits) : traits_(std::move(traits)) {}
    ~QVInspector() override;
    const QVInspectorTraits& traits() const { return traits_; }

private:
    bool convertMeasurement(float* measurement, ns::String* text, bool scaled, const char* operation);

    QVInspectorTraits traits_;
    ns::Ref<ns::Image> image_;
    ns::Ref<ns::Window> window_;
    ns::Weak<ns::Object> editingControl_;
    std::optional<std::string> displayName_;
    bool nibLoadTried_ = false;
};

// The pane contract an inspector declares: its localized name, the
// selections it applies to, wiring its nib, and showing the selection.
#define QV_INSPECTOR_PANE                                                                                    \
    std::string inspectorDisplayName() override;                                                             \
    bool isValidInspectorForDocumentPageSelection(ZNRDocument* document, ZNRPage* page,                      \
                                                  const QVInspectorSelection& selection) override;           \
    void awakeFromNib() override;                                                                            \
    void revert(ns::Object* sender) override;

// The platform's text alignments, with -1 for mixed.
enum QVTextAlignment : long {
    QVMixedTextAlignment = -1,
    QVLeftTextAlignment = 0,
    QVRightTextAlignment = 1,
    QVCenterTextAlignment = 2,
    QVJustifiedTextAlignment = 3,
    QVNaturalTextAlignment = 4,
};
