/*
 * Joins literal strings and merge tokens, in the order given, into one attributed string that
 * starts empty and grows by one run per piece, so an empty list gives an empty text.
 */
#include "QuiveraEngine/tokens/ZNRMergeTokenText.h"

#include "appkit/MutableAttributedString.h"

ns::Ref<ns::AttributedString> ZNRMergeTokenText(const std::vector<ZNRMergeTokenTextPiece>& pieces) {
    auto text = ns::MutableAttributedString::with("");
    for (const auto& piece : pieces)
        if (auto* literal = std::get_if<const char*>(&piece))
            text->appendAttributedString(ns::AttributedString::with(*literal).get());
        else
            text->appendAttributedString(
                ZNRMergeToken::attributedStringWithMergeToken(std::get<ns::Ref<ZNRMergeToken>>(piece).get())
                    .get());
    return text;
}
