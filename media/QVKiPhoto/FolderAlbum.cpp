/*
 * Collects the plain albums of a folder by walking its children recursively.
 */
#include "QVKiPhoto/FolderAlbum.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(FolderAlbum)

void FolderAlbum::describeClass(ns::ClassBuilder<FolderAlbum>& b) {
    b.version(0);
    NS_METHODS(b, albums);
}

ns::Ref<ns::Array> FolderAlbum::albums() const {
    auto found = ns::make<ns::MutableArray>();
    ns::Ref<ns::Array> kids = children();
    for (const auto& child : *kids) {
        // The test is for the exact class, since every other album kind derives from Album and
        // would pass a subclass test.
        if (child->isMemberOfClass(Album::classObject()))
            found->addObject(child.get());
        else if (child->isMemberOfClass(FolderAlbum::classObject()))
            found->addObjectsFromArray(static_cast<FolderAlbum*>(child.get())->albums().get());
    }
    return found;
}
