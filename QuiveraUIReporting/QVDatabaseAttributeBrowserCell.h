#pragma once
// A row of a database token browser: an attribute (a leaf with its token), a
// relationship or an aggregate that leads to the next column (a branch, with
// the to-one or to-many image). The row is a dictionary, the cell's
// represented object, under the keys below. Titles are styled by the exact
// class of the property: relationships and aggregates bold, derived
// attributes italic, the rest regular.
#include "QuiveraUI/inspection/merge-tokens/QVMergeTokenBrowserCell.h"

extern NS_EXPORT const char* const QVDatabaseAttributeBrowserCellEntityNameKey; // "EntityName"
extern NS_EXPORT const char* const QVDatabaseAttributeBrowserCellPropertyKey;   // "Property"
// Absent for rows that only lead to another column.
extern NS_EXPORT const char* const QVDatabaseAttributeBrowserCellMergeTokenKey; // "MergeToken"

class NS_EXPORT QVDatabaseAttributeBrowserCell : public QVMergeTokenBrowserCell {
    NS_OBJECT(QVDatabaseAttributeBrowserCell, QVMergeTokenBrowserCell)
    static void describeClass(ns::ClassBuilder<QVDatabaseAttributeBrowserCell>& b);

    // "Helvetica-Oblique" at the default font's size, made once.
    static ns::Font* italicFont();

    ns::Ref<ns::Dictionary> stringAttributesForRepresentedObject(ns::Object* object) const override;
    // The title's width in its attributes, the type badge's and 10 points,
    // and the branch image's for a branch.
    float sizeToFitWidth() const;
    // Only enabled rows with a token (and so a type badge) drag out.
    bool canDragOut() const override;

    ZNRMergeToken* mergeToken() const override;
    std::string valueClassNameForImage() const override;
    void setCellAttributesForRepresentedObject(ns::Object* object) override;
    ns::Image* branchImage() const override;
    ns::Image* highlightedBranchImage() const override { return branchImage(); }

    ns::Object* property() const;
    // Whether the property is a relationship; then, when `toMany` is given, whether it is to-many.
    bool propertyIsRelationshipIsToMany(bool* toMany) const;
    std::string entityName() const;
    // The token's display name; else the property's display name, else one made from its name.
    std::string stringValue() const override;
    // A to-many relationship's row also drags its name, as text.
    ns::Ref<ns::Array> pasteboardTypes() const override;
    void setDataForDragPasteboard(ns::Pasteboard* pasteboard) override;

    ns::Ref<ns::Object> copy() const override { return ns::make<QVDatabaseAttributeBrowserCell>(*this); }

protected:
    QVDatabaseAttributeBrowserCell() = default;
    QVDatabaseAttributeBrowserCell(const QVDatabaseAttributeBrowserCell& other) = default;

private:
    ns::Object* rowValue(const char* key) const;
};
