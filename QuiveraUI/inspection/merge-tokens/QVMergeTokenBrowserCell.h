#pragma once
// The browser cell of a merge token: the token's display name beside a type
// badge chosen by its value class, dragged out (from the badge or the body)
// as the token and as its display name, with the token's own look as the
// drag image. Token rows are never reordered.
//
// The badges are made once per process from the framework's list
// "MergeTokenTypeStrings" (value class name -> short text) and its images
// "MergeTokenClass<value class>" and "MergeToken<type>Relationship".
#include "QVKApplication/dragging/KLTCustomBrowserCell.h"

#include <string>

namespace ns {
class Bundle;
class MutableDictionary;
class Notification;
} // namespace ns
class ZNRMergeToken;

class NS_EXPORT QVMergeTokenBrowserCell : public KLTCustomBrowserCell {
    NS_OBJECT(QVMergeTokenBrowserCell, KLTCustomBrowserCell)
    struct Meta : KLTCustomBrowserCell::Meta {
        // Grows to the largest width and height of the badges made.
        ns::Size sizeForRepresentingImages() const override;
    };
    static void describeClass(ns::ClassBuilder<QVMergeTokenBrowserCell>& b);

    // ---- The class-wide badges.
    // The table from value class name to badge, built on first use.
    static ns::MutableDictionary* images();
    static void setImageForClassName(ns::Image* image, const std::string& className);
    // The badge of the class, else the "Default" one; nil for no name.
    static ns::Image* imageForClassName(const std::string& className);
    // The token background and outline under the picture, at its size.
    static ns::Ref<ns::Image> makeTypeImageWithImage(ns::Image* image);
    // Raises NSInternalInconsistencyException when the bundle has no such image.
    static void makeImageForClassNameFromBundle(const std::string& className, ns::Bundle* bundle);
    static void makeImageForClassNameWithAttributedString(const std::string& className,
                                                          ns::AttributedString* text);
    static void makeImageForClassNameWithString(const std::string& className, const std::string& text);
    static void makeImageForRelationshipTypeFromBundle(const std::string& type, ns::Bundle* bundle);
    // The text of the attributed-string badge: a large first, middle-sized
    // middle and small last character (all middle-sized below three), centred.
    static ns::Ref<ns::AttributedString> attributedStringTypeText(const std::string& text);
    static constexpr ns::Size textTypeImageSize{36, 14};
    // How far a text of height `h` is raised in a text badge.
    static float textTypeImageRaise(float h);
    static ns::Dictionary* defaultAttributes();
    static void preferenceZNRGraphicDefaultFontDidChange(ns::Notification* notification);

    // ---- Drag images.
    // The token's look around the string: (ceil(w) + 6) x ceil(h), the text centred on whole points.
    static ns::Ref<ns::Image> tokenImageWithStringTextAttributes(const std::string& text,
                                                                 ns::Dictionary* attributes);
    static ns::Point tokenImageTextOrigin(ns::Size imageSize, ns::Size textSize);
    ns::Dictionary* tokenImageTextAttributes() const;

    // ---- The token.
    bool hasMergeToken() const { return mergeToken() != nullptr; }
    virtual ZNRMergeToken* mergeToken() const;
    void setCellAttributesForRepresentedObject(ns::Object* object) override;
    std::string stringValue() const override;
    ns::Image* representingImage() const override;
    virtual std::string valueClassNameForImage() const;
    ns::Ref<ns::Font> tokenCellRegularFont() const;
    ns::Ref<ns::Font> tokenCellBoldFont() const;

    ns::Ref<ns::Image> draggedImageWithFrame(ns::Rect frame) override;
    ns::Ref<ns::Array> pasteboardTypes() const override;
    void setDataForDragPasteboard(ns::Pasteboard* pasteboard) override;
    // Group KLTCellReordering.
    bool canBeReordered() const override { return false; }

    ns::Ref<ns::Object> copy() const override { return ns::make<QVMergeTokenBrowserCell>(*this); }

protected:
    QVMergeTokenBrowserCell() : QVMergeTokenBrowserCell(std::string()) {}
    explicit QVMergeTokenBrowserCell(const std::string& title);
    QVMergeTokenBrowserCell(const QVMergeTokenBrowserCell& other) = default;
};
