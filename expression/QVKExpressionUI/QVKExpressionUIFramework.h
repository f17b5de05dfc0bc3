#pragma once
// The anchor class of the expression user interface; its bundle holds the
// string table "ExpressionToolTip".
#include "QVKFoundation/QVKFramework.h"

#include <string>
#include <string_view>

class NS_EXPORT QVKExpressionUIFramework : public QVKFramework {
    NS_OBJECT(QVKExpressionUIFramework, QVKFramework)
};

// A text of the framework's string table `table`, `value` when it has none.
NS_EXPORT std::string KLTExpressionUILocalizedString(std::string_view key, std::string_view value,
                                                     std::string_view table);
