#pragma once
// What a pick in the colour panel changes in a document: nothing (0), the
// main (1), stroke (2), fill (3), shadow (4), text (5) or text-background
// (6) colour of the selection. Each document keeps its own mode in its
// system info; one without follows the user default. The same store keeps
// which colour of the text a pick made while the font panel is key sets.
#include "foundation/runtime/Export.h"

namespace ns {
class Object;
}
class ZNRDocument;

NS_EXPORT extern const char* const ZNRChangeColorBehaviourKey;         // "ZNRChangeColorBehaviour"
NS_EXPORT extern const char* const ZNRDocumentChangeColourBehaviourKey; // user default
NS_EXPORT extern const char* const ZNRChangeTextColorBehaviourKey;     // "ZNRChangeTextColorBehaviour"

// Modes run from 0 to this.
inline constexpr unsigned ZNRChangeColorModeLast = 6;
// The mode where nothing chose another.
inline constexpr int ZNRChangeColorModeDefault = 1;

// Refuses a mode above 6 (NSInvalidArgumentException).
NS_EXPORT void ZNRDocumentSetChangeColorChanges(ZNRDocument* document, int mode);
// The stored mode; without one the user default, read as 1 when absent or
// out of range. A stored value out of range (a damaged or foreign file) is
// read as 1 too, and logged once.
NS_EXPORT int ZNRDocumentChangeColorChanges(const ZNRDocument* document);
// The action of the mode items and of the toolbar's mode pop-up: the
// selected item's represented object, else its tag.
NS_EXPORT void ZNRDocumentSetChangeColorMode(ZNRDocument* document, ns::Object* sender);
NS_EXPORT void ZNRDocumentSetColorToChange(ZNRDocument* document, int target);
// 0 when absent; a stored value out of range reads as 0 (logged once).
NS_EXPORT int ZNRDocumentColorToChange(const ZNRDocument* document);
