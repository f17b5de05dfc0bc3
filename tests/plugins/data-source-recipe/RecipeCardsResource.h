#pragma once
// The engine half of the data source that docs/recipe-data-source.md builds:
// recipe cards, one a line of a ".cards" text file ("title;minutes"), which a
// document attaches by reference and reports on. In the product these two
// files are an engine bundle (".qvengine") whose principal class names the
// resource class; here the test lets it offer the class to its document.
#include "QuiveraEngine/plugins/ZNRPlugin.h"
#include "QuiveraEngineDataResources/ZNRDataResource.h"
#include "QuiveraEngineDataResources/ZNRDataResourceReportGroup.h"

class RecipeCardsResource : public ZNRDataResource {
    NS_OBJECT(RecipeCardsResource, ZNRDataResource)
    struct Meta : ZNRDataResource::Meta {
        std::string displayName() const override { return "Recipe Cards"; }
        std::string resourceTypeKey() const override { return "RecipeCardsResourceKey"; }
        std::string reportGroupClassName() const override { return "RecipeCardsReportGroup"; }
        std::vector<std::string> resourceFileTypes() const override { return {"cards"}; }
        // One entity, "Card", with a title and the minutes the recipe takes.
        KLTModel* model() const override;
    };
    static void describeClass(ns::ClassBuilder<RecipeCardsResource>&) {}

protected:
    RecipeCardsResource() = default;
    bool loadContents(std::string* error) override;
    void unloadContents() override { cards_.clear(); }
    std::vector<ns::Ref<ns::Object>> loadedRecordsForEntityName(const std::string& entityName) override;

private:
    std::vector<ns::Ref<ns::Object>> cards_;
};

class RecipeCardsReportGroup : public ZNRDataResourceReportGroup {
    NS_OBJECT(RecipeCardsReportGroup, ZNRDataResourceReportGroup)
    struct Meta : ZNRDataResourceReportGroup::Meta {
        std::string resourceClassName() const override { return "RecipeCardsResource"; }
        std::string localizedNameForUndo() const override { return "Recipe Cards Report Group"; }
    };
    static void describeClass(ns::ClassBuilder<RecipeCardsReportGroup>&) {}

protected:
    RecipeCardsReportGroup() = default;
};

// The engine bundle's principal class: every new document takes the cards.
class RecipeCardsEnginePlugin : public ZNRPlugin {
    NS_OBJECT(RecipeCardsEnginePlugin, ZNRPlugin)
    struct Meta : ZNRPlugin::Meta {
        std::vector<ns::Class*> resourceClasses() const override {
            return {RecipeCardsResource::classObject()};
        }
    };
    static void describeClass(ns::ClassBuilder<RecipeCardsEnginePlugin>&) {}

protected:
    RecipeCardsEnginePlugin() = default;
};
