#pragma once
// The bundle's principal class; its bundle holds the source's texts.
#include "QuiveraUI/QVPlugin.h"

#include "appkit/Image.h"

#include <string>
#include <string_view>

class QVvCardMergeTokenSourcePlugin : public QVPlugin {
    NS_OBJECT(QVvCardMergeTokenSourcePlugin, QVPlugin)
    static void describeClass(ns::ClassBuilder<QVvCardMergeTokenSourcePlugin>& b);

    // The address book's own picture of a single card ("SingleCard" in the
    // bundle of its book class), looked for once per process; nil when the
    // bundle or the picture is missing.
    static ns::Image* addressBookVCardImage();

protected:
    QVvCardMergeTokenSourcePlugin() = default;
};

// `key` from the bundle's default string table (the key itself when missing).
std::string QVvCardTokensString(std::string_view key);
