#pragma once
// The palette's page of the user's own card: tokens for the fields of the
// address book's "me" card, titled with that card's name, which is read
// again every time the page is shown.
#include "QuiveraUI/inspection/merge-tokens/QVSimpleMergeTokenSource.h"

class QVvCardMergeTokenSource : public QVSimpleMergeTokenSource {
    NS_OBJECT(QVvCardMergeTokenSource, QVSimpleMergeTokenSource)
    static void describeClass(ns::ClassBuilder<QVvCardMergeTokenSource>& b);

    std::string mergeTokenSourceDisplayName() const override;
    bool isValidMergeTokenSourceForDocument(ZNRDocument*) override { return true; }
    ns::Image* mergeTokenSourceImage() override;
    void buildTokensArray() override;
    // "My vCard", with the card's name in brackets when the user has a card.
    std::string browserTitleOfColumn(ns::Browser* sender, long column) override;
    // Retitles the column for the current card; leaves the first responder alone.
    void didAttach() override;

protected:
    QVvCardMergeTokenSource()
        : QVSimpleMergeTokenSource(
              QVMergeTokenSourceTraits{.name = "vCard Plus Tokens", .displayOrder = 35}) {}
};
