/*
 * Turns a text file of cards into dictionaries keyed like the attributes the model declares.
 * Loading fills cards_ in file order, and the records are then handed out by entity name.
 */
#include "RecipeCardsResource.h"

#include "QuiveraEngineDataResources/ZNRDataModel.h"

#include "QuiveraEngine/ZNREngineConstants.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/text/String.h"
#include "foundation/values/Dictionary.h"
#include "foundation/values/Number.h"

#include <fstream>

NS_DEFINE_CLASS(RecipeCardsResource)
NS_DEFINE_CLASS(RecipeCardsReportGroup)
NS_DEFINE_CLASS(RecipeCardsEnginePlugin)

using namespace ns;

KLTModel* RecipeCardsResource::Meta::model() const {
    return ZNRSharedDataModel("RecipeCards",
                              {{"Card",
                                "NSDictionary",
                                {{"title", ZNRValueClassNameString}, {"minutes", ZNRValueClassNameNumber}}}});
}

bool RecipeCardsResource::loadContents(std::string* error) {
    std::string path = resolvedResourcePath();
    // Checked before opening, because a stream that fails to open would just yield no lines and
    // pass for an empty file.
    if (std::string reason = missingFileReason(path); !reason.empty()) {
        *error = reason;
        return false;
    }
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) {
        std::size_t semicolon = line.find(';');
        if (semicolon == std::string::npos) continue;
        auto card = make<MutableDictionary>();
        card->setObjectForKey(String::with(line.substr(0, semicolon)).get(), "title");
        // The leading "0" lets an empty field parse instead of throwing: "Soup;" gives "0", and
        // "Soup;20" gives "020", which is 20.
        card->setObjectForKey(Number::withDouble(std::stod("0" + line.substr(semicolon + 1))).get(),
                              "minutes");
        cards_.push_back(card);
    }
    return true;
}

std::vector<Ref<Object>> RecipeCardsResource::loadedRecordsForEntityName(const std::string& entityName) {
    // Any other entity name gets an empty list, not an error.
    return entityName == "Card" ? cards_ : std::vector<Ref<Object>>{};
}
