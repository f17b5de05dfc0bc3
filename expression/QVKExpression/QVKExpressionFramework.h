#pragma once
// The anchor class of the expression framework; its bundle holds the string
// tables "OperationToolTips", "MathsOperators" and "OperationDescriptions".
#include "QVKFoundation/QVKFramework.h"

#include <string>
#include <string_view>

class NS_EXPORT QVKExpressionFramework : public QVKFramework {
    NS_OBJECT(QVKExpressionFramework, QVKFramework)
};

// A text of the framework's string table `table`, `value` when it has none.
NS_EXPORT std::string KLTExpressionLocalizedString(std::string_view key, std::string_view value,
                                         std::string_view table);
