#pragma once
// The models data resources describe their records with, written as tables
// in code: each entity names the class of its records and its attributes
// (key and value class) and relationships (key, destination, to-many).
#include "QVKDataModeling/KLTModel.h"

#include <string>
#include <vector>

struct NS_EXPORT ZNRDataModelProperty {
    std::string name;
    // For an attribute: its value class (ZNRValueClassName...). Empty for a relationship.
    std::string valueClassName;
    // For a relationship: the destination entity.
    std::string destination = {};
    bool toMany = false;
};

struct NS_EXPORT ZNRDataModelEntity {
    std::string name;
    std::string className;
    std::vector<ZNRDataModelProperty> properties;
};

// The model of that name, built from the table on first use and kept for the
// process; registered with the models (again after a process reset), so that
// class descriptions find its entities by name.
NS_EXPORT KLTModel* ZNRSharedDataModel(const std::string& modelName, const std::vector<ZNRDataModelEntity>& entities);
