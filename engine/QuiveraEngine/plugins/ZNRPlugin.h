#pragma once
// The principal class of an engine plug-in bundle (".qvengine"). Its class
// side names the resource classes the plug-in brings; each document being
// made or opened accepts them when ZNRDocumentWillInitializeNotification is
// posted, so they serve it from the start.
#include "QVKFoundation/KLTPlugin.h"

#include <vector>

namespace ns {
class Array;
class Notification;
}

class ZNRDocument;

class NS_EXPORT ZNRPlugin : public KLTPlugin {
    NS_OBJECT(ZNRPlugin, KLTPlugin)
    struct NS_EXPORT Meta : KLTPlugin::Meta {
        virtual std::vector<ns::Class*> resourceClasses() const { return {}; }
        ns::Ref<ns::Array> resourceClassesArray() const;
        // Told for every document about to initialise; the base offers the resource classes.
        virtual void documentWillInitialize(ZNRDocument* document) const;
        // The same by name, as an observer is told: the notification's object
        // is the document. Nothing follows its initialisation.
        void documentWillInitializeNotification(ns::Notification* notification) const;
        void documentDidInitializeNotification(ns::Notification*) const {}
    };
    static void describeClass(ns::ClassBuilder<ZNRPlugin>& b);

    // Loads the engine plug-ins of the application's and the engine's plug-in
    // folders (once each) and signs their classes up for new documents.
    static std::vector<ns::Ref<ns::Bundle>> loadEnginePlugins();
    // Signs a plug-in class up for document initialisation (done by loading).
    static void addPluginClass(ns::Class* pluginClass);
    static const std::vector<ns::Class*>& pluginClasses();

protected:
    ZNRPlugin() = default;
};
