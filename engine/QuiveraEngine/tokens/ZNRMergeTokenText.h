#pragma once
// Text made of literal runs and merge tokens in turn, as a template's text
// boxes and table cells hold it: each token becomes its attachment run.
#include "QuiveraEngine/tokens/ZNRMergeToken.h"
#include "appkit/AttributedString.h"

#include <variant>
#include <vector>

using ZNRMergeTokenTextPiece = std::variant<const char*, ns::Ref<ZNRMergeToken>>;

NS_EXPORT ns::Ref<ns::AttributedString> ZNRMergeTokenText(const std::vector<ZNRMergeTokenTextPiece>& pieces);
