/*
 * Keeps one table of validation answers per object in a single map shared by the whole process.
 * Writing goes through the create function, which makes the table when it is missing and schedules
 * its discard; reading goes through the same function but makes nothing. The discard is sent by
 * selector to the Object class, so it depends on the class method registered at the end.
 */
#include "QuiveraUI/documents/commands/Object+KLTUserInterfaceValidationState.h"

#include "QVKFoundation/KLTDelayedPerformer.h"

#include "foundation/runtime/Category.h"
#include "foundation/values/Number.h"

#include <memory>

using namespace ns;

namespace {
namespace validationStateTables {

// Room reserved for objects in the shared map and for selectors in each table. It is no limit: a
// 21st entry is still stored, at the cost of a possible rehash.
constexpr std::size_t validationTableCapacity = 20;

// Objects are held without retaining them: the scheduled discard keeps its
// object until the table is gone, so a table never outlives its object.
std::unordered_map<const Object*, std::unique_ptr<KLTUserInterfaceValidationTable>>& validationTables() {
    // Made on first use and never freed, so the map can still be used while static objects are
    // destroyed at exit.
    static auto* tables = [] {
        auto* made = new std::unordered_map<const Object*, std::unique_ptr<KLTUserInterfaceValidationTable>>();
        made->reserve(validationTableCapacity);
        return made;
    }();
    return *tables;
}

} // namespace validationStateTables
} // namespace

KLTUserInterfaceValidationTable* KLTUserInterfaceValidationStateCreate(Object* receiver, bool create) {
    using namespace validationStateTables;
    auto& tables = validationTables();
    if (auto found = tables.find(receiver); found != tables.end()) return found->second.get();
    if (!create) return nullptr;
    auto table = std::make_unique<KLTUserInterfaceValidationTable>();
    table->reserve(validationTableCapacity);
    // Taken before the move; moving the unique_ptr leaves the table where it is, so this pointer
    // holds until the entry is erased.
    KLTUserInterfaceValidationTable* made = table.get();
    tables.emplace(receiver, std::move(table));
    // Later writes in the same turn find the table above and do not get here, so each table has
    // one discard. Without it, old answers would stay under this address.
    KLTInvokeAfterDelay(Object::classObject(), 0)
        ->performSelector("discardUserInterfaceValidationStateForObject:", receiver);
    return made;
}

// A null value is stored as an empty Ref: it replaces an earlier answer, but reads back just like
// a missing one.
void KLTSetUserInterfaceValidationValue(Object* receiver, Object* value, SEL selector) {
    KLTUserInterfaceValidationTable* table = KLTUserInterfaceValidationStateCreate(receiver, true);
    (*table)[selector] = value ? value->copy() : Ref<Object>();
}

// Boxing keeps a stored false apart from null, which means that no answer is there.
void KLTSetUserInterfaceValidationState(Object* receiver, bool state, SEL selector) {
    KLTSetUserInterfaceValidationValue(receiver, Number::withBool(state).get(), selector);
}

// The result is borrowed from the table; a caller that needs it beyond the discard or a new write
// for the selector must retain it.
Object* KLTUserInterfaceValidationValue(Object* receiver, SEL selector) {
    KLTUserInterfaceValidationTable* table = KLTUserInterfaceValidationStateCreate(receiver, false);
    if (!table) return nullptr;
    auto found = table->find(selector);
    return found == table->end() ? nullptr : found->second.get();
}

// Erasing an object that has no table does nothing, so the scheduled discard may follow an
// explicit one.
void KLTDiscardUserInterfaceValidationState(Object* object) {
    using namespace validationStateTables;
    validationTables().erase(object);
}

NS_DEFINE_CATEGORY(KLTRegisterUserInterfaceValidationState) {
    Category<Object>()
        .method("userInterfaceValidationStateCreate:",
                +[](Object* self, bool create) { return KLTUserInterfaceValidationStateCreate(self, create) != nullptr; })
        .method("setUserInterfaceValidationValue:forSelector:", &KLTSetUserInterfaceValidationValue)
        .method("setUserInterfaceValidationState:forSelector:", &KLTSetUserInterfaceValidationState)
        .method("userInterfaceValidationValueForSelector:", &KLTUserInterfaceValidationValue)
        .classMethod("discardUserInterfaceValidationStateForObject:",
                     +[](Class*, Object* object) { KLTDiscardUserInterfaceValidationState(object); });
}
