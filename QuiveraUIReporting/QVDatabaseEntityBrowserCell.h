#pragma once
// A row of the database model inspector's report-group list: one report
// group, shown by name, indented two spaces per key-path component (at most
// ten) beside the entity image. Its represented object is a dictionary of
// the group and the model's path; two rows are the same row when their
// dictionaries are equal, and a group is equal only to itself, so a row is
// found again by its group's identity. Dragged onto a page, a row carries
// the group's name, and nothing else, under
// QuiveraEngineReportGroupNamePasteboardType.
#include "QVKApplication/dragging/KLTCustomBrowserCell.h"

extern NS_EXPORT const char* const QVDatabaseEntityBrowserCellReportGroupKey; // "ReportGroup"
extern NS_EXPORT const char* const QVDatabaseEntityBrowserCellModelPathKey;   // "ModelPath"

class ZNRBaseReportGroup;

class NS_EXPORT QVDatabaseEntityBrowserCell : public KLTCustomBrowserCell {
    NS_OBJECT(QVDatabaseEntityBrowserCell, KLTCustomBrowserCell)
    static void describeClass(ns::ClassBuilder<QVDatabaseEntityBrowserCell>& b);

    // The shared entity image, scaled to the representing images' size; made once.
    static ns::Image* scaledEntityImage();

    // Every row is a leaf, whatever it represents.
    void setCellAttributesForRepresentedObject(ns::Object* object) override;
    ns::Ref<ns::AttributedString> attributedStringForRepresentedObject(ns::Object* object) const override;
    std::string stringValue() const override;
    ns::Image* representingImage() const override { return scaledEntityImage(); }
    ZNRBaseReportGroup* reportGroup() const;
    ns::Object* modelPath() const;

    ns::Ref<ns::Image> draggedImageWithFrame(ns::Rect frame) override;
    ns::Ref<ns::Array> pasteboardTypes() const override;
    void setDataForDragPasteboard(ns::Pasteboard* pasteboard) override;
    bool canBeReordered() const override { return false; }
    ns::Ref<ns::Object> copy() const override { return ns::make<QVDatabaseEntityBrowserCell>(*this); }

protected:
    QVDatabaseEntityBrowserCell() : QVDatabaseEntityBrowserCell(std::string()) {}
    explicit QVDatabaseEntityBrowserCell(const std::string& title);
    QVDatabaseEntityBrowserCell(const QVDatabaseEntityBrowserCell& other) = default;

private:
    ns::Object* rowEntry(const char* key) const;
};

// The row's text: the name after two spaces per key-path component, at most ten.
NS_EXPORT std::string QVIndentedReportGroupName(const std::string& name, const std::string& keyPath);
