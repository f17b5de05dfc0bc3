/*
 * Keeps the library's list of rolls, built either by addRoll() or from the children on the first
 * call to rolls(), and passes the database on to both.
 */
#include "QVKiPhoto/ArchiveAlbum.h"

#include "QVKiPhoto/RollAlbum.h"
#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(ArchiveAlbum)

void ArchiveAlbum::describeClass(ns::ClassBuilder<ArchiveAlbum>& b) {
    b.version(0);
    NS_METHODS(b, rolls);
}

// Called before rolls(), this makes the list itself, and the children are then not searched for
// rolls.
void ArchiveAlbum::addRoll(RollAlbum* roll) {
    if (!rolls_) {
        rolls_ = ns::make<ns::MutableArray>();
        rolls_->storage().reserve(20);
    }
    rolls_->addObject(roll);
}

ns::Array* ArchiveAlbum::rolls() {
    if (!rolls_) {
        rolls_ = ns::make<ns::MutableArray>();
        ns::Ref<ns::Array> kids = children();
        for (const auto& child : *kids)
            if (ns::dynamicCast<RollAlbum>(child.get())) rolls_->addObject(child.get());
    }
    return rolls_.get();
}

// An added roll need not be a child, hence the second loop; one that is both is set twice.
void ArchiveAlbum::setDatabase(KLTiPhotoDatabase* database) {
    Album::setDatabase(database);
    ns::Ref<ns::Array> kids = children();
    for (const auto& child : *kids)
        if (auto* album = ns::dynamicCast<Album>(child.get())) album->setDatabase(database);
    for (const auto& roll : *rolls())
        if (auto* album = ns::dynamicCast<Album>(roll.get())) album->setDatabase(database);
}
