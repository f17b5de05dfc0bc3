/*
 * Stores objects on a pasteboard as keyed archives and reads them back with a class check. Reading
 * answers nil for each failure it handles, and logs when data was there but could not be used.
 */
#include "QVKBasicApplication/KLTArchivedPasteboardObject.h"

#include "appkit/Pasteboard.h"
#include "foundation/archives/KeyedArchiver.h"
#include "foundation/archives/KeyedUnarchiver.h"
#include "foundation/runtime/Class.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Log.h"
#include "foundation/values/Data.h"

#include <algorithm>

bool KLTWriteArchivedObjectToPasteboard(ns::Object* object, ns::Pasteboard* pasteboard, const std::string& type) {
    if (!object || !pasteboard) return false;
    std::vector<std::string> types = pasteboard->types();
    // Only a missing type is added, so types already declared stay beside it.
    if (std::find(types.begin(), types.end(), type) == types.end()) pasteboard->addTypes({type}, nullptr);
    return pasteboard->setData(ns::KeyedArchiver::archivedDataWithRootObject(object).get(), type);
}

ns::Ref<ns::Object> KLTArchivedObjectFromPasteboard(ns::Pasteboard* pasteboard, const std::string& type,
                                                    const ns::Class* cls) {
    if (!pasteboard || pasteboard->availableTypeFromArray({type}).empty()) return nullptr;
    ns::Ref<ns::Data> data = pasteboard->dataForType(type);
    if (!data) return nullptr;
    try {
        // A damaged archive makes the unarchiver raise; the handler below turns that into a log
        // line and nil.
        ns::Ref<ns::Object> object = ns::KeyedUnarchiver::unarchiveObjectWithData(data.get());
        // An archive can decode well and still hold another kind of object, so the class is
        // checked before callers cast it. Subclasses pass.
        if (object && object->isa()->isSubclassOfClass(cls)) return object;
        ns::Log("%@ on the pasteboard holds no %@", type, cls->name());
    } catch (const ns::Exception& e) {
        ns::Log("%@ on the pasteboard is damaged: %@", type, e.reason());
    }
    return nullptr;
}
