#pragma once
// The base of every merge-token source: one page of the merge-token palette,
// loaded from the source's own nib, that lists tokens of one kind and hands
// the selected one to the palette for insertion into the text being edited.
// The merge-token manager makes one instance of each loaded subclass whose
// display order is not negative and shares it between documents.
//
// A plug-in gives its name and display order to the constructor
// (QVMergeTokenSourceTraits), overrides mergeTokenSourceDisplayName,
// isValidMergeTokenSourceForDocument:, mergeToken and numberOfMergeTokens,
// and often mergeTokenSourceImage, revert:, findAction: and the attach hooks.
#include "appkit/Image.h"
#include "appkit/Window.h"
#include "foundation/runtime/Object.h"
#include "foundation/runtime/Weak.h"
#include "foundation/values/Geometry.h"

#include <string>
#include <utility>

namespace ns {
class Notification;
class TextView;
class View;
template <class T> class ClassBuilder;
} // namespace ns
class ZNRDocument;
class ZNRMergeToken;
class ZNRMergeTokenTextView;

// What a source is: the fixed key it is chosen by (none: the deprecated name
// derived from the class) and its place in the palette (ascending; a negative
// order is never registered).
struct QVMergeTokenSourceTraits {
    std::string name;
    float displayOrder = -1.0f;
};

class NS_EXPORT QVMergeTokenSource : public ns::Object {
    NS_OBJECT(QVMergeTokenSource, ns::Object)
    static void describeClass(ns::ClassBuilder<QVMergeTokenSource>& b);

    // The size to which sources scale an image made from another picture.
    static ns::Size mergeTokenSourceImageSize() { return {48, 48}; }

    // ---- Names, order and image.
    // Reports itself deprecated and answers "Merge Tokens": sources answer a fixed key.
    virtual std::string mergeTokenSourceName() const;
    virtual std::string mergeTokenSourceDisplayName() const { return mergeTokenSourceName(); }
    std::string displayName() const { return mergeTokenSourceDisplayName(); }
    // Negative keeps the class off the palette.
    virtual float displayOrder() const { return traits_.displayOrder; }
    // Ascending display order: -1, 0 or 1.
    int compareDisplayOrder(QVMergeTokenSource* other) const;
    virtual std::string mergeTokenSourceImageName() const;
    // The cached image, else the first valid one named so in the bundles of
    // the class chain, stopping before this class; nil when there is none.
    ns::Image* defaultMergeTokenSourceImage();
    // Keeps only a valid image; otherwise the previous one stays.
    void setMergeTokenSourceImage(ns::Image* image);
    virtual ns::Image* mergeTokenSourceImage() { return defaultMergeTokenSourceImage(); }
    // The characters a date and a time token take by default.
    unsigned defaultDateLength() const;
    unsigned defaultTimeLength() const;

    // ---- Validity and context.
    // Never asked for a nil document.
    virtual bool isValidMergeTokenSourceForDocument(ZNRDocument*) { return false; }
    ns::Window* currentDocumentWindow() const;
    ZNRDocument* currentDocument() const;
    // Whether the current document differs from the one seen last; remembers it.
    bool updateLastDocument();

    // ---- The selected token.
    virtual bool hasSelectedMergeToken() { return mergeToken() != nullptr; }
    // Left to subclasses.
    virtual ZNRMergeToken* mergeToken();
    virtual unsigned numberOfMergeTokens() { return 0; }
    // The Insert button's and the browsers' double-click action.
    void insertMergeTokenAction(ns::Object* sender);

    // ---- The palette's attach cycle.
    virtual void willAttach() {}
    virtual void didAttach() {}
    // Puts the page back into the content view of the source's own window at its former size.
    virtual void detachView(ns::View* view, ns::Size originalSize);
    virtual void willDetach() {}
    virtual void didDetach() {}
    // Called on every palette update while the source is shown.
    virtual void revert(ns::Object*) {}
    virtual void findAction(ns::Object*) {}

    // ---- The nib.
    // Loaded on first use from the bundles of the class chain, else through the alerting loader.
    ns::Window* window();
    void setWindow(ns::Window* window);
    // The first subview of the window's content view: the page.
    ns::View* contentView();
    virtual std::string nibName() const;
    virtual void awakeFromNib() {}

    std::string description() const override;

    // ---- Text editing (group TextEditor).
    void textDidBeginEditing(ns::Notification*) {}
    // Inserts the token's template as typing, with smart spaces, the token
    // attribute over the template alone.
    void insertMergeTokenInto(ZNRMergeToken* token, ZNRMergeTokenTextView* textView);
    // Into the main window's first responder: beeps unless it is a merge-token
    // text view and the token can stand in text.
    void insertMergeToken(ZNRMergeToken* token);
    void controlTextDidEndEditing(ns::Notification* notification);

protected:
    QVMergeTokenSource() = default;
    explicit QVMergeTokenSource(QVMergeTokenSourceTraits traits) : traits_(std::move(traits)) {}
    ~QVMergeTokenSource() override;

private:
    QVMergeTokenSourceTraits traits_;
    ns::Ref<ns::Image> image_;
    ns::Ref<ns::Window> window_;
    ns::Weak<ns::Object> lastDocument_;
    bool nibLoadTried_ = false;
};
