#pragma once
// The floating panel that shows the inspectors of the current selection. It
// keeps the inspectors the user chose last, newest first, at most three.
#include "appkit/Panel.h"

#include <vector>

class NS_EXPORT QVInspectorPanel : public ns::Panel {
    NS_OBJECT(QVInspectorPanel, ns::Panel)
    static void describeClass(ns::ClassBuilder<QVInspectorPanel>& b);

    static constexpr std::size_t MaximumPreferredInspectors = 3;

    // The first preferred inspector that the panel shows at present, or nil.
    ns::Object* preferredInspector() const;
    // Puts the inspector first among the preferred ones (moving it when listed).
    void setPreferredInspector(ns::Object* inspector);
    const std::vector<ns::Ref<ns::Object>>& preferredInspectors() const { return preferred_; }
    // The inspectors the panel shows now; the inspector manager fills it.
    void setShownInspectors(std::vector<ns::Ref<ns::Object>> inspectors) { shown_ = std::move(inspectors); }

    // The document the panel shows, brought up to date by the manager.
    ns::Object* document() const { return document_.get(); }
    void updateFromDocument(ns::Object* document) { document_ = document; }

protected:
    QVInspectorPanel();

private:
    std::vector<ns::Ref<ns::Object>> preferred_;
    std::vector<ns::Ref<ns::Object>> shown_;
    ns::Weak<ns::Object> document_;
};
