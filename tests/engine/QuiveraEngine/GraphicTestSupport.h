#pragma once
// A root graphic that hands out an undo manager of its own, so graphics put
// inside it record their steps without a document.
#include "QuiveraEngine/graphics/ZNRGraphicGroup.h"

#include "foundation/archives/KeyedArchiver.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/values/Data.h"

class UndoRoot : public ZNRGraphicGroup {
    NS_OBJECT(UndoRoot, ZNRGraphicGroup)
public:
    ns::UndoManager* undoManager() const override { return manager_.get(); }
    // Runs `change` as one undo step.
    template <class F>
    void step(F&& change) {
        manager_->beginUndoGrouping();
        change();
        manager_->endUndoGrouping();
    }

protected:
    UndoRoot() : manager_(ns::make<ns::UndoManager>()) { manager_->setGroupsByEvent(false); }

private:
    ns::Ref<ns::UndoManager> manager_;
};

// The archive of an object, to compare states byte for byte.
inline std::string archiveOf(ns::Object* object) {
    auto data = ns::KeyedArchiver::archivedDataWithRootObject(object);
    return std::string(reinterpret_cast<const char*>(data->bytes()), data->length());
}
