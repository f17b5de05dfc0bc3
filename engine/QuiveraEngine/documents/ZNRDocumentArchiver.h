#pragma once
// The object handed to the UI layer with
// ZNRDocumentWillEncodeWithArchiverNotification: what it is told of the
// document window (frame, scroll point, zoom, tiling) goes into the document
// before it is written.
#include "foundation/runtime/Object.h"
#include "foundation/runtime/Weak.h"
#include "foundation/values/Geometry.h"

#include <string>

namespace ns {
template <class T>
class ClassBuilder;
}

class ZNRDocument;

class NS_EXPORT ZNRDocumentArchiver : public ns::Object {
    NS_OBJECT(ZNRDocumentArchiver, ns::Object)
    static void describeClass(ns::ClassBuilder<ZNRDocumentArchiver>& b);

    ZNRDocument* document() const { return document_.get(); }
    void setMainWindowFrame(std::string frame);
    void setMainWindowScroll(ns::Point point);
    void setMainWindowZoom(float zoom);
    void setMainWindowTileVertically(bool flag);
    // Keeps an archivable object of a layer above with the document, under its key.
    void encodeObjectForKey(ns::Object* object, std::string key);

protected:
    explicit ZNRDocumentArchiver(ZNRDocument* document);

private:
    ns::Weak<ZNRDocument> document_;
};
