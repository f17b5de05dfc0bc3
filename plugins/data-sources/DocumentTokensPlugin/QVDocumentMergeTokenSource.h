#pragma once
// The palette's page of the document's own facts: its file, name, icon,
// dates, owner, description, page count and scale, as printed.
#include "QuiveraUI/inspection/merge-tokens/QVSimpleMergeTokenSource.h"

class QVDocumentMergeTokenSource : public QVSimpleMergeTokenSource {
    NS_OBJECT(QVDocumentMergeTokenSource, QVSimpleMergeTokenSource)
    static void describeClass(ns::ClassBuilder<QVDocumentMergeTokenSource>& b);

    std::string mergeTokenSourceDisplayName() const override;
    bool isValidMergeTokenSourceForDocument(ZNRDocument*) override { return true; }
    // The document icon at the palette's image size, made on first use.
    ns::Image* mergeTokenSourceImage() override;
    void buildTokensArray() override;
    std::string browserTitleOfColumn(ns::Browser* sender, long column) override;

protected:
    QVDocumentMergeTokenSource()
        : QVSimpleMergeTokenSource(QVMergeTokenSourceTraits{.name = "Document Tokens", .displayOrder = 20}) {}

private:
    ns::Ref<ns::Image> mergeTokenSourceImage_;
};
