#pragma once
// The anchor class of the music-library reader framework: its bundle holds the
// framework's string table.
#include "QVKFoundation/QVKFramework.h"

#include <string>
#include <string_view>

class NS_EXPORT QVKiTunesFramework : public QVKFramework {
    NS_OBJECT(QVKiTunesFramework, QVKFramework)
};

// The framework's text for `key` from its default string table, or `value`
// when the table lacks the key.
NS_EXPORT std::string QVKiTunesLocalizedString(std::string_view key, std::string_view value);
