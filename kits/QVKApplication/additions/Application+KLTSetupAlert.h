#pragma once
// How a part of the program reports a set-up mistake a developer must fix
// (a nib whose outlet is not connected): the warning goes to the log with
// the class of the object that found it, once per text, and is kept so a
// debug window can list them.
#include "appkit/Application.h"

#include <string>
#include <vector>

NS_EXPORT void KLTApplicationSetupAlertFrom(ns::Application* application, ns::Object* message, ns::Object* sender);
// The warnings reported so far, in order, each once.
NS_EXPORT std::vector<std::string> KLTApplicationSetupAlerts();
