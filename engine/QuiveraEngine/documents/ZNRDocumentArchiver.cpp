/*
 * Passes what the UI layer reports about the main window, and the extra objects it wants saved, on
 * to the document being archived. The document is held weakly: each setter fetches it once, keeps
 * that pointer for the call and does nothing if the document is gone. No values are stored here.
 */
#include "QuiveraEngine/documents/ZNRDocumentArchiver.h"

#include "QuiveraEngine/documents/ZNRDocument.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(ZNRDocumentArchiver)

void ZNRDocumentArchiver::describeClass(ns::ClassBuilder<ZNRDocumentArchiver>& b) {
    NS_METHODS(b, document, setMainWindowFrame, setMainWindowScroll, setMainWindowZoom, setMainWindowTileVertically);
    // Registered apart from the others because its two-part selector differs from the C++ method
    // name.
    b.method("encodeObject:forKey:", &ZNRDocumentArchiver::encodeObjectForKey);
}

ZNRDocumentArchiver::ZNRDocumentArchiver(ZNRDocument* document) : document_(document) {}

void ZNRDocumentArchiver::setMainWindowFrame(std::string frame) {
    if (ZNRDocument* document = document_.get()) document->setMainWindowFrame(std::move(frame));
}

void ZNRDocumentArchiver::setMainWindowScroll(ns::Point point) {
    if (ZNRDocument* document = document_.get()) document->setMainWindowScroll(point);
}

void ZNRDocumentArchiver::setMainWindowZoom(float zoom) {
    if (ZNRDocument* document = document_.get()) document->setMainWindowZoom(zoom);
}

void ZNRDocumentArchiver::setMainWindowTileVertically(bool flag) {
    if (ZNRDocument* document = document_.get()) document->setMainWindowTileVertically(flag);
}

void ZNRDocumentArchiver::encodeObjectForKey(ns::Object* object, std::string key) {
    if (ZNRDocument* document = document_.get()) document->setArchivedExtensionForKey(object, key);
}
