#pragma once
// The items of the document toolbars. Each item class knows its identifier
// (its class name, or a name fixed for seven of them) and is made by that
// class through "initWithItemIdentifier:"; the fifteen plain items send one
// action each and are described by one table. Item images are looked up by
// name in the bundle of the asking class and cached for the process.
#include "appkit/ToolbarItem.h"

namespace ns {
class Image;
}
class ZNRDocumentWindowController;

class NS_EXPORT QVToolbarItem : public ns::ToolbarItem {
    NS_OBJECT(QVToolbarItem, ns::ToolbarItem)
    struct NS_EXPORT Meta : ns::ToolbarItem::Meta {
        ~Meta() override;
        // The item identifier of the class's items.
        std::string defaultIdentifier() const;
        // The cached image of that name, else the bundle of this class's image
        // file of the name (cached when valid); nil when there is none.
        ns::Image* toolbarImageWithName(const std::string& name);
    };
    static void describeClass(ns::ClassBuilder<QVToolbarItem>& b);

    // A new item of `cls` (a QVToolbarItem class) with its default identifier.
    static ns::Ref<QVToolbarItem> itemOfClass(ns::Class* cls);
    static ns::Image* toolbarImageWithName(const std::string& name) {
        return ns::metaclassCast<QVToolbarItem>(classObject())->toolbarImageWithName(name);
    }
    // The controller of the window whose toolbar holds the item; nil outside one.
    ZNRDocumentWindowController* windowController() const;

protected:
    QVToolbarItem() = default;
    // Sets the texts, action, target and image of a plain item from its table row.
    void setUpItem() override;
};

// The page-delete item: it deletes the selected page through the responder
// chain and is enabled only while the document has more than one page.
class NS_EXPORT QVToolbarItemPageDelete : public QVToolbarItem {
    NS_OBJECT(QVToolbarItemPageDelete, QVToolbarItem)
    static void describeClass(ns::ClassBuilder<QVToolbarItemPageDelete>& b);
    void deletePageAction(ns::Object* sender);
    void validate() override;

protected:
    QVToolbarItemPageDelete() = default;
};

// The other fourteen plain items add nothing but their table row.
#define QV_PLAIN_TOOLBAR_ITEM(Name)                                                                               \
    class NS_EXPORT Name : public QVToolbarItem {                                                                 \
        NS_OBJECT(Name, QVToolbarItem)                                                                            \
    protected:                                                                                                    \
        Name() = default;                                                                                         \
    };
QV_PLAIN_TOOLBAR_ITEM(QVToolbarItemAppearancePanel)
QV_PLAIN_TOOLBAR_ITEM(QVToolbarItemFontBigger)
QV_PLAIN_TOOLBAR_ITEM(QVToolbarItemFontSmaller)
QV_PLAIN_TOOLBAR_ITEM(QVToolbarItemFontHeavier)
QV_PLAIN_TOOLBAR_ITEM(QVToolbarItemFontLighter)
QV_PLAIN_TOOLBAR_ITEM(QVToolbarItemInspector)
QV_PLAIN_TOOLBAR_ITEM(QVToolbarItemOpenDocuments)
QV_PLAIN_TOOLBAR_ITEM(QVToolbarItemPageAdd)
QV_PLAIN_TOOLBAR_ITEM(QVToolbarItemPageInsert)
QV_PLAIN_TOOLBAR_ITEM(QVToolbarItemPageDuplicate)
QV_PLAIN_TOOLBAR_ITEM(QVToolbarItemPreferencePanel)
QV_PLAIN_TOOLBAR_ITEM(QVToolbarItemPrintMerged)
QV_PLAIN_TOOLBAR_ITEM(QVToolbarItemTokens)
QV_PLAIN_TOOLBAR_ITEM(QVToolbarItemToolBox)
#undef QV_PLAIN_TOOLBAR_ITEM

// Localised from the "ToolbarItems" table of the framework's bundle.
NS_EXPORT std::string QVToolbarItemsString(const std::string& english);
