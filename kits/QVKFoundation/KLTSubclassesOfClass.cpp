#include "QVKFoundation/KLTSubclassesOfClass.h"

std::vector<ns::Class*> KLTSubclassesOfClass(ns::Class* cls) { return ns::Class::subclassesOf(cls); }
