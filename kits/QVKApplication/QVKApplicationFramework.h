#pragma once
// The anchor class of the application kit: its bundle holds the kit's string
// table "Classes" (menu titles and button texts of its controls).
#include "QVKFoundation/QVKFramework.h"

#include <string>
#include <string_view>

class NS_EXPORT QVKApplicationFramework : public QVKFramework {
    NS_OBJECT(QVKApplicationFramework, QVKFramework)
};

// The kit's text for `key` from the table "Classes", or `value` when the
// table lacks the key.
NS_EXPORT std::string QVKApplicationLocalizedString(std::string_view key, std::string_view value);
