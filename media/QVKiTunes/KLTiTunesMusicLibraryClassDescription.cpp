// Class-description questions made visible in the log: reports and tables ask
// the library what keys it has, and the log shows who asked what.
#include "QVKiTunes/KLTiTunesMusicLibrary.h"

#include "foundation/runtime/Class.h"
#include "foundation/runtime/Log.h"

namespace {

void logQuestion(bool classSide, const char* operation) {
    ns::Log(classSide ? "+[%@ %@]" : "-[%@ %@]", KLTiTunesMusicLibrary::classObject()->name(), operation);
}

} // namespace

ns::Ref<ns::Object> KLTiTunesMusicLibrary::classClassDescription() {
    logQuestion(true, "classDescription");
    return nullptr;
}

ns::Ref<ns::Array> KLTiTunesMusicLibrary::classAttributeKeys() {
    logQuestion(true, "attributeKeys");
    return ns::make<ns::Array>();
}

ns::Ref<ns::Object> KLTiTunesMusicLibrary::classDescription() const {
    logQuestion(false, "classDescription");
    return nullptr;
}

ns::Ref<ns::Array> KLTiTunesMusicLibrary::attributeKeys() const {
    logQuestion(false, "attributeKeys");
    return ns::make<ns::Array>();
}

ns::Ref<ns::Array> KLTiTunesMusicLibrary::toOneRelationshipKeys() const {
    logQuestion(false, "toOneRelationshipKeys");
    return ns::make<ns::Array>();
}

ns::Ref<ns::Array> KLTiTunesMusicLibrary::toManyRelationshipKeys() const {
    logQuestion(false, "toManyRelationshipKeys");
    return ns::make<ns::Array>();
}

ns::Ref<ns::String> KLTiTunesMusicLibrary::inverseForRelationshipKey(std::string) const {
    logQuestion(false, "inverseForRelationshipKey:");
    return nullptr;
}
