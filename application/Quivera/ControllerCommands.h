#pragma once
// The program's own commands, which the application's delegate (Controller)
// and the application carry out: its panels, the samples, help and the trace.
// The controller binds them to its members in Controller::describeClass.
#include "appkit/Command.h"

inline constexpr ns::Command kShowInfoPanel{"About %@", "showInfoPanel:"};
inline constexpr ns::Command kOrderFrontPreferencePanel{"Preferences...", "orderFrontPreferencePanel:", ","};

inline constexpr ns::Command kShowInspector{"Inspector", "showInspector:", "1"};
inline constexpr ns::Command kShowMergeTokens{"Merge Tokens", "showMergeTokens:", "2"};
inline constexpr ns::Command kShowAppearancePanel{"Appearance", "showAppearancePanel:", "3"};
inline constexpr ns::Command kShowToolBox{"Tool Box", "showToolBox:", "4"};
inline constexpr ns::Command kShowLoadedDocumentsWindow{"Loaded Documents", "showLoadedDocumentsWindow:"};

inline constexpr ns::Command kOpenSampleDocument{nullptr, "openSampleDocumentAction:"};
inline constexpr ns::Command kOpenAllSampleDocuments{nullptr, "openAllSampleDocumentsAction:"};
// The placeholder of the samples menu, which sends nothing; it goes when the samples are added.
inline constexpr ns::Command kNoSamples{"No Samples"};

inline constexpr ns::Command kShowDebugWindow{"Show Trace", "showDebugWindow:"};
inline constexpr ns::Command kToggleTrace{"Trace", "toggleTrace:"};
inline constexpr ns::Command kClearTrace{"Clear Trace", "clearTrace:"};
inline constexpr ns::Command kDescribeGraphics{"Describe Graphics", "describeGraphics:"};

inline constexpr ns::Command kShowHelp{"%@ Help", "showHelp:", "?"};
inline constexpr ns::Command kSendFeedback{"Send Feedback", "sendFeedback:"};
inline constexpr ns::Command kReportBug{"Report a Problem", "reportBug:"};
inline constexpr ns::Command kQuiveraWebPage{"Web Page", "QuiveraWebPage:"};
inline constexpr ns::Command kShowReleaseNotes{"Release Notes", "showReleaseNotes:"};
